#pragma once
// The 8-bit output step of camera RAW decoding: a white level from the
// processed picture's histogram and the BT.709 curve. It runs in the RAW
// decoder process, and has nothing of the program's framework so that
// process stays small.

#include "platform/framework/Types.h"

#include <cstdint>

namespace torvane {

// The decoder's processed picture before orientation: four 16-bit samples a
// pixel (red, green, blue, unused; a one-colour picture uses the first),
// rows of width pixels.
struct RawProcessedImage {
    const uint16_t (*pixels)[4] = nullptr;
    int width = 0;
    int height = 0;
    int colors = 3;
    // Bit 0 mirrors the columns, bit 1 the rows, bit 2 transposes.
    int flip = 0;
    // A Fuji sensor of the rotated layout: the white level counts half the
    // pixels.
    bool fujiRotatedLayout = false;
};

// The RAW decoder process (torvane_raw_decoder, beside the engine library)
// reads the RAW bytes from its standard input, a regular file or a memory
// file, and writes its answer to its standard output, a memory file: this
// head, then width × height × 3 bytes of upright RGB. It exits with
// kRawDecoderDone after a whole answer, kRawDecoderRefused for input the
// decoder refuses (no RAW it knows, damaged, too large); any other end (a signal, another code) is a
// failure of the decoder.
struct RawDecoderAnswerHead {
    char magic[8];
    uint32_t width;
    uint32_t height;
};
constexpr char kRawDecoderMagic[8] = {'T', 'V', 'R', 'A', 'W', '0', '1', '\n'};
constexpr int kRawDecoderDone = 0;
constexpr int kRawDecoderRefused = 3;

// A decoded picture of this size is one we take: at least 1 × 1 and at most
// 2^31 bytes of RGB.
bool RawResultFits(int64_t width, int64_t height);

// The size of the picture after orientation.
void RawOutputSize(const RawProcessedImage& image, int& width, int& height);
// The 8-bit output step: fills buffer (width × height × 3 bytes, the size
// RawOutputSize gives; nothing happens for another size).
void RawOutputRgb8(const RawProcessedImage& image, BYTE* buffer, int width, int height);

}  // namespace torvane
