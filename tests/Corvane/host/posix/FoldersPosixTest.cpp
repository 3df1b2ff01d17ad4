// What only Linux lets a test arrange: a process killed while it uses the temporary folder, and
// special folders that neither the shell nor its library answers for.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <list>

#include "Corvane/host/EActiveSyncDevice.h"
#include "Corvane/host/ETempFolder.h"
#include "platform/Environment.h"
#include "platform/SpecialFolder.h"
#include "platform/User.h"
#include "support/DeviceSettings.h"
#include "support/Scratch.h"
#include "support/Texts.h"

namespace {

using platform::SpecialFolder;

TEST(TempFolderOnLinux, AKilledProcessNoLongerCounts) {
    // The child sends one byte through the pipe once its use exists. Without it the parent could
    // probe the folder too early and find itself the sole user.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must not return into the test runner, so it waits here to be killed and otherwise
    // leaves through _exit, which runs no destructors.
    if (child == 0) {
        const ETempFolder use;
        const char byte = 1;
        if (write(ready[1], &byte, 1) == 1) pause();
        _exit(1);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);

    {
        // As long as the child lives, a release here isn't the last, and the folder stays.
        ETempFolder probe;
        EXPECT_FALSE(probe.Release());
        EXPECT_TRUE(probe.GetFolder().FolderExists());
    }
    // Taken before the kill, so that the folder still has a user when the child dies without
    // releasing its own use.
    ETempFolder use;
    kill(child, SIGKILL);
    int status = 0;
    // Waiting makes sure that the child is gone before the release below. WIFSIGNALED then tells
    // the kill from the child's own _exit.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(use.Release());
    EXPECT_FALSE(use.GetFolder().FolderExists());
}

// A user's environment, in which nothing is set but what the test sets.
class XdgFolders : public testing::Test {
protected:
    XdgFolders() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR",
                                 "XDG_PUBLICSHARE_DIR", "systemdrive", "windir"}) {
            cleared_.emplace_back(name, nullptr);
        }
    }

    // The names passed here are among those that the constructor clears. A name outside that list
    // would start with the machine's value.
    static void Set(const char* name, const char* value) { platform::SetVariable(name, value); }

    static Chaine Folder(SpecialFolder folder) { return Chaine().LoadSpecialFolder(folder); }

    // A list builds each variable in place and never moves it.
    std::list<support::ScopedVariable> cleared_;
    support::ScratchFolder config_;
};

// Each step adds a source that outranks the one before: the defaults below HOME, then
// user-dirs.dirs in the configuration folder, then the variable itself.
TEST_F(XdgFolders, TheUsersFoldersFollowItsSettings) {
    Set("HOME", "/home/u");
    EXPECT_EQ(Folder(SpecialFolder::Documents), "/home/u/Documents");
    EXPECT_EQ(Folder(SpecialFolder::CommonDocuments), "/home/u/Public");
    EXPECT_EQ(Folder(SpecialFolder::ApplicationData), "/home/u/.config");

    Set("XDG_CONFIG_HOME", config_.Path().c_str());
    // The comment line is skipped and $HOME is replaced, so "$HOME/Papiers" gives
    // "/home/u/Papiers".
    config_.AddFile("user-dirs.dirs",
                    "# Written by the desktop\n"
                    "XDG_DOCUMENTS_DIR=\"$HOME/Papiers\"\n"
                    "XDG_PUBLICSHARE_DIR=\"/srv/commun\"\n");
    EXPECT_EQ(Folder(SpecialFolder::Documents), "/home/u/Papiers");
    EXPECT_EQ(Folder(SpecialFolder::CommonDocuments), "/srv/commun");
    EXPECT_EQ(Folder(SpecialFolder::ApplicationData), config_.Path().c_str());

    Set("XDG_DOCUMENTS_DIR", "/data/docs");
    EXPECT_EQ(Chaine().LoadMyDocumentsFolder(), "/data/docs");
}

// The drive comes from systemdrive, else from windir, else it is c:. HOME stays unset, as it would
// answer first.
TEST_F(XdgFolders, WithoutAnAnswerApplicationDataIsMadeFromTheSystemDrive) {
    const Chaine below = Chaine("Profiles\\") + platform::UserName().c_str() + "\\Application Data";
    EXPECT_EQ(Folder(SpecialFolder::Documents), "");
    EXPECT_EQ(Folder(SpecialFolder::ApplicationData), "c:\\" + below);
    // Just the drive is taken from windir, and the folders after it are dropped.
    Set("windir", "D:\\WINNT\\system");
    EXPECT_EQ(Folder(SpecialFolder::ApplicationData), "D:\\" + below);
    // windir still names D:, so E: shows that systemdrive goes first. Both spellings must give a
    // single backslash after the colon.
    for (const char* drive : {"E:", "E:\\"}) {
        Set("systemdrive", drive);
        EXPECT_EQ(Folder(SpecialFolder::ApplicationData), "E:\\" + below);
    }
    EXPECT_EQ(Folder(SpecialFolder::Documents), "");
}

// The fixture clears HOME, so there is no documents folder to put before the briefcase, with or
// without a leading backslash.
TEST_F(XdgFolders, WithoutADocumentsFolderTheBriefcaseStaysAsTheDeviceGaveIt) {
    for (const char* briefcase : {"My Documents\\Sync", "\\Sync"}) {
        DeviceSettings settings;
        settings.SetFileSync(0);
        settings.SetBriefcase(briefcase);
        EXPECT_EQ(EActiveSyncDevice().GetBriefcasePath(), briefcase);
    }
}

}  // namespace
