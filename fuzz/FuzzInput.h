// What the fuzzing programs share: the input as a file, for the readers that take a file's name,
// and the check that stops a run on a broken promise.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

namespace fuzz {

// Stops the run as a crash, which libFuzzer keeps as a finding.
inline void Require(bool promise) {
    if (!promise) __builtin_trap();
}

// A file of a folder of this process's own, which the next input replaces and the end of the
// process removes: libFuzzer's jobs run side by side in the same temporary folder.
class ScratchFile {
public:
    explicit ScratchFile(const char* name)
        : folder_(std::filesystem::temp_directory_path() /
                  ("nuv-fuzz-" + std::to_string(getpid()))),
          path_((folder_ / name).string()) {
        std::filesystem::create_directories(folder_);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The file holds exactly `bytes`; a file that cannot be written ends the run.
    void Write(std::span<const uint8_t> bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) std::abort();
    }

    const std::string& Path() const { return path_; }

private:
    std::filesystem::path folder_;
    std::string path_;
};

}  // namespace fuzz
