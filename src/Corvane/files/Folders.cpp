#include "Corvane/files/Folders.h"

#include <algorithm>
#include <vector>

#include "messages/Message.h"
#include "platform/File.h"
#include "platform/User.h"

using platform::Folder;

namespace {

bool IsDrive(const Chaine& path) {
    return path.GetLength() == 2 && path[1] == ':';
}

bool EndsWithBackslash(const Chaine& path) {
    return path.View().ends_with('\\');
}

// Another process may be creating the same folder.
bool CreateLastLevel(const Chaine& folder, const platform::SecurityAttributes* security) {
    return !platform::CreateFolder(folder.c_str(), security) || folder.FolderExists();
}

// In these two, `path` serves the message only: the entry is reached through its parent.
bool RemoveEntry(const Folder& parent, const Folder::Entry& entry, const Chaine& path,
                 OnFailure onFailure) {
    const Message message = entry.kind == Folder::Kind::Folder ? Message::CannotDeleteFolder
                                                               : Message::CannotDeleteFile;
    while (const platform::Error error = parent.Remove(entry)) {
        if (onFailure == OnFailure::Stop) return false;
        Chaine warning;
        warning.Format(GetResourceModule(), message, path, Chaine().FormatSystemError(error.code));
        if (!platform::AskRetry(warning.c_str())) return false;
    }
    return true;
}

bool EmptyFolder(const Folder& parent, const Folder::Entry& entry, const Chaine& path,
                 OnFailure onFailure) {
    Folder folder;
    std::vector<Folder::Entry> children;
    if (folder.Open(parent, entry) || folder.List(children)) return false;

    return std::ranges::all_of(children, [&](const Folder::Entry& child) {
        const Chaine childPath = JoinPathWithText(path, child.name.c_str());
        return (child.kind != Folder::Kind::Folder ||
                EmptyFolder(folder, child, childPath, onFailure)) &&
               RemoveEntry(folder, child, childPath, onFailure);
    });
}

}  // namespace

bool PathExists(const char* path) {
    Chaine name(path);
    if (name.IsEmpty()) return false;

    using platform::File;
    if (!File().Open(name.c_str(), File::Access::Read, File::Share::ReadWrite,
                     File::Creation::OpenExisting)) {
        return true;
    }
    if (EndsWithBackslash(name)) name.RemoveLastChar();
    return platform::VolumeExists((name + '\\').c_str()) || platform::FindFile(name.c_str());
}

bool FolderPathExists(const char* path) {
    const Chaine name(path);
    if (name.IsEmpty()) return false;
    if (EndsWithBackslash(name) || IsDrive(name)) return true;
    if (const auto status = platform::FindFile(name.c_str())) return status->isFolder;

    const bool isShare = name.StartsWith("\\\\") && name.Mid(2).CountOccurrences('\\') == 1;
    return isShare && platform::VolumeExists((name + '\\').c_str());
}

bool CreateFolderPath(const Chaine& folder, const platform::SecurityAttributes* security) {
    if (folder.IsEmpty() || folder.FolderOrRootExists()) return true;
    Chaine path = folder;
    path.RemoveTrailingSeparator();
    return CreateFolderPath(path.GetFolder(), security) && CreateLastLevel(path, security);
}

bool CreateFolderTree(const char* path, const platform::SecurityAttributes* security) {
    Chaine folder(path);
    folder.NormalizePath();
    if (folder.IsEmpty() || folder.IsRootPath()) return true;
    if (EndsWithBackslash(folder)) folder.RemoveLastChar();
    if (PathExists(folder.c_str()) && FolderPathExists(folder.c_str())) return true;

    const Chaine parent = folder.GetFolder();
    const bool hasParent =
        IsDrive(parent) || PathExists(parent.c_str()) || CreateFolderTree(parent.c_str(), security);
    return hasParent && CreateLastLevel(folder, security);
}

bool DeleteFolderTreeEx(const Chaine& folder, TopFolder top, OnFailure onFailure) {
    if (!folder.FolderOrRootExists()) return true;

    // With a separator after it, a link's name would mean its target.
    Chaine path = folder;
    while (!path.IsEmpty() && !path.IsRootPath() && path.GetFileName().IsEmpty()) {
        path.RemoveLastChar();
    }

    const Folder current;
    Folder::Entry entry;
    if (Folder::Locate(path.c_str(), entry)) return false;
    if (entry.kind == Folder::Kind::Link) {
        return top == TopFolder::Remove && RemoveEntry(current, entry, path, onFailure);
    }
    return EmptyFolder(current, entry, path, onFailure) &&
           (top == TopFolder::Keep || RemoveEntry(current, entry, path, onFailure));
}
