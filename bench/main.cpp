// The speed benchmark: each workload through the library's exports and through a general-purpose
// peer in the same run, each run in a process of its own.
//
//   nuv_bench [runs] [folder]
//   nuv_bench serve <seconds>      only the loopback shop, for profiling an upload by hand
//
// Prints one line per workload: our time and the peer's, both the median of `runs` runs (3 by
// default), their ratio, the target and, where it matters, our peak resident memory. The data is
// generated into `folder` (build/bench/data by default) from fixed seeds, and kept for the next
// run.
//
// Our times are taken inside the child around the exports alone; a peer program's from its start
// to its end. The upload's time leaves out what the loopback shop saw the library wait between a
// request's head and its body: the pause in which a server may refuse the request early.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Generator.h"
#include "LoopbackShop.h"
#include "Ours.h"
#include "Peers.h"

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The row labels in All() spell several of these sizes out in words ("50,000 products", "12 JPEGs
// of 4000 x 3000"), so a changed count needs its label changed with it. The order files carry
// their count in their names, but the pictures carry only an index: after a change of picture
// size, grain or noise the data folder must be emptied, or the old pictures are used again.
constexpr uint32_t kProducts = 50000;
constexpr uint32_t kFewProducts = 500;
constexpr uint32_t kOrders = 30000;
constexpr uint32_t kFewOrders = 300;
// The pool is much smaller than the catalogue, so its products come round again: 50,000 products
// go through these 997 about fifty times.
constexpr size_t kPoolSize = 997;
constexpr uint32_t kPhotos = 12;
constexpr uint32_t kPhotoWidth = 4000;
constexpr uint32_t kPhotoHeight = 3000;
constexpr uint32_t kPhotoGrain = 12;
constexpr uint32_t kPreparedMany = 4000;
constexpr uint32_t kPreparedFew = 400;
constexpr uint32_t kSmallWidth = 400;
constexpr uint32_t kSmallHeight = 300;
// A lower bound for the pictures' total size, not an exact one: the last picture added takes the
// sum to this figure or past it.
constexpr uint64_t kUploadBytes = 100000000;
constexpr uint32_t kNoisySide = 1800;
constexpr uint32_t kNoise = 255;
// Large enough that the upload's pictures are sent as they are.
constexpr uint32_t kUploadBox = 4000;

std::string Path(const std::string& folder, const std::string& name) {
    return (fs::path(folder) / name).string();
}

// The one place where picture names are made, so that Prepare, the children and the peers' command
// lines agree: prefix "photo-" and index 3 give photo-3.jpg in the folder.
std::string Numbered(const std::string& folder, const char* prefix, uint32_t index) {
    return Path(folder, prefix + std::to_string(index) + ".jpg");
}

std::vector<std::string> Files(const std::string& folder, const char* prefix, uint32_t count) {
    std::vector<std::string> files;
    for (uint32_t i = 0; i < count; ++i) files.push_back(Numbered(folder, prefix, i));
    return files;
}

// The noisy pictures that make the upload's archive reach its size, as many as needed.
std::vector<std::string> UploadPictures(const std::string& folder) {
    std::vector<std::string> files;
    uint64_t total = 0;
    // The number of pictures follows from the sizes found on disk, not from a constant. Each index
    // has its own seed, so the pictures differ, and a second call finds every file there and gives
    // the same list without drawing anything. Prepare relies on this to do the slow part before
    // the upload's child asks for the list.
    for (uint32_t i = 0; total < kUploadBytes; ++i) {
        files.push_back(Numbered(folder, "noise-", i));
        if (!fs::exists(files.back())) {
            WriteJpeg(files.back(), kNoisySide, kNoisySide * 3 / 4, 5000 + i, kNoise);
        }
        total += fs::file_size(files.back());
    }
    return files;
}

// Writes one figure in the key=value form that Spawn reads back in the parent. Byte counts pass
// through a double too, which holds whole numbers exactly up to 2^53.
void Report(const char* key, double value) {
    std::printf("%s=%.6f\n", key, value);
}

// The process's own peak resident memory in MB. The kernel's count for a child also holds the
// peak of the process that started it, up to its exec, so the child tells its own.
double OwnPeak() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // The text after the six characters of the key is blanks, a number and "kB"; stod skips
        // the blanks and stops at the unit, so "VmHWM: 20480 kB" gives 20.0. Without such a line
        // the result is 0.
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Makes only the files that are not there yet, so a second benchmark in the same folder starts
// almost at once. A file's presence is the only test: its contents are not compared with the
// present constants.
void Prepare(const std::string& folder) {
    const auto write = [&](const std::string& name, uint32_t count) {
        const std::string path = Path(folder, name);
        if (fs::exists(path)) return;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(path, std::ios::binary) << OrdersDocument(count);
    };
    write("orders-" + std::to_string(kOrders) + ".xml", kOrders);
    write("orders-" + std::to_string(kFewOrders) + ".xml", kFewOrders);
    for (uint32_t i = 0; i < kPhotos; ++i) {
        const std::string path = Numbered(folder, "photo-", i);
        if (!fs::exists(path)) {
            WriteJpeg(path, kPhotoWidth, kPhotoHeight, 100 + i, kPhotoGrain);
        }
    }
    // One set serves both prepared workloads: the run with 400 products takes the first 400 of
    // these files.
    for (uint32_t i = 0; i < kPreparedMany; ++i) {
        const std::string path = Numbered(folder, "small-", i);
        if (!fs::exists(path)) WriteJpeg(path, kSmallWidth, kSmallHeight, 900 + i, kPhotoGrain);
    }
    // Called for the files that it makes; the list itself is not needed here.
    UploadPictures(folder);
}

// ---- The child's side: one workload, its figures on standard output ----------------------------

int Child(const std::vector<std::string>& args) {
    // The arguments are the mode, the data folder, then what the mode needs: a count, a document's
    // path or the shop's address. at() throws when one is missing, and main turns that into a
    // message and exit status 1.
    const std::string& mode = args.at(0);
    const std::string& folder = args.at(1);
    // Each mode has a settings file of its own, so one workload's settings never reach another's.
    const std::string registry = Path(folder, "registry-" + mode + ".reg");
    if (mode == "catalogue" || mode == "prepared") {
        const auto count = static_cast<uint32_t>(std::stoul(args.at(2)));
        const std::vector<NMAProduct> pool = ProductPool(kPoolSize);
        WriteRegistry(registry, "");
        const Context context(registry);
        const bool prepared = mode == "prepared";
        // The two modes share this call. "prepared" hands over one small picture per product;
        // "catalogue" hands over none and names the archive catalogue-<count>.zip, which All()
        // later unpacks for the zip comparison.
        const CatalogueTimes times = BuildCatalogue(
            context, pool, count,
            prepared ? Files(folder, "small-", count) : std::vector<std::string>{}, MIB_IMAGE_SMALL,
            prepared ? "" : Path(folder, "catalogue-" + std::to_string(count) + ".zip"));
        Report("adding", times.adding);
        Report("ending", times.ending);
    } else if (mode == "xmlwriter") {
        const auto count = static_cast<uint32_t>(std::stoul(args.at(2)));
        const std::vector<NMAProduct> pool = ProductPool(kPoolSize);
        const std::string path = Path(folder, "libxml2-catalogue.xml");
        Report("seconds", WriteCatalogueWithLibxml2(pool, count, path));
        Report("bytes", static_cast<double>(fs::file_size(path)));
    } else if (mode == "orders") {
        WriteRegistry(registry, "");
        const Context context(registry);
        uint32_t orders = 0;
        Report("seconds", ReadOrders(context, args.at(2), orders));
        // The count goes back with the time so that the parent can tell a complete read from a
        // short one.
        Report("orders", orders);
    } else if (mode == "xmlreader") {
        uint32_t orders = 0;
        Report("seconds", ReadOrdersWithLibxml2(args.at(2), orders));
        Report("orders", orders);
    } else if (mode == "pictures") {
        WriteRegistry(registry, "");
        const Context context(registry);
        Report("seconds", PreparePictures(context, Files(folder, "photo-", kPhotos)));
    } else if (mode == "upload") {
        // Here the third argument is the loopback shop's address, which the parent knows only once
        // its shop is running.
        WriteRegistry(registry, args.at(2));
        const Context context(registry, kUploadBox);
        uint64_t size = 0;
        Report("seconds",
               Upload(context, ProductPool(kPoolSize), UploadPictures(folder), folder, size));
        Report("bytes", static_cast<double>(size));
    } else if (mode == "prepare") {
        Prepare(folder);
    } else {
        throw std::invalid_argument("no workload " + mode);
    }
    // Reported last, because the peak has to cover the whole workload. It also includes the setup,
    // such as the product pool.
    Report("peak", OwnPeak());
    return 0;
}

// ---- The parent's side
// ----------------------------------------------------------------------------

struct Run {
    double wall = 0;                       // seconds, as the parent saw them
    double peak = 0;                       // the child's peak resident memory, MB
    std::map<std::string, double> values;  // what the child reported
};

// Runs a program to its end, its standard output read into the figures it reports.
Run Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {}) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order they were added: the pipe becomes its standard
    // output, then its copy of the reading end is closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& arg : argv) arguments.push_back(const_cast<char*>(arg.c_str()));
    arguments.push_back(nullptr);
    // The extra variables go in front of the inherited ones. A name may then stand in the list
    // twice, and glibc's getenv gives the first match, so the extra value wins.
    std::vector<std::string> environment(extraEnv);
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.emplace_back(*variable);
    }
    std::vector<char*> variables;
    variables.reserve(environment.size() + 1);
    // The pointers are taken only once the list is complete: adding a string could move the others
    // and leave earlier pointers dangling.
    for (std::string& variable : environment) variables.push_back(variable.data());
    variables.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t child;
    // The p form searches PATH, which finds "zip" or "curl" by name; this program's own path holds
    // slashes and is used as it is. The call returns an error number, 0 for success.
    if (posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), variables.data()) !=
        0) {
        throw std::runtime_error("cannot start " + argv[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing end before it reads: while any copy is open the pipe has
    // no end, and the loop below would wait for ever.
    close(out[1]);
    std::string output;
    char buffer[4096];
    // The output is drained before the wait. The other way round, a child that fills the pipe
    // would block on its write while the parent waits for its exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    // wait4 gives the resource usage of this one child, where getrusage would merge all the
    // children that have ended.
    wait4(child, &status, 0, &usage);
    Run run;
    run.wall = std::chrono::duration<double>(Clock::now() - start).count();
    run.peak = usage.ru_maxrss / 1024.0;  // kilobytes on Linux
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(argv[0] + (argv.size() > 1 ? " " + argv[1] : "") + " failed");
    }
    // Takes one line at a time: in "adding=1.250000" and a newline, the newline is at 15, the key
    // is "adding", and the next line starts at 16. A last line without a newline is read too, and
    // lines without "=" are skipped. Peers' output passes through here as well, so text after an
    // "=" has to start with a number.
    for (size_t at = 0; at < output.size();) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            run.values[line.substr(0, equals)] = std::stod(line.substr(equals + 1));
        }
        at = end == std::string::npos ? output.size() : end + 1;
    }
    return run;
}

