#include "connector/exports/Guarded.h"

void RecordFailure(CNUVMbAPIInfos& context, const EInetException& error) noexcept {
    try {
        context.SetError(error);
    } catch (...) {
        // Out of memory: the previous error is the best that the host can still read.
    }
}

void RecordFailure(CNUVMbAPIInfos& context) noexcept {
    try {
        context.SetError(Message::SiteInternalError);
    } catch (...) {
    }
}
