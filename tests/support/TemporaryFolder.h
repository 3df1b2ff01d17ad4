// A test program's own temporary folder, and what it holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace support {

// For the whole program, TMPDIR, TMP and TEMP name a new folder "<prefix><process id>" below the
// system's temporary folder, which is removed at the end with all that it holds. The files of
// other programs running meanwhile then do not come and go in what a test compares. Register it
// with testing::AddGlobalTestEnvironment.
class PrivateTemporaryFolder : public testing::Environment {
public:
    explicit PrivateTemporaryFolder(std::string prefix);

    void SetUp() override;
    void TearDown() override;

private:
    std::string prefix_;
    std::string path_;
};

// The paths of everything below the temporary folder, sorted. A folder named `leftOut`, at any
// depth, is not listed, nor anything in it; an empty name leaves nothing out.
std::vector<std::string> TemporaryFiles(std::string_view leftOut = {});

}  // namespace support
