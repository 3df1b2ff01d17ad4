#include "inet/streams/EInetFileDebugFIStream.h"

#include "inet/EInetException.h"

EInetFileDebugFIStream::EInetFileDebugFIStream(EInetIStream* inner, const Chaine& copyPath)
    : EInetFileDebugFIStream(inner, copyPath, nullptr) {}

EInetFileDebugFIStream::EInetFileDebugFIStream(EInetIStream* inner, const Chaine& copyPath,
                                               const CopyFilterFactory& makeFilter)
    : EInetFilterIStream(inner) {
    if (copyPath.IsEmpty()) return;
    copy_ = std::make_unique<EInetFileOStream>(copyPath, EInetFileOStream::DeleteOnClose::No,
                                               inner->GetCharset());
    if (makeFilter) filter_ = makeFilter(copy_.get());
}

EInetFileDebugFIStream::~EInetFileDebugFIStream() {
    if (!copy_) return;
    try {
        // The filter finishes the file under it.
        EInetOStream& out = filter_ ? *filter_ : *copy_;
        out.Finish();
    } catch (...) {  // NOLINT(bugprone-empty-catch): only the copy's end is lost
    }
}

uint32_t EInetFileDebugFIStream::ReadRaw(void* buffer, uint32_t size) {
    const uint32_t count = EInetFilterIStream::ReadRaw(buffer, size);
    if (count > 0 && copy_) {
        EInetOStream& out = filter_ ? *filter_ : *copy_;
        if (!out.WriteRaw(buffer, count)) throw EInetException(Message::InetWriteFailed);
        // The copy is there for the time the reader goes no further: a crash, a killed host.
        copy_->Flush();
    }
    return count;
}
