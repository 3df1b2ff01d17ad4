// The decoding of an XML document into text in memory, deciding its character set from the
// document itself.
#pragma once

#include <cstdint>
#include <memory>

#include "inet/streams/EInetDecodeFIStream.h"
#include "inet/streams/EInetEncodedBuffer.h"

// Raw bytes of an XML document. Without a byte-order mark the character set comes from the
// first bytes: their width (the 32-bit forms and EBCDIC are Unsupported), then the encoding
// named by the XML declaration, else UTF-8 or the UTF-16 that the width showed.
class EXMLEncodedBuffer : public EInetEncodedBuffer {
public:
    using EInetEncodedBuffer::EInetEncodedBuffer;

    // Undecided while the declaration is incomplete. A document that does not begin with
    // "<?xml" (after white space) raises EInetException 28127 as soon as its first six
    // characters, or a '>' or '?', show it; shorter than that, it stays Undecided. A declaration
    // with '=' where a name or value stands raises 28102, a name not followed by '=' 28103. An
    // encoding that the library does not know answers Unsupported. Malformed UTF-8 raises what
    // decoding raises.
    Charset DetectCharset(const uint8_t* bytes, uint32_t size) override;
};

// The decoding filter of the XML parser, with its own EXMLEncodedBuffer. The inner stream stays
// the caller's.
class EXMLDecodeFIStream : public EInetDecodeFIStream {
public:
    // Undecided: the inner's character set, else the document's own.
    EXMLDecodeFIStream(EInetIStream* inner, Charset charset)
        : EXMLDecodeFIStream(inner, std::make_unique<EXMLEncodedBuffer>(charset)) {}

private:
    EXMLDecodeFIStream(EInetIStream* inner, std::unique_ptr<EXMLEncodedBuffer> buffer)
        : EInetDecodeFIStream(inner, buffer.get()), buffer_(std::move(buffer)) {}

    std::unique_ptr<EXMLEncodedBuffer> buffer_;
};
