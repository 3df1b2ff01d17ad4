// The input filter that keeps a copy of what it reads in a file.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetFilterIStream.h"
#include "platform/File.h"

// Delivers the inner's bytes and writes each of them to a copy file as well, once: bytes that it
// gives back to the inner at its destruction are not copied again. A failure of the copy file
// raises EInetFileStreamException.
class EInetFileDebugFIStream : public EInetFilterIStream {
public:
    // Creates the copy file, emptying an existing one; others may read it meanwhile but not
    // write it. An empty path makes no copy.
    EInetFileDebugFIStream(EInetIStream* inner, const Chaine& copyPath);
    // Closes the copy file, ignoring a failure.
    ~EInetFileDebugFIStream() override;

    uint32_t GetAvailable() override { return EInetFilterIStream::GetAvailable(); }
    uint32_t ReadRaw(void* buffer, uint32_t size) override;

private:
    platform::File copy_;
    Chaine copyPath_;
    uint64_t copied_ = 0;
};
