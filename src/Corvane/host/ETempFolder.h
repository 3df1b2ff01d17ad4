// The library's folder for temporary files: one per application below the user's temporary folder.
#pragma once

#include "Corvane/text/Chaine.h"
#include "platform/TempFolderUse.h"

// One use of the folder. The process has one, which its modules share; the user's processes count
// theirs, and the last to leave deletes the folder with all it holds. Another module may have
// created the process's object, so its fields and their order are fixed.
class ETempFolder {
public:
    static constexpr char kSingletonName[] = "TempPathClean";
    // After so many names taken by files, the last is used whatever it names.
    static constexpr int32_t kNumberedNames = 500;

    // Takes a use, then SetUp.
    ETempFolder();
    // Release, if that has not been called.
    ~ETempFolder();
    ETempFolder(const ETempFolder&) = delete;
    ETempFolder& operator=(const ETempFolder&) = delete;

    // Chooses the path, then creates the folder and its missing parents: true when it exists. A
    // folder that cannot be created keeps its path, and files then fail to be made in it. A folder
    // that exists is used as it is, with what it holds.
    bool SetUp();

    // Ends the use. True when it was the last, and the folder is gone with everything in it.
    bool Release();

    // The temporary folder of the user, joined with MakeFolderName(GetAppShortName()); where a
    // file has that name, the first of name + "0" to name + "499" that no file has, or the last.
    // Empty when the user has no temporary folder.
    const Chaine& GetFolder() const { return path_; }

    // What the short name gives as the folder's name: the short name, which the host sets, without
    // the characters that a file name may not hold, nor control characters, nor the blanks and dots
    // that Windows ignores at its end. When nothing is left but blanks, the same of the program's
    // title, or else "NUV".
    static Chaine MakeFolderName(const Chaine& shortName);

    // The path of the process's folder, which the first call of any module creates.
    static Chaine GetPath();
    // A new empty file in the process's folder, named from the prefix as Windows does; empty on
    // failure.
    static Chaine GetTempFileName(const char* prefix);

private:
    Chaine path_;
    platform::TempFolderUse use_;
};
