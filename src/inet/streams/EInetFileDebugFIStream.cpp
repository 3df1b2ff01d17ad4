#include "inet/streams/EInetFileDebugFIStream.h"

#include <span>

#include "inet/streams/FileFailure.h"

EInetFileDebugFIStream::EInetFileDebugFIStream(EInetIStream* inner, const Chaine& copyPath)
    : EInetFilterIStream(inner), copyPath_(copyPath) {
    if (copyPath.IsEmpty()) return;
    ThrowOnFileFailure(
        copy_.Open(copyPath.c_str(), platform::File::Access::Write, platform::File::Share::Read,
                   platform::File::Creation::CreateOrTruncate),
        copyPath_);
}

EInetFileDebugFIStream::~EInetFileDebugFIStream() {
    static_cast<void>(copy_.Close());
}

uint32_t EInetFileDebugFIStream::ReadRaw(void* buffer, uint32_t size) {
    const uint32_t count = EInetFilterIStream::ReadRaw(buffer, size);
    if (count > 0 && copy_.IsOpen()) {
        ThrowOnFileFailure(copy_.WriteAt(copied_, {static_cast<const char*>(buffer), count}),
                           copyPath_);
        copied_ += count;
    }
    return count;
}
