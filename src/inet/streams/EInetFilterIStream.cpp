#include "inet/streams/EInetFilterIStream.h"

#include <algorithm>
#include <cstring>

EInetFilterIStream::~EInetFilterIStream() {
    const uint32_t mine = UntakenCount();
    if (mine == 0 && inner_->readOffset == 0) return;
    const Chaine theirs(
        inner_->lookAhead.View().substr(inner_->lookAhead.GetLength() - inner_->UntakenCount()));
    inner_->lookAhead = Chaine(lookAhead.View().substr(readOffset, mine)) + theirs;
    inner_->readOffset = 0;
}

bool EInetFilterIStream::WaitForData(uint32_t timeoutSeconds) {
    return inner_->UntakenCount() > 0 || inner_->WaitForData(timeoutSeconds);
}

uint32_t EInetFilterIStream::GetCharset() {
    return inner_->GetCharset();
}

uint32_t EInetFilterIStream::GetAvailable() {
    return inner_->GetAvailable();
}

uint32_t EInetFilterIStream::ReadRaw(void* buffer, uint32_t size) {
    const uint32_t untaken = inner_->UntakenCount();
    if (untaken == 0) return inner_->ReadRaw(buffer, size);
    const Chaine taken = inner_->Take(std::min(size, untaken));
    std::memcpy(buffer, taken.c_str(), taken.GetLength());
    return taken.GetLength();
}
