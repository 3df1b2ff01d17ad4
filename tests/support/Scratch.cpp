#include "support/Scratch.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Environment.h"
#include "platform/ProcessObjects.h"

namespace fs = std::filesystem;

namespace support {

ScratchFolder::ScratchFolder() {
    static int count = 0;
    const std::string stem = "nuv-test-" + std::to_string(platform::ProcessId()) + '-';
    do {
        path_ = (fs::temp_directory_path() / (stem + std::to_string(++count))).string();
    } while (!fs::create_directory(path_));
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchFolder::PathOf(const std::string& name) const {
    std::string below = name;
    std::ranges::replace(below, '/', '\\');
    return path_ + '\\' + below;
}

std::string ScratchFolder::AddFolder(const std::string& name) const {
    fs::create_directories(fs::path(path_) / name);
    return PathOf(name);
}

std::string ScratchFolder::AddFile(const std::string& name, const std::string& content) const {
    fs::create_directories((fs::path(path_) / name).parent_path());
    std::ofstream(path_ + '/' + name, std::ios::binary) << content;
    return PathOf(name);
}

bool ScratchFolder::Has(const std::string& name) const {
    return fs::exists(fs::path(path_) / name);
}

std::string ScratchFolder::Read(const std::string& name) const {
    std::ostringstream content;
    content << std::ifstream(path_ + '/' + name, std::ios::binary).rdbuf();
    return content.str();
}

ScopedVariable::ScopedVariable(const char* name, const char* value)
    : name_(name), previous_(platform::GetVariable(name)) {
    platform::SetVariable(name, value);
}

ScopedVariable::~ScopedVariable() {
    platform::SetVariable(name_, previous_.empty() ? nullptr : previous_.c_str());
}

}  // namespace support
