// An output stream into a text in memory.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetOStream.h"

// Appends everything written to a text that the caller owns and that outlives the stream. It
// never fails.
class EInetChaineOStream : public EInetOStream {
public:
    EInetChaineOStream(Chaine* target, uint32_t charset) : EInetOStream(charset), target_(target) {}

    bool WriteRaw(const void* data, uint32_t size) override;

private:
    Chaine* target_;
};
