// An output stream into a file.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetOStream.h"
#include "platform/File.h"

// Writes a new file, or empties an existing one first. Others may read the file meanwhile but
// not write it, and no child process inherits it. Every failure of the file raises
// EInetFileStreamException; Finish closes the file and reports what the system failed to write.
class EInetFileOStream : public EInetOStream {
public:
    enum class DeleteOnClose : bool { No, Yes };

    // Creates the file.
    EInetFileOStream(const Chaine& path, DeleteOnClose deleteOnClose, uint32_t charset);
    // Closes the file, ignoring a failure, and deletes it when asked.
    ~EInetFileOStream() override;

    // Writes all the bytes, or raises.
    bool WriteRaw(const void* data, uint32_t size) override;
    // Closes the file when it is open.
    void Close() override;

    const Chaine& GetPath() const { return path_; }

private:
    platform::File file_;
    Chaine path_;
    uint64_t position_ = 0;
    DeleteOnClose deleteOnClose_;
};
