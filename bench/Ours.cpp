/*
 * Runs the benchmark's workloads through the library's exported calls: building a catalogue,
 * reading orders, preparing pictures and uploading. Context owns the API context that the
 * workloads borrow, and its Fail turns a failed call into an exception with the library's last
 * error. A catalogue is begun, given its products one by one, ended, optionally saved, and
 * cancelled last, since saving and uploading still need it. Times are seconds on a monotonic clock
 * and cover only what lies between the start and the call of Since.
 */
#include "Ours.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "Generator.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr unsigned short kNoCommand = 0;

}  // namespace

Context::Context(const std::string& registry, uint32_t bigBox) {
    // Set before the first library call, so that the file is known when the API starts. The
    // variable belongs to the whole process and replaces an earlier value, so a second Context
    // changes it for the first as well.
    setenv("NUV_REGISTRY", registry.c_str(), 1);
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    if (FillInitNUVMbAPI(&params, "bench", "bench-pw", "Bench") != 1) {
        throw std::runtime_error("FillInitNUVMbAPI failed");
    }
    // Comes after FillInitNUVMbAPI, which is given the same structure, so that these sizes are the
    // ones InitNUVMbAPI receives.
    params.bigBoxWidth = bigBox;
    params.bigBoxHeight = bigBox;
    context_ = InitNUVMbAPI(&params);
    if (context_ == nullptr) throw std::runtime_error("InitNUVMbAPI failed");
}

Context::~Context() {
    // Never null here: when the constructor throws, no destructor runs.
    ExitNUVMbAPI(context_);
}

// To be called straight after the failed call, because another call on the same context could
// replace its last error.
void Context::Fail(const char* call) const {
    throw std::runtime_error(std::string(call) + " failed: " + GetLastNMAErrorMsg(context_) + " (" +
                             std::to_string(GetLastNMAErrorCode(context_)) + ")");
}

