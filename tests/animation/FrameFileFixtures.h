#pragma once
// Frame files and animated GIFs made by the tests themselves.

#include "animation/BlockStorage.h"
#include "animation/FrameRecord.h"
#include "platform/imaging/ImagingKit.h"
#include "raster/ISImageEx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixtures {

// The red level that marks frame k (1-based) of a test animation; far
// enough apart that JPEG's rounding never confuses two frames.
inline BYTE FrameRed(int k)
{
    return BYTE(k * 20);
}

// A picture of one colour, 24 or 32 bits.
inline void SolidPicture(CISImageEx& picture, UINT w, UINT h, UINT bits, BYTE red, BYTE green = 60, BYTE blue = 90,
                         BYTE alpha = 255)
{
    picture.Create(w, h, bits);
    BYTE* p = picture.GetBits();
    for (UINT i = 0; i < w * h; ++i, p += bits / 8) {
        p[0] = red;
        p[1] = green;
        p[2] = blue;
        if (bits == 32) p[3] = alpha;
    }
}

// The frame a decoded picture belongs to, read from its first red byte.
inline int FrameOfRed(const BYTE* pixels)
{
    return pixels ? (pixels[0] + 10) / 20 : 0;
}

// A frame file of `count` JPEG frames of 16 × 8 pixels, frame k in FrameRed(k).
inline bool WriteJpegFrames(const CString& path, int count, UINT rate = 25)
{
    CBlockStorage storage;
    if (!storage.Create(path)) return false;
    for (int k = 1; k <= count; ++k) {
        CISImageEx picture;
        SolidPicture(picture, 16, 8, 24, FrameRed(k));
        if (AddPictureFrame(storage, k, FBF_KIND_JPEG, picture) != k) return false;
    }
    storage.SetFrameInfo(rate, UINT(count));
    return storage.Close();
}

inline uint32_t U32At(const std::string& bytes, size_t offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes.at(offset + size_t(i)));
    return v;
}

// An animated GIF of frames made by the kit's one-frame writer, each given
// its delay: the header and colour table of the first, then each file's
// control extension and image, then the trailer.
inline std::string AnimatedGif(const std::vector<uint16_t>& delays, UINT w = 6, UINT h = 4)
{
    RGBQUAD palette[256] = {};
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    std::string out;
    for (size_t k = 0; k < delays.size(); ++k) {
        std::vector<BYTE> indices(size_t(w) * h, BYTE(10 * (k + 1)));
        std::vector<BYTE> buffer(4096);
        HISDEST dest = _is6_OpenMemoryDest(buffer.data(), UINT(buffer.size()), 0);
        _is6_WriteGIF(dest, indices.data(), w, h, w, 256, 255, 8, palette, 0);
        UINT length = 0;
        const BYTE* data = _is6_GetMemoryDestData(dest, &length);
        std::string one(reinterpret_cast<const char*>(data), length);
        _is6_CloseDest(dest);
        const size_t body = 13 + 3 * 256; // header, screen descriptor, global table
        if (k == 0) out = one.substr(0, body);
        std::string frame = one.substr(body, one.size() - body - 1); // without the trailer
        frame[4] = char(delays[k] & 0xFF);
        frame[5] = char(delays[k] >> 8);
        out += frame;
    }
    return out + char(0x3B);
}

} // namespace fixtures
