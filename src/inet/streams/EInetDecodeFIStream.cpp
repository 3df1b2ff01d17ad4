#include "inet/streams/EInetDecodeFIStream.h"

#include <algorithm>
#include <cstring>

#include "inet/EInetException.h"

namespace {

// Past this many raw bytes, a document that has not told its character set never will.
constexpr uint32_t kDetectionLimit = 1024;

bool IsDecided(Charset charset) {
    return charset != Charset::Undecided;
}

// Bytes of these sets are the text in memory as they stand.
bool NeedsNoConversion(Charset charset) {
    return charset == Charset::Latin1 || charset == Charset::Windows1252 ||
           charset == Charset::UsAscii;
}

}  // namespace

bool EInetDecodeFIStream::WaitForData(uint32_t timeoutSeconds) {
    return HoldsCharacter() || EInetFilterIStream::WaitForData(timeoutSeconds);
}

bool EInetDecodeFIStream::HoldsCharacter() const {
    const Charset charset = decoder_->GetCharset();
    if (!IsDecided(charset) || decoder_->GetUnreadCount() == 0) return false;
    char character = 0;
    uint32_t written = 1;
    try {
        decoder_->DecodeRaw(charset, &character, written);
    } catch (const EInetException&) {
        // The read fails at once.
        return true;
    }
    return written > 0;
}

uint32_t EInetDecodeFIStream::ReadRaw(void* buffer, uint32_t size) {
    auto* text = static_cast<char*>(buffer);
    if (size == 0) return 0;
    if (!IsDecided(decoder_->GetCharset())) {
        decoder_->SetCharset(CharsetOf(GetInner()->GetCharset()));
    }

    for (;;) {
        const Charset charset = decoder_->GetCharset();
        if (NeedsNoConversion(charset)) {
            // What was collected while the set was undecided comes first.
            const uint32_t held = std::min(size, decoder_->GetUnreadCount());
            if (held == 0) return EInetFilterIStream::ReadRaw(buffer, size);
            std::memcpy(text, decoder_->GetUnread(), held);
            decoder_->Consume(held);
            return held;
        }
        // Bytes already held are decoded before any read, which might wait for nothing.
        if (IsDecided(charset) && decoder_->GetUnreadCount() > 0) {
            const uint32_t written = decoder_->Decode(text, size);
            if (written > 0) return written;
        }
        // An incomplete character, or an undecided set, at the end of the input: nothing more.
        if (!ReadMore(size)) return 0;
        if (!IsDecided(charset)) Detect();
    }
}

bool EInetDecodeFIStream::ReadMore(uint32_t size) {
    decoder_->DropConsumed();
    const uint32_t held = decoder_->GetUnreadCount();
    char* raw = decoder_->GetBuffer(held + size);
    uint32_t count = 0;
    try {
        count = EInetFilterIStream::ReadRaw(raw + held, size);
    } catch (...) {
        decoder_->ReleaseBuffer(static_cast<int32_t>(held));
        throw;
    }
    decoder_->ReleaseBuffer(static_cast<int32_t>(held + count));
    return count > 0;
}

void EInetDecodeFIStream::Detect() {
    Charset charset = CharsetOf(GetInner()->GetCharset());
    if (!IsDecided(charset)) charset = decoder_->DetectBOM();
    if (IsDecided(charset)) {
        decoder_->SetCharset(charset);
    } else if (decoder_->GetUnreadCount() >= kDetectionLimit) {
        throw EInetStreamException(Message::InetEncodingUndetermined);
    }
}
