#include "dzip/ZipArchive.h"

#include <zlib.h>

#include <algorithm>
#include <span>
#include <vector>

#include "dzip/ArchiveWrite.h"
#include "dzip/ItemList.h"

namespace zipping {
namespace {

using platform::File;

constexpr uint32_t kLocalSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
constexpr uint32_t kZip64EndSignature = 0x06064B50;
constexpr uint32_t kZip64LocatorSignature = 0x07064B50;

constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64EndSize = 56;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kMaxComment = 0xFFFF;

// Where the fields that a reader needs lie in their records.
constexpr size_t kCentralNameLengthAt = 28;
constexpr size_t kEndCountAt = 10;
constexpr size_t kEndDirectorySizeAt = 12;
constexpr size_t kEndDirectoryOffsetAt = 16;
constexpr size_t kEndCommentLengthAt = 20;
constexpr size_t kEndDiskAt = 4;
constexpr size_t kEndDirectoryDiskAt = 6;
constexpr size_t kLocatorEndOffsetAt = 8;
constexpr size_t kZip64CountAt = 32;
constexpr size_t kZip64DirectorySizeAt = 40;
constexpr size_t kZip64DirectoryOffsetAt = 48;

constexpr uint16_t kVersionDeflate = 20;
constexpr uint16_t kVersionZip64 = 45;
constexpr uint16_t kUtf8NameFlag = 0x0800;
constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;
constexpr uint16_t kZip64ExtraTag = 0x0001;
constexpr uint16_t kZip64LocalExtraSize = 16;
constexpr uint32_t kArchiveAttribute = 0x20;

constexpr uint16_t kMax16 = 0xFFFF;
constexpr uint32_t kMax32 = 0xFFFFFFFF;
// A file this large may not fit the 32-bit sizes once deflated, so its local header gets room for
// 64-bit ones before its data is known.
constexpr uint64_t kZip64FileSize = 0xFF000000;

constexpr size_t kChunk = 64 * 1024;
constexpr int kMemoryLevel = 8;

constexpr int16_t kDosEpochYear = 1980;

// ---- Little-endian fields

class Record {
public:
    Record& U16(uint16_t value) { return Put(value, sizeof value); }
    Record& U32(uint32_t value) { return Put(value, sizeof value); }
    Record& U64(uint64_t value) { return Put(value, sizeof value); }
    Record& Bytes(std::string_view bytes) {
        bytes_.append(bytes);
        return *this;
    }
    std::string& Get() { return bytes_; }

private:
    Record& Put(uint64_t value, size_t width) {
        for (size_t i = 0; i < width; ++i) bytes_ += static_cast<char>(value >> (8 * i));
        return *this;
    }

    std::string bytes_;
};

uint64_t Read(std::string_view bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = width; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}
uint16_t Read16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(Read(bytes, at, sizeof(uint16_t)));
}
uint32_t Read32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(Read(bytes, at, sizeof(uint32_t)));
}
uint64_t Read64(std::string_view bytes, size_t at) {
    return Read(bytes, at, sizeof(uint64_t));
}

uint32_t Clamp32(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, kMax32));
}

// ---- Entries

struct DosTime {
    uint16_t time = 0;
    uint16_t date = 0;
};

DosTime ToDosTime(const platform::CalendarTime& when) {
    if (when.year < kDosEpochYear) return {0, 1 << 5 | 1};  // 1 January 1980.
    return {static_cast<uint16_t>(when.hour << 11 | when.minute << 5 | when.second / 2),
            static_cast<uint16_t>((when.year - kDosEpochYear) << 9 | when.month << 5 | when.day)};
}

// What the local header and the directory record of an entry share.
struct EntryFacts {
    StoredName name;
    DosTime time;
    uint16_t method = kMethodDeflated;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t offset = 0;
    bool zip64Local = false;
};

uint16_t Flags(const EntryFacts& entry) {
    return entry.name.isUtf8 ? kUtf8NameFlag : 0;
}

std::string LocalHeader(const EntryFacts& entry) {
    Record header;
    header.U32(kLocalSignature)
        .U16(entry.zip64Local ? kVersionZip64 : kVersionDeflate)
        .U16(Flags(entry))
        .U16(entry.method)
        .U16(entry.time.time)
        .U16(entry.time.date);
    if (entry.zip64Local) {
        header.U32(entry.crc).U32(kMax32).U32(kMax32);
    } else {
        header.U32(entry.crc).U32(entry.compressedSize).U32(entry.size);
    }
    header.U16(entry.name.bytes.size())
        .U16(entry.zip64Local ? sizeof(uint16_t) * 2 + kZip64LocalExtraSize : 0)
        .Bytes(entry.name.bytes);
    if (entry.zip64Local) {
        header.U16(kZip64ExtraTag)
            .U16(kZip64LocalExtraSize)
            .U64(entry.size)
            .U64(entry.compressedSize);
    }
    return std::move(header.Get());
}

