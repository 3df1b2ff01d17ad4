#include "inet/streams/EInetFileOStream.h"

#include <span>

#include "inet/streams/FileFailure.h"

EInetFileOStream::EInetFileOStream(const Chaine& path, DeleteOnClose deleteOnClose,
                                   uint32_t charset)
    : EInetOStream(charset), path_(path), deleteOnClose_(deleteOnClose) {
    ThrowOnFileFailure(
        file_.Open(path.c_str(), platform::File::Access::Write, platform::File::Share::Read,
                   platform::File::Creation::CreateOrTruncate),
        path_);
}

EInetFileOStream::~EInetFileOStream() {
    // Every byte accepted reaches the file, whether or not anybody finished the stream.
    static_cast<void>(WriteHeld());
    static_cast<void>(file_.Close());
    if (deleteOnClose_ == DeleteOnClose::Yes)
        static_cast<void>(platform::RemoveFile(path_.c_str()));
}

bool EInetFileOStream::WriteRaw(const void* data, uint32_t size) {
    const std::span<const char> bytes(static_cast<const char*>(data), size);
    // A closed file takes nothing, not even into the block.
    if (file_.IsOpen() && size <= kHeldSize - held_.size()) {
        if (held_.capacity() < kHeldSize) held_.reserve(kHeldSize);
        held_.insert(held_.end(), bytes.begin(), bytes.end());
        return true;
    }
    ThrowOnFileFailure(WriteHeld(), path_);
    if (size < kHeldSize && file_.IsOpen()) {
        held_.insert(held_.end(), bytes.begin(), bytes.end());
    } else {
        ThrowOnFileFailure(WriteOut(bytes), path_);
    }
    return true;
}

void EInetFileOStream::Close() {
    if (!file_.IsOpen()) return;
    const platform::Error writing = WriteHeld();
    const platform::Error closing = file_.Close();
    ThrowOnFileFailure(writing ? writing : closing, path_);
}

void EInetFileOStream::Flush() {
    ThrowOnFileFailure(WriteHeld(), path_);
}

platform::Error EInetFileOStream::WriteOut(std::span<const char> bytes) {
    const platform::Error error = file_.WriteAt(position_, bytes);
    if (!error) position_ += bytes.size();
    return error;
}

platform::Error EInetFileOStream::WriteHeld() {
    if (held_.empty()) return {};
    const platform::Error error = WriteOut(held_);
    held_.clear();
    return error;
}
