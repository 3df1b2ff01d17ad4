#include "Corvane/host/HostFixtures.h"

#include <filesystem>
#include <fstream>

#include "platform/Module.h"

namespace fs = std::filesystem;

FileBesideProgram::FileBesideProgram(const std::string& name, const std::string& content)
    : path_(PathOf(name)) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << content;
}

FileBesideProgram::~FileBesideProgram() {
    std::error_code ignored;
    fs::remove(path_, ignored);
}

std::string FileBesideProgram::PathOf(const std::string& name) {
    return (fs::path(platform::ModulePath(nullptr)).parent_path() / name).string();
}

FolderBesideProgram::FolderBesideProgram(const std::string& name)
    : path_(FileBesideProgram::PathOf(name)), existed_(fs::exists(path_)) {}

FolderBesideProgram::~FolderBesideProgram() {
    std::error_code ignored;
    if (!existed_) fs::remove_all(path_, ignored);
}

bool FolderBesideProgram::Exists() const {
    return fs::is_directory(path_);
}
