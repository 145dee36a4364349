/*
 * Checks RAW decoding from the outermost calls down to the pieces under them: whole files and
 * memory buffers first, then the step from 16-bit samples to RGB bytes, then the separate decoder
 * process and the answer it sends back. The whole-file tests write small DNGs into a scratch
 * folder and compare pixel brightness; the process tests let a shell script play the decoder
 * through a memory file. Sizes start at -7 throughout those tests, so a failed call that touches
 * its outputs shows up. Pixel buffers come back as new[] arrays that the caller must free.
 */
#include "engine/imaging/CameraRaw.h"

#include "common/DngWriter.h"
#include "common/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace camera_raw_test {

using torvane::DecodeRawFile;
using torvane::DecodeRawMemory;
using torvane::IsRawFileName;
using torvane::RawDecodeEnd;
using torvane::RawDecoderAnswerHead;
using torvane::RawOutputRgb8;
using torvane::RawOutputSize;
using torvane::RawProcessedImage;
using torvane::ReadRawDecoderAnswer;
using torvane::RunRawDecoder;

// Owns the pixels of one decode. The -7 sides are a value no picture can have, so a test can tell
// "left alone" from "set to 0".
struct Decoded {
    std::unique_ptr<BYTE[]> pixels;
    int width = -7;
    int height = -7;
};

// The returned array goes straight into the unique_ptr, which frees it with delete[]; a failed
// decode leaves pixels null and both sides at -7.
Decoded Decode(const std::string& path)
{
    Decoded d;
    d.pixels.reset(DecodeRawFile(path.c_str(), d.width, d.height));
    return d;
}

// A small uncompressed 16-bit Bayer DNG (RGGB): the stored top half bright,
// the bottom half dark, with the given TIFF orientation.
void WriteDng(const std::string& path, int width, int height, int orientation)
{
    // The sample function depends on the stored row alone, so for height 48 rows 0 to 23 get 40000
    // and rows 24 to 47 get 1500, whatever the orientation tag says.
    DngShape shape;
    shape.width = width;
    shape.height = height;
    shape.orientation = orientation;
    shape.sample = [height](int, int y, int) { return y < height / 2 ? 40000 : 1500; };
    // The leading :: picks the global writer rather than this four-argument helper. A failed
    // ASSERT leaves just this helper; the calling test runs on and then fails at its own null
    // check.
    ASSERT_TRUE(::WriteDng(path, shape));
}

// Sums the three bytes of a pixel, giving 0 to 765. Rows are packed at width × 3 bytes without
// padding; the caller must have checked that pixels is not null and that x and y lie inside the
// picture.
int Brightness(const Decoded& d, int x, int y)
{
    const BYTE* p = d.pixels.get() + (static_cast<size_t>(y) * d.width + x) * 3;
    return p[0] + p[1] + p[2];
}

