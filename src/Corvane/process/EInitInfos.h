// The clean-up, when the module unloads, of objects that are created at their first use.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string_view>

// The name of a clean-up: "file(000123)", or just the file for line 0. Letter case does not count.
class EInitObjectID {
public:
    EInitObjectID() = default;
    explicit EInitObjectID(std::string_view sourceFile, int line = 0);

    const char* c_str() const { return name_; }

    std::weak_ordering operator<=>(const EInitObjectID& other) const;
    bool operator==(const EInitObjectID& other) const { return std::is_eq(*this <=> other); }

private:
    char name_[64] = {};
};

struct EInitInfos {
    // The code that asks a callback to destroy and free its object.
    static constexpr int kDelete = 4;
    static constexpr uint32_t kPlaced = 1;

    // Returns true when it did its work.
    using Callback = bool (*)(int code, void* object);

    EInitInfos() = default;
    // `dependsOn` is null, or the names, separated by ';', of entries that must outlive this one.
    // The text must last until the module unloads.
    EInitInfos(Callback onExit, void* owned, const char* sourceFile, const char* dependsOn,
               int line)
        : callback(onExit), object(owned), name(sourceFile, line), dependencies(dependsOn) {}

    // Adds a copy to the module's EInitObjectMap; false when that name is there already.
    bool Register() const;

    Callback callback = nullptr;
    void* object = nullptr;
    EInitObjectID name;
    const char* dependencies = nullptr;
    uint32_t flags = 0;
};

// The usual callback.
template <class T>
bool DeleteOnExit(int code, void* object) {
    if (code == EInitInfos::kDelete) delete static_cast<T*>(object);
    return true;
}

// Hands an object over to the module's clean-up, under a name of its own.
template <class T>
T& KeepUntilExit(std::unique_ptr<T> object, EInitInfos::Callback onExit, const char* sourceFile,
                 int line) {
    EInitInfos(onExit, object.get(), sourceFile, nullptr, line).Register();
    return *object.release();
}
