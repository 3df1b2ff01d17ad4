#include "connector/pictures/CMibImage.h"

#include <cstdlib>
#include <span>

#include "Corvane/files/Folders.h"
#include "Corvane/host/ETempFolder.h"
#include "connector/pictures/PackedDib.h"
#include "imaging/Picture.h"
#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/GlobalMemory.h"

namespace {

// The names that the pictures' own folders take in the temporary folder.
constexpr char kWorkFolderPrefix[] = "IMG";
constexpr char kJpegExtension[] = ".jpg";

using Bytes = std::span<const uint8_t>;

Bytes BytesOf(const Chaine& text) {
    return {reinterpret_cast<const uint8_t*>(text.c_str()), text.GetLength()};
}

std::optional<Chaine> ReadWholeFile(const Chaine& path) {
    platform::File file;
    if (file.Open(path.c_str(), platform::File::Access::Read, platform::File::Share::Read,
                  platform::File::Creation::OpenExisting)) {
        return std::nullopt;
    }
    Chaine content;
    if (!content.ReadFromHandle(file)) return std::nullopt;
    return content;
}

// Never replaces a file: the path must be free.
bool WriteNewFile(const Chaine& path, Bytes bytes) {
    platform::File file;
    if (file.Open(path.c_str(), platform::File::Access::Write, platform::File::Share::None,
                  platform::File::Creation::CreateNew)) {
        return false;
    }
    const bool written =
        !file.WriteAt(0, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return !file.Close() && written;
}

imaging::Size ToImaging(CSize size) {
    return {size.cx, size.cy};
}
CSize ToCSize(imaging::Size size) {
    return {size.width, size.height};
}

// The box that lets the decoder scale a large JPEG down: none unless both sides limit.
imaging::Size DecodingBox(CSize box) {
    return box.cx >= 1 && box.cy >= 1 ? ToImaging(box) : imaging::Size{};
}

bool IsSentAsItIs(imaging::FileFormat format) {
    return format == imaging::FileFormat::Jpeg || format == imaging::FileFormat::Gif;
}

// a * b / c to the nearest integer, halves away from zero; c is not 0.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t magnitude = (std::llabs(product) + std::llabs(c) / 2) / std::llabs(c);
    return static_cast<int32_t>((product < 0) != (c < 0) ? -magnitude : magnitude);
}

int64_t SquaredDiagonal(CSize size) {
    return static_cast<int64_t>(size.cx) * size.cx + static_cast<int64_t>(size.cy) * size.cy;
}

// The host's block stays locked only while it is read.
std::optional<imaging::Bitmap> DecodeHostDib(void* dib) {
    const platform::LockedGlobalBlock block(dib);
    if (block.Data() == nullptr) return std::nullopt;
    const std::optional<uint64_t> size = dib::MeasurePackedDib(block.Data(), block.Size());
    if (!size) return std::nullopt;
    const Bytes packed(block.Data(), static_cast<size_t>(*size));

    // The decoder takes a short table for what it is; a full one is the form that every reader of
    // a DIB agrees on.
    const std::optional<std::vector<uint8_t>> completed = dib::CompleteColorTable(packed);
    return imaging::DecodeDib(completed ? Bytes(*completed) : packed);
}

}  // namespace

bool FitsInBox(CSize size, CSize box) {
    return box.cx < 1 || box.cy < 1 || (size.cx <= box.cx && size.cy <= box.cy);
}

CSize FitIntoBox(CSize size, CSize box) {
    if (FitsInBox(size, box)) return size;
    const CSize heightScaled{MulDiv(size.cx, box.cy, size.cy), box.cy};
    const CSize widthScaled{box.cx, MulDiv(size.cy, box.cx, size.cx)};
    const bool heightScaledFits = FitsInBox(heightScaled, box);
    const bool widthScaledFits = FitsInBox(widthScaled, box);
    if (heightScaledFits && widthScaledFits) return LargerDiagonal(heightScaled, widthScaled);
    return heightScaledFits ? heightScaled : widthScaled;
}

CSize LargerDiagonal(CSize a, CSize b) {
    return SquaredDiagonal(b) >= SquaredDiagonal(a) ? b : a;
}

CMibImage::CMibImage(const Chaine& path, CSize box, uint32_t flags)
    : sourcePath_(path), deleteSource_((flags & kImageDeleteSource) != 0) {
    PrepareImageFromFile(path, box, flags);
}

CMibImage::CMibImage(void* dib, const Chaine& name, CSize box) {
    PrepareImageFromDIB(dib, name, box);
}

CMibImage::~CMibImage() {
    try {
        const Chaine& path = result_.GetPath();
        const bool made = result_.IsDeleteAfter() || !path.EqualsNoCase(sourcePath_);
        if (made && !path.IsEmpty()) static_cast<void>(platform::RemoveFile(path.c_str()));
        DeleteWorkFolder();
        if (deleteSource_ && !sourcePath_.IsEmpty()) {
            static_cast<void>(platform::RemoveFile(sourcePath_.c_str()));
        }
    } catch (...) {
        // Out of memory on the way: what is left lies in the temporary folder.
    }
}

