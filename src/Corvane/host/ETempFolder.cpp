#include "Corvane/host/ETempFolder.h"

#include <array>
#include <new>

#include "Corvane/files/Folders.h"
#include "Corvane/host/AppIdentity.h"
#include "Corvane/process/EProcessSingleton.h"

namespace {

constexpr char kLastResortName[] = "NUV";
constexpr char kFirstPrintable = ' ';
constexpr auto kControlCharacters = [] {
    std::array<char, kFirstPrintable> set{};
    for (size_t c = 0; c < set.size(); ++c) set[c] = static_cast<char>(c);
    return set;
}();

constinit ModuleAttachment<ETempFolder> process(ETempFolder::kSingletonName);

// The folder is deleted with all it holds, so its name must never lead out of the temporary folder
// nor, once the system has dropped what it ignores, name that folder itself.
Chaine CleanName(Chaine name) {
    name.RemoveOneOf({kControlCharacters.data(), kControlCharacters.size()}).MakeValidFileName();
    while (name.View().ends_with(' ') || name.View().ends_with('.')) name.RemoveLastChar();
    return name;
}

}  // namespace

ETempFolder::ETempFolder() {
    SetUp();
}

ETempFolder::~ETempFolder() {
    // At unload nobody is left to hear of a failure; the folder then stays behind.
    try {
        Release();
    } catch (const std::bad_alloc&) {
    }
}

Chaine ETempFolder::MakeFolderName(const Chaine& shortName) {
    Chaine name = CleanName(shortName);
    if (name.IsEmpty()) name = CleanName(Chaine().LoadExePath().GetFileTitle());
    return name.IsEmpty() ? Chaine(kLastResortName) : name;
}

bool ETempFolder::SetUp() {
    const Chaine base = Chaine().LoadTempPath();
    // Joined to nothing, the name would be a folder of whatever the current one is.
    if (base.IsEmpty()) {
        path_ = Chaine::Empty;
        return false;
    }

    path_ = base.CombinePath(MakeFolderName(GetAppShortName()));
    const Chaine stem = path_;
    for (int32_t i = 0; i < kNumberedNames && path_.FileExists(); ++i) {
        path_.Format("%s%d", stem, i);
    }
    return CreateFolderPath(path_);
}

bool ETempFolder::Release() {
    return use_.Leave([this] { return DeleteFolderTree(path_, TopFolder::Remove); });
}

Chaine ETempFolder::GetPath() {
    return process.Get().path_;
}

Chaine ETempFolder::GetTempFileName(const char* prefix) {
    const Chaine folder = GetPath();
    return folder.IsEmpty() ? folder : Chaine().LoadTempFileName(folder, prefix);
}
