#include "Corvane/host/AppIdentity.h"

#include "Corvane/host/ProcessDico.h"
#include "Corvane/language/ELoc.h"

void SetAppShortName(const Chaine& name) {
    ProcessDico::Set(ProcessKey::kAppShortName, name);
}

bool HasAppShortName() {
    return ProcessDico::Has(ProcessKey::kAppShortName);
}

const Chaine& GetAppShortName() {
    return AppIdentity::OfModule().GetShortName();
}

Chaine GetAppName() {
    if (ProcessDico::Has(ProcessKey::kAppName))
        return ProcessDico::Get(ProcessKey::kAppName, Chaine::Empty);
    Chaine title;
    title.LoadString(kApplicationTitle);
    return title;
}

const Chaine& GetAppSocietyID() {
    return AppIdentity::OfModule().GetSocietyID();
}

Chaine GetSkinFolder() {
    Chaine folder;
    if (!folder.LoadEnvironmentVariable(AppIdentity::kSkinVariable).IsEmpty()) return folder;
    folder.LoadExeFolder();
    if (folder.CombinePath(AppIdentity::kSkinLibrary).FileExists()) {
        folder.SaveEnvironmentVariable(AppIdentity::kSkinVariable);
    }
    return folder;
}

AppIdentity& AppIdentity::OfModule() {
    static AppIdentity identity;
    return identity;
}

const Chaine& AppIdentity::GetShortName() {
    if (shortName_.IsEmpty())
        shortName_ = ProcessDico::Get(ProcessKey::kAppShortName, Chaine::Empty);
    return shortName_;
}

const Chaine& AppIdentity::GetSocietyID() {
    if (!society_.IsEmpty()) return society_;
    if (!skin_) {
        skin_.emplace(GetSkinFolder().CombinePath(kSkinLibrary), EDllModule::Location::AsNamed);
    }
    if (const platform::Module skin = skin_->Load()) society_.LoadString(kSkinSociety, skin);
    if (society_.IsEmpty()) society_ = ProcessDico::Get(ProcessKey::kAppSocietyID, kDefaultSociety);
    return society_;
}
