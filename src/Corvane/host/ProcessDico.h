// The dictionary of texts that the host and every module of its process share.
#pragma once

#include "Corvane/text/Chaine.h"
#include "Corvane/text/FDictionnary.h"
#include "platform/CriticalSection.h"

// Keys that the host and the library agree on.
namespace ProcessKey {
inline constexpr char kAppShortName[] = "App.ShortName";
inline constexpr char kAppName[] = "App.Name";
inline constexpr char kAppSocietyID[] = "App.SocietyID";
inline constexpr char kRegAppName[] = "Reg.Appname";
inline constexpr char kRegSociety[] = "Reg.Society";
// Set by the host; nothing in this library reads them.
inline constexpr char kAppCountryCode[] = "App.CountryCode";
inline constexpr char kProductLineName[] = "ProductLine.Name";
inline constexpr char kAppSocietyName[] = "App.SocietyName";
inline constexpr char kAppSocietyNameAbrev[] = "App.SocietyNameAbrev";
inline constexpr char kSiteName[] = "Site.Name";
inline constexpr char kFolderSociety[] = "Folder.Society";
}  // namespace ProcessKey

// The process's one dictionary: keys ignore letter case. Another module may have created it and
// reads its fields directly, so their order and the virtual operations are fixed: the pairs, the
// last found index, then the lock, which guards every access.
class GlobalDico : public FDictionnaryNoCase<Chaine> {
public:
    platform::CriticalSection& GetLock() { return lock_; }

private:
    platform::CriticalSection lock_;
};

// The dictionary, attached and created at the first call of the module. A value handed out is a
// shared copy, safe to keep; any thread may call.
class ProcessDico {
public:
    static constexpr char kSingletonName[] = "ProcessDico";

    static bool Has(const Chaine& key);
    // The default when the key is absent; a present key with an empty value gives that value.
    static Chaine Get(const Chaine& key, const Chaine& defaultValue);
    // Inserts the key or replaces its value; a present key keeps its spelling.
    static void Set(const Chaine& key, const Chaine& value);

    // The shared object itself, for callers that walk it. Take its lock.
    static GlobalDico& GetDictionary();
};
