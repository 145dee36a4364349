/*
 * Decodes the 18 header bytes of a TGA, low byte first, and judges them in two steps: Readable for
 * the reader, and the stricter Plausible, which builds on it, for content detection.
 */
#include "platform/imaging/KitTga.h"

namespace kit {

void TgaHeader::Parse(const BYTE b[kBytes])
{
    idLength = b[0];
    colorMapType = b[1];
    imageType = b[2];
    colorMapFirst = WORD(b[3] | b[4] << 8);
    colorMapLength = WORD(b[5] | b[6] << 8);
    colorMapDepth = b[7];
    width = WORD(b[12] | b[13] << 8);
    height = WORD(b[14] | b[15] << 8);
    depth = b[16];
    descriptor = b[17];
}

bool TgaHeader::Readable() const
{
    // Bit 3 marks run-length, so types 9, 10 and 11 reduce to kinds 1, 2 and 3.
    const UINT kind = imageType & ~8u;
    if (colorMapType > 1 || (imageType & ~11u) || kind < 1 || kind > 3 || !width || !height) return false;
    if (colorMapType == 1 && colorMapDepth != 15 && colorMapDepth != 16 && colorMapDepth != 24 && colorMapDepth != 32) {
        return false;
    }
    if (ColorMapped()) return colorMapType == 1 && depth == 8;
    if (Grey()) return depth == 8 || depth == 16;
    return depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

bool TgaHeader::Plausible(uint64_t size) const
{
    if (!Readable() || (descriptor & 0xC0) || (descriptor & 15) > 8) return false;
    if (colorMapType == 0 && (colorMapFirst || colorMapLength || colorMapDepth)) return false;
    if (colorMapType == 1 && !colorMapLength) return false;
    // For 100 x 100 run-length pixels of 24 bits, 30000 / 384 * 4 gives at least 312 bytes; with
    // no id or map the source needs 330.
    const uint64_t pixelBytes = uint64_t(width) * height * PixelBytes();
    // A run-length packet covers at most 128 pixels.
    const uint64_t least = RunLength() ? pixelBytes / (128 * PixelBytes()) * (1 + PixelBytes()) : pixelBytes;
    return size >= kBytes + idLength + ColorMapBytes() + least;
}

} // namespace kit
