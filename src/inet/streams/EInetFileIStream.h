// An input stream over a file.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetIStream.h"
#include "platform/File.h"

// Reads a file from its start, in blocks of 4096 bytes. Others may read the file meanwhile but
// not write it, and no child process inherits it. Every failure of the file raises
// EInetFileStreamException.
class EInetFileIStream : public EInetIStream {
public:
    enum class DeleteOnClose : bool { No, Yes };

    // Opens the file.
    EInetFileIStream(const Chaine& path, DeleteOnClose deleteOnClose);
    // Closes the file, ignoring a failure, and deletes it when asked.
    ~EInetFileIStream() override;

    uint32_t GetAvailable() override { return kBlockSize; }
    // 0 at the end of the file.
    uint32_t ReadRaw(void* buffer, uint32_t size) override;

    // Closes the file; a read after it fails.
    virtual void Close();

    const Chaine& GetPath() const { return path_; }

private:
    static constexpr uint32_t kBlockSize = 4096;

    platform::File file_;
    Chaine path_;
    uint64_t position_ = 0;
    DeleteOnClose deleteOnClose_;
};