// A memory file holding bytes, read from its start; closed with the object.
class CameraRawMemoryFile {
public:
    // The descriptor is close-on-exec, so a started program sees the bytes through a duplicate
    // such as its standard input, not through this number.
    explicit CameraRawMemoryFile(const std::string& bytes) : m_fd(memfd_create("test", MFD_CLOEXEC))
    {
        EXPECT_EQ(write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        // Writing leaves the offset at the end; without the rewind a reader would find no bytes at
        // all.
        lseek(m_fd, 0, SEEK_SET);
    }
    ~CameraRawMemoryFile() { close(m_fd); }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Builds a decoder answer: the head, then pixelBytes filler bytes. The body length is deliberately
// independent of width × height × 3, so that a test can make the two disagree. The magic is copied
// without a terminator and must be at least as long as the head's field.
std::string CameraRawAnswer(const char* magic, uint32_t width, uint32_t height, size_t pixelBytes)
{
    RawDecoderAnswerHead head;
    std::memcpy(head.magic, magic, sizeof head.magic);
    head.width = width;
    head.height = height;
    return std::string(reinterpret_cast<const char*>(&head), sizeof head) + std::string(pixelBytes, '\x7f');
}


// Case does not matter, and a dot in a folder name does not count. The extension must match whole:
// "nefx" fails although it begins with a known one, and an accented letter is not folded to its
// plain form.
TEST(EngineCameraRaw, RawNamesByTheLastExtension)
{
    const struct {
        const char* path;
        BOOL raw;
    } cases[] = {
        {"/photos/a.NEF", TRUE},    {"/photos/a.nef", TRUE},  {"b.Rw2", TRUE},        {"c.x3f", TRUE},
        {"/photos/noextension", FALSE}, {"/photos/a.raw.jpg", FALSE}, {"/in.dng/file", FALSE},
        {"", FALSE},                {"a.", FALSE},            {"a.nefx", FALSE},      {"a.n\u00e9f", FALSE},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRawFileName(CString::FromUtf8(c.path)), c.raw) << c.path;
}

// Each bad input must give null and leave both sides at -7. The JPEG opening is built with an
// explicit length of 20 because it holds zero bytes, which would otherwise end the string after
// four.
TEST(EngineCameraRaw, WhatIsNoRawGivesNullAndLeavesTheSize)
{
    ScratchFolder folder;
    // A JPEG's opening under a RAW name.
    folder.WriteFile("photo.cr2", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20) +
                                      std::string(4000, '\x55') + "\xFF\xD9");
    folder.WriteFile("empty.nef", "");
    ASSERT_EQ(mkfifo(folder.Child("pipe.nef").c_str(), 0600), 0); // would block an ordinary open
    // Writing a file below it makes folder.dng a directory that carries a RAW extension.
    folder.WriteFile("folder.dng/inside", "");
    for (const char* name : {"photo.cr2", "empty.nef", "missing.dng", "pipe.nef", "folder.dng"}) {
        const Decoded d = Decode(folder.Child(name));
        EXPECT_EQ(d.pixels, nullptr) << name;
        EXPECT_EQ(d.width, -7) << name;
        EXPECT_EQ(d.height, -7) << name;
    }
    int width = -7, height = -7;
    const std::string garbage(100000, '\x4D');
    EXPECT_EQ(DecodeRawMemory(garbage.data(), garbage.size(), width, height), nullptr);
    // A null pointer is refused even though the length claims ten bytes.
    EXPECT_EQ(DecodeRawMemory(nullptr, 10, width, height), nullptr);
    EXPECT_EQ(width, -7);
}

// The DNGs are stored 64 × 48 with the split at row 24. Turned clockwise, stored row y lands in
// column 47 - y, so the portrait's column 40 shows bright row 7 and column 8 shows dark row 39.
TEST(EngineCameraRaw, SmallDngDecodesUpright)
{
    ScratchFolder folder;
    WriteDng(folder.Child("level.dng"), 64, 48, 1);
    WriteDng(folder.Child("portrait.dng"), 64, 48, 6); // turned 90 degrees clockwise for display

    const Decoded level = Decode(folder.Child("level.dng"));
    ASSERT_NE(level.pixels, nullptr);
    EXPECT_EQ(level.width, 64);
    EXPECT_EQ(level.height, 48);
    EXPECT_GT(Brightness(level, 32, 8), Brightness(level, 32, 40) + 100);

    // The stored top row becomes the right-hand column.
    const Decoded portrait = Decode(folder.Child("portrait.dng"));
    ASSERT_NE(portrait.pixels, nullptr);
    EXPECT_EQ(portrait.width, 48);
    EXPECT_EQ(portrait.height, 64);
    EXPECT_GT(Brightness(portrait, 40, 32), Brightness(portrait, 8, 32) + 100);
}

TEST(EngineCameraRaw, OutputStepWhiteLevelAndCurve)
{
    // An almost black picture: every sample in the bins below 33, so white
    // is bin 32 (sample 256) and sample 128 lands at the curve's half-way.
    std::vector<uint16_t> samples(4 * 4 * 4, 0);
    // Each pixel takes four samples but gives three output bytes; the fourth sample stays 0. The
    // two lines below then change the red of pixels 0 and 1, which come out as out[0] and out[3].
    for (size_t i = 0; i < samples.size(); i += 4) samples[i] = samples[i + 1] = samples[i + 2] = 128;
    samples[0] = 200;
    samples[4] = 256;
    RawProcessedImage image;
    image.pixels = reinterpret_cast<const uint16_t(*)[4]>(samples.data());
    image.width = 4;
    image.height = 4;
    std::vector<BYTE> out(4 * 4 * 3, 0);
    RawOutputRgb8(image, out.data(), 4, 4);
    EXPECT_EQ(out[3 * 2], 180);  // 1.099 × 0.5^0.45 − 0.099 of 255
    // 200 / 256 is 0.78 of white, which the curve lifts to about 0.884 of the top.
    EXPECT_EQ(out[0], 226);
    EXPECT_EQ(out[3], 255);      // white and above: the top
    EXPECT_EQ(out[1], 180);

    // 1 % of 100 × 100 is 100 pixels: the count must exceed it.
    std::vector<uint16_t> big(100 * 100 * 4, 800);
    // Exactly 100 red samples sit in bin 1000. That does not exceed the 1 % limit, so the search
    // for white goes on down to bin 100, where the 800s are.
    for (int i = 0; i < 100; ++i) big[i * 4] = 8000;
    image.pixels = reinterpret_cast<const uint16_t(*)[4]>(big.data());
    image.width = image.height = 100;
    std::vector<BYTE> picture(100 * 100 * 3);
    RawOutputRgb8(image, picture.data(), 100, 100);
    EXPECT_EQ(picture[0], 255); // white at bin 100: sample 800 is the top
    EXPECT_EQ(picture[1], 255);
    // The 101st bright red sample passes the limit. Green still holds nothing but 800s, yet its
    // byte drops from 255 to 74: one white level, set here by red, serves the three channels.
    big[100 * 4] = 8000;
    RawOutputRgb8(image, picture.data(), 100, 100);
    EXPECT_EQ(picture[0], 255); // white at bin 1000: sample 8000
    EXPECT_EQ(picture[1], 74);  // sample 800 is a tenth of white
}

TEST(EngineCameraRaw, OutputStepFlips)
{
    // 3 × 2 pixels whose red sample is 40 × their index, all below white:
    // the output shows where each pixel went.
    std::vector<uint16_t> samples(3 * 2 * 4, 0);
    for (int i = 0; i < 6; ++i) samples[i * 4] = static_cast<uint16_t>(i * 40);
    RawProcessedImage image;
    image.pixels = reinterpret_cast<const uint16_t(*)[4]>(samples.data());
    image.width = 3;
    image.height = 2;
    // The unflipped output is the key for reading the others: its six red bytes differ, so each
    // byte leads back to one index. Two equal bytes would put extra entries in the list.
    std::vector<BYTE> unflipped(18);
    RawOutputRgb8(image, unflipped.data(), 3, 2);
    // Renders with the given flip into a buffer sized by RawOutputSize, then turns the red bytes
    // back into source indices in output order.
    const auto order = [&](int flip) {
        image.flip = flip;
        int width = 0, height = 0;
        RawOutputSize(image, width, height);
        std::vector<BYTE> out(size_t(width) * height * 3);
        RawOutputRgb8(image, out.data(), width, height);
        std::vector<int> indices;
        for (size_t p = 0; p < out.size(); p += 3)
            for (int i = 0; i < 6; ++i)
                if (unflipped[i * 3] == out[p]) indices.push_back(i);
        return std::make_pair(std::make_pair(width, height), indices);
    };
    using Result = std::pair<std::pair<int, int>, std::vector<int>>;
    // The flip is a set of bits: 1 mirrors the columns, 2 mirrors the rows, 4 swaps the axes. With
    // 6, the first output row reads source column 0 from the bottom up, giving 3 then 0.
    EXPECT_EQ(order(0), (Result{{3, 2}, {0, 1, 2, 3, 4, 5}}));
    EXPECT_EQ(order(1), (Result{{3, 2}, {2, 1, 0, 5, 4, 3}}));
    EXPECT_EQ(order(2), (Result{{3, 2}, {3, 4, 5, 0, 1, 2}}));
    EXPECT_EQ(order(3), (Result{{3, 2}, {5, 4, 3, 2, 1, 0}}));
    EXPECT_EQ(order(5), (Result{{2, 3}, {2, 5, 1, 4, 0, 3}})); // 90 degrees anticlockwise
    EXPECT_EQ(order(6), (Result{{2, 3}, {3, 0, 4, 1, 5, 2}})); // 90 degrees clockwise

    // A buffer of another size is left alone.
    std::vector<BYTE> wrong(18, 9);
    // Flip 6 needs 2 × 3 while 3 × 2 is passed. Both take 18 bytes, so the sides themselves have
    // to be compared, not the byte count.
    image.flip = 6;
    RawOutputRgb8(image, wrong.data(), 3, 2);
    EXPECT_EQ(wrong, std::vector<BYTE>(18, 9));
}
TEST(EngineCameraRaw, DecoderCrashIsAnErrorNotOurs)
{
    // 602 bytes on which Debian 12's LibRaw dereferences a wild pointer
    // while it opens the buffer.
    const std::string path = std::string(CAMERA_RAW_CORPUS) + "/libraw-0.20-parse-tiff-ifd-segv";
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unreadable corpus file would give an empty string, which also decodes to null; the size
    // check stops the test from passing for that reason.
    ASSERT_EQ(bytes.size(), 602u);

    int width = -7, height = -7;
    EXPECT_EQ(DecodeRawMemory(bytes.data(), bytes.size(), width, height), nullptr);
    ScratchFolder folder;
    folder.WriteFile("hostile.nef", bytes);
    const Decoded d = Decode(folder.Child("hostile.nef"));
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_EQ(d.width, -7);
    EXPECT_EQ(width, -7);

    // This process goes on decoding.
    WriteDng(folder.Child("after.dng"), 64, 48, 1);
    const Decoded after = Decode(folder.Child("after.dng"));
    ASSERT_NE(after.pixels, nullptr);
    EXPECT_EQ(after.width, 64);
}

// Exit code 3 means refused even when a whole answer was written, and other endings without a
// valid answer are failures. The good answer is 19 bytes on standard output: 8 of magic, width and
// height as little-endian 1, and 3 of pixels for a 1 × 1 picture.
TEST(EngineCameraRaw, DecoderEndsAreReadByExitAndAnswer)
{
    // The shell as a stand-in decoder: it runs its standard input.
    const struct {
        const char* script;
        RawDecodeEnd end;
    } cases[] = {
        {"exit 3", RawDecodeEnd::Refused},
        {"kill -SEGV $$", RawDecodeEnd::Failed},
        {"exit 0", RawDecodeEnd::Failed},  // done, with no answer
        {"exit 1", RawDecodeEnd::Failed},
        {"printf 'TVRAW01\\n\\001\\0\\0\\0\\001\\0\\0\\0abc'", RawDecodeEnd::Decoded},
        {"printf 'TVRAW01\\n\\001\\0\\0\\0\\001\\0\\0\\0ab'", RawDecodeEnd::Failed},
        {"printf 'TVRAW01\\n\\001\\0\\0\\0\\001\\0\\0\\0abc'; exit 3", RawDecodeEnd::Refused},
    };
    for (const auto& c : cases) {
        const CameraRawMemoryFile script(c.script);
        BYTE* result = nullptr;
        int width = -7, height = -7;
        EXPECT_EQ(RunRawDecoder("/bin/sh", script.Fd(), std::chrono::seconds(30), result, width, height), c.end)
            << c.script;
        // A result is handed over exactly when the end is Decoded, and then belongs to the caller.
        EXPECT_EQ(result != nullptr, c.end == RawDecodeEnd::Decoded) << c.script;
        if (result) {
            EXPECT_EQ(width, 1);
            EXPECT_EQ(height, 1);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(result), 3), "abc");
        } else {
            EXPECT_EQ(width, -7) << c.script;
        }
        delete[] result;
    }

    BYTE* result = nullptr;
    int width = -7, height = -7;
    // The temporary memory file lives until the end of the full expression, so its descriptor
    // stays open during the call.
    EXPECT_EQ(RunRawDecoder("/nonexistent/decoder", CameraRawMemoryFile("x").Fd(), std::chrono::seconds(30), result,
                            width, height),
              RawDecodeEnd::Failed);
}

