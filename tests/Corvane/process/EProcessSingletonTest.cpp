/*
 * Checks the table through which the modules of one process find shared objects by name, and the
 * handles that count their users. Counted records constructions and destructions in static
 * counters, while ReadTable looks at the table from outside, as a snapshot.
 */
#include "Corvane/process/EProcessSingleton.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "Corvane/text/Chaine.h"
#include "support/Faults.h"

namespace {

// As another module would find it.
EProcessSingleton::Table ReadTable() {
    // The process id in the name keeps the tables of different processes apart.
    const Chaine name = Chaine().Format("NUV_EProcessSingleton_Mapping_%x", platform::ProcessId());
    const platform::ProcessMapping mapping(name.c_str(), sizeof(EProcessSingleton::Table));
    // Returns a copy, since the view and the mapping are closed on leaving.
    return *static_cast<EProcessSingleton::Table*>(platform::ProcessMapping::View(mapping).Data());
}

struct Counted {
    Counted() {
        // Throws before counting; the destructor does not run for an object whose constructor
        // threw, so both counters stay unchanged.
        if (refuses) throw std::runtime_error("refused");
        // Invites another thread to run in the middle of the construction, which makes a double
        // creation more likely to show.
        std::this_thread::yield();
        ++created;
    }
    ~Counted() { ++destroyed; }

    static inline bool refuses = false;
    static inline std::atomic<int> created = 0;
    static inline std::atomic<int> destroyed = 0;
};

class ProcessSingleton : public testing::Test {
    // The counters are static and would otherwise carry over from the previous test.
    void SetUp() override { Counted::created = Counted::destroyed = 0; }
};

TEST_F(ProcessSingleton, HandlesOfExactlyOneNameShareAnEntry) {
    // Other attachments may already exist in the process, so the counts are compared with this
    // starting value.
    const uint32_t attached = ReadTable().attachCount;
    EProcessSingleton first, second, other;
    first.Attach("Name");
    second.Attach("Name");
    other.Attach("name");
    EXPECT_EQ(first.GetEntry(), second.GetEntry());
    EXPECT_NE(first.GetEntry(), other.GetEntry());
    EXPECT_EQ(first.GetEntry()->references, 2u);
    EXPECT_EQ(ReadTable().attachCount, attached + 3);

    const uint32_t slots = ReadTable().slotCount;
    other.Detach();
    other.Attach("takes the free slot");
    EXPECT_EQ(ReadTable().slotCount, slots);
}

TEST_F(ProcessSingleton, TheFirstHandleCreatesAndTheLastDestroys) {
    // The optionals let each handle end at a chosen moment.
    std::optional<EProcessSingletonT<Counted>> first("Counted");
    std::optional<EProcessSingletonT<Counted>> second("Counted");
    EXPECT_EQ(&**first, &**second);
    first.reset();
    EXPECT_EQ(Counted::destroyed, 0);
    second.reset();
    EXPECT_EQ(Counted::created, 1);
    EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(ProcessSingleton, RacingThreadsCreateOneObject) {
    for (int round = 1; round <= 20; ++round) {
        ModuleAttachment<Counted> attachment("Counted");
        {
            // The threads are joined at the end of this block, before the counters are read.
            std::vector<std::jthread> threads;
            for (int i = 0; i < 4; ++i) threads.emplace_back([&] { attachment.Get(); });
        }
        ASSERT_EQ(Counted::created, round);
        // The attachment of this round still holds its object, so one destruction fewer is due.
        ASSERT_EQ(Counted::destroyed, round - 1);
    }
}

TEST_F(ProcessSingleton, ARefusalLeavesTheTableAsItWas) {
    const uint32_t attached = ReadTable().attachCount;
    const auto expectUnchanged = [&] { EXPECT_EQ(ReadTable().attachCount, attached); };

    Counted::refuses = true;
    EXPECT_THROW(EProcessSingletonT<Counted>("Counted"), std::runtime_error);
    Counted::refuses = false;
    expectUnchanged();

    std::optional<EProcessSingletonT<Counted>> handle;
    // After each refused allocation the count must be back at its start, and the attempt that
    // succeeds is the one that creates the object.
    EXPECT_GE(support::RefuseEachAllocation([&] { handle.emplace("Counted"); }, expectUnchanged),
              3u);
    EXPECT_EQ(Counted::created, 1);
}

}  // namespace
