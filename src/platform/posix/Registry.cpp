#include "platform/Registry.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Environment.h"
#include "platform/Scanning.h"
#include "platform/posix/Calls.h"

namespace platform {
namespace {

// An open key: its values as they were then, by their names in capitals.
using Values = std::map<std::string, RegistryData>;

std::string Folded(std::string_view name) {
    std::string folded(name);
    std::ranges::transform(folded, folded.begin(), kUpperCase);
    return folded;
}

std::string_view NameOf(RegistryRoot root) {
    switch (root) {
        case RegistryRoot::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
        case RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RegistryRoot::Users: return "HKEY_USERS";
        default: return {};
    }
}

void SkipBlanks(std::string_view& text) {
    TakeWhile(text, [](char c) { return c == ' ' || c == '\t'; });
}

// Joins the lines that a backslash continues.
std::string TakeLine(std::string_view& text) {
    std::string line;
    do {
        if (!line.empty()) line.pop_back();
        SkipBlanks(text);
        line += Trimmed(Trimmed(TakeField(text, '\n'), '\r'), ' ');
    } while (line.ends_with(",\\") || line.ends_with(":\\"));
    return line;
}

std::optional<std::string> TakeQuoted(std::string_view& text) {
    if (!Skip(text, "\"")) return std::nullopt;
    std::string value;
    while (!Skip(text, "\"")) {
        if (text.empty()) return std::nullopt;
        if (text.starts_with("\\\\") || text.starts_with("\\\"")) text.remove_prefix(1);
        value += Take(text, 1);
    }
    return value;
}

uint32_t FromHex(std::string_view digits) {
    uint32_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return value;
}

// "text", dword:0000002a, hex:01,02 or hex(type):01,02.
std::optional<RegistryData> ParseData(std::string_view text) {
    using Type = RegistryData::Type;
    if (Skip(text, "dword:")) {
        const uint32_t number = FromHex(text);
        return RegistryData{Type::Number, {reinterpret_cast<const char*>(&number), sizeof number}};
    }
    if (Skip(text, "hex")) {
        std::string_view type = TakeField(text, ':');
        RegistryData data{Skip(type, "(") ? Type{FromHex(type)} : Type::Binary, {}};
        while (!text.empty())
            data.bytes += static_cast<char>(FromHex(Trimmed(TakeField(text, ','), ' ')));
        return data;
    }
    const auto quoted = TakeQuoted(text);
    return quoted ? std::optional(RegistryData{Type::Text, *quoted + '\0'}) : std::nullopt;
}

void ParseValue(std::string_view line, Values& values) {
    const auto name = Skip(line, "@") ? "" : TakeQuoted(line);
    SkipBlanks(line);
    if (!name || !Skip(line, "=")) return;
    SkipBlanks(line);
    if (auto data = ParseData(line)) values.insert_or_assign(Folded(*name), std::move(*data));
}

// Null when the file names neither the key nor one below it.
std::unique_ptr<Values> ReadKey(std::string_view file, const std::string& key) {
    if (TakeLine(file) != "REGEDIT4") return nullptr;
    std::unique_ptr<Values> values;
    for (bool inKey = false; !file.empty();) {
        const std::string line = TakeLine(file);
        if (line.starts_with('[')) {
            const std::string section =
                Folded(std::string_view(line).substr(1, line.rfind(']') - 1));
            inKey = section == key;
            if (!values && (inKey || section.starts_with(key + '\\')))
                values = std::make_unique<Values>();
        } else if (inKey) {
            ParseValue(line, *values);
        }
    }
    return values;
}

}  // namespace

RegistryKey RegistryKey::Open(RegistryRoot root, const char* path, uint32_t /*access*/,
                              IfAbsent /*ifAbsent*/) {
    std::string name(NameOf(root));
    if (name.empty()) return {};
    if (*path) name += '\\' + Folded(path);

    const std::string file = GetVariable("NUV_REGISTRY");
    RegistryKey key;
    key.handle_ = Handle<Traits>(
        ReadKey(ReadWholeFile(file.empty() ? "/etc/nuv/registry.reg" : file), name).release());
    return key;
}

std::optional<RegistryData> RegistryKey::Query(const char* name) const {
    if (!handle_) return std::nullopt;
    const auto& values = *static_cast<const Values*>(handle_.Get());
    const auto found = values.find(Folded(name));
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

void RegistryKey::Traits::Close(void* key) {
    delete static_cast<Values*>(key);
}

}  // namespace platform
