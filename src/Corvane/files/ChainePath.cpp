// Path texts. Nothing here touches the disk.
#include <algorithm>
#include <vector>

#include "Corvane/text/Chaine.h"

namespace {

using View = std::string_view;

constexpr View kSeparators = "\\/";
constexpr View kComponentEnds = "\\/:";
constexpr View kInvalidInFileName = "\\/:*?\"<>|";

bool IsOneOf(char c, View set) {
    return set.find(c) != View::npos;
}

// How many characters of the path belong to its root; 0 when it has none.
size_t RootLength(View path) {
    if (path.empty()) return 0;
    if (!IsOneOf(path[0], kSeparators)) {
        if (path.size() < 2 || path[1] != ':') return 0;
        return path.size() > 2 && IsOneOf(path[2], kSeparators) ? 3 : 2;
    }
    if (path.size() < 2 || path[1] != path[0]) return 1;

    const size_t serverEnd = path.find_first_of(kSeparators, 2);
    if (serverEnd == View::npos) return 0;
    const size_t shareEnd = path.find_first_of(kSeparators, serverEnd + 1);
    return shareEnd == View::npos ? path.size() : shareEnd + 1;
}

bool IsBareRoot(View path) {
    return !path.empty() && RootLength(path) == path.size();
}

View FolderOf(View path) {
    const size_t last = path.find_last_of(kComponentEnds);
    if (last == View::npos || IsBareRoot(path)) return {};
    const View withSeparator = path.substr(0, last + 1);
    return IsBareRoot(withSeparator) ? withSeparator : path.substr(0, last);
}

View FileNameOf(View path) {
    return IsBareRoot(path) ? View() : path.substr(path.find_last_of(kComponentEnds) + 1);
}

// Follows ".." from a normalised folder.
void GoUp(Chaine& folder) {
    folder.RemoveTrailingSeparator();
    if (folder.IsRootPath() && !folder.View().ends_with(':')) return;
    const View name = FileNameOf(folder);
    if (name.empty() || name == "..") {
        folder.JoinPath("..");
    } else {
        folder = folder.GetFolder();
    }
}

}  // namespace

Chaine Chaine::SplitRoot(Chaine& rest) const {
    const size_t length = RootLength(View());
    Chaine root = length == 1 ? Chaine("\\") : Left(length);
    // A share that ends the text lacks the last of its four separators.
    const bool isShare = length > 2 && IsOneOf(text_[0], kSeparators);
    if (isShare && root.CountOccurrences('\\') + root.CountOccurrences('/') < 4) root.Append('\\');

    rest = length == 0 ? Empty : Mid(length);
    return root;
}

Chaine Chaine::GetRoot() const {
    Chaine rest;
    return SplitRoot(rest);
}

bool Chaine::IsRootPath() const {
    return IsBareRoot(View());
}

bool Chaine::IsAbsolutePath() const {
    return StartsWith("\\\\") || MatchAt(":\\", 2, Case::Sensitive, 1);
}

Chaine Chaine::GetFolder() const {
    return Chaine(FolderOf(View()));
}

Chaine Chaine::GetFileName() const {
    return Right(FileNameOf(View()).size());
}

Chaine Chaine::GetExtension() const {
    const std::string_view name = FileNameOf(View());
    const size_t dot = name.rfind('.');
    return dot == name.npos ? Empty : Chaine(name.substr(dot + 1));
}

Chaine Chaine::GetFileTitle() const {
    const std::string_view name = FileNameOf(View());
    return Chaine(name.substr(0, name.rfind('.')));
}

void Chaine::RemoveTrailingSeparator() {
    if (!IsRootPath()) TrimRight('\\').TrimRight('/');
}

Chaine Chaine::JoinPaths(const Chaine& first, const Chaine& second) {
    if (first.IsEmpty()) return second;
    const bool firstEnds = IsOneOf(first.View().back(), kComponentEnds);
    const bool secondStarts = IsOneOf(second[0], kSeparators);
    if (firstEnds) return Concatenate(first, second.View().substr(secondStarts ? 1 : 0));
    return secondStarts ? first + second : first + '\\' + second;
}

Chaine& Chaine::AppendPath(const Chaine& relative) {
    if (relative.IsEmpty()) return *this;
    if (relative.IsAbsolutePath()) {
        *this = relative;
    } else {
        *this = JoinPaths(relative.StartsWith("\\") ? GetRoot() : *this, relative);
    }
    NormalizePath();
    return *this;
}

void Chaine::NormalizePath() {
    std::vector<std::string_view> names;  // The last component first.
    std::string_view root = View();
    for (; !root.empty() && !IsBareRoot(root); root = FolderOf(root)) {
        names.push_back(FileNameOf(root));
    }

    Chaine path(root);
    for (; !names.empty(); names.pop_back()) {
        const std::string_view name = names.back();
        if (name == "..") {
            GoUp(path);
        } else if (name != ".") {
            path.JoinPath(Chaine(name));
        }
    }
    *this = path;
}

bool Chaine::IsInFolder(const Chaine& folder) const {
    if (IsAbsolutePath() != folder.IsAbsolutePath()) return false;
    const auto canonical = [](Chaine path) {
        path.RemoveTrailingSeparator();
        path.NormalizePath();
        return path;
    };

    const Chaine wanted = canonical(folder);
    for (Chaine path = canonical(*this); path.GetLength() >= wanted.GetLength();
         path = path.GetFolder()) {
        if (path.EqualsNoCase(wanted)) return true;
    }
    return false;
}

bool Chaine::IsValidFileName() const {
    return !IsEmpty() &&
           FileNameOf(View()).find_first_of(kInvalidInFileName) == std::string_view::npos;
}

Chaine& Chaine::MakeValidFileName() {
    return RemoveOneOf(kInvalidInFileName).TrimRight('.');
}
