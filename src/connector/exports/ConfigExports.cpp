// The catalogue upload: the document's lists, their records and deletions, and the archive.
#include <memory>

#include "NUVMbAPI.h"
#include "connector/catalogue/CMibBuildProductsEngine.h"
#include "connector/exports/Guarded.h"

namespace {

NMAConfig* const kNoConfig = nullptr;
constexpr int kCancelled = 1;
constexpr int kNotCancelled = 0;

int Outcome(bool succeeded) {
    return succeeded ? NMA_SUCCEEDED : NMA_FAILED;
}

// The handle when `action` succeeds on the engine, else null.
template <class Action>
NMAConfig* HandleIf(NMAConfig* config, Action action) {
    return Guarded(FromHandle(config), kNoConfig, [&](CMibBuildProductsEngine& engine) {
        return action(engine) ? config : kNoConfig;
    });
}

template <class Add>
int Write(NMAConfig* config, Add add) {
    return Guarded(FromHandle(config), NMA_FAILED,
                   [&](CMibBuildProductsEngine& engine) { return Outcome(add(engine)); });
}

// Cancels and frees the engine, whatever the cancel gives.
int CancelAndFree(NMAConfig* config) {
    CMibBuildProductsEngine* const engine = FromHandle(config);
    const int result = Guarded(engine, kNotCancelled, [](CMibBuildProductsEngine& cancelled) {
        return cancelled.Cancel() ? kCancelled : kNotCancelled;
    });
    delete engine;
    return result;
}

}  // namespace

NMAConfig* NMA_CALL NMAConfigBegin(NMAContext* context, unsigned int /*value*/) {
    return Guarded(FromHandle(context), kNoConfig, [](CNUVMbAPIInfos& infos) {
        auto engine = std::make_unique<CMibBuildProductsEngine>(infos);
        return engine->Open() ? ToHandle(engine.release()) : kNoConfig;
    });
}

NMAConfig* NMA_CALL NMAConfigEnd(NMAConfig* config) {
    return HandleIf(config, [](CMibBuildProductsEngine& engine) { return engine.Close(); });
}

int NMA_CALL NMAConfigCancel(NMAConfig* config) {
    return CancelAndFree(config);
}

int NMA_CALL NMAConfigDelete(NMAConfig* config) {
    return CancelAndFree(config);
}

NMAConfig* NMA_CALL NMAProductsBegin(NMAConfig* config, unsigned short command,
                                     unsigned short commandcat, int /*value*/) {
    return HandleIf(config, [&](CMibBuildProductsEngine& engine) {
        return engine.BeginProducts(command, commandcat);
    });
}

NMAConfig* NMA_CALL NMAUsersBegin(NMAConfig* config, unsigned short command,
                                  unsigned short commandcat, int flags) {
    return HandleIf(config, [&](CMibBuildProductsEngine& engine) {
        return engine.BeginUsers(command, commandcat, flags);
    });
}

NMAConfig* NMA_CALL NMASalesRepsBegin(NMAConfig* config, unsigned short command, int /*value*/) {
    return HandleIf(
        config, [&](CMibBuildProductsEngine& engine) { return engine.BeginSalesReps(command); });
}

NMAConfig* NMA_CALL NMADiscountGridsBegin(NMAConfig* config, unsigned short command,
                                          int /*value*/) {
    return HandleIf(config, [&](CMibBuildProductsEngine& engine) {
        return engine.BeginDiscountGrids(command);
    });
}

int NMA_CALL NMAProductsAddProduct(NMAConfig* config, const NMAProduct* product) {
    return Write(config,
                 [&](CMibBuildProductsEngine& engine) { return engine.AddProduct(product); });
}

int NMA_CALL NMAUsersAddUser(NMAConfig* config, const NMAUser* user) {
    return Write(config, [&](CMibBuildProductsEngine& engine) { return engine.AddUser(user); });
}

int NMA_CALL NMASalesRepsAddSalesRep(NMAConfig* config, const NMASalesRep* salesRep) {
    return Write(config,
                 [&](CMibBuildProductsEngine& engine) { return engine.AddSalesRep(salesRep); });
}

int NMA_CALL NMADiscountGridsAddDiscountGrid(NMAConfig* config, const NMADiscountGrid* grid) {
    return Write(config,
                 [&](CMibBuildProductsEngine& engine) { return engine.AddDiscountGrid(grid); });
}

// Chaine takes a key pointer below 0x10000 as the id of one of our texts, and null as empty.
int NMA_CALL NMAProductsAddDelProduct(NMAConfig* config, const char* sku) {
    return Write(
        config, [&](CMibBuildProductsEngine& engine) { return engine.AddDelProduct(Chaine(sku)); });
}

int NMA_CALL NMAUsersAddDelUser(NMAConfig* config, const char* email) {
    return Write(config,
                 [&](CMibBuildProductsEngine& engine) { return engine.AddDelUser(Chaine(email)); });
}

int NMA_CALL NMASalesRepsAddDelSalesRep(NMAConfig* config, const char* code) {
    return Write(config, [&](CMibBuildProductsEngine& engine) {
        return engine.AddDelSalesRep(Chaine(code));
    });
}

int NMA_CALL NMADiscountGridsAddDelDiscountGrid(NMAConfig* config, const char* code) {
    return Write(config, [&](CMibBuildProductsEngine& engine) {
        return engine.AddDelDiscountGrid(Chaine(code));
    });
}

int NMA_CALL NMAProductsEnd(NMAConfig* config) {
    return Write(config, [](CMibBuildProductsEngine& engine) { return engine.EndList(); });
}

int NMA_CALL NMAUsersEnd(NMAConfig* config) {
    return NMAProductsEnd(config);
}

int NMA_CALL NMASalesRepsEnd(NMAConfig* config) {
    return NMAProductsEnd(config);
}

int NMA_CALL NMADiscountGridsEnd(NMAConfig* config) {
    return NMAProductsEnd(config);
}

int NMA_CALL NMAUsersSetUserCount(NMAConfig* config, unsigned int count) {
    return Write(config,
                 [&](CMibBuildProductsEngine& engine) { return engine.SetUserCount(count); });
}

NMAConfig* NMA_CALL NMAProductsBeginList(NMAContext* context, unsigned short command,
                                         unsigned short commandcat, int value) {
    NMAConfig* const config = NMAConfigBegin(context, static_cast<unsigned int>(value));
    if (config == nullptr) return kNoConfig;
    if (NMAProductsBegin(config, command, commandcat, value) != nullptr) return config;
    CancelAndFree(config);
    return kNoConfig;
}

NMAConfig* NMA_CALL NMAProductsEndList(NMAConfig* config) {
    if (NMAProductsEnd(config) != NMA_SUCCEEDED) return kNoConfig;
    return NMAConfigEnd(config);
}

int NMA_CALL NMAProductsCancelList(NMAConfig* config) {
    return CancelAndFree(config);
}

int NMA_CALL NMAProductsDeleteList(NMAConfig* config) {
    return CancelAndFree(config);
}
