#include "platform/framework/PixelMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(PixelMemory, AllocatesAlignedBuffersOfEverySizeAndFreesThem)
{
    const size_t mib = size_t(1) << 20;
    for (size_t bytes : {size_t(0), size_t(1), size_t(63), size_t(4096), mib - 1, mib, 5 * mib + 3}) {
        void* pixels = VsAllocPixels(bytes);
        ASSERT_NE(pixels, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % 64, 0u) << bytes;
        EXPECT_EQ(VsPixelsSize(pixels), bytes);
        std::memset(pixels, 0xAB, bytes); // every byte is usable
        VsFreePixels(pixels);

        // Zeroed buffers, also from a heap that just handed out dirty memory.
        auto* zeroed = static_cast<BYTE*>(VsAllocPixelsZeroed(bytes));
        ASSERT_NE(zeroed, nullptr);
        for (size_t i = 0; i < bytes; ++i)
            ASSERT_EQ(zeroed[i], 0) << bytes << " at " << i;
        VsFreePixels(zeroed);
    }
    VsFreePixels(nullptr);
    EXPECT_EQ(VsPixelsSize(nullptr), 0u);
}

TEST(PixelMemory, ImpossibleSizesFailWithNull)
{
    EXPECT_EQ(VsAllocPixels(SIZE_MAX), nullptr);
    EXPECT_EQ(VsAllocPixels(SIZE_MAX - 32), nullptr);
    VsPixelBuffer none(SIZE_MAX);
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Size(), 0u);
}

TEST(PixelMemory, BufferOwnsOneAllocationAndMovesIt)
{
    VsPixelBuffer first(3 << 20, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Size(), size_t(3) << 20);
    BYTE* data = first.Data();
    first.Data()[first.Size() - 1] = 7;

    VsPixelBuffer second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Data(), data);
    VsPixelBuffer third(16);
    third = std::move(second);
    EXPECT_EQ(third.Data(), data);
    EXPECT_EQ(third.Data()[third.Size() - 1], 7);

    void* released = third.Release();
    EXPECT_FALSE(third);
    third.Reset(released);
    third.Reset(released); // taking over the buffer it already owns frees nothing
    EXPECT_EQ(third.Data(), data);
    third.Reset();
    EXPECT_FALSE(third);
}

// A large buffer freed is kept for the next one of its length: the same pages
// come back, zeroed when asked; a stale pointer to it still fails the check.
TEST(PixelMemory, AFreedMappingServesTheNextBufferOfItsLength)
{
    const size_t bytes = size_t(6) << 20;
    auto* first = static_cast<BYTE*>(VsAllocPixels(bytes));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0x5A, bytes);
    VsFreePixels(first);
    auto* again = static_cast<BYTE*>(VsAllocPixelsZeroed(bytes));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(VsPixelsSize(again), bytes);
    for (size_t i = 0; i < bytes; i += 4093)
        ASSERT_EQ(again[i], 0) << i;
    VsFreePixels(again);
    EXPECT_DEATH(VsFreePixels(again), "was not made by VsAllocPixels");
}

// A freed mapping also serves a buffer a little shorter than itself, the
// shortest of those that fit; one more than an eighth longer is left alone.
TEST(PixelMemory, AFreedMappingServesTheNextBufferThatNearlyFillsIt)
{
    const size_t bytes = (size_t(29) << 20) + 12345;  // a length no other test leaves behind
    auto* longer = static_cast<BYTE*>(VsAllocPixels(bytes + (size_t(1) << 20)));
    auto* shorter = static_cast<BYTE*>(VsAllocPixels(bytes + (size_t(64) << 10)));
    ASSERT_NE(longer, nullptr);
    ASSERT_NE(shorter, nullptr);
    VsFreePixels(longer);
    VsFreePixels(shorter);
    auto* wanted = static_cast<BYTE*>(VsAllocPixels(bytes));
    EXPECT_EQ(wanted, shorter);
    EXPECT_EQ(VsPixelsSize(wanted), bytes);
    auto* small = static_cast<BYTE*>(VsAllocPixels(bytes / 2));
    EXPECT_NE(small, longer);
    auto* next = static_cast<BYTE*>(VsAllocPixels(bytes));
    EXPECT_EQ(next, longer);
    std::memset(next, 1, bytes);
    VsFreePixels(small);
    VsFreePixels(wanted);
    VsFreePixels(next);
}

// Buffers a few bytes apart share mapping lengths: a picture freed serves its
// render with spare bytes after the pixels, or a snapshot holding it with a
// record around it.
TEST(PixelMemory, AFreedMappingServesABufferAFewBytesLonger)
{
    const size_t bytes = (size_t(23) << 20) + 777;  // a length no other test leaves behind
    void* picture = VsAllocPixels(bytes);
    ASSERT_NE(picture, nullptr);
    VsFreePixels(picture);
    void* render = VsAllocPixels(bytes + 6000);
    EXPECT_EQ(render, picture);
    EXPECT_EQ(VsPixelsSize(render), bytes + 6000);
    static_cast<BYTE*>(render)[bytes + 5999] = 1;
    VsFreePixels(render);
}
