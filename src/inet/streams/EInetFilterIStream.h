// The base of every input filter: a stream that reads from another stream.
#pragma once

#include <cstdint>

#include "inet/streams/EInetIStream.h"

// Reads from an inner stream that it does not own. The bytes that a reader of the inner had
// looked at without taking them are delivered first, so putting a filter on is lossless; and
// destroying it gives its own untaken bytes back to the front of the inner's.
class EInetFilterIStream : public EInetIStream {
public:
    explicit EInetFilterIStream(EInetIStream* inner) : inner_(inner) {}
    ~EInetFilterIStream() override;

    // True at once while the inner holds untaken bytes, which a read takes without waiting;
    // otherwise the inner's wait.
    bool WaitForData(uint32_t timeoutSeconds) override;
    // The inner's.
    uint32_t GetCharset() override;
    // Both have a body that the filters call: the inner's GetAvailable, and the reading of the
    // inner's untaken bytes, or else of the inner itself.
    uint32_t GetAvailable() override = 0;
    uint32_t ReadRaw(void* buffer, uint32_t size) override = 0;

    EInetIStream* GetInner() const { return inner_; }

private:
    EInetIStream* inner_;
};
