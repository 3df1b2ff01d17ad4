// The output filter that writes text in memory in the character set of the stream below.
#pragma once

#include <cstdint>

#include "inet/streams/EInetEncodedBuffer.h"
#include "inet/streams/EInetFilterOStream.h"

// Converts what is written from Windows-1252 into the inner's character set and passes each
// write on in one piece, preceded the first time by the set's byte-order mark (UTF-16 only). An
// inner whose set cannot be converted makes every write raise EInetException 28135.
class EInetEncodeFOStream : public EInetFilterOStream {
public:
    explicit EInetEncodeFOStream(EInetOStream* inner)
        : EInetFilterOStream(inner), encoder_(CharsetOf(inner->GetCharset())) {}

    // False when the inner's WriteRaw is; the bytes then stay in the encoder.
    bool WriteRaw(const void* data, uint32_t size) override;

private:
    EInetEncodedBuffer encoder_;
    bool started_ = false;
};
