// Here the registry is a REGEDIT4 file that $NUV_REGISTRY names.
#include "support/TestRegistry.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Environment.h"
#include "platform/ProcessObjects.h"

namespace {

constexpr char kVariable[] = "NUV_REGISTRY";

std::string RootName(platform::RegistryRoot root) {
    switch (root) {
        case platform::RegistryRoot::CurrentUser: return "HKEY_CURRENT_USER";
        case platform::RegistryRoot::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case platform::RegistryRoot::Users: return "HKEY_USERS";
        default: return "HKEY_CLASSES_ROOT";
    }
}

// The process id keeps programs that run side by side apart, but two TestRegistry objects alive in
// one process would share the file. The destructor works the path out again, so the temporary
// folder must not change in between.
std::string FilePath() {
    const std::string name = "nuv-test-" + std::to_string(platform::ProcessId()) + ".reg";
    return (std::filesystem::temp_directory_path() / name).string();
}

// A plain text is written quoted, anything else as bytes, so that both forms are read.
std::string DataText(const platform::RegistryData& data) {
    using Type = platform::RegistryData::Type;
    const std::string& bytes = data.bytes;
    // Plain means that the only NUL is the last byte: Text of C:\a is written as "C:\\a". Empty
    // data of this type counts too, since find gives npos and size() - 1 wraps to the same value;
    // it becomes "".
    if (data.type == Type::Text && bytes.find('\0') == bytes.size() - 1) {
        std::string quoted = "\"";
        for (const char c : bytes.substr(0, bytes.size() - 1)) {
            if (c == '"' || c == '\\') quoted += '\\';
            quoted += c;
        }
        return quoted + '"';
    }
    char hex[16];
    // The four bytes are taken in the machine's own order: 255 gives dword:000000ff. A Number of
    // any other size falls through to the hex form.
    if (data.type == Type::Number && bytes.size() == sizeof(uint32_t)) {
        uint32_t number = 0;
        std::memcpy(&number, bytes.data(), sizeof number);
        std::snprintf(hex, sizeof hex, "dword:%08x", number);
        return hex;
    }
    std::snprintf(hex, sizeof hex, "hex(%x):", static_cast<unsigned>(data.type));
    std::string text = hex;
    // The comma comes before the line break, so byte 16 starts a new line after ",\".
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += ',';
        // Long values go on as the system writes them.
        if (i > 0 && i % 16 == 0) text += "\\\r\n  ";
        std::snprintf(hex, sizeof hex, "%02x", static_cast<uint8_t>(bytes[i]));
        text += hex;
    }
    return text;
}

}  // namespace

TestRegistry::TestRegistry(const std::vector<Value>& values)
    : values_(values), previous_(platform::GetVariable(kVariable)) {
    std::ofstream file(FilePath(), std::ios::binary | std::ios::trunc);
    file << "REGEDIT4\r\n";
    for (const auto& value : values) {
        file << "\r\n[" << RootName(value.root) << '\\' << value.key << "]\r\n";
        file << (value.name.empty() ? "@" : '"' + value.name + '"') << '=' << DataText(value.data)
             << "\r\n";
    }
    // The stream is still open here. The file is sure to be whole only when the constructor
    // returns and closes it.
    platform::SetVariable(kVariable, FilePath().c_str());
}

TestRegistry::~TestRegistry() {
    // An empty previous_ is handed back as null, not as an empty text.
    platform::SetVariable(kVariable, previous_.empty() ? nullptr : previous_.c_str());
    std::error_code ignored;
    std::filesystem::remove(FilePath(), ignored);
}

bool TestRegistry::HasKey(platform::RegistryRoot root, const std::string& key) {
    return static_cast<bool>(platform::RegistryKey::Open(root, key.c_str(), platform::kQueryValues,
                                                         platform::RegistryKey::IfAbsent::Fail));
}
