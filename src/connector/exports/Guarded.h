// The one boundary between the host and the library: no exception crosses it.
#pragma once

#include <utility>

#include "NUVMbAPI.h"
#include "connector/context/CNUVMbAPIInfos.h"
#include "inet/EInetException.h"
#include "messages/Message.h"

// The objects behind the public header's opaque handles.
inline CNUVMbAPIInfos* FromHandle(NMAContext* handle) {
    return reinterpret_cast<CNUVMbAPIInfos*>(handle);
}
inline NMAContext* ToHandle(CNUVMbAPIInfos* context) {
    return reinterpret_cast<NMAContext*>(context);
}

// The context that records the failures of an object behind a handle; each engine's header gives
// its own overload.
inline CNUVMbAPIInfos& ContextOf(CNUVMbAPIInfos& context) {
    return context;
}

// Runs `work` on the object behind a handle and returns what it gives. A null object gives
// `failure` and records nothing; any exception becomes the context's last error (one that is not
// ours as SiteInternalError) and gives `failure`.
//
// Texts load from this module's string tables whoever calls, so there is no module state to
// switch on the way in.
template <class Object, class Result, class Work>
Result Guarded(Object* object, Result failure, Work&& work) noexcept {
    if (object == nullptr) return failure;
    try {
        return std::forward<Work>(work)(*object);
    } catch (const EInetException& error) {
        RecordFailure(ContextOf(*object), error);
    } catch (...) {
        RecordFailure(ContextOf(*object));
    }
    return failure;
}

// SetError of the failure, or of SiteInternalError when there is none; when even that cannot be
// recorded (no memory), the previous error stays.
void RecordFailure(CNUVMbAPIInfos& context, const EInetException& error) noexcept;
void RecordFailure(CNUVMbAPIInfos& context) noexcept;
