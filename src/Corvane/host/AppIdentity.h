// Who the host program is, as its process dictionary says, with the fallbacks of each value.
#pragma once

#include <optional>

#include "Corvane/files/EDllModule.h"
#include "Corvane/text/Chaine.h"

// "App.ShortName": a host sets it before anything reads it, or the API context sets it from the
// product name that the host gives.
void SetAppShortName(const Chaine& name);
bool HasAppShortName();
// Empty while the dictionary has none. Once not empty, this module keeps it and no longer follows
// the dictionary.
const Chaine& GetAppShortName();

// "App.Name" when the key is present, even empty; otherwise the program's title message, or the
// empty text when no module has one. Not kept: each call asks again.
Chaine GetAppName();

// The company: string 1 of the skin library "Editor.skn", else "App.SocietyID", else "NUV".
// Kept, like the short name, once it is not empty.
const Chaine& GetAppSocietyID();

// The folder of the skin library: the variable "cdSkin", else the program's folder. When the
// variable is unset and the library lies beside the program, the variable is set to that folder
// for the whole process.
Chaine GetSkinFolder();

// What a module keeps of the identity: the functions above use the module's one object. Its first
// calls serve one thread at a time.
class AppIdentity {
public:
    static constexpr char kSkinVariable[] = "cdSkin";
    static constexpr char kSkinLibrary[] = "Editor.skn";
    static constexpr char kDefaultSociety[] = "NUV";
    // The company's name in the skin library's string table.
    static constexpr Message kSkinSociety{1};

    static AppIdentity& OfModule();

    const Chaine& GetShortName();
    // The skin library is looked for at the first call only, and loaded at most once.
    const Chaine& GetSocietyID();

private:
    Chaine shortName_;
    Chaine society_;
    std::optional<EDllModule> skin_;
};
