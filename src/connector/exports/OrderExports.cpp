// The Order family: reading the shop's orders, record by record.
#include <cstdint>
#include <cstring>

#include "NUVMbAPI.h"
#include "connector/exports/Guarded.h"
#include "connector/orders/CMibOrdersDownloadEngine.h"
#include "messages/Message.h"

namespace {

// A block whose count the library cannot honour, which it leaves untouched.
template <class Block>
bool IsRefused(const Block* block, CNUVMbAPIInfos& context) {
    if (block != nullptr && block->byteCount != 0 && block->byteCount <= sizeof(Block)) {
        return false;
    }
    context.SetError(Message::SiteBadInterfaceVersion);
    return true;
}

// Fills a whole private block with `fill`, then gives the caller the first byteCount bytes of it
// when a record came, and zeros over its byteCount otherwise (the count itself included), also
// when `fill` throws.
template <class Block, class Fill>
int CopyRecord(CMibOrdersDownloadEngine& engine, Block* block, Fill fill) {
    if (IsRefused(block, engine.GetContext())) return NMA_RECORD_FAILED;
    const uint32_t count = block->byteCount;
    Block record{};
    record.byteCount = sizeof record;
    int32_t result = NMA_RECORD_FAILED;
    try {
        result = fill(&record);
    } catch (...) {
        std::memset(block, 0, count);
        throw;
    }

    if (result == NMA_RECORD_DELIVERED) {
        record.byteCount = count;
        std::memcpy(block, &record, count);
    } else {
        std::memset(block, 0, count);
    }
    return result;
}

NMADownload* const kNoDownload = nullptr;

NMADownload* Begin(CNUVMbAPIInfos& context, const Chaine& file, const char* dateFrom,
                   const char* dateTo, unsigned int flags) {
    return ToHandle(BeginOrdersDownload(context, file, dateFrom, dateTo, flags).release());
}

}  // namespace

NMADownload* NMA_CALL NMAOrderBeginDownload(NMAContext* context, const char* dateFrom,
                                            const char* dateTo, unsigned int flags) {
    return Guarded(FromHandle(context), kNoDownload, [&](CNUVMbAPIInfos& infos) {
        Chaine source;
        if (!ChooseOrdersSource(infos, source)) return kNoDownload;
        return Begin(infos, source, dateFrom, dateTo, flags);
    });
}

NMADownload* NMA_CALL NMAOrderBeginReadFile(NMAContext* context, const char* file,
                                            const char* dateFrom, const char* dateTo,
                                            unsigned int flags) {
    return Guarded(FromHandle(context), kNoDownload, [&](CNUVMbAPIInfos& infos) {
        // Chaine takes a pointer below 0x10000 as the id of one of our texts.
        return Begin(infos, file != nullptr ? Chaine(file) : Chaine(), dateFrom, dateTo, flags);
    });
}

int NMA_CALL NMAOrderGetNextOrder(NMADownload* download, NMAOrder* order) {
    return Guarded(FromHandle(download), NMA_RECORD_FAILED, [&](CMibOrdersDownloadEngine& engine) {
        return CopyRecord(engine, order,
                          [&](NMAOrder* record) { return engine.NextOrder(record); });
    });
}

int NMA_CALL NMAOrderGetNextLine(NMADownload* download, NMAOrderLine* line) {
    return Guarded(FromHandle(download), NMA_RECORD_FAILED, [&](CMibOrdersDownloadEngine& engine) {
        return CopyRecord(engine, line,
                          [&](NMAOrderLine* record) { return engine.NextLine(record); });
    });
}

int NMA_CALL NMAOrderGetNextVarPerso(NMADownload* download, NMAVarPerso* variable) {
    return Guarded(FromHandle(download), NMA_RECORD_FAILED, [&](CMibOrdersDownloadEngine& engine) {
        return CopyRecord(engine, variable,
                          [&](NMAVarPerso* record) { return engine.NextVarPerso(record); });
    });
}

int NMA_CALL NMAOrderGetSiteInfos(NMADownload* download, NMASiteInfos* infos) {
    return Guarded(FromHandle(download), NMA_FAILED, [&](CMibOrdersDownloadEngine& engine) {
        if (IsRefused(infos, engine.GetContext())) return NMA_FAILED;
        return engine.GetSiteInfos(infos) ? NMA_SUCCEEDED : NMA_FAILED;
    });
}

void NMA_CALL NMAOrderEndDownload(NMADownload* download) {
    NMAOrderEndReadFile(download);
}

void NMA_CALL NMAOrderEndReadFile(NMADownload* download) {
    CMibOrdersDownloadEngine* engine = FromHandle(download);
    if (engine == nullptr) return;
    engine->End();
    delete engine;
}
