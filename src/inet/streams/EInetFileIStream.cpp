#include "inet/streams/EInetFileIStream.h"

#include <span>

#include "inet/streams/FileFailure.h"

EInetFileIStream::EInetFileIStream(const Chaine& path, DeleteOnClose deleteOnClose)
    : path_(path), deleteOnClose_(deleteOnClose) {
    ThrowOnFileFailure(
        file_.Open(path.c_str(), platform::File::Access::Read, platform::File::Share::Read,
                   platform::File::Creation::OpenExisting),
        path_);
}

EInetFileIStream::~EInetFileIStream() {
    static_cast<void>(file_.Close());
    if (deleteOnClose_ == DeleteOnClose::Yes)
        static_cast<void>(platform::RemoveFile(path_.c_str()));
}

uint32_t EInetFileIStream::ReadRaw(void* buffer, uint32_t size) {
    size_t count = 0;
    ThrowOnFileFailure(file_.ReadAt(position_, {static_cast<char*>(buffer), size}, count), path_);
    position_ += count;
    return static_cast<uint32_t>(count);
}

void EInetFileIStream::Close() {
    ThrowOnFileFailure(file_.Close(), path_);
}
