/*
 * Loads real libraries that each carry their own copy of the shared code, and checks that they use
 * one set of objects whichever leaves first. TestModule wraps a library and calls its exports by
 * name. The last two tests race the creation of a shared object against the loading of another
 * library, to show that neither waits for the other for ever.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <semaphore>
#include <thread>

#include "platform/Module.h"
#include "support/System.h"

namespace {

class TestModule {
public:
    explicit TestModule(const char* name) : library_(platform::Library::Load(name)) {
        if (!library_) throw std::runtime_error(name);
    }

    // Gives up the library before the wrapper ends. The other calls need it loaded, so none may
    // follow.
    void Unload() { library_ = {}; }
    void CountCleanUpIn(int& count) { Call("CountCleanUpIn", &count); }
    void CreateNesting(void (*whileCreating)()) { Call("CreateNesting", whileCreating); }
    void Store(const char* key, const char* value) { Call("StoreText", key, value); }

    std::string Load(const char* key) {
        char text[100];
        // The size is given the exact type of the export's parameter, as Call derives the
        // signature from its arguments.
        Call("LoadText", key, text, uint32_t{sizeof text});
        return text;
    }

    std::string Heading() {
        char text[100];
        Call("LoadHeading", text, uint32_t{sizeof text});
        return text;
    }

private:
    // The function type is built from the deduced argument types and nothing checks it against the
    // export, so a size_t passed for a uint32_t would call through the wrong signature.
    template <class... Args>
    void Call(const char* function, Args... args) {
        reinterpret_cast<void (*)(Args...)>(platform::FindExport(library_.Get(), function))(
            args...);
    }

    platform::Library library_;
};

void ExpectOneToOutlive(TestModule& staying, TestModule& leaving) {
    leaving.Store("Short", "in a pool block");
    // Empty texts share one buffer instead of taking a block, so they are a case of their own.
    leaving.Store("Empty", "");
    // The other spelling also shows that both modules look up keys without regard to case.
    EXPECT_EQ(staying.Load("SHORT"), "in a pool block");
    leaving.Unload();

    EXPECT_EQ(staying.Load("short"), "in a pool block");
    EXPECT_EQ(staying.Load("empty"), "");
    // Replacing the value makes the staying module release a text that the unloaded one allocated.
    staying.Store("short", "freed by the other module");
    EXPECT_EQ(staying.Load("short"), "freed by the other module");
}

// While `creator` builds a shared object that needs another, a second thread loads `library`,
// whose start-up attaches too. Both must finish. Two threads that wait for each other
// fail the test and end the process, whose clean-up would wait for ever too.
void ExpectCreationAndLoadingToFinish(TestModule& creator, const char* library) {
    // Static because the callback is a plain function pointer, which a lambda with captures cannot
    // become. Each run releases and acquires it once, so it is back at zero for the next.
    static std::binary_semaphore creationBegins(0);
    // Futures can be waited for with a deadline, whereas joining a thread cannot.
    std::promise<void> created, loaded;
    std::future<void> creation = created.get_future(), loading = loaded.get_future();
    const std::jthread creating([&] {
        creator.CreateNesting([] {
            creationBegins.release();
            // Time for the loader to reach the start-up of the library, which waits for this
            // creation to end.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        });
        created.set_value();
    });
    const std::jthread loadingLibrary([&] {
        creationBegins.acquire();
        TestModule module(library);
        loaded.set_value();
    });

    // Far more than a loaded machine takes, even with Wine under an emulator.
    constexpr std::chrono::seconds kLongestWait{120};
    // One deadline serves both waits, so together they last at most 120 seconds.
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    const bool finished = creation.wait_until(deadline) == std::future_status::ready &&
                          loading.wait_until(deadline) == std::future_status::ready;
    if (!finished) {
        std::fputs("The creation and the loading wait for each other.\n", stderr);
        std::fflush(stderr);
        // Returning normally would run the destructors of the threads, which join them and would
        // block for ever.
        support::EndProcessNow(EXIT_FAILURE);
    }
}

TEST(Sharing, AModuleAloneReallyUnloads) {
    // The first library comes back at the end, and must then behave like a fresh one.
    for (const char* name : {"sharing_a.dll", "sharing_b.dll", "sharing_a.dll"}) {
        int cleanUps = 0;
        TestModule module(name);
        module.CountCleanUpIn(cleanUps);
        EXPECT_EQ(module.Heading(), "Notes :");
        // Nothing may survive from an earlier round, which stored a value under this very key.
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

TEST(Sharing, ANestedCreationAndALoadingFinishWhenTheCreatorCameFirst) {
    TestModule creator("sharing_a.dll");
    ExpectCreationAndLoadingToFinish(creator, "sharing_b.dll");
    // The dictionary must still answer after the library loaded meanwhile has gone again.
    EXPECT_EQ(creator.Load("key"), "absent");
}

TEST(Sharing, ANestedCreationAndALoadingFinishWhenAnotherModuleCameFirst) {
    // Here the creator finds another module already present, and the loaded library is a third
    // one.
    TestModule first("sharing_b.dll");
    TestModule creator("sharing_a.dll");
    ExpectCreationAndLoadingToFinish(creator, "sharing_c.dll");
    EXPECT_EQ(first.Load("key"), "absent");
}

}  // namespace
