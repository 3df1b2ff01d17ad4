/*
 * Exercises the shared byte blocks behind a blob: the sizes they are allocated in, when a resize
 * keeps them, and how copies part on a write. EBlobBuffer is driven directly where the block's
 * address, capacity or reference count matters, sBlob where content and length do. The last test
 * makes allocations fail and checks that the bytes survive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Corvane/containers/sBlob.h"
#include "support/Faults.h"
#include "support/Texts.h"

namespace {

sBlobText BlobOf(std::string_view text) {
    sBlobText blob;
    blob.SetData(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return blob;
}

// The expected capacities leave 12 bytes beside the data: 244 + 12 fills 256 exactly, while 245
// spills into 512. Above 4096 the step is 4096, so 4085 + 12 = 4097 takes 8192.
TEST(Blob, BlocksAreRoundedToTheHeapGrainOrToPages) {
    for (const auto& [length, capacity] : {std::pair{1u, 256u},
                                           {244, 256},
                                           {245, 512},
                                           {4084, 4096},
                                           {4085, 8192},
                                           {8180, 8192},
                                           {8181, 12288}}) {
        EBlobBuffer buffer;
        buffer.Prepare(length);
        buffer.GetWritableData()[length - 1] = 1;
        EXPECT_EQ(buffer.GetBlock()->capacity, capacity) << length;
    }
}

// A length of 1000 gets a 1024-byte block with room for 1012. Lengths from 506, half of that room,
// up to 1012 stay in it; 505 and 1013 move. Byte 500 lies below each tested length, so it must
// survive either way.
TEST(Blob, APrivateBlockIsKeptWhileHalfOfItIsUsed) {
    for (const auto& [length, kept] :
         {std::pair{506u, true}, {1012, true}, {505, false}, {1013, false}}) {
        EBlobBuffer buffer;
        buffer.Prepare(1000);
        buffer.GetWritableData()[500] = 42;
        const auto* block = buffer.GetBlock();
        buffer.Resize(length);
        EXPECT_EQ(buffer.GetBlock() == block, kept) << length;
        EXPECT_EQ(buffer.GetData()[500], 42);
    }
}

TEST(Blob, CopiesShareUntilOneWrites) {
    const sBlob source = BlobOf({"a\0c", 3});
    sBlob written = source;
    sBlob shortened = source;
    EXPECT_EQ(written.GetData(), source.GetData());

    written.GetWritableData()[1] = 'b';
    shortened.SetSize(1);
    EXPECT_EQ(Chaine(source).View(), std::string_view("a\0c", 3));
    EXPECT_EQ(Chaine(written), "abc");
    EXPECT_EQ(Chaine(&shortened), "a");

    shortened.SetSize(0);
    EXPECT_EQ(shortened.GetData(), nullptr);
}

TEST(Blob, AWriteToASharedBlockMovesTheWriterAlone) {
    EBlobBuffer first;
    first.Prepare(100);
    std::fill_n(first.GetWritableData(), 100, 'a');
    EBlobBuffer second = first;
    first.Assign(first);
    first.Assign(second);
    second.Assign(first);
    EXPECT_EQ(first.GetBlock()->references, 2u);

    // The shared block had room for 80 bytes, but the writer takes a block of its own.
    second.Resize(80);
    // 80 of 100 bytes is more than half, so a private block would have stayed; here sharing alone
    // forces the move.
    second.GetWritableData()[0] = 'b';
    EXPECT_NE(second.GetBlock(), first.GetBlock());
    EXPECT_EQ(first.GetBlock()->references, 1u);
    EXPECT_EQ(second.GetBlock()->references, 1u);
    EXPECT_EQ(first.GetBlock()->length, 100u);
    EXPECT_EQ(first.GetData()[0], 'a');
    EXPECT_EQ(second.GetData()[1], 'a');
}

TEST(Blob, OnlyAWriteAccessMarksItModified) {
    sBlob blob;
    blob.SetSize(0);
    EXPECT_FALSE(blob.IsModified());
    // The access marks the blob even though it has no bytes to hand out, and the copy made
    // afterwards reports it.
    EXPECT_EQ(blob.GetWritableData(), nullptr);
    EXPECT_TRUE(sBlob(blob).IsModified());
}

TEST(Blob, ItCanBeSetFromItsOwnBytes) {
    sBlob blob = BlobOf(std::string(9000, 'x') + "end");
    // The source lies in the block being replaced, so its bytes must be copied before that block
    // goes.
    blob.SetData(blob.GetData() + 9000, 3);
    EXPECT_EQ(Chaine(blob), "end");
}

TEST(Blob, ARefusalChangesNothing) {
    sBlob blob = BlobOf("kept");
    // Compares four bytes rather than the whole text, because the blob is already 1000 long when
    // the check runs for 100000.
    const auto expectKept = [&] { EXPECT_EQ(Chaine(blob).Left(4), "kept"); };
    EXPECT_THROW(blob.SetSize(sBlob::kMaxLength + 1), std::length_error);
    EXPECT_EQ(blob.GetLength(), 4u);
    for (const uint32_t length : {1000, 100000}) {
        EXPECT_EQ(support::RefuseEachAllocation([&] { blob.SetSize(length); }, expectKept), 1u);
    }

    const sBlob source = BlobOf(std::string(5000, 'y'));
    const std::function<void(sBlob&)> writes[] = {
        [](sBlob& copy) { copy.GetWritableData(); },
        [](sBlob& copy) { copy.SetData(copy.GetData() + 1, 4000); },
        [](sBlob& copy) { copy.SetSize(4999); },
    };
    // Each write needs a private block first, even the one that shortens by a single byte. When
    // that one allocation is refused, the copy must still point at the source's bytes.
    for (const auto& write : writes) {
        sBlob copy = source;
        EXPECT_EQ(support::RefuseEachAllocation([&] { write(copy); },
                                                [&] {
                                                    EXPECT_EQ(copy.GetLength(), 5000u);
                                                    EXPECT_EQ(copy.GetData(), source.GetData());
                                                }),
                  1u);
        EXPECT_EQ(Chaine(source).View(), std::string(5000, 'y'));
    }
}

}  // namespace