// Sorts its own copy. With an even count it gives the upper of the two middle values, so four runs
// give the third smallest. The list must not be empty, which main ensures by raising 0 runs to 1.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Holds what each run needs (the program's path, the run count, the folder and the children's
// environment) and prints the table. Prepare() must come before All(), which expects the files to
// exist.
class Bench {
public:
    Bench(std::string self, uint32_t runs, std::string folder)
        : self_(std::move(self)), runs_(runs), folder_(std::move(folder)) {
        // Uses the member, since the parameter of nearly the same name has been moved from. The
        // tmp folder also receives the peer's thumbnails.
        fs::create_directories(Path(folder_, "tmp"));
        env_ = {"TMPDIR=" + Path(folder_, "tmp"), "LC_ALL=fr_FR.UTF-8", "TZ=Europe/Paris"};
    }

    // The data, made in a child so that this process stays small.
    void Prepare() { Spawn({self_, "child", "prepare", folder_}); }

    // `runs` runs of a child workload.
    std::vector<Run> Ours(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {self_, "child"};
        argv.push_back(args[0]);
        // The folder goes in second place, where Child looks for it: {"orders", file} becomes
        // self, "child", "orders", folder, file.
        argv.push_back(folder_);
        argv.insert(argv.end(), args.begin() + 1, args.end());
        std::vector<Run> runs;
        for (uint32_t i = 0; i < runs_; ++i) runs.push_back(Spawn(argv, env_));
        return runs;
    }
    std::vector<Run> Program(const std::vector<std::string>& argv,
                             const std::vector<std::string>& env = {},
                             const std::function<void()>& before = {}) {
        std::vector<Run> runs;
        for (uint32_t i = 0; i < runs_; ++i) {
            // Runs before every repetition and outside the measured time, for a peer that must not
            // find its previous output.
            if (before) before();
            runs.push_back(Spawn(argv, env));
        }
        return runs;
    }

