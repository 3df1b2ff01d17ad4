#include "connector/catalogue/CMibZipDataOStream.h"

#include <array>
#include <span>

#include "Corvane/files/Folders.h"
#include "Corvane/host/ETempFolder.h"
#include "Corvane/host/EZipCmd.h"
#include "inet/streams/Charset.h"
#include "inet/streams/FileFailure.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Folder.h"

namespace {

constexpr char kDataFileName[] = "data.xml";
constexpr auto kUtf8Charset = static_cast<uint32_t>(Charset::Utf8);
constexpr char kItemQuote = '"';
// The first number that a taken entry name gets.
constexpr uint32_t kFirstNumberedName = 2;
// The folders tried for the copies of a run before giving up.
constexpr uint32_t kCopyFolderAttempts = 1000;
constexpr size_t kCopyChunk = 64 * 1024;

// "title_N.ext", or "title_N" without an extension.
Chaine NumberedName(const Chaine& fileName, uint32_t number) {
    Chaine suffix;
    suffix.Format("_%u", number);
    Chaine name = fileName.GetFileTitle() + suffix;
    if (fileName.View().find('.') != std::string_view::npos) {
        name.Append('.').Append(fileName.GetExtension().View());
    }
    return name;
}

// A new empty folder below the temporary folder, whose name no other run holds.
Chaine CreateCopyFolder() {
    const Chaine temp = ETempFolder::GetPath();
    Chaine folder;
    platform::Error error;
    for (uint32_t attempt = 1; attempt <= kCopyFolderAttempts; ++attempt) {
        Chaine name;
        name.Format("entries%u", attempt);
        folder = temp.CombinePath(name);
        error = platform::CreateFolder(folder.c_str(), nullptr);
        if (!error) return folder;
        // Another run holds this one.
        if (!PathExists(folder.c_str())) break;
    }
    ThrowOnFileFailure(error, folder);
    throw EInetStreamException(Message::InetFileAccessFailed);
}

// Copies the file at `from` into a new file `to`; throws EInetFileStreamException.
void CopyFile(const Chaine& from, const Chaine& to) {
    platform::File source;
    ThrowOnFileFailure(
        source.Open(from.c_str(), platform::File::Access::Read, platform::File::Share::Read,
                    platform::File::Creation::OpenExisting),
        from);
    platform::File copy;
    ThrowOnFileFailure(copy.Open(to.c_str(), platform::File::Access::Write,
                                 platform::File::Share::None, platform::File::Creation::CreateNew),
                       to);
    std::array<char, kCopyChunk> buffer{};
    for (uint64_t position = 0;;) {
        size_t count = 0;
        ThrowOnFileFailure(source.ReadAt(position, buffer, count), from);
        if (count == 0) break;
        ThrowOnFileFailure(copy.WriteAt(position, std::span<const char>(buffer.data(), count)), to);
        position += count;
    }
    ThrowOnFileFailure(copy.Close(), to);
}

// The copies of one run, deleted with their folder whatever the run gave.
class CopyFolder {
public:
    CopyFolder() = default;
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;
    ~CopyFolder() {
        if (!folder_.IsEmpty()) static_cast<void>(DeleteFolderTree(folder_, TopFolder::Remove));
    }

    // The copy of `path` named `name`.
    Chaine Add(const Chaine& path, const Chaine& name) {
        if (folder_.IsEmpty()) folder_ = CreateCopyFolder();
        Chaine copy = folder_.CombinePath(name);
        CopyFile(path, copy);
        return copy;
    }

private:
    Chaine folder_;
};

}  // namespace

CMibZipException::CMibZipException(int32_t result)
    : EInetStreamException(Chaine(EZipCmd::GetErrorText(result))), result_(result) {}

CMibZipDataOStream::CMibZipDataOStream(const Chaine& siteName, bool keepArchive)
    : EInetFileOStream(MakeDataPath(), DeleteOnClose::No, kUtf8Charset), keepArchive_(keepArchive) {
    try {
        zipPath_ = MakeZipPath(siteName);
        if (platform::FindFile(zipPath_.c_str())) {
            ThrowOnFileFailure(platform::RemoveFile(zipPath_.c_str()), zipPath_);
        }
        // No picture may take the document's name in the archive.
        static_cast<void>(ReserveEntryName(GetPath()));
        pending_.Set(GetPath(), kDeleteAfterPacking);
    } catch (...) {
        // No destructor follows a constructor that throws: the document's file goes here.
        try {
            Close();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the first failure is the one that passes
        }
        static_cast<void>(platform::RemoveFile(GetPath().c_str()));
        throw;
    }
}

