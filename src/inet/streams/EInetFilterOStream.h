// The base of every output filter: a stream that writes to another stream.
#pragma once

#include <cstdint>

#include "inet/streams/EInetOStream.h"

// Writes to an inner stream that it does not own, through the inner's WriteRaw: the inner's
// buffering, line start and muting are not involved. It has the inner's charset code.
class EInetFilterOStream : public EInetOStream {
public:
    explicit EInetFilterOStream(EInetOStream* inner)
        : EInetOStream(inner->GetCharset()), inner_(inner) {}

    // The inner's.
    uint32_t GetCharset() override;
    void GetNewLine(Chaine& out) override;
    void GetIndent(Chaine& out, int32_t level) override;
    // Finishes the inner, which so ends once however many filters close it.
    void Close() override;
    // Has a body that the filters call: the inner's WriteRaw of the same bytes.
    bool WriteRaw(const void* data, uint32_t size) override = 0;

    EInetOStream* GetInner() const { return inner_; }

private:
    EInetOStream* inner_;
};
