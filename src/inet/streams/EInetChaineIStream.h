// An input stream over a text in memory.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetIStream.h"

// Delivers the bytes of a text, which it shares, then ends. It never fails.
class EInetChaineIStream : public EInetIStream {
public:
    explicit EInetChaineIStream(const Chaine& text) : text_(text) {}

    // The bytes not read yet.
    uint32_t GetAvailable() override { return text_.GetLength() - readPosition_; }
    uint32_t ReadRaw(void* buffer, uint32_t size) override;

private:
    Chaine text_;
    uint32_t readPosition_ = 0;
};
