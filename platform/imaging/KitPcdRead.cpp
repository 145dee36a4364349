// Photo CD: the three base resolutions, stored uncompressed as luma and
// half-resolution chroma at fixed offsets of the image pack.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitByteReader.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitReading.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using kit::ByteReader;
using kit::Picture;

constexpr uint64_t kSector = 2048;
constexpr uint64_t kSignatureAt = 2048;
constexpr uint64_t kAttributesAt = 0x0E02;

struct Resolution {
    UINT width;
    UINT height;
    uint64_t offset;
};

// Index 1 is base/16, 2 base/4, 3 base.
constexpr Resolution kResolutions[] = {{192, 128, 4 * kSector}, {384, 256, 23 * kSector}, {768, 512, 96 * kSector}};

BYTE Clamp(double v)
{
    return BYTE(std::lround(std::min(255.0, std::max(0.0, v))));
}

// Photo YCC as the format defines it: luma scaled by 1.3584, chroma centred on 156 and 137.
void YccToRgb(BYTE luma, BYTE c1, BYTE c2, BYTE* rgb)
{
    const double y = 1.3584 * luma, blue = 2.2179 * (c1 - 156.0), red = 1.8215 * (c2 - 137.0);
    rgb[0] = Clamp(y + red);
    rgb[1] = Clamp(y - 0.194 * blue - 0.509 * red);
    rgb[2] = Clamp(y + blue);
}

// Each pair of rows is stored as two luma rows and one row of each chroma.
UINT DecodeBase(ByteReader& r, const Resolution& res, std::vector<BYTE>& rgb)
{
    const UINT w = res.width, h = res.height;
    std::vector<BYTE> pair(size_t(w) * 3);
    rgb.resize(size_t(w) * h * 3);
    if (!r.SeekTo(res.offset)) return IS_ERR_FILEREAD;
    for (UINT y = 0; y < h; y += 2) {
        if (!r.Bytes(pair.data(), pair.size())) return IS_ERR_FILEREAD;
        const BYTE* c1 = pair.data() + 2 * w;
        const BYTE* c2 = c1 + w / 2;
        for (UINT row = 0; row < 2; ++row) {
            for (UINT x = 0; x < w; ++x) {
                YccToRgb(pair[row * w + x], c1[x / 2], c2[x / 2], &rgb[(size_t(y + row) * w + x) * 3]);
            }
        }
    }
    return IS_ERR_OK;
}

// Portrait pictures are stored on their side; the attribute byte tells how
// many quarter turns anticlockwise bring them upright.
UINT Decode(ByteReader& r, UINT index, Picture& picture)
{
    char signature[7];
    if (!r.SeekTo(kSignatureAt) || !r.Bytes(signature, 7) || std::memcmp(signature, "PCD_IPI", 7) != 0) {
        return IS_ERR_FILEREAD;
    }
    BYTE attributes = 0;
    if (!r.SeekTo(kAttributesAt) || !r.Bytes(&attributes, 1)) return IS_ERR_FILEREAD;
    const Resolution& res = kResolutions[index - 1];
    std::vector<BYTE> rgb;
    if (UINT error = DecodeBase(r, res, rgb)) return error;
    const UINT turns = attributes & 3;
    const bool sideways = turns & 1;
    const UINT w = sideways ? res.height : res.width, h = sideways ? res.width : res.height;
    if (UINT error = picture.Allocate(w, h, kit::Layout::Rgb24)) return error;
    for (UINT y = 0; y < h; ++y) {
        BYTE* out = picture.Row(y);
        for (UINT x = 0; x < w; ++x, out += 3) {
            // (sx, sy) is the stored pixel shown at (x, y).
            UINT sx = x, sy = y;
            if (turns == 1) sx = res.width - 1 - y, sy = x;
            else if (turns == 2) sx = res.width - 1 - x, sy = res.height - 1 - y;
            else if (turns == 3) sx = y, sy = res.height - 1 - x;
            const BYTE* in = &rgb[(size_t(sy) * res.width + sx) * 3];
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
        }
    }
    return IS_ERR_OK;
}

} // namespace

HGLOBAL _is6_ReadPCD(HISSRC source, UINT* width, UINT* height, UINT resolution, UINT flags)
{
    if (resolution < 1 || resolution > 5) return kit::FailNull(IS_ERR_BADPARAM);
    // The larger resolutions add Huffman-coded deltas to the base; no caller asks for them.
    if (resolution > 3) return kit::FailNull(IS_ERR_UNSUPPORTED);
    return kit::ReadPicture(source, 24, width, height, nullptr,
                            [resolution](ByteReader& r, Picture& picture) { return Decode(r, resolution, picture); });
}
