// The input filter that keeps a copy of what it reads in a file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetFileOStream.h"
#include "inet/streams/EInetFilterIStream.h"

// Delivers the inner's bytes unchanged and writes each of them to a copy file as well, once:
// bytes that it gives back to the inner at its destruction are not copied again. When a read
// returns, the file holds what it read, as far as the copy's filter has let it through. A
// failure of the copy file raises EInetFileStreamException from the read that met it.
class EInetFileDebugFIStream : public EInetFilterIStream {
public:
    // Makes the stream through which the bytes reach the copy file, `file`, which the filter
    // writes with WriteRaw and does not own. A factory that gives null, or none at all, lets the
    // bytes through as they are.
    using CopyFilterFactory = std::function<std::unique_ptr<EInetOStream>(EInetOStream* file)>;

    // Creates the copy file, emptying an existing one; others may read it meanwhile but not
    // write it. An empty path makes no copy.
    EInetFileDebugFIStream(EInetIStream* inner, const Chaine& copyPath);
    // The same, the copy going through the filter that `makeFilter` makes over the file. A
    // filter's own failure (a WriteRaw that answers false) raises EInetException
    // InetWriteFailed.
    EInetFileDebugFIStream(EInetIStream* inner, const Chaine& copyPath,
                           const CopyFilterFactory& makeFilter);
    // Finishes the filter and the copy file under it, ignoring a failure of either.
    ~EInetFileDebugFIStream() override;

    uint32_t GetAvailable() override { return EInetFilterIStream::GetAvailable(); }
    uint32_t ReadRaw(void* buffer, uint32_t size) override;

private:
    std::unique_ptr<EInetFileOStream> copy_;
    // Destroyed before the file that it writes.
    std::unique_ptr<EInetOStream> filter_;
};