    // The median is taken for each key by itself, so two figures of one workload may come from
    // different runs. A key that a run did not report throws.
    static double Value(const std::vector<Run>& runs, const std::string& key) {
        std::vector<double> values;
        values.reserve(runs.size());
        for (const Run& run : runs) values.push_back(run.values.at(key));
        return Median(values);
    }
    static double Wall(const std::vector<Run>& runs) {
        std::vector<double> values;
        values.reserve(runs.size());
        for (const Run& run : runs) values.push_back(run.wall);
        return Median(values);
    }
    // Prefers the peak that a child of this program reports about itself, and falls back on the
    // kernel's figure for other programs.
    static double Peak(const std::vector<Run>& runs) {
        std::vector<double> values;
        values.reserve(runs.size());
        for (const Run& run : runs) {
            values.push_back(run.values.contains("peak") ? run.values.at("peak") : run.peak);
        }
        return Median(values);
    }

    // Takes seconds and prints milliseconds. A lower ratio is better, and one equal to the target
    // still counts as met: 0.9 s against 1.2 s prints 900.00, 1200.00 and 0.75, met for a target
    // of 1.0. The peak is only shown and plays no part in the verdict.
    void Line(const std::string& workload, double ours, double peer, double target,
              const std::string& peak = "") {
        const double ratio = ours / peer;
        std::printf("%-62s %10.2f %10.2f %7.2f  %6.2f  %-4s %s\n", workload.c_str(), ours * 1000,
                    peer * 1000, ratio, target, ratio <= target ? "met" : "MISS", peak.c_str());
        std::fflush(stdout);
    }

