// Layout and row conversion of device-independent bitmaps.

#include "platform/gdi/GdiDib.h"

#include <cstring>

namespace vsgdi {

namespace {

// Turns a caller's bitmap header into a DibLayout and converts stored rows to and from 32-bit
// pixel words with red in bits 16 to 23. ReadDibLayout has to succeed first, because the row
// functions trust the depth, masks and palette it recorded. DecodeDibRow then goes through the
// channel masks, plain bytes or the palette, depending on the depth. The row functions see one row
// at a time, so walking rows by stride and direction is the caller's job.
int MaskShift(DWORD mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int MaskBits(DWORD mask)
{
    // Counts only the unbroken run of ones from the lowest set bit: 0x03E0 shifts down by 5 to
    // 0x1F and gives 5. A zero mask gives 0, which Expand turns into a black channel.
    mask >>= MaskShift(mask);
    int bits = 0;
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
    return bits;
}

// A channel of width bits scaled to 0..255.
uint32_t Expand(uint32_t value, int bits)
{
    if (bits <= 0) return 0;
    // Wider channels keep their top 8 bits, so 1023 in 10 bits becomes 255.
    if (bits >= 8) return value >> (bits - 8);
    // Adding half the divisor rounds to nearest: 16 in 5 bits gives (4080 + 15) / 31 = 132, and 31
    // gives exactly 255.
    return (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

// The top byte of the result stays 0, so 0x7C00 with the 5-5-5 masks becomes 0x00FF0000.
uint32_t FromMasks(const DibLayout& l, uint32_t v)
{
    const uint32_t r = Expand((v & l.masks[0]) >> MaskShift(l.masks[0]), MaskBits(l.masks[0]));
    const uint32_t g = Expand((v & l.masks[1]) >> MaskShift(l.masks[1]), MaskBits(l.masks[1]));
    const uint32_t b = Expand((v & l.masks[2]) >> MaskShift(l.masks[2]), MaskBits(l.masks[2]));
    return (r << 16) | (g << 8) | b;
}

uint32_t PaletteWord(const DibLayout& l, unsigned index)
{
    // Pixels may hold an index beyond a shortened palette; they come out black rather than reading
    // past the table.
    if (static_cast<int>(index) >= l.paletteCount) return 0;
    const RGBQUAD& q = l.palette[index];
    return (uint32_t(q.rgbRed) << 16) | (uint32_t(q.rgbGreen) << 8) | q.rgbBlue;
}

}  // namespace

// The palette pointer in the result points into the caller's info block, so that block must
// outlive the layout. Use the result only on true, as some failures come after it is partly
// filled.
bool ReadDibLayout(const BITMAPINFO* info, UINT usage, DibLayout& out)
{
    if (!info || usage != DIB_RGB_COLORS) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return false;
    // This value has no positive counterpart in 32 bits, so it must be refused before the negation
    // below.
    if (h.biHeight == INT32_MIN) return false;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (!SizeAllowed(h.biWidth, height)) return false;
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    out = DibLayout();
    out.width = h.biWidth;
    out.height = height;
    out.bottomUp = h.biHeight > 0;
    out.bitCount = bits;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits make 120 bits, and (120 + 31) / 32 * 4 = 16
    // bytes for 15 used.
    out.stride = ((size_t(h.biWidth) * bits + 31) / 32) * 4;
    const uint8_t* after = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (h.biCompression == BI_BITFIELDS) {
        if (bits != 16 && bits != 32) return false;
        std::memcpy(out.masks, after, sizeof(out.masks));
        if (!out.masks[0] || !out.masks[1] || !out.masks[2]) return false;
    } else if (h.biCompression == BI_RGB) {
        if (bits == 16) {
            out.masks[0] = 0x7C00;
            out.masks[1] = 0x03E0;
            out.masks[2] = 0x001F;
        } else if (bits == 32) {
            out.masks[0] = 0xFF0000;
            out.masks[1] = 0x00FF00;
            out.masks[2] = 0x0000FF;
        }
    } else {
        return false;
    }
    if (bits <= 8) {
        const int full = 1 << bits;
        // A count of 0 means a full table, and larger counts are capped: at 8 bits, 16 stays 16
        // while 0 and 300 both give 256.
        out.paletteCount = h.biClrUsed > 0 && h.biClrUsed < static_cast<DWORD>(full) ? int(h.biClrUsed) : full;
        out.palette = reinterpret_cast<const RGBQUAD*>(after);
    }
    return true;
}

// Nothing is checked against the width, so the caller must keep x0 + count within the row.
void DecodeDibRow(const DibLayout& l, const uint8_t* row, int x0, int count, uint32_t* out)
{
    switch (l.bitCount) {
    case 32:
        // With these masks the stored pixels already are pixel words, so a plain copy does and
        // keeps the top byte.
        if (l.masks[0] == 0xFF0000 && l.masks[1] == 0xFF00 && l.masks[2] == 0xFF) {
            std::memcpy(out, row + size_t(x0) * 4, size_t(count) * 4);
        } else {
            for (int i = 0; i < count; ++i) {
                uint32_t v;
                // Copied bytewise because the row pointer need not be aligned for a 32-bit read.
                std::memcpy(&v, row + size_t(x0 + i) * 4, 4);
                out[i] = FromMasks(l, v);
            }
        }
        return;
    case 24:
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = row + size_t(x0 + i) * 3;
            out[i] = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
        }
        return;
    case 16:
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = row + size_t(x0 + i) * 2;
            out[i] = FromMasks(l, uint32_t(p[0]) | (uint32_t(p[1]) << 8));
        }
        return;
    default: {
        const int bits = l.bitCount;
        const int perByte = 8 / bits;
        const unsigned mask = (1u << bits) - 1;
        for (int i = 0; i < count; ++i) {
            const int x = x0 + i;
            // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 gives shift 4 and x =
            // 3 gives shift 0, both from byte 1.
            const int shift = 8 - bits * (x % perByte + 1);
            out[i] = PaletteWord(l, (row[x / perByte] >> shift) & mask);
        }
        return;
    }
    }
}

void EncodeDibRow(const DibLayout& l, const uint32_t* words, int count, uint8_t* row)
{
    if (l.bitCount == 32) {
        std::memcpy(row, words, size_t(count) * 4);
        return;
    }
    // The 24-bit case stores blue first and loses the top byte: 0xFF112233 becomes 33 22 11.
    // Padding after the last pixel is not written.
    for (int i = 0; i < count; ++i) {
        row[i * 3] = static_cast<uint8_t>(words[i]);
        row[i * 3 + 1] = static_cast<uint8_t>(words[i] >> 8);
        row[i * 3 + 2] = static_cast<uint8_t>(words[i] >> 16);
    }
}

}  // namespace vsgdi
