#include <gtest/gtest.h>

#include "platform/Module.h"

namespace {

class TestModule {
public:
    explicit TestModule(const char* name) : library_(platform::Library::Load(name)) {
        if (!library_) throw std::runtime_error(name);
    }

    void Unload() { library_ = {}; }
    void CountCleanUpIn(int& count) { Call("CountCleanUpIn", &count); }
    void Store(const char* key, const char* value) { Call("StoreText", key, value); }

    std::string Load(const char* key) {
        char text[100];
        Call("LoadText", key, text, uint32_t{sizeof text});
        return text;
    }

    std::string Heading() {
        char text[100];
        Call("LoadHeading", text, uint32_t{sizeof text});
        return text;
    }

private:
    template <class... Args>
    void Call(const char* function, Args... args) {
        reinterpret_cast<void (*)(Args...)>(platform::FindExport(library_.Get(), function))(
            args...);
    }

    platform::Library library_;
};

void ExpectOneToOutlive(TestModule& staying, TestModule& leaving) {
    leaving.Store("Short", "in a pool block");
    leaving.Store("Empty", "");
    EXPECT_EQ(staying.Load("SHORT"), "in a pool block");
    leaving.Unload();

    EXPECT_EQ(staying.Load("short"), "in a pool block");
    EXPECT_EQ(staying.Load("empty"), "");
    staying.Store("short", "freed by the other module");
    EXPECT_EQ(staying.Load("short"), "freed by the other module");
}

TEST(Sharing, AModuleAloneReallyUnloads) {
    for (const char* name : {"sharing_a.dll", "sharing_b.dll", "sharing_a.dll"}) {
        int cleanUps = 0;
        TestModule module(name);
        module.CountCleanUpIn(cleanUps);
        EXPECT_EQ(module.Heading(), "Notes :");
        EXPECT_EQ(module.Load("key"), "absent");
        module.Store("key", "value");
        EXPECT_NE(platform::FindModule(name), nullptr);

        module.Unload();
        EXPECT_EQ(cleanUps, 1);
        EXPECT_EQ(platform::FindModule(name), nullptr);
    }
}

TEST(Sharing, TheSecondModuleOutlivesTheFirst) {
    TestModule first("sharing_a.dll");
    TestModule second("sharing_b.dll");
    ExpectOneToOutlive(second, first);
}

TEST(Sharing, TheFirstModuleOutlivesTheSecond) {
    TestModule first("sharing_a.dll");
    TestModule second("sharing_b.dll");
    ExpectOneToOutlive(first, second);
}

}  // namespace