CMibZipDataOStream::~CMibZipDataOStream() {
    try {
        Finish();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the owner calls Finish first to know
    }
    try {
        // Packed, it is gone already; left behind by a failure, it is of no use.
        static_cast<void>(platform::RemoveFile(GetPath().c_str()));
        if (!keepArchive_) static_cast<void>(platform::RemoveFile(zipPath_.c_str()));
    } catch (...) {  // NOLINT(bugprone-empty-catch): out of memory, left to the folder's clean-up
    }
}

Chaine CMibZipDataOStream::ReserveEntryName(const Chaine& path) {
    if (const Chaine* given = entryNames_.Lookup(path)) return *given;
    const Chaine fileName = path.GetFileName();
    Chaine name = fileName;
    for (uint32_t number = kFirstNumberedName; takenNames_.Contains(name); ++number) {
        name = NumberedName(fileName, number);
    }
    takenNames_.Set(name, true);
    entryNames_.Set(path, name);
    return name;
}

void CMibZipDataOStream::AddFiles(const FDictionnaryNoCase<uint32_t>& files) {
    FDictionnaryNoCase<uint32_t> now;
    for (uint32_t i = 0; i < files.Count(); ++i) {
        const Chaine& path = files.GetKeyAt(i);
        const uint32_t flags = files[i].value;
        if ((flags & kPackNow) == 0) {
            pending_.Set(path, flags);
            continue;
        }
        if (const int index = pending_.IndexOf(path); index != kNotFound) {
            pending_.Remove(static_cast<uint32_t>(index));
        }
        now.Set(path, flags);
    }
    try {
        ZipFiles(now);
    } catch (const EInetException& failure) {
        // The document may name the picture already.
        RememberFailure(failure);
        throw;
    }
}

void CMibZipDataOStream::AddFile(const Chaine& path, uint32_t flags) {
    FDictionnaryNoCase<uint32_t> files;
    files.Set(path, flags);
    AddFiles(files);
}

bool CMibZipDataOStream::WriteRaw(const void* data, uint32_t size) {
    try {
        return EInetFileOStream::WriteRaw(data, size);
    } catch (const EInetException& failure) {
        RememberFailure(failure);
        throw;
    }
}

void CMibZipDataOStream::Close() {
    EInetFileOStream::Close();
    if (failure_) throw *failure_;
    if (IsMuted()) throw EInetStreamException(Message::InetWriteFailed);
    const FDictionnaryNoCase<uint32_t> files = pending_;
    ZipFiles(files);
}

Chaine CMibZipDataOStream::MakeDataPath() {
    return ETempFolder::GetPath().CombinePath(kDataFileName);
}

Chaine CMibZipDataOStream::MakeZipPath(const Chaine& siteName) {
    // Only a file name: the archive stays in the temporary folder whatever the name holds.
    Chaine name = siteName;
    name.MakeValidFileName();
    const platform::CalendarTime now = platform::UtcNow();
    Chaine time;
    time.Format("%04d%02d%02d%02d%02d%02d%04d.zip", now.year, now.month, now.day, now.hour,
                now.minute, now.second, now.millisecond);
    return ETempFolder::GetPath().CombinePath(name.Append(time.View()));
}

void CMibZipDataOStream::ZipFiles(const FDictionnaryNoCase<uint32_t>& files) {
    CopyFolder copies;
    Chaine items;
    for (uint32_t i = 0; i < files.Count(); ++i) {
        const Chaine& path = files.GetKeyAt(i);
        if (path.IsEmpty() || packed_.Contains(path)) continue;
        const Chaine name = ReserveEntryName(path);
        Chaine item = name == path.GetFileName() ? path : copies.Add(path, name);
        if (!items.IsEmpty()) items.Append(' ');
        items.Append(item.Quote(kItemQuote).View());
    }
    if (!items.IsEmpty()) {
        EZipCmd command(zipPath_.c_str(), items.c_str());
        const int32_t result = command.Run();
        if (result != 0) throw CMibZipException(result);
    }
    for (uint32_t i = 0; i < files.Count(); ++i) {
        const Chaine& path = files.GetKeyAt(i);
        if (path.IsEmpty()) continue;
        if ((files[i].value & kDeleteAfterPacking) != 0) {
            static_cast<void>(platform::RemoveFile(path.c_str()));
        }
        if (const int index = pending_.IndexOf(path); index != kNotFound) {
            pending_.Remove(static_cast<uint32_t>(index));
        }
        packed_.Set(path, true);
    }
}

void CMibZipDataOStream::RememberFailure(const EInetException& failure) {
    if (!failure_) failure_.emplace(failure);
}
