// An output stream into a file.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Corvane/text/Chaine.h"
#include "inet/streams/EInetOStream.h"
#include "platform/File.h"

// Writes a new file, or empties an existing one first. Others may read the file meanwhile but
// not write it, and no child process inherits it. Every failure of the file raises
// EInetFileStreamException; Finish writes what is held, closes the file and reports what the
// system failed to write.
//
// Short writes are held in memory and reach the file in blocks of kHeldSize bytes, so the file
// shows them only once the block is full, the stream flushed or finished, or destroyed.
class EInetFileOStream : public EInetOStream {
public:
    enum class DeleteOnClose : bool { No, Yes };
    static constexpr uint32_t kHeldSize = 64 * 1024;

    // Creates the file.
    EInetFileOStream(const Chaine& path, DeleteOnClose deleteOnClose, uint32_t charset);
    // Writes what is held and closes the file, ignoring a failure of either, and deletes it when
    // asked.
    ~EInetFileOStream() override;

    // Holds the bytes, or writes them all, or raises. The bytes of a failed write are dropped.
    bool WriteRaw(const void* data, uint32_t size) override;
    // Writes what is held and closes the file, when it is open; raises the first failure of
    // either, the file being closed in any case.
    void Close() override;
    // Writes what is held, so that the file shows every byte accepted so far; raises a failure,
    // the bytes held being dropped.
    void Flush();

    const Chaine& GetPath() const { return path_; }

private:
    // Writes `bytes` at the end of what the file has.
    [[nodiscard]] platform::Error WriteOut(std::span<const char> bytes);
    // Writes what is held, and holds nothing afterwards.
    [[nodiscard]] platform::Error WriteHeld();

    platform::File file_;
    Chaine path_;
    uint64_t position_ = 0;
    std::vector<char> held_;
    DeleteOnClose deleteOnClose_;
};
