// The input filter that turns a document in its own character set into text in memory.
#pragma once

#include <cstdint>

#include "inet/streams/EInetEncodedBuffer.h"
#include "inet/streams/EInetFilterIStream.h"

// Delivers Windows-1252 text. The character set is the decoder's; when that is undecided, the
// inner's; when that too is undecided, a byte-order mark or the decoder's own detection over the
// first bytes decides it. Undecided after 1024 bytes raises EInetStreamException 28139; an input
// that ends before anything is decided delivers nothing. Conversion failures of the decoder pass
// through. The decoder stays its creator's.
class EInetDecodeFIStream : public EInetFilterIStream {
public:
    EInetDecodeFIStream(EInetIStream* inner, EInetEncodedBuffer* decoder)
        : EInetFilterIStream(inner), decoder_(decoder) {}

    // True at once while the decoder holds bytes that make a character.
    bool WaitForData(uint32_t timeoutSeconds) override;
    uint32_t GetAvailable() override { return EInetFilterIStream::GetAvailable(); }
    uint32_t ReadRaw(void* buffer, uint32_t size) override;
    // Windows-1252, the text in memory.
    uint32_t GetCharset() override { return CodeOf(Charset::Windows1252); }

    EInetEncodedBuffer* GetDecoder() const { return decoder_; }

private:
    // Reads once from the inner behind the raw bytes; false when it has ended.
    bool ReadMore(uint32_t size);
    // Settles an undecided character set from the bytes read so far.
    void Detect();
    bool HoldsCharacter() const;

    EInetEncodedBuffer* decoder_;
};