    // Runs the workloads one after another, so they do not compete for the machine. The order
    // matters in places: the catalogue's archive is unpacked for zip, and the first catalogue and
    // order figures are used again for the memory growth at the end.
    void All() {
        std::printf("%-62s %10s %10s %7s  %6s  %-4s %s\n", "workload", "ours (ms)", "peer (ms)",
                    "ratio", "target", "", "peak");

        // The catalogue: the products are written, then the archive is built.
        const auto catalogue = Ours({"catalogue", std::to_string(kProducts)});
        const auto writer =
            Program({self_, "child", "xmlwriter", folder_, std::to_string(kProducts)});
        Line("add 50,000 products of 18 fields (" +
                 std::to_string(static_cast<int>(Value(writer, "bytes") / 1e6)) + " MB by libxml2)",
             Value(catalogue, "adding"), Value(writer, "seconds"), 1.0, Mb(Peak(catalogue)));
        // Must match the name that Child gives the archive; the file is the one left by the last
        // catalogue run.
        const std::string archive =
            Path(folder_, "catalogue-" + std::to_string(kProducts) + ".zip");
        const std::string unpacked = Path(folder_, "unpacked");
        // An entry left from an earlier benchmark would otherwise be packed by zip as well and
        // make its work larger than ours.
        fs::remove_all(unpacked);
        Spawn({"unzip", "-q", "-o", archive, "-d", unpacked});
        std::vector<std::string> zip = {"zip", "-9", "-q", "-j", Path(folder_, "peer.zip")};
        for (const auto& entry : fs::directory_iterator(unpacked)) zip.push_back(entry.path());
        // zip updates an archive that already exists, so each run must start without one to do the
        // full compression again.
        const auto zipped = Program(zip, {}, [&] { fs::remove(Path(folder_, "peer.zip")); });
        Line("NMAConfigEnd on that catalogue (vs zip -9)", Value(catalogue, "ending"), Wall(zipped),
             1.15);

        const std::string ordersFile = Path(folder_, "orders-" + std::to_string(kOrders) + ".xml");
        const auto orders = Ours({"orders", ordersFile});
        const auto reader = Program({self_, "child", "xmlreader", folder_, ordersFile});
        // A time means nothing if part of the document was skipped, so both readers must have
        // counted every order before their times are compared.
        if (Value(orders, "orders") != kOrders || Value(reader, "orders") != kOrders) {
            throw std::runtime_error("the orders were not all read");
        }
        Line("read 30,000 orders of 3 lines (" +
                 std::to_string(static_cast<int>(fs::file_size(ordersFile) / 1e6)) + " MB)",
             Value(orders, "seconds"), Value(reader, "seconds"), 1.5, Mb(Peak(orders)));

        const auto pictures = Ours({"pictures"});
        // vipsthumbnail puts each input's base name in place of %s, so photo-3.jpg becomes
        // photo-3-vips.jpg in tmp. All the photos go to one process, which pays its start only
        // once.
        std::vector<std::string> vips = {"vipsthumbnail", "-s", "300", "-o",
                                         Path(folder_, "tmp") + "/%s-vips.jpg"};
        for (const std::string& file : Files(folder_, "photo-", kPhotos)) vips.push_back(file);
        // Holds libvips to one worker thread.
        const auto thumbnails = Program(vips, {"VIPS_CONCURRENCY=1"});
        Line("12 JPEGs of 4000 x 3000 into the large box", Value(pictures, "seconds"),
             Wall(thumbnails), 1.0,
             Mb(Peak(pictures)) + " (target 40 MB; vipsthumbnail " + Mb(Peak(thumbnails)) + ")");

        // Both sides are the library itself, the small run standing in for the peer: the row shows
        // whether a picture costs more in a long catalogue. For example 4 s for 4,000 is 1 ms each
        // and 0.3 s for 400 is 0.75 ms each, a ratio of 1.33, within 1.5.
        const auto many = Ours({"prepared", std::to_string(kPreparedMany)});
        const auto few = Ours({"prepared", std::to_string(kPreparedFew)});
        const auto perPicture = [](const std::vector<Run>& runs, uint32_t count) {
            return (Value(runs, "adding") + Value(runs, "ending")) / count;
        };
        Line("4,000 products with a prepared picture, per picture (vs 400)",
             perPicture(many, kPreparedMany), perPicture(few, kPreparedFew), 1.5);

        LoopbackShop shop;
        shop.Take();
        std::vector<double> net;
        std::vector<double> waits;
        uint64_t archiveSize = 0;
        for (uint32_t i = 0; i < runs_; ++i) {
            // Spawned one by one rather than through Ours, because the shop's figures have to be
            // taken after each upload: a wait is then subtracted from the very run it belongs to.
            // A run of 1.8 s with 1.0 s of waiting counts as 0.8 s.
            const Run run = Spawn({self_, "child", "upload", folder_, shop.Url("/xml")}, env_);
            const LoopbackShop::Seen seen = shop.Take();
            waits.push_back(seen.waits);
            net.push_back(run.values.at("seconds") - seen.waits);
            archiveSize = static_cast<uint64_t>(run.values.at("bytes"));
        }
        // The empty "Expect:" stops curl from sending that header and pausing for an interim
        // answer. The reply goes to /dev/null, away from the output that Spawn parses. Prepare
        // does not make upload.zip, so this step has to follow the uploads.
        const auto curl = Program({"curl", "-sS", "-o", "/dev/null", "-H", "Expect:", "-F",
                                   "file=@" + Path(folder_, "upload.zip"), shop.Url("/upload")});
        // Taken once for all of curl's runs, hence the division by the run count in the note. This
        // figure is only shown, not subtracted from curl's time.
        const LoopbackShop::Seen curlSeen = shop.Take();
        char note[160];
        std::snprintf(note, sizeof note, "(early-answer waits subtracted: %.3f s; curl's %.3f s)",
                      Median(waits), curlSeen.waits / runs_);
        Line("POST of a " + std::to_string(archiveSize / 1000000) + " MB archive on loopback",
             Median(net), Wall(curl), 1.5, note);

        // These short runs have no row of their own; they give the base for the growth below,
        // which is the difference between two median peaks. With 21.5 MB for 500 products and 22.3
        // MB for 50,000 it prints 0.80 MB. The target there is printed, not checked.
        const auto fewProducts = Ours({"catalogue", std::to_string(kFewProducts)});
        const auto fewOrders =
            Ours({"orders", Path(folder_, "orders-" + std::to_string(kFewOrders) + ".xml")});
        std::printf(
            "peak memory growth: %.2f MB from %u to %u products (%.1f to %.1f MB), "
            "%.2f MB from %u to %u orders (%.1f to %.1f MB); target at most 2 MB each\n",
            Peak(catalogue) - Peak(fewProducts), kFewProducts, kProducts, Peak(fewProducts),
            Peak(catalogue), Peak(orders) - Peak(fewOrders), kFewOrders, kOrders, Peak(fewOrders),
            Peak(orders));
    }

private:
    static std::string Mb(double megabytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f MB", megabytes);
        return text;
    }

