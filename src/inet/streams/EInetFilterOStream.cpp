#include "inet/streams/EInetFilterOStream.h"

uint32_t EInetFilterOStream::GetCharset() {
    return inner_->GetCharset();
}

void EInetFilterOStream::GetNewLine(Chaine& out) {
    inner_->GetNewLine(out);
}

void EInetFilterOStream::GetIndent(Chaine& out, int32_t level) {
    inner_->GetIndent(out, level);
}

void EInetFilterOStream::Close() {
    inner_->Finish();
}

bool EInetFilterOStream::WriteRaw(const void* data, uint32_t size) {
    return inner_->WriteRaw(data, size);
}
