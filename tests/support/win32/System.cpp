/*
 * Does the system work of the tests on Windows, and on Wine too, which is told apart by an export
 * that its kernel32 has. Only FolderLink takes another path there: it translates its paths to Unix
 * ones and calls the Linux kernel directly, both to make the link and to remove it.
 */
#include "support/System.h"

#include <windows.h>

#include <filesystem>

namespace support {
namespace {

using UnixName = char* __cdecl(const wchar_t* path);

// Null on Windows itself.
UnixName* WineUnixName() {
    const FARPROC function =
        GetProcAddress(GetModuleHandleA("kernel32"), "wine_get_unix_file_name");
    return reinterpret_cast<UnixName*>(reinterpret_cast<void*>(function));
}

// Call it only where WineUnixName is not null.
const char* UnixPath(const std::string& path) {
    return WineUnixName()(std::filesystem::path(path).c_str());
}

// Wine can neither create nor remove a link, so the kernel beneath it is asked.
enum class LinuxCall { Unlink = 10, Symlink = 83 };

// The i386 convention: the number in eax, the arguments in ebx and ecx. volatile keeps the
// statement although its output is unused, and "memory" has the paths written out before it.
void CallLinux(LinuxCall call, const char* first, const char* second = nullptr) {
    asm volatile("int $0x80" : "+a"(call) : "b"(first), "c"(second) : "memory");
}

}  // namespace

void PrepareProcess() {}

void MakeReadOnly(const std::string& path) {
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

void EndProcessNow(int status) {
    TerminateProcess(GetCurrentProcess(), status);
    // TerminateProcess is not declared as never returning, and a [[noreturn]] function must not
    // return.
    for (;;) {
    }
}

FolderLink::FolderLink(const std::string& link, const std::string& target) : link_(link) {
    if (WineUnixName()) {
        // Kept in its Unix form, because the destructor hands it to the kernel.
        link_ = UnixPath(link);
        CallLinux(LinuxCall::Symlink, UnixPath(target), link_.c_str());
    } else {
        CreateSymbolicLinkA(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY);
    }
}

FolderLink::~FolderLink() {
    if (WineUnixName()) {
        CallLinux(LinuxCall::Unlink, link_.c_str());
    } else {
        // On a link to a folder this removes the link and leaves the target alone.
        RemoveDirectoryA(link_.c_str());
    }
}

bool FolderLink::SystemCanRemove() {
    return !WineUnixName();
}

// Share mode 0 refuses every other opening, the one for deletion included, until the handle is
// closed.
FileInUse::FileInUse(const std::string& path)
    : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

FileInUse::~FileInUse() {
    CloseHandle(handle_);
}

}  // namespace support
