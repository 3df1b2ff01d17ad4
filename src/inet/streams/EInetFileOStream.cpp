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
    static_cast<void>(file_.Close());
    if (deleteOnClose_ == DeleteOnClose::Yes)
        static_cast<void>(platform::RemoveFile(path_.c_str()));
}

bool EInetFileOStream::WriteRaw(const void* data, uint32_t size) {
    ThrowOnFileFailure(file_.WriteAt(position_, {static_cast<const char*>(data), size}), path_);
    position_ += size;
    return true;
}

void EInetFileOStream::Close() {
    if (file_.IsOpen()) ThrowOnFileFailure(file_.Close(), path_);
}
