// The items of a command, and the names that they go by inside an archive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zipping {

// The paths of a list of items: each in double quotes, where a doubled quote stands for one, or
// bare up to the next blank. Blanks between items are skipped, and so are empty items; a quote
// left open runs to the end.
std::vector<std::string> ParseItemList(std::string_view list);

// An entry's name: the path's last part, after any slash, backslash or drive colon.
std::string_view BareName(std::string_view path);

// A name in Windows-1252 as an archive stores it: ASCII as it stands, anything else as UTF-8.
struct StoredName {
    std::string bytes;
    bool isUtf8;
};
StoredName ToStoredName(std::string_view name);

// Whether two stored names are one entry: ASCII letters compare without case.
bool IsSameEntry(std::string_view stored, std::string_view other);

}  // namespace zipping