bool CMibImage::IsPrepared() const {
    const uint64_t size = result_.GetSize();
    return size != 0 && size != CMibLocalFile::kSizeUnknown;
}

void CMibImage::PrepareImageFromFile(const Chaine& path, CSize box, uint32_t flags) {
    try {
        const std::optional<Chaine> content = ReadWholeFile(path);
        if (!content) return;
        const std::optional<imaging::Picture> picture =
            imaging::DecodePicture(BytesOf(*content), DecodingBox(box));
        if (!picture) return;

        const Chaine fileName = path.GetFileName();
        if (!IsSentAsItIs(picture->format) || !FitsInBox(ToCSize(picture->fullSize), box)) {
            ConvertImageToJPEG(*picture, fileName.GetFileTitle(), box);
            return;
        }
        const Chaine siteName = CMibFile::MakeSiteFileName(fileName, CMibFile::Dots::KeepLast);
        if (siteName.EqualsNoCase(fileName.View())) {
            const bool giveUp = (flags & (kImageDeleteKeptSource | kImageDeleteSource)) != 0;
            result_ = CMibLocalImageRef(
                path, giveUp ? CMibLocalFile::DeleteAfter::Yes : CMibLocalFile::DeleteAfter::No);
            return;
        }
        // The archive names a picture by its file name, so the copy carries the accepted one.
        if (siteName.IsEmpty() || !MakeWorkFolder()) return;
        const Chaine copy = Chaine::JoinPaths(workFolder_, siteName);
        if (!WriteNewFile(copy, BytesOf(*content))) {
            DeleteWorkFolder();
            return;
        }
        result_ = CMibLocalImageRef(copy, CMibLocalFile::DeleteAfter::Yes);
    } catch (...) {
        result_ = CMibLocalImageRef();
        DeleteWorkFolder();
    }
}

void CMibImage::PrepareImageFromDIB(void* dib, const Chaine& name, CSize box) {
    try {
        std::optional<imaging::Bitmap> bitmap = DecodeHostDib(dib);
        if (!bitmap) return;
        imaging::Picture picture;
        picture.fullSize = bitmap->GetSize();
        picture.bitmap = std::move(*bitmap);
        picture.format = imaging::FileFormat::Bmp;
        ConvertImageToJPEG(picture, CMibFile::MakeSiteFileName(name, CMibFile::Dots::RemoveAll),
                           box);
    } catch (...) {
        result_ = CMibLocalImageRef();
        DeleteWorkFolder();
    }
}

void CMibImage::ConvertImageToJPEG(const imaging::Picture& picture, const Chaine& title,
                                   CSize box) {
    try {
        const imaging::Bitmap& decoded = picture.bitmap;
        if (decoded.Width() < 1 || decoded.Height() < 1) return;

        // The fitted size comes from the size that the file declares, whatever scale the decoder
        // chose.
        const CSize fullSize = ToCSize(picture.fullSize);
        const CSize size =
            FitsInBox(fullSize, box) ? ToCSize(decoded.GetSize()) : FitIntoBox(fullSize, box);
        if (size.cx < 1 || size.cy < 1) return;
        std::optional<imaging::Bitmap> resized;
        if (size != ToCSize(decoded.GetSize())) {
            resized = imaging::Resize(decoded, ToImaging(size));
            if (!resized) return;
        }
        const std::vector<uint8_t> jpeg = imaging::EncodeJpeg(resized ? *resized : decoded);
        if (jpeg.empty() || !MakeWorkFolder()) return;

        const Chaine path = Chaine::JoinPaths(workFolder_, title + kJpegExtension);
        if (!WriteNewFile(path, jpeg)) {
            DeleteWorkFolder();
            return;
        }
        result_ = CMibLocalImageRef(path, CMibLocalFile::DeleteAfter::Yes);
    } catch (...) {
        result_ = CMibLocalImageRef();
        DeleteWorkFolder();
    }
}

bool CMibImage::MakeWorkFolder() {
    // The new empty file holds a unique name while it lives, and the folder takes its title,
    // which no other temporary file can have.
    workFolderName_ = ETempFolder::GetTempFileName(kWorkFolderPrefix);
    if (workFolderName_.IsEmpty()) return false;
    workFolder_ = Chaine::JoinPaths(workFolderName_.GetFolder(), workFolderName_.GetFileTitle());
    return !platform::CreateFolder(workFolder_.c_str(), nullptr);
}

void CMibImage::DeleteWorkFolder() noexcept {
    try {
        if (!workFolder_.IsEmpty()) {
            static_cast<void>(DeleteFolderTree(workFolder_, TopFolder::Remove));
        }
        if (!workFolderName_.IsEmpty()) {
            static_cast<void>(platform::RemoveFile(workFolderName_.c_str()));
        }
    } catch (...) {
        // Left to the clean-up of the temporary folder.
    }
    workFolder_.Clear();
    workFolderName_.Clear();
}
