// Files and variables that a test sets up and that vanish after it.
#pragma once

#include <string>

namespace support {

// A new empty folder. Names below it are written with slashes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();

    const std::string& Path() const { return path_; }
    // With backslashes, as the library writes paths.
    std::string PathOf(const std::string& name) const;

    // Both create the missing parents, and return PathOf(name).
    std::string AddFolder(const std::string& name) const;
    std::string AddFile(const std::string& name, const std::string& content = "") const;

    bool Has(const std::string& name) const;
    std::string Read(const std::string& name) const;

private:
    std::string path_;
};

// Sets an environment variable, or removes it for null.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value);
    ~ScopedVariable();

private:
    const char* name_;
    std::string previous_;
};

}  // namespace support