std::string CentralRecord(const EntryFacts& entry) {
    const bool largeSizes =
        entry.zip64Local || entry.size >= kMax32 || entry.compressedSize >= kMax32;
    const bool largeOffset = entry.offset >= kMax32;
    Record extra;
    if (largeSizes) extra.U64(entry.size).U64(entry.compressedSize);
    if (largeOffset) extra.U64(entry.offset);
    const bool zip64 = largeSizes || largeOffset;
    const uint16_t version = zip64 ? kVersionZip64 : kVersionDeflate;

    Record record;
    record.U32(kCentralSignature)
        .U16(version)
        .U16(version)
        .U16(Flags(entry))
        .U16(entry.method)
        .U16(entry.time.time)
        .U16(entry.time.date)
        .U32(entry.crc)
        .U32(largeSizes ? kMax32 : entry.compressedSize)
        .U32(largeSizes ? kMax32 : entry.size)
        .U16(entry.name.bytes.size())
        .U16(zip64 ? sizeof(uint16_t) * 2 + extra.Get().size() : 0)
        .U16(0)  // Comment.
        .U16(0)  // Disk.
        .U16(0)  // Internal attributes.
        .U32(kArchiveAttribute)
        .U32(largeOffset ? kMax32 : entry.offset)
        .Bytes(entry.name.bytes);
    if (zip64) record.U16(kZip64ExtraTag).U16(extra.Get().size()).Bytes(extra.Get());
    return std::move(record.Get());
}

// Raw deflate, as zip wants it, into a buffer that the caller empties when it is full.
class Deflater {
public:
    Deflater() = default;
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    ~Deflater() {
        if (ready_) deflateEnd(&stream_);
    }

    [[nodiscard]] bool Start(int32_t level) {
        constexpr int kRawDeflate = -MAX_WBITS;
        ready_ = deflateInit2(&stream_, level, Z_DEFLATED, kRawDeflate, kMemoryLevel,
                              Z_DEFAULT_STRATEGY) == Z_OK;
        return ready_;
    }

    // Calls `emit` with each full buffer, and with the rest once `finish` is set.
    template <class Emit>
    ZipResult Feed(std::span<const char> input, bool finish, Emit emit) {
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
        stream_.avail_in = static_cast<uInt>(input.size());
        for (;;) {
            stream_.next_out = reinterpret_cast<Bytef*>(output_.data() + used_);
            stream_.avail_out = static_cast<uInt>(output_.size() - used_);
            const int status = deflate(&stream_, finish ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) return ZipResult::InternalError;
            used_ = output_.size() - stream_.avail_out;
            const bool done = finish ? status == Z_STREAM_END : stream_.avail_in == 0;
            if (used_ == output_.size() || (done && finish && used_ > 0)) {
                if (const ZipResult result = emit(std::string_view(output_.data(), used_));
                    result != ZipResult::Success) {
                    return result;
                }
                used_ = 0;
            }
            if (done && stream_.avail_out != 0) return ZipResult::Success;
        }
    }

private:
    z_stream stream_{};
    bool ready_ = false;
    std::vector<char> output_ = std::vector<char>(kChunk);
    size_t used_ = 0;
};

}  // namespace

ZipArchive::~ZipArchive() {
    if (!committed_) Restore();
}

ZipResult ZipArchive::Open(const char* path) {
    path_ = path;
    const auto found = platform::FindFile(path);
    if (found && found->isFolder) return ZipResult::CannotCreate;
    created_ = !found;
    if (file_.Open(path, File::Access::ReadWrite, File::Share::None,
                   created_ ? File::Creation::CreateNew : File::Creation::OpenExisting)) {
        created_ = false;  // Nothing of ours to remove.
        return ZipResult::CannotCreate;
    }
    if (created_) return ZipResult::Success;
    if (file_.GetSize(originalSize_)) return ZipResult::MediaError;
    return ReadDirectory(originalSize_);
}

