// What a text asks of the file system and of the process.
#include <optional>
#include <string>

#include "Corvane/process/EInitInfos.h"
#include "Corvane/text/Chaine.h"
#include "messages/Message.h"
#include "platform/Environment.h"
#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/User.h"

namespace {

bool ReleaseCachedChaine(int code, void* holder) {
    return DeleteOnExit<Chaine>(code, holder);
}

// The numbers name the caches' clean-ups.
enum class Cache { TempPath = 419, ExePath = 513, ExeFolder = 521 };

// A text that `ask` is asked for until it gives one.
template <Cache Name, class Query>
const Chaine& Cached(Query ask) {
    static Chaine& text = KeepUntilExit(std::make_unique<Chaine>(), ReleaseCachedChaine,
                                        "ChaineFile", static_cast<int>(Name));
    if (text.IsEmpty()) text = Chaine(ask());
    return text;
}

std::optional<platform::FileStatus> FindByName(const Chaine& path) {
    // The name must hold no wildcard, and only some systems can find a root.
    if (!path.IsValidFileName() || path.IsRootPath()) return std::nullopt;
    return platform::FindFile(path.c_str());
}

}  // namespace

bool Chaine::Exists() const {
    return FindByName(*this).has_value();
}

bool Chaine::FileExists() const {
    const auto status = FindByName(*this);
    return status && !status->isFolder;
}

bool Chaine::FolderExists() const {
    Chaine folder = *this;
    folder.RemoveTrailingSeparator();
    const auto status = FindByName(folder);
    return status && status->isFolder;
}

bool Chaine::FolderOrRootExists() const {
    if (IsEmpty()) return false;
    Chaine folder = *this;
    folder.NormalizePath();
    return folder.IsEmpty() || folder.IsRootPath() || folder.FolderExists();
}

uint32_t Chaine::GetFileSize() const {
    const auto status = platform::FindFile(c_str());
    return status ? static_cast<uint32_t>(status->size) : 0;
}

bool Chaine::ReadFromHandle(const platform::File& file) {
    uint64_t size = 0;
    if (file.GetSize(size) || size > INT32_MAX) return false;

    Chaine content('\0', size);
    size_t count = 0;
    const bool whole =
        !file.ReadAt(0, {content.MakeWritable(), content.GetLength()}, count) && count == size;
    *this = whole ? content : Empty;
    return whole;
}

bool Chaine::WriteToHandle(platform::File& file) const {
    return !file.WriteAt(0, View()) && !file.SetSize(GetLength());
}

Chaine& Chaine::LoadTempPath() {
    return *this = Cached<Cache::TempPath>(platform::TempFolder);
}

Chaine& Chaine::LoadExePath() {
    return *this = Cached<Cache::ExePath>([] { return platform::ModulePath(nullptr); });
}

Chaine& Chaine::LoadExeFolder() {
    return *this = Cached<Cache::ExeFolder>([] { return Chaine().LoadExePath().GetFolder(); });
}

Chaine& Chaine::LoadTempFileName(const Chaine& folder, const Chaine& prefix) {
    const std::string path = platform::CreateTempFile(folder.c_str(), prefix.c_str());
    try {
        return Assign(path);
    } catch (...) {
        // Nobody would know the name of the new file.
        static_cast<void>(platform::RemoveFile(path.c_str()));
        throw;
    }
}

Chaine& Chaine::LoadUserName() {
    return Assign(platform::UserName());
}

Chaine& Chaine::FormatSystemError(uint32_t code) {
    Assign(platform::Error{code}.Text());
    return IsEmpty() ? Format(GetResourceModule(), Message::WindowsError, code) : *this;
}

Chaine& Chaine::ExpandEnvironment() {
    const auto expanded = platform::ExpandVariables(c_str());
    return expanded ? Assign(*expanded) : *this;
}

Chaine& Chaine::LoadEnvironmentVariable(const Chaine& name) {
    return Assign(platform::GetVariable(name.c_str()));
}

bool Chaine::SaveEnvironmentVariable(const Chaine& name) const {
    return platform::SetVariable(name.c_str(), IsEmpty() ? nullptr : c_str());
}
