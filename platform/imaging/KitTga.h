#pragma once
// The TGA header, shared by the reader and the content detection (TGA files
// have no magic number, so detection checks that every field makes sense).

#include "platform/imaging/KitTypes.h"

#include <cstdint>

namespace kit {

struct TgaHeader {
    BYTE idLength = 0;
    BYTE colorMapType = 0;
    BYTE imageType = 0;
    WORD colorMapFirst = 0;
    WORD colorMapLength = 0;
    BYTE colorMapDepth = 0;
    WORD width = 0;
    WORD height = 0;
    BYTE depth = 0;
    BYTE descriptor = 0;

    static constexpr int kBytes = 18;
    void Parse(const BYTE bytes[kBytes]);

    bool ColorMapped() const { return (imageType & 7) == 1; }
    bool Grey() const { return (imageType & 7) == 3; }
    bool RunLength() const { return imageType & 8; }
    UINT PixelBytes() const { return (depth + 7u) / 8u; }
    uint64_t ColorMapBytes() const { return colorMapType ? uint64_t(colorMapLength) * ((colorMapDepth + 7u) / 8u) : 0; }
    // Fields the reader can work with.
    bool Readable() const;
    // Readable, with the fields writers leave at 0 left at 0 and enough bytes
    // in a source of `size` bytes for the pixels.
    bool Plausible(uint64_t size) const;
};

} // namespace kit
