// The archiver through its command. Each test leaves its archives in the current folder, each with
// a NAME.expect that check_archives.py then holds it against, with unzip and Python's zipfile.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dzip/Command.h"
#include "dzip/ItemList.h"
#include "platform/File.h"

namespace {

namespace fs = std::filesystem;
using zipping::RunCommand;

// ---- The full disk: from the n-th write on, a write that would grow the archive fails.

uint32_t writes = 0;
// 0 means that the disk does not fill up, and writes are not counted then.
uint32_t fullFromWrite = 0;

// Fills the disk for the length of a scope and starts the count afresh. The state is global, so
// one such object at a time.
class FullDisk {
public:
    explicit FullDisk(uint32_t fromWrite) {
        writes = 0;
        fullFromWrite = fromWrite;
    }
    // A copy would end the full disk as soon as it was destroyed, while the first object still
    // counted on it.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    ~FullDisk() { fullFromWrite = 0; }
};

}  // namespace

extern "C" {
platform::Error NUV_REAL_WRITE_ARCHIVE(platform::File&, uint64_t, std::string_view);

// Takes the place of the archive's writes and passes on those it does not refuse. Writes within
// the present size still succeed on a full disk, as they need no new space; a failed run needs
// that to put back the directory it had written over.
platform::Error NUV_WRAP_WRITE_ARCHIVE(platform::File& file, uint64_t position,
                                       std::string_view bytes) {
    constexpr platform::Error kDiskFull{112};  // ERROR_DISK_FULL; any error will do.
    uint64_t size = 0;
    // The count goes up before the comparison, so 3 lets two writes through and holds from the
    // third on. In an archive of 100 bytes, 20 bytes at 80 are then still written and 20 bytes at
    // 81 are refused. A size that cannot be read counts as a refusal.
    if (fullFromWrite != 0 && ++writes >= fullFromWrite &&
        (file.GetSize(size) || position + bytes.size() > size)) {
        return kDiskFull;
    }
    return NUV_REAL_WRITE_ARCHIVE(file, position, bytes);
}
}

