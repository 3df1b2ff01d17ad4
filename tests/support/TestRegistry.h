// Values that a test puts into the registry that the library reads, gone after the test.
#pragma once

#include <string>
#include <vector>

#include "platform/Registry.h"

class TestRegistry {
public:
    struct Value {
        platform::RegistryRoot root;
        std::string key;  // Its first two components are the test's own, removed afterwards.
        std::string name;
        platform::RegistryData data;
    };

    explicit TestRegistry(const std::vector<Value>& values);
    ~TestRegistry();
    TestRegistry(const TestRegistry&) = delete;
    TestRegistry& operator=(const TestRegistry&) = delete;

    // Whether the key is there, as the system sees it.
    static bool HasKey(platform::RegistryRoot root, const std::string& key);

private:
    std::vector<Value> values_;
    std::string previous_;
};

inline platform::RegistryData Text(const std::string& text) {
    return {platform::RegistryData::Type::Text, text + '\0'};
}
