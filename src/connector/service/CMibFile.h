// The files that requests announce and answers name, and the rule that makes a file name
// acceptable to the site.
#pragma once

#include <cstdint>

#include "Corvane/text/Chaine.h"

// A file as the site knows it: its name and the password that protects it, if any. Copies share
// the texts.
class CMibFile {
public:
    CMibFile() = default;
    CMibFile(const Chaine& name, const Chaine& password) : name_(name), password_(password) {}
    CMibFile(const CMibFile&) = default;
    CMibFile& operator=(const CMibFile&) = default;
    virtual ~CMibFile() = default;

    const Chaine& GetName() const { return name_; }
    const Chaine& GetPassword() const { return password_; }

    // `name` without the characters that the site refuses: those that a Windows file name cannot
    // hold and trailing dots, accents (folded to the base letters), the blank and
    // []/\'"@&?*:<>|, and every dot but the last one (every dot with removeAllDots).
    enum class Dots : bool { KeepLast, RemoveAll };
    static Chaine MakeSiteFileName(const Chaine& name, Dots dots);

protected:
    Chaine name_;
    Chaine password_;
};

// A file of this machine. Its name is the file-name part of its path.
class CMibLocalFile : public CMibFile {
public:
    // For a temporary file, which whoever consumes the file deletes after use.
    enum class DeleteAfter : bool { No, Yes };
    static constexpr uint64_t kSizeUnknown = UINT64_MAX;

    CMibLocalFile() = default;
    CMibLocalFile(const Chaine& path, const Chaine& password, DeleteAfter deleteAfter);
    CMibLocalFile(const CMibLocalFile&) = default;
    CMibLocalFile& operator=(const CMibLocalFile&) = default;
    ~CMibLocalFile() override = default;

    const Chaine& GetPath() const { return path_; }
    bool IsDeleteAfter() const { return deleteAfter_ == DeleteAfter::Yes; }

    // 0 for an empty path; kSizeUnknown while the file does not exist, which is looked at again
    // at the next call; else the size (its low 32 bits), read once.
    uint64_t GetSize() const;

private:
    Chaine path_;
    DeleteAfter deleteAfter_ = DeleteAfter::No;
    mutable uint64_t size_ = kSizeUnknown;
};
