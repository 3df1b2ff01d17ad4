#include "inet/mime/EMimePartTyped.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "inet/EInetException.h"
#include "inet/streams/EInetOStream.h"
#include "inet/streams/FileFailure.h"
#include "platform/File.h"

namespace {

constexpr uint32_t kBlankLineSize = 2;
constexpr char kTextType[] = "text";
constexpr char kBinaryEncoding[] = "binary";
constexpr char kDefaultType[] = "application/octet-stream";
// Files are copied in runs of this many bytes.
constexpr uint32_t kCopyBlock = 64 * 1024;

struct TypeOfExtension {
    std::string_view extension;
    const char* type;
};

// The types that the library names itself, then those of the files that it uploads in place of
// the system's database, so that every machine sends the same.
constexpr TypeOfExtension kTypes[] = {
    {"xml", "text/xml"},
    {"html", "text/html"},
    {"htm", "text/html"},
    {"txt", "text/plain"},
    {"rtf", "application/rtf"},
    {"pdf", "application/pdf"},
    {"xfdf", "application/vnd.adobe.xfdf"},
    {"zip", "application/x-zip-compressed"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"png", "image/png"},
    {"bmp", "image/bmp"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
};

void OpenForReading(platform::File& file, const Chaine& path) {
    ThrowOnFileFailure(
        file.Open(path.c_str(), platform::File::Access::Read, platform::File::Share::Read,
                  platform::File::Creation::OpenExisting),
        path);
}

uint64_t GetFileSize(const platform::File& file, const Chaine& path) {
    uint64_t size = 0;
    ThrowOnFileFailure(file.GetSize(size), path);
    return size;
}

}  // namespace

// ---- Typed part

EMimePartTyped::EMimePartTyped(const Chaine& contentType, const Chaine& transferEncoding) {
    header_.AddLine(EMimeHeaderLineContentType::kName, contentType);
    if (!transferEncoding.IsEmpty()) {
        header_.AddLine(EMimeHeaderLineContentTransferEncoding::kName, transferEncoding);
    } else if (!contentType.Left(static_cast<int>(std::size(kTextType)) - 1)
                    .EqualsNoCase(kTextType)) {
        header_.AddLine(EMimeHeaderLineContentTransferEncoding::kName, kBinaryEncoding);
    }
}

uint32_t EMimePartTyped::GetSize(uint32_t mode) const {
    const uint32_t dataSize = GetDataSize();
    if (dataSize == kUnknownSize) return kUnknownSize;
    if (!HasMode(mode, MimeMode::kHeader)) return dataSize;
    const uint64_t size = uint64_t{header_.GetSize(mode)} + kBlankLineSize + dataSize;
    return size < kUnknownSize ? static_cast<uint32_t>(size) : kUnknownSize;
}

void EMimePartTyped::Write(EInetOStream& out, uint32_t mode) const {
    if (HasMode(mode, MimeMode::kHeader)) {
        header_.Write(out, mode);
        out.NewLine(EInetOStream::Force::Yes);
    }
    if (!HasMode(mode, MimeMode::kHeaderOnly)) WriteData(out, mode);
}

// ---- File part

EMimePartFile::EMimePartFile(const Chaine& path, const Chaine& contentType,
                             const Chaine& transferEncoding)
    : EMimePartTyped(contentType.IsEmpty() ? GetMimeType(path) : contentType, transferEncoding),
      path_(path) {}

uint32_t EMimePartFile::GetDataSize() const {
    platform::File file;
    OpenForReading(file, path_);
    const uint64_t size = GetFileSize(file, path_);
    return size < kUnknownSize ? static_cast<uint32_t>(size) : kUnknownSize;
}

void EMimePartFile::WriteData(EInetOStream& out, uint32_t /*mode*/) const {
    platform::File file;
    OpenForReading(file, path_);
    const uint64_t size = GetFileSize(file, path_);

    std::vector<char> block(static_cast<size_t>(std::min<uint64_t>(kCopyBlock, size)));
    for (uint64_t position = 0; position < size;) {
        const auto wanted = static_cast<size_t>(std::min<uint64_t>(block.size(), size - position));
        size_t count = 0;
        ThrowOnFileFailure(file.ReadAt(position, {block.data(), wanted}, count), path_);
        if (count == 0) {
            // Cut short since it was measured: the part would no longer match its length.
            throw EInetFileStreamException({EInetFileError::Cause::EndOfFile, {}, path_});
        }
        out.Write(std::string_view(block.data(), count));
        position += count;
    }
}

Chaine EMimePartFile::GetMimeType(const Chaine& path) {
    const Chaine extension = path.GetFileName().GetExtension();
    for (const auto& [known, type] : kTypes) {
        if (extension.EqualsNoCase(known)) return type;
    }
    return kDefaultType;
}
