#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "NUVMbAPI.h"
#include "faults/ProcessCounters.h"
#include "platform/Module.h"
#include "support/Scratch.h"
#include "support/TemporaryFolder.h"
#include "system/OrdersShop.h"

namespace {

using testing::ElementsAreArray;

constexpr int kCycles = 1000;
// What the first cycles may keep for good: the system's caches of a library loaded before.
constexpr int kWarmUp = 100;
// The heap may differ by what the system and the C library keep of their own between two
// moments; a leak of a few bytes per cycle exceeds it over the cycles that are compared.
constexpr uint64_t kHeapSlack = 4096;

// The temporary folder holds only what this program leaves there.
[[maybe_unused]] testing::Environment* const kTemporaryFolder =
    testing::AddGlobalTestEnvironment(new support::PrivateTemporaryFolder("nuv-cycles-"));

// The exports that a cycle uses, looked up in the loaded module.
struct Api {
    explicit Api(platform::Module module) : module_(module) {}

    // The declaration gives the type alone: the program links none of the exports.
    template <class Pointer>
    Pointer Find(const char* name) const {
        return reinterpret_cast<Pointer>(platform::FindExport(module_, name));
    }

    platform::Module module_;
// NOLINTNEXTLINE(bugprone-macro-parentheses): the name declares a member
#define NUV_EXPORT(name) decltype(&::name) name = Find<decltype(&::name)>(#name)
    NUV_EXPORT(FillInitNUVMbAPI);
    NUV_EXPORT(InitNUVMbAPI);
    NUV_EXPORT(ExitNUVMbAPI);
    NUV_EXPORT(GetLastNMAErrorMsg);
    NUV_EXPORT(NMAConfigBegin);
    NUV_EXPORT(NMAProductsBegin);
    NUV_EXPORT(NMAProductsAddProduct);
    NUV_EXPORT(NMAProductsSetSetField);
    NUV_EXPORT(NMAProductsEnd);
    NUV_EXPORT(NMAConfigEnd);
    NUV_EXPORT(NMAConfigCancel);
    NUV_EXPORT(NMAFileSaveConfigTo);
    NUV_EXPORT(NMAImageCreateFromFile);
    NUV_EXPORT(NMAImageFree);
    NUV_EXPORT(NMAOrderBeginReadFile);
    NUV_EXPORT(NMAOrderGetNextOrder);
    NUV_EXPORT(NMAOrderGetNextLine);
    NUV_EXPORT(NMAOrderEndReadFile);
#undef NUV_EXPORT

    bool Complete() const {
        return FillInitNUVMbAPI && InitNUVMbAPI && ExitNUVMbAPI && GetLastNMAErrorMsg &&
               NMAConfigBegin && NMAProductsBegin && NMAProductsAddProduct &&
               NMAProductsSetSetField && NMAProductsEnd && NMAConfigEnd && NMAConfigCancel &&
               NMAFileSaveConfigTo && NMAImageCreateFromFile && NMAImageFree &&
               NMAOrderBeginReadFile && NMAOrderGetNextOrder && NMAOrderGetNextLine &&
               NMAOrderEndReadFile;
    }
};

// The host's files: a picture and a file of two orders.
struct HostFiles {
    support::ScratchFolder scratch;
    std::string picture;
    std::string orders;
    std::string saved = scratch.PathOf("saved.zip");

