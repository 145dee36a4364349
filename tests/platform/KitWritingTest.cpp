// Ending a write answers the bytes written, or an error when the count does
// not fit the 32 bits it is answered in.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitStreams.h"
#include "platform/imaging/KitWriting.h"

#include <gtest/gtest.h>

namespace kit_writing_test {

// A destination that only counts: its size starts where a test puts it.
struct CountingDest : KitDest {
    uint64_t size = 0;
    bool Write(const void*, size_t bytes) override
    {
        size += bytes;
        return true;
    }
    bool Seek(uint64_t) override { return true; }
    uint64_t Position() const override { return size; }
    uint64_t Size() const override { return size; }
    size_t ReadAt(uint64_t, void*, size_t) override { return 0; }
    bool Finish(bool) override { return true; }
    UINT WriteError() const override { return IS_ERR_FILEWRITE; }
};

TEST(KitWriting, FinishAnswersTheBytesWrittenOrAnErrorPastFourGiB)
{
    struct Case {
        uint64_t start, extra;
        UINT answer;
        UINT error;
    };
    const uint64_t fourGiB = uint64_t(1) << 32;
    for (const Case& c : {Case{0, 3, 7, IS_ERR_OK}, Case{100, fourGiB - 5, UINT(fourGiB - 1), IS_ERR_OK},
                          Case{0, fourGiB - 4, 0, IS_ERR_FILEWRITE}}) {
        CountingDest dest;
        dest.size = c.start;
        kit::WriteJob job(&dest);
        ASSERT_TRUE(job.U32LE(0));
        dest.size += c.extra;
        EXPECT_EQ(job.Finish(), c.answer) << c.extra;
        EXPECT_EQ(_is6_GetLastError(), c.error) << c.extra;
        EXPECT_EQ(dest.completed, c.error == IS_ERR_OK) << c.extra;
        EXPECT_EQ(dest.failed, c.error != IS_ERR_OK) << c.extra;
    }
}

}  // namespace kit_writing_test
