// The shell's special folders, found in the way that each version of Windows allows: the shell
// folder library where it can be loaded, the older shell functions, then the environment.
#include "Corvane/files/EDllModule.h"
#include "Corvane/text/Chaine.h"
#include "platform/SpecialFolder.h"

namespace {

using platform::SpecialFolder;

// The longest path, its terminator and one byte to spare, as the shell's functions want.
constexpr uint32_t kPathBufferSize = 262;
constexpr uint32_t kCurrentFolder = 0;  // Not the folder's default place.
constexpr char kDefaultRoot[] = "c:\\";

using GetFolderPath = int32_t NUV_WINAPI(void* window, SpecialFolder folder, void* token,
                                         uint32_t flags, char* path);

// The system drive, as the environment names it.
Chaine SystemRoot() {
    Chaine root;
    if (!root.LoadEnvironmentVariable("systemdrive").IsEmpty()) {
        // "C:" alone would make what is joined to it hang below the drive's current folder.
        if (root.View().ends_with(':')) root.Append('\\');
        return root;
    }
    root = Chaine().LoadEnvironmentVariable("windir").GetRoot();
    return root.IsEmpty() ? Chaine(kDefaultRoot) : root;
}

// Where systems before profile folders kept the application data.
Chaine ProfileApplicationData() {
    return SystemRoot()
        .CombinePath("Profiles")
        .CombinePath(Chaine().LoadUserName())
        .CombinePath("Application Data");
}

}  // namespace

Chaine& Chaine::LoadSpecialFolder(SpecialFolder folder) {
    if (const EDllFunction getFolderPath("SHGetFolderPathA", "SHFolder"); getFolderPath.IsValid()) {
        char path[kPathBufferSize] = {};
        const int32_t result =
            getFolderPath.As<GetFolderPath>()(nullptr, folder, nullptr, kCurrentFolder, path);
        path[kPathBufferSize - 1] = '\0';
        Assign(result < 0 ? "" : path);
    } else {
        Assign(platform::LocateSpecialFolder(folder));
    }

    if (IsEmpty() && folder == SpecialFolder::ApplicationData) *this = ProfileApplicationData();
    return *this;
}

Chaine& Chaine::LoadMyDocumentsFolder() {
    return LoadSpecialFolder(SpecialFolder::Documents);
}