    HostFiles() {
        // A 1 x 1 Windows bitmap: the file header, the info header, one padded row.
        // clang-format off
        static const unsigned char kBitmap[] = {
            'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
            40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            0, 0, 255, 0};
        // clang-format on
        picture = scratch.AddFile("dot.bmp", std::string(std::begin(kBitmap), std::end(kBitmap)));
        orders::Document document;
        document.orders = {orders::SmallOrder(1, 2), orders::SmallOrder(2, 1)};
        this->orders =
            scratch.AddFile("orders.xml", orders::Write(document, orders::Encoding::Utf8));
    }
};

NMAContext* Open(const Api& api) {
    NUVMbAPIInitParams params{};
    params.byteCount = sizeof params;
    api.FillInitNUVMbAPI(&params, "shop1", "pw", "Demo");
    params.versionMajor = 15;
    params.siteKind = MIB_SITE_SHOP;
    return api.InitNUVMbAPI(&params);
}

// Builds a catalogue of one product with its picture and saves it; whether all went well.
bool SaveCatalogue(const Api& api, NMAContext* context, const HostFiles& files) {
    NMAConfig* config = api.NMAConfigBegin(context, 0);
    if (config == nullptr) return false;
    const NMAImageHandle picture =
        api.NMAImageCreateFromFile(context, files.picture.c_str(), MIB_IMAGE_SMALL, 0);
    NMAProduct product{};
    product.byteCount = sizeof product;
    std::strcpy(product.sku, "A1");
    std::strcpy(product.name, "Chair");
    product.imageSmall = picture;
    api.NMAProductsSetSetField(&product, NMA_PRODUCT_IMAGE_SMALL);
    const bool saved = picture != 0 && api.NMAProductsBegin(config, 0, 0, 0) == config &&
                       api.NMAProductsAddProduct(config, &product) == NMA_SUCCEEDED &&
                       api.NMAProductsEnd(config) == NMA_SUCCEEDED &&
                       api.NMAConfigEnd(config) == config &&
                       api.NMAFileSaveConfigTo(config, files.saved.c_str(), 0) == NMA_SUCCEEDED;
    api.NMAImageFree(picture);
    return api.NMAConfigCancel(config) == 1 && saved;
}

// Reads the orders file: how many orders and lines it gave, or -1 when it did not end well.
int ReadOrders(const Api& api, NMAContext* context, const HostFiles& files) {
    NMADownload* download = api.NMAOrderBeginReadFile(context, files.orders.c_str(), "", "", 0);
    if (download == nullptr) return -1;
    int records = 0;
    NMAOrder order{};
    order.byteCount = sizeof order;
    int end = NMA_RECORD_DELIVERED;
    while ((end = api.NMAOrderGetNextOrder(download, &order)) == NMA_RECORD_DELIVERED) {
        ++records;
        NMAOrderLine line{};
        line.byteCount = sizeof line;
        while (api.NMAOrderGetNextLine(download, &line) == NMA_RECORD_DELIVERED) ++records;
    }
    api.NMAOrderEndReadFile(download);
    return end == NMA_RECORD_NONE_LEFT ? records : -1;
}

// Two orders, with two lines and one.
constexpr int kRecords = 5;

struct Moment {
    cycles::ProcessCounters counters;
    std::vector<std::string> temporaryFiles;
};

Moment Now() {
    return {cycles::ReadProcessCounters(), support::TemporaryFiles()};
}

void ExpectSame(const Moment& warm, const Moment& last) {
    EXPECT_EQ(last.counters.handles, warm.counters.handles);
    EXPECT_LE(last.counters.heapBytes, warm.counters.heapBytes + kHeapSlack)
        << "the heap grew by " << last.counters.heapBytes - warm.counters.heapBytes;
    EXPECT_THAT(last.temporaryFiles, ElementsAreArray(warm.temporaryFiles));
    std::printf("heap %llu then %llu bytes, %u then %u handles\n",
                static_cast<unsigned long long>(warm.counters.heapBytes),
                static_cast<unsigned long long>(last.counters.heapBytes), warm.counters.handles,
                last.counters.handles);
}

TEST(Cycles, AThousandLoadsUsesAndUnloadsLeaveTheProcessAsItWas) {
    const HostFiles files;
    Moment warm;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        {
            const platform::Library module = platform::Library::Load("NUVMbAPI.dll");
            ASSERT_TRUE(module) << "at " << cycle;
            const Api api(module.Get());
            ASSERT_TRUE(api.Complete());
            NMAContext* context = Open(api);
            ASSERT_NE(context, nullptr) << "at " << cycle;
            EXPECT_TRUE(SaveCatalogue(api, context, files))
                << "at " << cycle << ": " << api.GetLastNMAErrorMsg(context);
            EXPECT_EQ(ReadOrders(api, context, files), kRecords) << "at " << cycle;
            api.ExitNUVMbAPI(context);
        }
        std::remove((files.scratch.Path() + "/saved.zip").c_str());
        if (cycle == kWarmUp) warm = Now();
        if (testing::Test::HasFailure()) return;
    }
    ExpectSame(warm, Now());
}

TEST(Cycles, AThousandCataloguesInOneContextLeaveTheProcessAsItWas) {
    const HostFiles files;
    const platform::Library module = platform::Library::Load("NUVMbAPI.dll");
    ASSERT_TRUE(module);
    const Api api(module.Get());
    ASSERT_TRUE(api.Complete());
    NMAContext* context = Open(api);
    ASSERT_NE(context, nullptr);
    Moment warm;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        ASSERT_TRUE(SaveCatalogue(api, context, files))
            << "at " << cycle << ": " << api.GetLastNMAErrorMsg(context);
        std::remove((files.scratch.Path() + "/saved.zip").c_str());
        if (cycle == kWarmUp) warm = Now();
    }
    ExpectSame(warm, Now());
    api.ExitNUVMbAPI(context);
}

}  // namespace