void WriteRegistry(const std::string& path, const std::string& url) {
    // Binary mode keeps the CRLF line ends exactly as written below. The URL goes in without
    // escaping, so it must hold no quote or backslash.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "REGEDIT4\r\n";
    if (!url.empty()) {
        file << "\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\NUV\\NUVMbAPI\\Settings]\r\n"
             << "\"InterfaceURL\"=\"" << url << "\"\r\n\"InterfaceURLBackup\"=\"\"\r\n";
    }
    // Also catches a failed open, which leaves the stream in a failed state. Without the flush, an
    // error in writing the last bytes would be lost in the destructor.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

// The pool is used in rotation and must not be empty unless `count` is 0: with 3 products, index 4
// sends product 1 as REF-0000004. Pictures rotate in the same way, independently of the pool's
// size.
CatalogueTimes BuildCatalogue(const Context& context, const std::vector<NMAProduct>& pool,
                              uint32_t count, const std::vector<std::string>& pictures,
                              MibImageType kind, const std::string& archive) {
    CatalogueTimes times;
    Clock::time_point start = Clock::now();
    NMAConfig* config = NMAConfigBegin(context.Get(), 0);
    if (config == nullptr) context.Fail("NMAConfigBegin");
    if (NMAProductsBegin(config, kNoCommand, kNoCommand, 0) != config) {
        context.Fail("NMAProductsBegin");
    }
    NMAProduct product{};
    for (uint32_t i = 0; i < count; ++i) {
        // A new copy each time, so the sku and the picture never reach the shared pool, and the
        // handle freed in the previous turn is overwritten.
        product = pool[i % pool.size()];
        SetSku(product, i);
        NMAImageHandle picture = 0;
        if (!pictures.empty()) {
            // Loading the picture lies within the timed part, so `adding` includes its
            // preparation.
            picture = NMAImageCreateFromFile(context.Get(), pictures[i % pictures.size()].c_str(),
                                             kind, 0);
            if (picture == 0) context.Fail("NMAImageCreateFromFile");
            const unsigned short field =
                kind == MIB_IMAGE_BIG ? NMA_PRODUCT_IMAGE_BIG : NMA_PRODUCT_IMAGE_SMALL;
            // Marks the picture's field as set, as ProductPool did for the other fields of the
            // record.
            NMAProductsSetSetField(&product, field);
            (kind == MIB_IMAGE_BIG ? product.imageBig : product.imageSmall) = picture;
        }
        if (NMAProductsAddProduct(config, &product) != NMA_SUCCEEDED) {
            context.Fail("NMAProductsAddProduct");
        }
        // Freed as soon as the product is added, so this loop holds one picture at most, however
        // many products there are.
        NMAImageFree(picture);
    }
    if (NMAProductsEnd(config) != NMA_SUCCEEDED) context.Fail("NMAProductsEnd");
    times.adding = Since(start);

    start = Clock::now();
    if (NMAConfigEnd(config) != config) context.Fail("NMAConfigEnd");
    times.ending = Since(start);
    // Both times are already taken, so saving the archive counts in neither.
    if (!archive.empty() && NMAFileSaveConfigTo(config, archive.c_str(), 0) != NMA_SUCCEEDED) {
        context.Fail("NMAFileSaveConfigTo");
    }
    NMAConfigCancel(config);
    return times;
}

double ReadOrders(const Context& context, const std::string& path, uint32_t& orders) {
    // The host's records, each reused from one call to the next as a host does.
    static NMAOrder order;
    static NMAOrderLine line;
    static NMAVarPerso variable;
    const Clock::time_point start = Clock::now();
    NMADownload* download = NMAOrderBeginReadFile(context.Get(), path.c_str(), "", "", 0);
    if (download == nullptr) context.Fail("NMAOrderBeginReadFile");
    orders = 0;
    int result;
    for (;;) {
        // Stated again before each call, because the record still holds whatever the previous call
        // left in it.
        order.byteCount = sizeof order;
        if ((result = NMAOrderGetNextOrder(download, &order)) != NMA_RECORD_DELIVERED) break;
        ++orders;
        // The same call serves two levels: here it gives the order's own variables, and after each
        // line below, those of that line.
        for (;;) {
            variable.byteCount = sizeof variable;
            if (NMAOrderGetNextVarPerso(download, &variable) != NMA_RECORD_DELIVERED) break;
        }
        for (;;) {
            line.byteCount = sizeof line;
            if (NMAOrderGetNextLine(download, &line) != NMA_RECORD_DELIVERED) break;
            for (;;) {
                variable.byteCount = sizeof variable;
                if (NMAOrderGetNextVarPerso(download, &variable) != NMA_RECORD_DELIVERED) break;
            }
        }
    }
    NMAOrderEndReadFile(download);
    // Checked after the download is ended, so that it is released in either case. Any result other
    // than NMA_RECORD_NONE_LEFT means that reading stopped before the last order.
    if (result != NMA_RECORD_NONE_LEFT) context.Fail("NMAOrderGetNextOrder");
    return Since(start);
}

// Each picture is freed before the next is loaded, so memory does not grow with the number of
// files.
double PreparePictures(const Context& context, const std::vector<std::string>& files) {
    const Clock::time_point start = Clock::now();
    for (const std::string& file : files) {
        const NMAImageHandle picture =
            NMAImageCreateFromFile(context.Get(), file.c_str(), MIB_IMAGE_BIG, 0);
        // Names the file, which matters more here than the library's last error, since many are
        // tried in turn.
        if (picture == 0) throw std::runtime_error("NMAImageCreateFromFile failed on " + file);
        NMAImageFree(picture);
    }
    return Since(start);
}

double Upload(const Context& context, const std::vector<NMAProduct>& pool,
              const std::vector<std::string>& pictures, const std::string& folder,
              uint64_t& archiveSize) {
    NMAConfig* config = NMAConfigBegin(context.Get(), 0);
    if (config == nullptr) context.Fail("NMAConfigBegin");
    if (NMAProductsBegin(config, kNoCommand, kNoCommand, 0) != config) {
        context.Fail("NMAProductsBegin");
    }
    NMAProduct product{};
    // One product for each picture, so the number of pictures sets the size of the catalogue and
    // the pool only has to be non-empty.
    for (uint32_t i = 0; i < pictures.size(); ++i) {
        product = pool[i % pool.size()];
        SetSku(product, i);
        const NMAImageHandle picture =
            NMAImageCreateFromFile(context.Get(), pictures[i].c_str(), MIB_IMAGE_BIG, 0);
        if (picture == 0) context.Fail("NMAImageCreateFromFile");
        NMAProductsSetSetField(&product, NMA_PRODUCT_IMAGE_BIG);
        product.imageBig = picture;
        if (NMAProductsAddProduct(config, &product) != NMA_SUCCEEDED) {
            context.Fail("NMAProductsAddProduct");
        }
        NMAImageFree(picture);
    }
    if (NMAConfigEnd(config) != config) context.Fail("NMAConfigEnd");
    // Saved so that its size can be read from the file; the upload below is given the
    // configuration, not this path.
    const std::string archive = folder + "/upload.zip";
    if (NMAFileSaveConfigTo(config, archive.c_str(), 0) != NMA_SUCCEEDED) {
        context.Fail("NMAFileSaveConfigTo");
    }
    archiveSize = std::filesystem::file_size(archive);

    // Building and saving are done by now, so the figure covers the upload call alone.
    const Clock::time_point start = Clock::now();
    MibUploadInfo info{};
    info.byteCount = sizeof info;
    const unsigned int task = NMAFileUploadConfigEx(config, &info, 0);
    // Taken before the result is examined and the configuration cancelled, so neither adds to the
    // time.
    const double seconds = Since(start);
    if (task == 0) context.Fail("NMAFileUploadConfigEx");
    NMAConfigCancel(config);
    return seconds;
}

}  // namespace bench