namespace {

struct Content {
    std::string name;  // Windows-1252, as the library gets it.
    std::string bytes;
};

// Bytes that hardly compress and are the same on each run for the same seed. The top byte is taken
// because the low bits of such a generator repeat after a few steps.
std::string Pattern(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245 + 12345;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

std::string Text(size_t size) {
    std::string text;
    while (text.size() < size) text += "The same line, again and again, compresses well.\r\n";
    // The loop stops at or beyond the size, so the last line is cut to make the length exact.
    text.resize(size);
    return text;
}

// A file that cannot be opened reads as an empty string, so tests check separately whether an
// archive exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The checksum that a zip entry carries, begun at 0; empty contents give 0.
uint32_t Crc(const std::string& bytes) {
    return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
}

// Source writes the input files, Add runs the command, and Expect notes what the script must find
// afterwards. A test that passes here has therefore shown the result code, while most of the
// archive's contents are judged by the script.
class Archiver : public testing::Test {
protected:
    // Each test has its own sources, and names its archives after itself.
    Archiver() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        name_ = std::string(test->test_suite_name()) + "." + test->name();
        sources_ = fs::path("sources") / name_;
        // Clears the sources of an earlier run. The archives lie outside this folder, so each test
        // removes or overwrites its own.
        fs::remove_all(sources_);
        fs::create_directories(sources_);
    }

    // The path of a new source file, with backslashes as the library's callers write.
    std::string Source(const Content& content, const std::string& folder = "") {
        const fs::path directory = sources_ / folder;
        fs::create_directories(directory);
        // Written as the library reads it, since the name is in Windows-1252.
        std::string path = (directory / content.name).string();
        std::ranges::replace(path, '/', '\\');
        // Opened with the same class as in the library: where the separator is a slash, a standard
        // stream would take the backslashes for part of the file name.
        platform::File file;
        // Each call gives an error that tests as true, so the chain stops at the first failure and
        // the message names the path.
        EXPECT_FALSE(file.Open(path.c_str(), platform::File::Access::Write,
                               platform::File::Share::ReadWrite,
                               platform::File::Creation::CreateOrTruncate) ||
                     file.WriteAt(0, content.bytes) || file.Close())
            << path;
        return path;
    }

    std::string Archive(const std::string& suffix = "") const { return name_ + suffix + ".zip"; }

    static ZIPCMDSTRUCT Command(const std::string& archive, const std::string& items) {
        // Starts with every field at zero, so what is not set below is off or null.
        ZIPCMDSTRUCT command{};
        command.size = kZipCmdStructSize;
        command.Function = static_cast<int32_t>(ZipFunction::Add);
        // The command borrows both texts, so the two strings must outlive the call of RunCommand;
        // a temporary would leave the pointers dangling.
        command.lpszZIPFile = const_cast<char*>(archive.c_str());
        command.lpszItemList = const_cast<char*>(items.c_str());
        command.compFactor = kBestCompression;
        command.quietFlag = 1;
        return command;
    }

    static ZipResult Add(const std::string& archive, const std::vector<std::string>& paths,
                         int32_t level = kBestCompression) {
        std::string items;
        // Quotes every path, so blanks in names are kept: the paths a b.txt and c.txt give "a
        // b.txt" "c.txt".
        for (const std::string& path : paths) items += (items.empty() ? "\"" : " \"") + path + '"';
        ZIPCMDSTRUCT command = Command(archive, items);
        command.compFactor = level;
        return RunCommand(&command);
    }

    // What check_archives.py is to find in the archive. Names are UTF-8 here.
    struct Expected {
        std::string name;
        std::string bytes;
    };
    static void Expect(const std::string& archive, const std::vector<Expected>& entries,
                       const std::vector<std::string>& more = {}) {
        // Replaces the last extension alone: X.base.zip gets X.base.expect.
        std::ofstream expect(fs::path(archive).replace_extension(".expect"), std::ios::binary);
        for (const Expected& entry : entries) {
            // The size is written in decimal and the checksum in hexadecimal. Without the switch
            // back to decimal, the size of the next entry would come out in hexadecimal too.
            expect << "entry\t" << entry.name << '\t' << entry.bytes.size() << '\t' << std::hex
                   << Crc(entry.bytes) << std::dec << '\n';
        }
        for (const std::string& line : more) expect << line << '\n';
    }

    std::string name_;
    fs::path sources_;
};

TEST_F(Archiver, ItAddsEachItemUnderItsBareName) {
    const Content big{"notes.txt", Text(300'000)};  // Several reads and writes.
    const Content noise{"photo 1.jpg", Pattern(70'000, 7)};
    const Content empty{"empty.dat", ""};
    // The bytes E9 and E8 are é and è in Windows-1252; the expected entry below has the same name
    // in UTF-8.
    const Content accented{"Caf\xE9 cr\xE8me.txt", "caf\xE9"};
    const std::string archive = Archive();
    // An archive left by an earlier run would be added to instead of created.
    fs::remove(archive);

    EXPECT_EQ(
        Add(archive, {Source(big, "a"), Source(noise, "b/c"), Source(empty), Source(accented)}),
        ZipResult::Success);
    Expect(archive, {{big.name, big.bytes},
                     {noise.name, noise.bytes},
                     {empty.name, empty.bytes},
                     {"Café crème.txt", accented.bytes}});
}

TEST_F(Archiver, ItStoresAtLevelZeroAndAddsToArchivesOfOthers) {
    const Content first{"first.txt", Text(5'000)};
    const Content second{"second.bin", Pattern(5'000, 3)};
    const std::string stored = Archive(".stored");
    fs::remove(stored);
    ASSERT_EQ(Add(stored, {Source(first)}, 0), ZipResult::Success);
    // A local header of 30 bytes, a directory record of 46 and an end record of 22, with the name
    // stored twice: 30 + 9 + 5,000 + 46 + 9 + 22 = 5,116. The exact size rules out extra fields
    // and compression.
    EXPECT_EQ(fs::file_size(stored),
              30 + first.name.size() + first.bytes.size() + 46 + first.name.size() + 22);
    Expect(stored, {{first.name, first.bytes}});

    // Python's archive ends with 65,535 entries that the classic end record still counts.
    const std::string zip64 = Archive(".zip64");
    fs::copy_file("zip64-base.zip", zip64, fs::copy_options::overwrite_existing);
    // Brings the archive to 65,536 entries, one more than a 16-bit count can hold, so this run has
    // to write the Zip64 records.
    ASSERT_EQ(Add(zip64, {Source(first)}), ZipResult::Success);
    // Once more, reading its own Zip64 records back.
    ASSERT_EQ(Add(zip64, {Source(second)}), ZipResult::Success);
    // Of the entries already there, the first and the last are checked by content. The count
    // covers the others: 65,535 and the two added here.
    Expect(zip64,
           {{"e00000.txt", "0\n"},
            {"e65534.txt", "65534\n"},
            {first.name, first.bytes},
            {second.name, second.bytes}},
           {"count\t65537", "zip64"});
}

TEST_F(Archiver, AddingANameAgainReplacesItsEntry) {
    const Content kept{"kept.txt", "kept"};
    const Content old{"Photo.jpg", Pattern(2'000, 1)};
    const Content replacement{"PHOTO.JPG", Pattern(3'000, 2)};
    const Content twice{"twice.txt", "the later one"};
    const std::string archive = Archive();
    fs::remove(archive);

    ASSERT_EQ(Add(archive, {Source(kept), Source(old)}), ZipResult::Success);
    // Two kinds of duplicate in one run. PHOTO.JPG replaces Photo.jpg, since case does not matter,
    // and brings its own spelling. twice.txt comes from folders x and y, which the bare name
    // drops, and the later item wins.
    ASSERT_EQ(Add(archive, {Source(replacement, "new"), Source({twice.name, "the first"}, "x"),
                            Source(twice, "y")}),
              ZipResult::Success);
    Expect(archive, {{kept.name, kept.bytes},
                     {replacement.name, replacement.bytes},
                     {twice.name, twice.bytes}});
}

// The connector adds its pictures one run at a time: each run writes its entry over the old
// directory and leaves the entries before it as they were.
TEST_F(Archiver, EachRunAppendsInPlace) {
    constexpr int kRuns = 200;
    constexpr size_t kPictureSize = 1'000;
    // sizeof counts the closing zero, so the name has 10 characters. Three digits allow for runs 0
    // to 999; a longer number would be cut by snprintf and repeat a name.
    constexpr size_t kNameSize = sizeof "pic000.jpg" - 1;
    // 30 + 10 + 1,000 = 1,040 bytes. This is exact because the pictures are added at level 0,
    // without compression.
    constexpr size_t kLocalEntry = 30 + kNameSize + kPictureSize;
    constexpr size_t kRecord = 46 + kNameSize;
    constexpr size_t kEnd = 22;
    const std::string archive = Archive();
    fs::remove(archive);

    std::vector<Expected> expected;
    for (int run = 0; run < kRuns; ++run) {
        char name[kNameSize + 1];
        std::snprintf(name, sizeof name, "pic%03d.jpg", run);
        const Content picture{name, Pattern(kPictureSize, run)};
        const std::string before = fs::exists(archive) ? ReadFile(archive) : std::string();

        ASSERT_EQ(Add(archive, {Source(picture)}, 0), ZipResult::Success);
        const std::string after = ReadFile(archive);
        // The offset at which the new entry begins, which is also where the directory of the
        // previous run began.
        const size_t entries = run * kLocalEntry;
        // After the first run 1,040 + 56 + 22 = 1,118 bytes, and after the last 200 × 1,040 + 200
        // × 56 + 22 = 219,222. Any remains of the old directory would make the file longer.
        ASSERT_EQ(after.size(), entries + kLocalEntry + (run + 1) * kRecord + kEnd) << run;
        // Everything before the old directory must be the same byte for byte. In the first run
        // this compares two empty strings.
        ASSERT_EQ(after.substr(0, entries), before.substr(0, entries)) << run;
        expected.push_back({picture.name, picture.bytes});
    }
    Expect(archive, expected);
}

// A failed run leaves the archive as it was, byte for byte; an archive that it was to create is
// not there.
TEST_F(Archiver, AFailedRunLeavesTheArchiveAsItWas) {
    const Content one{"one.txt", Text(10'000)};
    const Content two{"two.bin", Pattern(10'000, 5)};
    const std::string base = Archive(".base");
    fs::remove(base);
    ASSERT_EQ(Add(base, {Source(one), Source(two)}), ZipResult::Success);
    Expect(base, {{one.name, one.bytes}, {two.name, two.bytes}});
    const std::string held = ReadFile(base);

    const std::string present = Source({"present.txt", "present"});
    const std::string locked = Source({"locked.txt", "locked"});
    platform::File holder;
    // Held open without sharing until the test ends, so the library cannot open this file though
    // it exists.
    ASSERT_FALSE(holder.Open(locked.c_str(), platform::File::Access::ReadWrite,
                             platform::File::Share::None, platform::File::Creation::OpenExisting));
    const std::string folder = (sources_ / "folder").string();
    fs::create_directories(folder);

    // Stands for the archive of the run in its own item list.
    const std::string kThisArchive = "<archive>";
    struct Case {
        const char* label;
        std::string items;
        ZipResult result;
        // Applied to an otherwise valid command just before the run; null leaves the command as it
        // is.
        std::function<void(ZIPCMDSTRUCT&)> change;
    };
    // Several lists begin with a good item, so that a run which fails on the second one has to
    // undo, or not begin, the work on the first.
    const std::vector<Case> cases = {
        {"missing", '"' + present + "\" \"" + (sources_ / "absent.txt").string() + '"',
         ZipResult::FileNotFound, nullptr},
        {"folder", '"' + folder + '"', ZipResult::FileNotFound, nullptr},
        {"locked", '"' + present + "\" \"" + locked + '"', ZipResult::FileNotFound, nullptr},
        {"itself", '"' + present + "\" \"" + kThisArchive + '"', ZipResult::FileNotFound, nullptr},
        {"nothing", " \"\"  ", ZipResult::NothingToDo, nullptr},
        {"no name", '"' + present + '"', ZipResult::NoArchiveName,
         [](ZIPCMDSTRUCT& c) { c.lpszZIPFile = nullptr; }},
        {"function", '"' + present + '"', ZipResult::BadParameters,
         [](ZIPCMDSTRUCT& c) { c.Function = 1; }},
        {"size", '"' + present + '"', ZipResult::BadParameters, [](ZIPCMDSTRUCT& c) { --c.size; }},
        {"level", '"' + present + '"', ZipResult::BadParameters,
         [](ZIPCMDSTRUCT& c) { c.compFactor = 10; }},
        {"encrypted", '"' + present + '"', ZipResult::BadParameters,
         [](ZIPCMDSTRUCT& c) { c.encryptFlag = 1; }},
        {"volumes", '"' + present + '"', ZipResult::BadMultiVolumeParameters,
         [](ZIPCMDSTRUCT& c) { c.wMultiVolControl = kMultiVolumeEnabled; }},
    };
    for (const Case& test : cases) {
        // Each case runs over a copy of the base archive and again with no archive there.
        for (const bool exists : {true, false}) {
            const std::string archive =
                Archive(std::string(".") + test.label + (exists ? "" : ".new"));
            fs::remove(archive);
            if (exists) fs::copy_file(base, archive);
            std::string items = test.items;
            // Done here because the archive's name depends on the case and on whether it exists.
            if (const size_t at = items.find(kThisArchive); at != std::string::npos) {
                items.replace(at, kThisArchive.size(), archive);
            }
            ZIPCMDSTRUCT command = Command(archive, items);
            if (test.change) test.change(command);
            EXPECT_EQ(RunCommand(&command), test.result) << test.label;
            if (exists) {
                EXPECT_EQ(ReadFile(archive), held) << test.label;
                Expect(archive, {{one.name, one.bytes}, {two.name, two.bytes}});
            } else {
                EXPECT_FALSE(fs::exists(archive)) << test.label;
                // Tells the script that there must be no archive of this name.
                Expect(archive, {}, {"absent"});
            }
        }
    }
}

TEST_F(Archiver, ADamagedArchiveIsRefusedAndKept) {
    const Content one{"one.txt", Text(1'000)};
    const std::string item = Source(one);
    const std::string base = Archive(".base");
    fs::remove(base);
    ASSERT_EQ(Add(base, {item}), ZipResult::Success);
    Expect(base, {{one.name, one.bytes}});
    const std::string sound = ReadFile(base);
    // Counted back from the end: the end record, then the single directory record with its name.
    // This holds because the archive has one entry.
    const size_t directory = sound.size() - 22 - 46 - one.name.size();

    struct Case {
        const char* label;
        std::string bytes;
        ZipResult result;
    };
    std::string badRecord = sound;
    // Spoils the first byte of the record's signature.
    badRecord[directory] = 'X';
    std::string shortDirectory = sound;
    // Byte 12 of the end record is the low byte of the directory's size. The true size is 46 + 7 =
    // 53, and 1 is too little for even one record.
    shortDirectory[sound.size() - 22 + 12] = 1;  // The directory's size.
    std::string longDirectory = sound;
    // The second byte of the same size: 0x7F00 + 53 = 32,565 bytes, far more than the file holds,
    // hence a different error from the one for a size that is too small.
    longDirectory[sound.size() - 22 + 13] = 0x7F;
    // In the last case, byte 4 of the end record, the low byte of the disk number, becomes 1, as
    // if the archive were split over disks. "PK" is shorter than the 22 bytes of an end record.
    const Case cases[] = {
        {"not an archive", Text(500), ZipResult::BadStructure},
        {"too short", "PK", ZipResult::BadStructure},
        {"record", badRecord, ZipResult::BadStructure},
        {"directory size", shortDirectory, ZipResult::BadStructure},
        {"cut short", longDirectory, ZipResult::UnexpectedEnd},
        {"second disk",
         sound.substr(0, sound.size() - 22 + 4) + '\1' + sound.substr(sound.size() - 22 + 5),
         ZipResult::BadMultiVolumeUse},
    };
    for (const Case& test : cases) {
        const std::string archive = Archive(".damaged");
        // The temporary stream closes the file at the end of this statement, so the bytes are on
        // disk before Add opens it.
        std::ofstream(archive, std::ios::binary | std::ios::trunc) << test.bytes;
        EXPECT_EQ(Add(archive, {item}), test.result) << test.label;
        EXPECT_EQ(ReadFile(archive), test.bytes) << test.label;
    }
    // No .expect goes with this archive, so it is not left for the script.
    fs::remove(Archive(".damaged"));

    // An empty file is an empty archive.
    const std::string empty = Archive(".empty");
    // Leaves a file of 0 bytes, which must be taken although the 2 bytes of "PK" above are
    // refused.
    std::ofstream(empty, std::ios::binary | std::ios::trunc);
    EXPECT_EQ(Add(empty, {item}), ZipResult::Success);
    Expect(empty, {{one.name, one.bytes}});
}

// The disk fills up at each write in turn: while the entries are written, while the header is
// completed, while the directory is written. Each time the old entries stay readable.
TEST_F(Archiver, AFullDiskLeavesTheArchiveAsItWas) {
    const Content one{"one.txt", Text(1'000)};
    const Content big{"big.bin", Pattern(200'000, 11)};
    const Content small{"small.txt", "small"};
    const std::string base = Archive(".base");
    fs::remove(base);
    ASSERT_EQ(Add(base, {Source(one)}), ZipResult::Success);
    const std::string held = ReadFile(base);
    const std::vector<std::string> items = {Source(big), Source(small)};

    uint32_t full = 1;
    // Moves the failure one write further each time. The loop ends at the first limit that a run
    // no longer reaches, so it needs no fixed number of writes.
    for (;; ++full) {
        const std::string archive = Archive(".full" + std::to_string(full));
        // Each pass starts from a sound copy, so what one failure does cannot carry over to the
        // next.
        fs::copy_file(base, archive, fs::copy_options::overwrite_existing);
        const std::string created = Archive(".created" + std::to_string(full));
        fs::remove(created);
        ZipResult result;
        ZipResult createdResult;
        {
            // A scope for each run: the count starts at zero for both, and the disk has room again
            // before the checks.
            const FullDisk disk(full);
            result = Add(archive, items);
        }
        {
            const FullDisk disk(full);
            createdResult = Add(created, items);
        }
        if (result == ZipResult::Success) {
            // Creating an archive must not take more writes than adding to one, or it would still
            // fail at this limit.
            EXPECT_EQ(createdResult, ZipResult::Success);
            Expect(archive,
                   {{one.name, one.bytes}, {big.name, big.bytes}, {small.name, small.bytes}});
            Expect(created, {{big.name, big.bytes}, {small.name, small.bytes}});
            break;
        }
        EXPECT_EQ(result, ZipResult::WriteError) << full;
        EXPECT_EQ(ReadFile(archive), held) << full;
        Expect(archive, {{one.name, one.bytes}});
        EXPECT_EQ(createdResult, ZipResult::WriteError) << full;
        EXPECT_FALSE(fs::exists(created)) << full;
        // An earlier run of the tests may have succeeded at this limit and left its .expect, which
        // would send the script after an archive that is not there.
        fs::remove(fs::path(created).replace_extension(".expect"));
    }
    // The first limit is 1, so this asks for at least five failed writes before the success.
    EXPECT_GT(full, 5u);  // Each of the writes above failed once.
}

// ---- The caller's texts

struct Texts {
    std::vector<int32_t> asked;
    std::function<const char*(int32_t)> answer;
    // Begins as a success, so Busy can come from nowhere but the nested command.
    ZipResult nested = ZipResult::Success;
};

// The callback that the library asks for its texts. It records each id and gives 1 with the buffer
// filled, or 0 when there is no text for it.
int Answer(int32_t kind, uint32_t, int32_t id, uint32_t, char* buffer, uint32_t size, void* data) {
    auto& texts = *static_cast<Texts*>(data);
    EXPECT_EQ(kind, kZipAskText);
    EXPECT_EQ(size, kZipTextBufferSize);
    texts.asked.push_back(id);
    const char* text = texts.answer(id);
    if (!text) return 0;
    // Copied through "%s", so the percent signs in the text reach the library as they are, and a
    // long text is cut to the buffer.
    std::snprintf(buffer, size, "%s", text);
    return 1;
}

TEST_F(Archiver, TheDiagnosticFlagWritesALogInTheCallersTexts) {
    const Content one{"one.txt", "one"};
    const std::string item = '"' + Source(one) + '"';
    const std::string archive = Archive();
    fs::remove(archive);
    const std::string log = (sources_ / "TEST.LOG").string();
    // Ends with a backslash while text 108 begins with one; the log must still turn up as TEST.LOG
    // directly in this folder.
    std::string temp = sources_.string() + "\\";

    Texts texts;
    // Ids without a text give null, and their lines are then missing from the log.
    texts.answer = [](int32_t id) -> const char* {
        switch (id) {
            case 108: return "\\TEST.LOG";
            case 192: return "--- heading %s ---\r\n";
            case 193: return "Function: %d\r\n";
            case 194: return "lpszZIPFile: %s%s%n\r\n";  // Would read what is not there.
            case 202: return "compFactor: %d%%\r\n";
            case 230: return "wMultiVolControl: %#04x\r\n";
            case 238: return "lMemBlockSize: %ld\r\n";
            default: return nullptr;
        }
    };
    ZIPCMDSTRUCT command = Command(archive, item);
    command.diagnosticFlag = 1;
    command.pathForTempFlag = 1;
    command.lpszTempPath = temp.data();
    command.lMemBlockSize = -3;
    command.lpMessageDisplay = Answer;
    command.lpMessageDisplayData = &texts;
    ASSERT_EQ(RunCommand(&command), ZipResult::Success);
    Expect(archive, {{one.name, one.bytes}});

    // The log's name, the heading and then 193 to 238 in rising order: 48 questions, put even for
    // the lines that get no text.
    std::vector<int32_t> asked = {108, 192};
    for (int32_t id = 193; id <= 238; ++id) asked.push_back(id);
    EXPECT_EQ(texts.asked, asked);
    const std::string written = ReadFile(log);
    // Only the beginning and the end are compared, as the heading is filled with text that the
    // test does not fix.
    EXPECT_TRUE(written.starts_with("--- heading 20")) << written;
    // The line of id 194 must be missing although it was given a text. A zero under "%#04x" prints
    // as 0000, since printf adds 0x to values other than zero alone.
    EXPECT_TRUE(
        written.ends_with(" ---\r\nFunction: 4\r\ncompFactor: 9%\r\n"
                          "wMultiVolControl: 0000\r\nlMemBlockSize: -3\r\n"))
        << written;

    // Without the flag there is no log, and the callback is not called.
    fs::remove(log);
    // Emptied, so that a single question during the second run would show.
    texts.asked.clear();
    command.diagnosticFlag = 0;
    // Adds the same file once more. It replaces its own entry, so the expectation written above
    // still holds.
    ASSERT_EQ(RunCommand(&command), ZipResult::Success);
    EXPECT_FALSE(fs::exists(log));
    EXPECT_TRUE(texts.asked.empty());
}

TEST_F(Archiver, ACommandStartedFromTheCallbackIsBusy) {
    const Content one{"one.txt", "one"};
    // Static, so that the lambda reaches it without a capture, and assigned separately because a
    // static initialiser would run once even if the test were repeated.
    static std::string item;
    item = '"' + Source(one) + '"';
    static std::string archive;
    archive = Archive();
    fs::remove(archive);
    std::string temp = sources_.string();

    Texts texts;
    texts.answer = [&texts](int32_t id) -> const char* {
        // Text 108 is asked for while the outer command is under way, so the nested one meets a
        // library already at work. It must come back at once with Busy and leave the outer command
        // to finish.
        if (id == 108) {
            ZIPCMDSTRUCT nested = Command(archive, item);
            texts.nested = RunCommand(&nested);
        }
        return nullptr;
    };
    ZIPCMDSTRUCT command = Command(archive, item);
    command.diagnosticFlag = 1;
    command.pathForTempFlag = 1;
    command.lpszTempPath = temp.data();
    command.lpMessageDisplay = Answer;
    command.lpMessageDisplayData = &texts;
    EXPECT_EQ(RunCommand(&command), ZipResult::Success);
    EXPECT_EQ(texts.nested, ZipResult::Busy);
    Expect(archive, {{one.name, one.bytes}});
}

// ---- Item lists and names

TEST(ItemList, QuotedAndBareItemsAreSplitAtBlanks) {
    // Inside quotes a doubled quote stands for one. An empty item is dropped, several blanks count
    // as one, and an item without its closing quote takes the rest of the list.
    const struct {
        const char* list;
        std::vector<std::string> items;
    } cases[] = {
        {R"("C:\a b\one.jpg" "two.jpg")", {R"(C:\a b\one.jpg)", "two.jpg"}},
        {R"(bare  "quoted" last)", {"bare", "quoted", "last"}},
        {R"("say ""hi"".txt")", {R"(say "hi".txt)"}},
        {R"("" "open to the end)", {"open to the end"}},
        {"   ", {}},
        {"", {}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(zipping::ParseItemList(test.list), test.items) << test.list;
    }
}

TEST(ItemList, AnEntryIsNamedByThePathsLastPart) {
    // Either kind of slash ends the folder part, and so does the colon of a drive, as in
    // D:two.jpg.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {R"(C:\pictures\one.jpg)", "one.jpg"},
        {"/home/x/a.jpg", "a.jpg"},
        {"D:two.jpg", "two.jpg"},
        {"plain.txt", "plain.txt"},
    };
    for (const auto& test : cases) EXPECT_EQ(zipping::BareName(test.path), test.name);
}

TEST(ItemList, NamesBeyondAsciiAreStoredAsUtf8) {
    const auto ascii = zipping::ToStoredName("plain.txt");
    EXPECT_EQ(ascii.bytes, "plain.txt");
    EXPECT_FALSE(ascii.isUtf8);
    // 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so this tells the
    // two apart.
    const auto accented = zipping::ToStoredName("\x80 Caf\xE9.txt");
    EXPECT_EQ(accented.bytes, "€ Café.txt");
    EXPECT_TRUE(accented.isUtf8);
    // Case is ignored, and this is what lets an added file replace an entry spelt differently.
    EXPECT_TRUE(zipping::IsSameEntry("Photo.JPG", "photo.jpg"));
    EXPECT_FALSE(zipping::IsSameEntry("photo.jpg", "photo.jpeg"));
}

}  // namespace
