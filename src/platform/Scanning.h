// Reading a text from its front through a view, which allocates nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Removes up to `count` characters and returns them.
constexpr std::string_view Take(std::string_view& text, size_t count) {
    const std::string_view front = text.substr(0, count);
    text.remove_prefix(front.size());
    return front;
}

// Removes the leading characters that pass the test, at most `most` of them, and returns them.
template <class Test>
constexpr std::string_view TakeWhile(std::string_view& text, Test test, size_t most = SIZE_MAX) {
    const std::string_view front = text.substr(0, most);
    return Take(text, std::find_if_not(front.begin(), front.end(), test) - front.begin());
}

// Removes and returns what precedes the separator, and removes that too.
constexpr std::string_view TakeField(std::string_view& text, char separator) {
    const std::string_view field = Take(text, text.find(separator));
    Take(text, 1);
    return field;
}

// Removes the prefix if the text begins with it.
constexpr bool Skip(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

constexpr std::string_view Trimmed(std::string_view text, char c) {
    while (text.ends_with(c)) text.remove_suffix(1);
    while (text.starts_with(c)) text.remove_prefix(1);
    return text;
}