ZipResult ZipArchive::ReadDirectory(uint64_t size) {
    if (size == 0) return ZipResult::Success;
    if (size < kEndSize) return ZipResult::BadStructure;

    const size_t tailSize = std::min<uint64_t>(size, kEndSize + kMaxComment);
    std::string tail(tailSize, '\0');
    size_t count = 0;
    if (file_.ReadAt(size - tailSize, tail, count) || count != tailSize) {
        return ZipResult::MediaError;
    }
    // The last end record whose comment reaches exactly to the end of the file.
    size_t at = tailSize - kEndSize + 1;
    do {
        --at;
    } while (at > 0 && !(Read32(tail, at) == kEndSignature &&
                         at + kEndSize + Read16(tail, at + kEndCommentLengthAt) == tailSize));
    if (Read32(tail, at) != kEndSignature ||
        at + kEndSize + Read16(tail, at + kEndCommentLengthAt) != tailSize) {
        return ZipResult::BadStructure;
    }
    if (Read16(tail, at + kEndDiskAt) != 0 || Read16(tail, at + kEndDirectoryDiskAt) != 0) {
        return ZipResult::BadMultiVolumeUse;
    }
    const uint64_t endRecord = size - tailSize + at;
    uint64_t entries = Read16(tail, at + kEndCountAt);
    uint64_t directorySize = Read32(tail, at + kEndDirectorySizeAt);
    uint64_t directoryOffset = Read32(tail, at + kEndDirectoryOffsetAt);
    uint64_t directoryEnd = endRecord;
    comment_ = tail.substr(at + kEndSize);

    if (endRecord >= kZip64LocatorSize) {
        std::string locator(kZip64LocatorSize, '\0');
        if (file_.ReadAt(endRecord - kZip64LocatorSize, locator, count) ||
            count != locator.size()) {
            return ZipResult::MediaError;
        }
        if (Read32(locator, 0) == kZip64LocatorSignature) {
            const uint64_t zip64End = Read64(locator, kLocatorEndOffsetAt);
            std::string record(kZip64EndSize, '\0');
            if (endRecord < kZip64LocatorSize + kZip64EndSize ||
                zip64End > endRecord - kZip64LocatorSize - kZip64EndSize) {
                return ZipResult::BadStructure;
            }
            if (file_.ReadAt(zip64End, record, count) || count != record.size()) {
                return ZipResult::MediaError;
            }
            if (Read32(record, 0) != kZip64EndSignature) return ZipResult::BadStructure;
            entries = Read64(record, kZip64CountAt);
            directorySize = Read64(record, kZip64DirectorySizeAt);
            directoryOffset = Read64(record, kZip64DirectoryOffsetAt);
            directoryEnd = zip64End;
        }
    }
    if (directoryOffset > directoryEnd || directorySize > directoryEnd) {
        return ZipResult::UnexpectedEnd;
    }
    if (directoryEnd - directoryOffset != directorySize) return ZipResult::BadStructure;

    originalTail_.assign(size - directoryOffset, '\0');
    if (file_.ReadAt(directoryOffset, originalTail_, count) || count != originalTail_.size()) {
        return ZipResult::MediaError;
    }
    directoryOffset_ = end_ = directoryOffset;
    return ParseDirectory(std::string_view(originalTail_).substr(0, directorySize), entries);
}

ZipResult ZipArchive::ParseDirectory(std::string_view directory, uint64_t count) {
    constexpr size_t kExtraLengthAt = kCentralNameLengthAt + 2;
    constexpr size_t kCommentLengthAt = kCentralNameLengthAt + 4;
    // The count comes from the file: it bounds nothing.
    entries_.reserve(std::min<uint64_t>(count, directory.size() / kCentralHeaderSize));
    records_.reserve(directory.size());
    while (!directory.empty()) {
        if (directory.size() < kCentralHeaderSize || Read32(directory, 0) != kCentralSignature) {
            return ZipResult::BadStructure;
        }
        const size_t nameLength = Read16(directory, kCentralNameLengthAt);
        const size_t length = kCentralHeaderSize + nameLength + Read16(directory, kExtraLengthAt) +
                              Read16(directory, kCommentLengthAt);
        if (length > directory.size()) return ZipResult::BadStructure;
        AddEntry(directory.substr(0, length), nameLength);
        directory.remove_prefix(length);
    }
    return entries_.size() == count ? ZipResult::Success : ZipResult::BadStructure;
}

