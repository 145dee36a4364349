/*
 * Checks that zeroed blocks of 100 bytes and of 3 MiB are at least as large as asked, clear at
 * both ends and can be freed, and that zero bytes yield null.
 */
#include "platform/framework/GlobalMemory.h"

#include <gtest/gtest.h>

namespace global_memory_test {

TEST(GlobalMemoryTest, ZeroInitialisedBlocksOfBothSizes)
{
    for (size_t bytes : {size_t(100), size_t(3) << 20}) {
        HGLOBAL block = GlobalAlloc(GHND, bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_GE(GlobalSize(block), bytes);
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
        EXPECT_EQ(p[0], 0);
        EXPECT_EQ(p[bytes - 1], 0);
        GlobalUnlock(block);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
    EXPECT_EQ(GlobalAlloc(GHND, 0), nullptr);
}

}  // namespace global_memory_test
