// The base of every input stream: files, texts, sockets, HTTP bodies and the filters on them.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetStreamPosition.h"

// An input with a look-ahead that its users examine in place before they take bytes from it.
//
// The reading pattern: look for a delimiter among the untaken bytes (FindChar, FindOneOf, or
// UntakenAt); while it is missing, WaitForData (false: the time ran out, the caller decides) and
// then Fill (false: the input has ended); then Take up to and including the delimiter.
//
// The derived streams' failures pass through Fill unchanged; nothing here throws of its own but
// std::bad_alloc. One thread at a time.
class EInetIStream {
public:
    // For WaitForData: wait as long as it takes.
    static constexpr uint32_t kNoTimeLimit = UINT32_MAX;
    // For Take: every untaken byte.
    static constexpr uint32_t kAll = UINT32_MAX;

    EInetIStream() = default;
    EInetIStream(const EInetIStream&) = delete;
    EInetIStream& operator=(const EInetIStream&) = delete;
    virtual ~EInetIStream() = default;

    // Whether a read would find data now, after waiting at most `timeoutSeconds`; false when the
    // time ran out. The base answers true at once.
    virtual bool WaitForData(uint32_t timeoutSeconds);
    // How many bytes a read may usefully ask for now: an available count or a preferred size.
    virtual uint32_t GetAvailable() = 0;
    // Places at most `size` bytes in `buffer`, blocking as the source needs, and returns their
    // count: 0 at the end of the input.
    virtual uint32_t ReadRaw(void* buffer, uint32_t size) = 0;
    // The charset code of the bytes delivered; the base's is 0, none.
    virtual uint32_t GetCharset();

    // Drops the taken bytes, then reads 2 to 4096 more behind the untaken ones, as GetAvailable
    // suggests. False when the source has ended; the untaken bytes stay as they were.
    bool Fill();
    // Takes `count` untaken bytes, which must be there (kAll: all of them), and moves the
    // position over them: LF starts a line, every other byte is a column.
    Chaine Take(uint32_t count);
    // The index, from the read offset, of the first untaken byte at or after `from` that is `c`,
    // or that is in `set` (exactly, case counting); kNotFound when there is none or when `from` is
    // not below the untaken count.
    int32_t FindChar(char c, uint32_t from) const;
    int32_t FindOneOf(const Chaine& set, uint32_t from) const;

    // 0 when the read offset lies beyond the look-ahead.
    uint32_t UntakenCount() const {
        const uint32_t length = lookAhead.GetLength();
        return readOffset < length ? length - readOffset : 0;
    }
    // The untaken byte at `index`, which is below UntakenCount.
    char UntakenAt(uint32_t index) const { return lookAhead[readOffset + index]; }

    // Open to the users, who look at the bytes in place, and to the XML tokenizer, which sets the
    // column itself at line ends.

    // What ReadRaw delivered and was not dropped yet; the taken bytes lie before readOffset.
    Chaine lookAhead;
    uint32_t readOffset = 0;
    // Of the first untaken byte.
    EInetStreamPosition position{0, 0};
};
