// What the tests of the host environment share: a process dictionary and folder-role
// dictionaries that each test starts with empty, and files beside the test program.
#pragma once

#include <gmock/gmock.h>

#include <string>

#include "Corvane/host/ProcessDico.h"
#include "Corvane/host/SpecialNUVPath.h"

// The host fills these dictionaries; a test plays the host, and puts back what it found.
class HostTest : public testing::Test {
protected:
    HostTest()
        : dico_(ProcessDico::GetDictionary()),
          paths_(SpecialNUVPath::GetPaths()),
          rules_(SpecialNUVPath::GetRules()) {
        Dictionary().RemoveAll();
        SpecialNUVPath::GetPaths().RemoveAll();
        SpecialNUVPath::GetRules().RemoveAll();
    }
    ~HostTest() override {
        Dictionary() = dico_;
        SpecialNUVPath::GetPaths() = paths_;
        SpecialNUVPath::GetRules() = rules_;
    }

    static FDictionnaryNoCase<Chaine>& Dictionary() { return ProcessDico::GetDictionary(); }

private:
    FDictionnaryNoCase<Chaine> dico_;
    FDictionnaryNoCase<Chaine> paths_;
    FDictionnaryNoCase<SpecialNUVPath::Rule> rules_;
};

// A file beside the test program, as a host would have one beside itself, while it lives.
class FileBesideProgram {
public:
    FileBesideProgram(const std::string& name, const std::string& content);
    ~FileBesideProgram();
    FileBesideProgram(const FileBesideProgram&) = delete;
    FileBesideProgram& operator=(const FileBesideProgram&) = delete;

    static std::string PathOf(const std::string& name);

private:
    std::string path_;
};

// A folder that a test makes the library create beside the test program: removed afterwards.
class FolderBesideProgram {
public:
    explicit FolderBesideProgram(const std::string& name);
    ~FolderBesideProgram();
    FolderBesideProgram(const FolderBesideProgram&) = delete;
    FolderBesideProgram& operator=(const FolderBesideProgram&) = delete;

    bool Exists() const;

private:
    std::string path_;
    bool existed_;
};
