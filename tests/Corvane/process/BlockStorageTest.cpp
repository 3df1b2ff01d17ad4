/*
 * Checks the allocator behind text buffers: a list of fixed blocks for small sizes and the heap
 * for larger ones. The capacity stored in the header tells Free where a buffer came from.
 */
#include "Corvane/process/BlockStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "Corvane/text/Chaine.h"
#include "support/Faults.h"

namespace {

TEST(BlockStorage, TheParityOfTheCapacityTellsPoolFromHeap) {
    BlockStorage pool;
    // Up to 64 gives a pool block with the even capacity 64. Larger sizes get their lowest bit
    // set, so 65 stays and 66 becomes 67.
    for (const auto& [size, capacity] : {std::pair{0u, 64u}, {64, 64}, {65, 65}, {66, 67}}) {
        TextHeader* buffer = pool.Alloc(size);
        EXPECT_EQ(buffer->capacity, capacity);
        pool.Free(buffer);
    }
}

TEST(BlockStorage, TheBlockFreedLastIsUsedFirst) {
    BlockStorage pool;
    TextHeader* first = pool.Alloc(1);
    TextHeader* second = pool.Alloc(1);
    pool.Free(second);
    pool.Free(first);
    // A heap buffer given to the pool must not enter its list, or the next Alloc would return it.
    pool.Free(BlockStorage::AllocHeap(1));
    EXPECT_EQ(pool.Alloc(1), first);

    pool.AddChunk(1);
    EXPECT_NE(pool.Alloc(1), second);
    EXPECT_EQ(pool.Alloc(1), second);
}

TEST(BlockStorage, ARefusedChunkLosesNoBlock) {
    std::unique_ptr<BlockStorage> pool;
    EXPECT_EQ(
        support::RefuseEachAllocation([&] { pool = std::make_unique<BlockStorage>(); }, [] {}), 3u);

    std::set<TextHeader*> blocks;
    for (uint32_t i = 1; i <= 2 * BlockStorage::kBlocksPerChunk; ++i) {
        TextHeader* block = nullptr;
        const uint32_t refusals =
            support::RefuseEachAllocation([&] { block = pool->Alloc(1); }, [] {});
        // The call that takes the last block of a chunk also fetches the next chunk, which costs
        // two allocations.
        ASSERT_EQ(refusals, i % BlockStorage::kBlocksPerChunk == 0 ? 2u : 0u) << i;
        ASSERT_TRUE(blocks.insert(block).second);
    }
}

#ifdef __SANITIZE_ADDRESS__
TEST(BlockStorageDeathTest, TheSanitizerSeesAReadOfAReleasedText) {
    // The temporary dies at the end of this line, so its block is back in the pool when it is read
    // below.
    const volatile char* released = Chaine("short").c_str();
    EXPECT_DEATH(static_cast<void>(*released), "use-after-poison");
}
#endif

}  // namespace