    std::string self_;
    uint32_t runs_;
    std::string folder_;
    // Given to the library's own workloads; the peers get the plain environment, plus what their
    // call adds.
    std::vector<std::string> env_;
};

}  // namespace
}  // namespace bench

// The same program is parent, child and stand-alone shop, told apart by the first argument. Errors
// go to standard error, so they never mix with the figures on standard output, and status 1 is
// what tells a parent's Spawn that its child failed.
int main(int argc, char** argv) {
    try {
        if (argc >= 2 && std::strcmp(argv[1], "child") == 0) {
            return bench::Child(std::vector<std::string>(argv + 2, argv + argc));
        }
        if (argc == 3 && std::strcmp(argv[1], "serve") == 0) {
            const bench::LoopbackShop shop;
            std::printf("%s\n", shop.Url("/xml").c_str());
            // When the output goes to a pipe or a file it is buffered, and the address would stay
            // unseen during the whole sleep.
            std::fflush(stdout);
            std::this_thread::sleep_for(std::chrono::seconds(std::stoul(argv[2])));
            return 0;
        }
        const uint32_t runs = argc >= 2 ? static_cast<uint32_t>(std::stoul(argv[1])) : 3;
        const std::string folder = argc >= 3 ? argv[2] : "build/bench/data";
        std::filesystem::create_directories(folder);
        // The link is resolved to the program's real path and the folder is made absolute, so the
        // command lines built from them hold full paths that do not depend on PATH or the current
        // folder.
        bench::Bench bench(std::filesystem::canonical("/proc/self/exe"), runs == 0 ? 1 : runs,
                           std::filesystem::absolute(folder));
        bench.Prepare();
        bench.All();
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nuv_bench: %s\n", error.what());
        return 1;
    }
}
