// The File family: sending the built archive to the shop, or copying it.
#include "NUVMbAPI.h"
#include "connector/catalogue/CMibBuildProductsEngine.h"
#include "connector/exports/Guarded.h"
#include "connector/service/CMibFileUploadEngine.h"

namespace {

constexpr unsigned int kNoTask = 0;

}  // namespace

unsigned int NMA_CALL NMAFileUploadConfigEx(NMAConfig* config, MibUploadInfo* info,
                                            unsigned int value) {
    return Guarded(FromHandle(config), kNoTask, [&](CMibBuildProductsEngine& engine) {
        return static_cast<unsigned int>(UploadArchive(engine, info, value));
    });
}

unsigned int NMA_CALL NMAFileUploadConfig(NMAConfig* config, unsigned int value) {
    return NMAFileUploadConfigEx(config, nullptr, value);
}

unsigned int NMA_CALL NMAFileUploadProducts(NMAConfig* config, unsigned int value) {
    return NMAFileUploadConfig(config, value);
}

int NMA_CALL NMAFileSaveConfigTo(NMAConfig* config, const char* destination,
                                 unsigned int /*value*/) {
    return Guarded(FromHandle(config), NMA_FAILED, [&](CMibBuildProductsEngine& engine) {
        // Chaine takes a pointer below 0x10000 as the id of one of our texts.
        return SaveArchiveTo(engine, Chaine(destination)) ? NMA_SUCCEEDED : NMA_FAILED;
    });
}
