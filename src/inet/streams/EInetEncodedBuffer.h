// Raw bytes in one character set, and their conversions from and to Windows-1252.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/Charset.h"

// The raw bytes of a document and how many of them have been consumed. A decoding filter appends
// what it reads and takes Windows-1252 text out; an encoding filter puts text in and hands the
// bytes on. Whenever consuming reaches the end of the raw bytes, the buffer is emptied.
//
// Conversions take the codes Utf8 to Unsupported; Unsupported (and Undecided) raise
// EInetException 28135 before anything changes. A malformed UTF-8 sequence raises 28132 to 28134
// and leaves the buffer as it was. A character that Windows-1252 lacks becomes '?'.
class EInetEncodedBuffer {
public:
    explicit EInetEncodedBuffer(Charset charset);
    EInetEncodedBuffer(const EInetEncodedBuffer&) = delete;
    EInetEncodedBuffer& operator=(const EInetEncodedBuffer&) = delete;
    virtual ~EInetEncodedBuffer() = default;

    // The character set of raw bytes that carry no byte-order mark, from those bytes; Undecided
    // while it cannot tell yet. Here it never can.
    virtual Charset DetectCharset(const uint8_t* bytes, uint32_t size);

    Charset GetCharset() const { return charset_; }
    // Decided once, by the filter that reads into the buffer.
    void SetCharset(Charset charset) { charset_ = charset; }

    const Chaine& GetRawBytes() const { return raw_; }
    uint32_t GetReadPosition() const { return readPosition_; }
    uint32_t GetUnreadCount() const { return raw_.GetLength() - readPosition_; }
    const char* GetUnread() const { return raw_.c_str() + readPosition_; }

    // Room for at least `minLength` raw bytes in all, those held kept, to be ended by
    // ReleaseBuffer.
    char* GetBuffer(uint32_t minLength) { return raw_.GetBuffer(minLength); }
    // After writing into GetBuffer: -1 keeps the bytes up to the first NUL, 0 empties the
    // buffer, and any other length keeps exactly that many bytes.
    void ReleaseBuffer(int32_t length);

    // Consumes a byte-order mark and answers its character set (Unsupported for the four 32-bit
    // forms). Without one, DetectCharset of the unread bytes. Fewer than 4 unread bytes give
    // Undecided and change nothing.
    Charset DetectBOM();

    // Converts unread bytes in the buffer's own character set into at most `destSize`
    // characters of `dest`, consumes the bytes used and returns the count written. An incomplete
    // multi-byte character stays unread.
    uint32_t Decode(char* dest, uint32_t destSize);
    // The same in `charset`, consuming nothing: `destSize` is the room on entry and the count
    // written on return; the result is the count of raw bytes that those characters used.
    uint32_t DecodeRaw(Charset charset, char* dest, uint32_t& destSize) const;
    // The unread bytes in `charset`, as at most `maxBytes` characters; consumes nothing.
    void PeekDecoded(Chaine& out, Charset charset, uint32_t maxBytes) const;

    // Appends the byte-order mark of the buffer's character set: only UTF-16 has one.
    EInetEncodedBuffer& WriteBOM();
    // Drops the consumed bytes, then appends `length` characters of Windows-1252 text in the
    // buffer's character set.
    EInetEncodedBuffer& Encode(const char* text, uint32_t length);
    // Appends `text` in `charset`.
    EInetEncodedBuffer& EncodeText(Charset charset, const Chaine& text);
    EInetEncodedBuffer& EncodeRaw(Charset charset, const char* text, uint32_t length);

    // Marks `count` unread bytes as consumed.
    void Consume(uint32_t count);
    // Forgets the consumed bytes, so that the unread ones start the raw bytes.
    void DropConsumed();

private:
    Charset charset_;
    Chaine raw_;
    uint32_t readPosition_ = 0;
};
