// The base of every output stream: files, texts, sockets, HTTP bodies and the filters on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Corvane/containers/PTableau.h"
#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetStreamPosition.h"

// An output that turns texts into calls of one raw write. It can hold texts back while a caller
// composes a unit, so that the unit leaves in one WriteRaw; it knows whether it stands at the
// start of a line; and it falls silent after its first failure, which it reports once.
//
// The destructor only marks the stream closed, since the derived part is gone by then: call
// Finish to end the destination. Held text that no closing EndBuffer wrote is discarded. One
// thread at a time.
class EInetOStream {
public:
    explicit EInetOStream(uint32_t charset) : charset_(charset) {}
    EInetOStream(const EInetOStream&) = delete;
    EInetOStream& operator=(const EInetOStream&) = delete;
    virtual ~EInetOStream();

    // The charset code of the bytes written; the base's is the one given at construction.
    virtual uint32_t GetCharset();
    // Passes the bytes on to the destination. False reports a failure that raised nothing.
    virtual bool WriteRaw(const void* data, uint32_t size) = 0;
    // Ends the destination: closes a file or an inner stream, writes a last group. The base does
    // nothing. Called once, by Finish.
    virtual void Close();
    // The line end of this stream; the base's is CR LF.
    virtual void GetNewLine(Chaine& out);
    // The indentation of a nesting level; the base's is a TAB per level, none below 1. Asked
    // once per level: WriteIndent keeps the answer.
    virtual void GetIndent(Chaine& out, int32_t level);

    // Nothing when muted or when `text` is empty. While buffering, `text` is held; otherwise it
    // goes to one WriteRaw. A false WriteRaw raises InetWriteFailed; that or any EInetException
    // of WriteRaw mutes the stream for good and passes on unchanged.
    void Write(std::string_view text);
    void Write(const Chaine& text) { Write(text.View()); }
    // A pointer below 0x10000 is a message id, whose text in the user's language is written.
    void Write(const char* text);
    // Writes the line end, unless the stream is at a line start and `force` is Force::No.
    enum class Force : bool { No, Yes };
    void NewLine(Force force);
    // Writes the indentation of `level`; nothing for 0.
    void WriteIndent(int32_t level);

    // Holds what is written until the outermost EndBuffer, which writes it all with one Write.
    // Calls must be balanced. EndBuffer returns the depth left.
    void BeginBuffer() { ++bufferDepth_; }
    uint32_t EndBuffer();

    // Marks the stream closed and calls Close, the first time only.
    void Finish();

    // True while nothing has been written, or when the last byte written was CR or LF.
    bool IsAtLineStart() const { return atLineStart_; }
    bool IsClosed() const { return closed_; }
    // Since a failed write: every Write does nothing.
    bool IsMuted() const { return muted_; }
    uint32_t GetBufferDepth() const { return bufferDepth_; }
    // Of what has been written or is held; before anything, line UINT32_MAX and column 0.
    EInetStreamPosition GetPosition() const;

private:
    // Moves `position` over `text`.
    static void Advance(EInetStreamPosition& position, std::string_view text);
    void Send(std::string_view text);

    uint32_t charset_;
    // Keeps its buffer from one unit to the next.
    std::string held_;
    // By level, from 1; empty until asked.
    PTableau<Chaine> indents_;
    uint32_t bufferDepth_ = 0;
    bool atLineStart_ = true;
    // Of what has been written, without what is held.
    EInetStreamPosition position_{UINT32_MAX, 0};
    bool closed_ = false;
    bool muted_ = false;
};
