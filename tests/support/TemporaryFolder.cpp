/*
 * Gives the test program a temporary folder of its own by pointing the environment at it, and
 * lists what lies there. TemporaryFiles asks for the temporary folder at each call, so it sees the
 * private one once SetUp has run.
 */
#include "support/TemporaryFolder.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/Environment.h"
#include "platform/ProcessObjects.h"

namespace fs = std::filesystem;

namespace support {

PrivateTemporaryFolder::PrivateTemporaryFolder(std::string prefix) : prefix_(std::move(prefix)) {}

void PrivateTemporaryFolder::SetUp() {
    // Worked out before the variables change, since temp_directory_path reads them.
    path_ =
        (fs::temp_directory_path() / (prefix_ + std::to_string(platform::ProcessId()))).string();
    fs::create_directories(path_);
    for (const char* name : {"TMPDIR", "TMP", "TEMP"}) platform::SetVariable(name, path_.c_str());
}

void PrivateTemporaryFolder::TearDown() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::vector<std::string> TemporaryFiles(std::string_view leftOut) {
    std::vector<std::string> names;
    std::error_code failure;
    for (fs::recursive_directory_iterator it(fs::temp_directory_path(), failure), end;
         !failure && it != end; it.increment(failure)) {
        if (!leftOut.empty() && it->path().filename() == leftOut) {
            // Without this the iterator would still go down into the folder that is skipped.
            it.disable_recursion_pending();
            continue;
        }
        names.push_back(it->path().string());
    }
    std::ranges::sort(names);
    return names;
}

}  // namespace support
