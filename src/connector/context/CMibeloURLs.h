// The interface URL of each kind of site, and the kind of each URL.
#pragma once

#include <cstdint>

#include "Corvane/containers/FAssociative.h"
#include "Corvane/text/Chaine.h"
#include "inet/EInetURL.h"

// The servers that the library knows: the rows of the file "NUVMbAPI.urls" in the program's
// parameter folder, or else a built-in table. Read-only once built; the process's table is built
// by its first user, which must not race another thread.
class CMibeloURLs {
public:
    // A row's key. The flags are 0 or 1.
    struct sInfo {
        uint32_t kind = 0;  // A MibSiteKind.
        uint8_t backup = 0;
        uint8_t test = 0;

        friend bool operator==(const sInfo&, const sInfo&) = default;
    };

    static constexpr char kFileName[] = "NUVMbAPI.urls";
    // The name of a row of the file, which holds the attributes below.
    static constexpr char kRowName[] = "itf";
    static constexpr char kServerAttribute[] = "server";
    static constexpr char kURLAttribute[] = "url";
    static constexpr char kTestAttribute[] = "istest";
    static constexpr char kBackupAttribute[] = "isbackup";

    // The process's table: that of the file in the folder of role 0, built at the first call and
    // destroyed when the module unloads.
    static const CMibeloURLs& Instance();

    // The table of the file at `path`. Each row of the root that has all four attributes is
    // added, in order; a row without one of them is skipped. A missing file, one without a root
    // and one that cannot be read or parsed give the built-in rows, and none of the file's. A file
    // whose root has no row gives an empty table. Throws only std::bad_alloc.
    explicit CMibeloURLs(const Chaine& path);

    // Sets the URL of the key and the key of the URL, each replacing the one it had.
    void Add(const sInfo& key, const EInetURL& url);
    // The URL of the key, else of the key without its test flag, else an empty URL. The reference
    // lives as long as the table.
    const EInetURL& Lookup(const sInfo& key) const;
    // The kind of the last row added with an equal URL; without one, MIB_SITE_HANDHELD for a file
    // URL within the handheld's folder, MIB_SITE_UNKNOWN for any other.
    uint32_t GetKind(const EInetURL& url) const;

    // The site kind of a server's name in the file: a known name in any case, else its number.
    static uint32_t KindOfServer(const Chaine& server);

private:
    void AddBuiltInRows();
    // False when the file gives no root, so that nothing was read.
    bool ReadFile(const Chaine& path);

    FAssociative<sInfo, EInetURL> urls_;
    FAssociative<EInetURL, sInfo> kinds_;
};