TEST(EngineCameraRaw, DecoderThatHangsIsEndedAtItsTime)
{
    // With exec, sleep replaces the shell, so the process that gets ended is the sleeping one and
    // no child of the shell is left behind.
    const CameraRawMemoryFile script("exec sleep 60");
    BYTE* result = nullptr;
    int width = -7, height = -7;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunRawDecoder("/bin/sh", script.Fd(), std::chrono::milliseconds(200), result, width, height),
              RawDecodeEnd::Failed);
    // The bound lies far above the 200 ms limit to allow for a slow machine, yet well below the 60
    // s sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(result, nullptr);
}

// A 3 × 2 picture needs exactly 18 pixel bytes. With no width the expected count is 0 and matches
// the empty body, so the zero side itself must be refused. For 0x10000 × 0x10000 a 32-bit product
// would wrap to 0 and match the empty body as well, so the count needs wider arithmetic.
TEST(EngineCameraRaw, DecoderAnswerIsCheckedAgainstItsOwnSize)
{
    const char* magic = "TVRAW01\n";
    const struct {
        const char* what;
        std::string answer;
        bool taken;
    } cases[] = {
        {"whole", CameraRawAnswer(magic, 3, 2, 18), true},
        {"one byte short", CameraRawAnswer(magic, 3, 2, 17), false},
        {"one byte over", CameraRawAnswer(magic, 3, 2, 19), false},
        {"other magic", CameraRawAnswer("TVRAW02\n", 3, 2, 18), false},
        {"no width", CameraRawAnswer(magic, 0, 2, 0), false},
        {"past 2^31 bytes", CameraRawAnswer(magic, 0x10000, 0x10000, 0), false},
        {"wrapping count", CameraRawAnswer(magic, 0xFFFFFFFF, 0xFFFFFFFF, 9), false},
        {"head cut", CameraRawAnswer(magic, 3, 2, 0).substr(0, 10), false},
        {"empty", std::string(), false},
    };
    for (const auto& c : cases) {
        const CameraRawMemoryFile answer(c.answer);
        int width = -7, height = -7;
        std::unique_ptr<BYTE[]> pixels(ReadRawDecoderAnswer(answer.Fd(), width, height));
        EXPECT_EQ(pixels != nullptr, c.taken) << c.what;
        EXPECT_EQ(width, c.taken ? 3 : -7) << c.what;
        EXPECT_EQ(height, c.taken ? 2 : -7) << c.what;
    }
}

}  // namespace camera_raw_test
