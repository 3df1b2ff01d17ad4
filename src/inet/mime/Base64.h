// Base64, with the standard alphabet and padding: a filter for each direction, and the two
// functions over texts in memory that the authentication layer uses.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetChaineOStream.h"
#include "inet/streams/EInetFilterIStream.h"
#include "inet/streams/EInetFilterOStream.h"

// Encodes what is written to it onto the inner stream, in groups of 4 characters, each group in
// one Write of the inner, with the inner's line end before every 20th group of a line (76
// characters). Close writes the padded last group and closes the inner; the destructor does it
// when Close has not run, and then ignores a failure of the inner.
class EInetBase64FOStream : public EInetFilterOStream {
public:
    explicit EInetBase64FOStream(EInetOStream* inner) : EInetFilterOStream(inner) {}
    ~EInetBase64FOStream() override;

    // Always true: the inner's failures are raised by its Write.
    bool WriteRaw(const void* data, uint32_t size) override;
    void Close() override;

private:
    // `count` bytes of the group, completed with zeros, give count + 1 characters.
    void WriteGroup(const uint8_t* group, uint32_t count);

    // 0 to 2 bytes waiting for a whole group.
    Chaine pending_;
    bool closed_ = false;
    uint32_t groupsOnLine_ = 0;
};

// Decodes the Base64 text of the inner stream. Bytes outside the alphabet, line ends included,
// are skipped; the first '=' ends the data. A group that a read cuts short waits for the rest of
// its characters, and is decoded short only at the end of the inner stream, where a lone
// character gives nothing.
class EInetBase64FIStream : public EInetFilterIStream {
public:
    explicit EInetBase64FIStream(EInetIStream* inner) : EInetFilterIStream(inner) {}

    // True at once while decoded bytes wait; otherwise the inner's.
    bool WaitForData(uint32_t timeoutSeconds) override;
    // Three quarters of the inner's.
    uint32_t GetAvailable() override;
    uint32_t ReadRaw(void* buffer, uint32_t size) override;

private:
    // Decodes the whole groups of the encoded text, and at the end of the input the last one,
    // into `buffer` and then the leftover. Returns the count placed in `buffer`.
    uint32_t DecodeGroups(uint8_t* buffer, uint32_t room, bool inputEnded);

    // Read from the inner and not decoded yet.
    Chaine encoded_;
    // Decoded, and delivered first by the next read.
    Chaine leftover_;
};

// Whether a Base64 text is broken into lines of 76 characters or is a single line.
enum class Base64Lines : bool { Wrapped, Single };

// A text stream for the encoder, whose line end is empty on a single line.
class Base64Chaine : public EInetChaineOStream {
public:
    Base64Chaine(Chaine* target, uint32_t charset, Base64Lines lines)
        : EInetChaineOStream(target, charset), lines_(lines) {}

    void GetNewLine(Chaine& out) override;

private:
    Base64Lines lines_;
};

// The Base64 text of `size` bytes into `out`, which is returned; empty for no data.
Chaine& Base64Encode(Chaine& out, const uint8_t* data, uint32_t size, Base64Lines lines);
// Decodes the whole of a Base64 text, placing at most `size` bytes in `buffer`, and returns the
// count of bytes that it holds: above `size` when the buffer is too small.
uint32_t Base64Decode(const Chaine& text, uint8_t* buffer, uint32_t size);
