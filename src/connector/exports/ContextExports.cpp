// The API context: making and deleting it, its settings and its last error.
#include <cstddef>
#include <cstring>

#include "NUVMbAPI.h"
#include "connector/context/CNUVMbAPIApp.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "connector/exports/Guarded.h"

namespace {

constexpr int kFilled = 1;
constexpr int kRefused = 0;

// The module's start-up, once the objects above it in this file are built.
CNUVMbAPIApp theApp;
[[maybe_unused]] const bool started = theApp.InitInstance();

// A block's count names a part of it, and not nothing.
template <class Block>
bool HasUsableCount(const Block* block) {
    return block != nullptr && block->byteCount != 0 && block->byteCount <= sizeof(Block);
}

// The fields of the settings block, which are written only when the caller's count covers them.
struct Field {
    size_t offset;
    size_t size;
};

constexpr Field kParamsFields[] = {
    {offsetof(NUVMbAPIParams, interfaceURL), sizeof(NUVMbAPIParams::interfaceURL)},
    {offsetof(NUVMbAPIParams, carbonDir), sizeof(NUVMbAPIParams::carbonDir)},
    {offsetof(NUVMbAPIParams, siteMode), sizeof(NUVMbAPIParams::siteMode)},
    {offsetof(NUVMbAPIParams, backupURL), sizeof(NUVMbAPIParams::backupURL)},
};

Chaine WholeText(const EInetURL& url) {
    Chaine text;
    return url.Format(text, EInetURL::SchemeForm::Full, EInetURL::Credentials::Included);
}

void FillParams(const CNUVMbAPIInfos& context, NUVMbAPIParams& out) {
    NUVMbAPIParams all{};
    WholeText(context.GetInterfaceURL()).CopyToBuffer(all.interfaceURL, sizeof all.interfaceURL, 0);
    context.GetCarbonDir().CopyToBuffer(all.carbonDir, sizeof all.carbonDir, 0);
    all.siteMode = static_cast<MibSiteKind>(context.GetSiteMode());
    WholeText(context.GetBackupURL()).CopyToBuffer(all.backupURL, sizeof all.backupURL, 0);

    const uint32_t count = out.byteCount;
    for (const auto& [offset, size] : kParamsFields) {
        if (offset + size <= count) {
            std::memcpy(reinterpret_cast<char*>(&out) + offset,
                        reinterpret_cast<const char*>(&all) + offset, size);
        }
    }
}

}  // namespace

extern "C" {

int NMA_CALL FillInitNUVMbAPI(NUVMbAPIInitParams* params, const char* siteName,
                              const char* sitePassword, const char* productName) {
    if (!HasUsableCount(params) || siteName == nullptr || sitePassword == nullptr ||
        productName == nullptr) {
        return kRefused;
    }
    try {
        const Chaine site(siteName);
        const Chaine product(productName);
        if (site.IsEmpty() || product.IsEmpty()) return kRefused;

        NUVMbAPIInitParams block = MakeInitParams(site, Chaine(sitePassword), product);
        const uint32_t count = params->byteCount;
        block.byteCount = count;
        std::memcpy(params, &block, count);
        return kFilled;
    } catch (...) {
        return kRefused;
    }
}

NMAContext* NMA_CALL InitNUVMbAPI(const NUVMbAPIInitParams* params) {
    if (!HasUsableCount(params)) return nullptr;
    // Only the caller's count of bytes is read: beyond it, the block counts as zero.
    NUVMbAPIInitParams block{};
    std::memcpy(&block, params, params->byteCount);
    if (block.hostPath[0] == '\0' || block.siteName[0] == '\0') return nullptr;
    try {
        return ToHandle(new CNUVMbAPIInfos(block));
    } catch (...) {
        // There is no context yet to keep the error in.
        return nullptr;
    }
}

void NMA_CALL ExitNUVMbAPI(NMAContext* context) {
    delete FromHandle(context);
}

int NMA_CALL GetLastNMAErrorCode(NMAContext* context) {
    return Guarded(FromHandle(context), NMA_ERROR_NONE,
                   [](const CNUVMbAPIInfos& infos) { return infos.GetLastErrorCode(); });
}

const char* NMA_CALL GetLastNMAErrorMsg(NMAContext* context) {
    return Guarded(FromHandle(context), "",
                   [](const CNUVMbAPIInfos& infos) { return infos.GetLastErrorText().c_str(); });
}

int NMA_CALL GetNUVMbAPIParams(NMAContext* context, NUVMbAPIParams* params) {
    if (!HasUsableCount(params)) return kRefused;
    return Guarded(FromHandle(context), kRefused, [&](const CNUVMbAPIInfos& infos) {
        FillParams(infos, *params);
        return kFilled;
    });
}

MibLangID NMA_CALL GetMibLangID(unsigned short windowsLanguage) {
    return ToMibLangID(windowsLanguage);
}

}  // extern "C"