ZipResult ZipArchive::Add(const char* path, std::string_view name, int32_t level) {
    File source;
    if (source.Open(path, File::Access::Read, File::Share::Read, File::Creation::OpenExisting)) {
        return ZipResult::FileNotFound;
    }
    EntryFacts entry;
    entry.name = ToStoredName(name);
    platform::CalendarTime written;
    if (source.GetSize(entry.size) || source.GetWriteTime(written)) return ZipResult::ReadError;
    if (entry.name.bytes.size() > kMax16) return ZipResult::BadParameters;
    entry.time = ToDosTime(written);
    entry.method = level == 0 ? kMethodStored : kMethodDeflated;
    entry.zip64Local = entry.size >= kZip64FileSize;
    entry.offset = end_;

    const std::string header = LocalHeader(entry);
    if (const ZipResult result = Write(header); result != ZipResult::Success) return result;

    Deflater deflater;
    if (entry.method == kMethodDeflated && !deflater.Start(level)) return ZipResult::OutOfMemory;
    const uint64_t dataStart = end_;
    const auto emit = [this](std::string_view bytes) { return Write(bytes); };
    std::vector<char> chunk(kChunk);
    uint64_t read = 0;
    for (size_t count = chunk.size(); count == chunk.size(); read += count) {
        if (source.ReadAt(read, chunk, count)) return ZipResult::ReadError;
        const std::span<const char> input(chunk.data(), count);
        entry.crc = crc32(entry.crc, reinterpret_cast<const Bytef*>(input.data()), count);
        const bool last = count < chunk.size();
        const ZipResult result = entry.method == kMethodStored
                                     ? Write(std::string_view(input.data(), count))
                                     : deflater.Feed(input, last, emit);
        if (result != ZipResult::Success) return result;
    }
    entry.size = read;
    entry.compressedSize = end_ - dataStart;
    if (!entry.zip64Local && (entry.size >= kMax32 || entry.compressedSize >= kMax32)) {
        return ZipResult::EntryTooLarge;  // It grew while it was read.
    }

    // The header again, now with the crc and sizes.
    const std::string finished = LocalHeader(entry);
    if (WriteArchive(file_, entry.offset, finished)) return ZipResult::WriteError;

    std::erase_if(entries_,
                  [&](const Entry& old) { return IsSameEntry(NameOf(old), entry.name.bytes); });
    AddEntry(CentralRecord(entry), entry.name.bytes.size());
    return ZipResult::Success;
}

std::string_view ZipArchive::RecordOf(const Entry& entry) const {
    return std::string_view(records_).substr(entry.offset, entry.length);
}

std::string_view ZipArchive::NameOf(const Entry& entry) const {
    return RecordOf(entry).substr(kCentralHeaderSize, entry.nameLength);
}

void ZipArchive::AddEntry(std::string_view record, size_t nameLength) {
    entries_.push_back({records_.size(), record.size(), nameLength});
    records_.append(record);
}

std::string ZipArchive::DirectoryEnd(uint64_t directoryOffset, uint64_t directorySize) const {
    const uint64_t count = entries_.size();
    Record end;
    if (count >= kMax16 || directorySize >= kMax32 || directoryOffset >= kMax32) {
        const uint64_t zip64End = directoryOffset + directorySize;
        end.U32(kZip64EndSignature)
            .U64(kZip64EndSize - sizeof(uint32_t) - sizeof(uint64_t))
            .U16(kVersionZip64)
            .U16(kVersionZip64)
            .U32(0)
            .U32(0)
            .U64(count)
            .U64(count)
            .U64(directorySize)
            .U64(directoryOffset);
        end.U32(kZip64LocatorSignature).U32(0).U64(zip64End).U32(1);
    }
    const auto count16 = static_cast<uint16_t>(std::min<uint64_t>(count, kMax16));
    end.U32(kEndSignature)
        .U16(0)
        .U16(0)
        .U16(count16)
        .U16(count16)
        .U32(Clamp32(directorySize))
        .U32(Clamp32(directoryOffset))
        .U16(comment_.size())
        .Bytes(comment_);
    return std::move(end.Get());
}

ZipResult ZipArchive::Commit() {
    std::string directory;
    directory.reserve(records_.size());
    for (const Entry& entry : entries_) directory += RecordOf(entry);
    const uint64_t directoryOffset = end_;
    directory += DirectoryEnd(directoryOffset, directory.size());
    for (std::string_view rest = directory; !rest.empty();
         rest.remove_prefix(std::min(rest.size(), kChunk))) {
        if (const ZipResult result = Write(rest.substr(0, kChunk)); result != ZipResult::Success) {
            return result;
        }
    }
    if (end_ < originalSize_ && file_.SetSize(end_)) return ZipResult::WriteError;
    committed_ = true;
    return file_.Close() ? ZipResult::WriteError : ZipResult::Success;
}

ZipResult ZipArchive::Write(std::string_view bytes) {
    written_ = true;
    if (WriteArchive(file_, end_, bytes)) return ZipResult::WriteError;
    end_ += bytes.size();
    return ZipResult::Success;
}

// Nothing here can report: the command already fails with the reason that brought us here.
void ZipArchive::Restore() {
    if (!file_.IsOpen()) return;
    if (written_ && !created_) {
        (void)WriteArchive(file_, directoryOffset_, originalTail_);
        (void)file_.SetSize(originalSize_);
    }
    (void)file_.Close();
    if (created_) (void)platform::RemoveFile(path_.c_str());
}

}  // namespace zipping
