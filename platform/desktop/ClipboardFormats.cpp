/*
 * Converts raw clipboard blocks to and from plain forms: DIBs to Pixels, DROPFILES blocks and URI
 * lists to paths. Header fields are read and written byte by byte in little-endian order, so they
 * need no alignment. ReadDib runs all its size checks before it writes to its output, and
 * ReadDropFiles clears its list when the block turns out damaged.
 */
#include "platform/desktop/ClipboardFormats.h"

#include <QUrl>

#include <cstring>

namespace vsclip {

namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitfields = 3;
constexpr size_t kInfoHeader = 40;
constexpr size_t kV5Header = 124;
// At four bytes a pixel, 2^28 pixels limit one decoded picture to 1 GiB.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x)
{
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}

// One colour channel of a pixel word: its mask, the position of the mask's lowest bit, and the
// channel's largest value once shifted down.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
};

Channel MakeChannel(uint32_t mask)
{
    Channel c;
    c.mask = mask;
    // A zero mask has to leave here, since the search for its lowest set bit would find none.
    if (!mask) return c;
    while (!((mask >> c.shift) & 1)) ++c.shift;
    c.max = mask >> c.shift;
    return c;
}

uint32_t Scale(const Channel& c, uint32_t pixel)
{
    if (!c.mask) return 0;
    // Stretches a channel of any width to 0-255. Mask 0xF800 has shift 11 and max 31, so a stored
    // 16 becomes 16 * 255 / 31 = 131. The 64-bit product keeps wide masks from overflowing.
    return uint32_t(uint64_t((pixel & c.mask) >> c.shift) * 255 / c.max);
}

}  // namespace

bool ReadDib(const uint8_t* data, size_t size, Pixels* out)
{
    if (!data || !out || size < kInfoHeader) return false;
    const uint32_t headerSize = Get32(data);
    // With the header known to fit, offset starts no larger than size, so size - offset below
    // cannot wrap.
    if (headerSize < kInfoHeader || headerSize > size) return false;
    const int32_t width = int32_t(Get32(data + 4));
    const int32_t rawHeight = int32_t(Get32(data + 8));
    const uint16_t bits = Get16(data + 14);
    const uint32_t compression = Get32(data + 16);
    uint32_t colours = Get32(data + 32);
    // A negative height marks rows stored top first; INT32_MIN is refused because its positive
    // counterpart does not fit the int height of Pixels.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) return false;
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if (int64_t(width) * height > kMaxPixels) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
    if (compression != kRgb && !(compression == kBitfields && bits == 32)) return false;

    size_t offset = headerSize;
    Channel red = MakeChannel(0xFF0000), green = MakeChannel(0xFF00), blue = MakeChannel(0xFF), alpha = MakeChannel(0xFF000000);
    bool alphaMaskGiven = false;
    if (compression == kBitfields) {
        // Masks follow a plain header; larger headers hold them inside.
        const uint8_t* masks = headerSize == kInfoHeader ? data + offset : data + kInfoHeader;
        if (headerSize == kInfoHeader) {
            if (size - offset < 12) return false;
            offset += 12;
        } else if (headerSize < 56) {
            return false;
        }
        red = MakeChannel(Get32(masks));
        green = MakeChannel(Get32(masks + 4));
        blue = MakeChannel(Get32(masks + 8));
        // A 40-byte header brings only three masks, so alpha reads as 0 for each pixel and the
        // final pass makes the picture opaque.
        alpha = MakeChannel(headerSize >= 56 ? Get32(masks + 12) : 0);
        alphaMaskGiven = alpha.mask != 0;
    }
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        const uint32_t maxColours = 1u << bits;
        // A count of 0 stands for the full palette, 256 entries at 8 bits; a larger count is cut
        // to that.
        if (colours == 0 || colours > maxColours) colours = maxColours;
        if ((size - offset) / 4 < colours) return false;
        // The fourth byte of a palette entry is not alpha, so it is replaced with full opacity.
        for (uint32_t i = 0; i < colours; ++i) palette.push_back(0xFF000000u | (Get32(data + offset + 4 * i) & 0xFFFFFF));
        offset += size_t(colours) * 4;
    }
    // Rows are padded to whole 32-bit words. Three pixels of 24 bits need 72 bits, and (72 + 31) /
    // 32 = 3 words, so the row takes 12 bytes rather than 9.
    const uint64_t stride = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (stride * uint64_t(height) > size - offset) return false;

    out->width = width;
    out->height = int(height);
    out->words.assign(size_t(width) * size_t(height), 0);
    bool anyAlpha = false;
    for (int64_t y = 0; y < height; ++y) {
        // In a bottom-up DIB the top picture row is stored last, so y = 0 reads row height - 1.
        const uint8_t* row = data + offset + stride * uint64_t(topDown ? y : height - 1 - y);
        uint32_t* dst = out->words.data() + size_t(y) * size_t(width);
        for (int32_t x = 0; x < width; ++x) {
            uint32_t word = 0;
            if (bits == 32) {
                const uint32_t p = Get32(row + 4 * size_t(x));
                const uint32_t a = Scale(alpha, p);
                anyAlpha = anyAlpha || a != 0;
                word = a << 24 | Scale(red, p) << 16 | Scale(green, p) << 8 | Scale(blue, p);
            } else if (bits == 24) {
                const uint8_t* p = row + 3 * size_t(x);
                word = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
            } else {
                const int perByte = 8 / bits;
                const uint8_t byte = row[x / perByte];
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 gives shift 4 and
                // x = 1 gives shift 0.
                const int shift = 8 - bits * (x % perByte + 1);
                const uint32_t index = (byte >> shift) & ((1u << bits) - 1);
                // The palette may be shorter than the bit depth allows; an index past its end
                // becomes opaque black.
                word = index < palette.size() ? palette[index] : 0xFF000000u;
            }
            dst[x] = word;
        }
    }
    // A 32-bit DIB whose alpha is all zero means "no alpha", as most writers
    // leave the byte unset.
    if (bits == 32 && !anyAlpha && !alphaMaskGiven)
        for (uint32_t& w : out->words) w |= 0xFF000000u;
    return true;
}

std::vector<uint8_t> WriteDib(const Pixels& pixels, bool v5)
{
    const size_t header = v5 ? kV5Header : kInfoHeader;
    const size_t bytes = size_t(pixels.width) * size_t(pixels.height) * 4;
    // The block starts zeroed, so fields not set below, such as the colour counts, stay 0.
    std::vector<uint8_t> dib(header + bytes, 0);
    Put32(dib, 0, uint32_t(header));
    Put32(dib, 4, uint32_t(pixels.width));
    Put32(dib, 8, uint32_t(pixels.height));
    Put16(dib, 12, 1);
    Put16(dib, 14, 32);
    Put32(dib, 16, v5 ? kBitfields : kRgb);
    Put32(dib, 20, uint32_t(bytes));
    Put32(dib, 24, 3780);  // 96 dpi
    Put32(dib, 28, 3780);
    if (v5) {
        Put32(dib, 40, 0xFF0000);
        Put32(dib, 44, 0xFF00);
        Put32(dib, 48, 0xFF);
        Put32(dib, 52, 0xFF000000);
        Put32(dib, 56, 0x73524742);  // 'sRGB'
        Put32(dib, 108, 4);          // perceptual intent
    }
    for (int y = 0; y < pixels.height; ++y) {
        // The positive height in the header promises bottom-up rows, so the last picture row goes
        // out first.
        const uint32_t* src = pixels.words.data() + size_t(pixels.height - 1 - y) * size_t(pixels.width);
        std::memcpy(dib.data() + header + size_t(y) * size_t(pixels.width) * 4, src, size_t(pixels.width) * 4);
    }
    return dib;
}

void WriteDibV5Header(uint8_t* header, int width, int height)
{
    constexpr uint32_t kWindowsColorSpace = 0x57696E20;  // 'Win '
    constexpr uint32_t kGraphicsIntent = 2;
    std::memset(header, 0, kV5Header);
    auto put32 = [header](size_t at, uint32_t x) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(x >> (8 * i));
    };
    put32(0, uint32_t(kV5Header));
    put32(4, uint32_t(width));
    put32(8, uint32_t(height));
    // Planes and bit count are 16-bit fields; the clearing above already left their high bytes 0.
    header[12] = 1;
    header[14] = 32;
    put32(16, kRgb);
    put32(20, uint32_t(uint64_t(width) * uint64_t(height) * 4));
    put32(40, 0xFF0000);
    put32(44, 0xFF00);
    put32(48, 0xFF);
    put32(52, 0xFF000000);
    put32(56, kWindowsColorSpace);
    put32(108, kGraphicsIntent);
}

bool ReadDropFiles(const uint8_t* data, size_t size, std::vector<CString>* paths)
{
    if (!data || !paths || size < 20) return false;
    const uint32_t offset = Get32(data);
    const bool wide = Get32(data + 16) != 0;
    // An offset under 20 would point into the header, and one at the block's end would leave no
    // room for a list.
    if (offset < 20 || offset >= size) return false;
    paths->clear();
    const size_t unit = wide ? 2 : 1;
    // It advances only when a whole unit is left, so it never passes size and size - at cannot
    // wrap.
    size_t at = offset;
    std::u16string wideName;
    std::string narrowName;
    // The list must end with an empty name inside the block.
    while (size - at >= unit) {
        const uint32_t c = wide ? Get16(data + at) : data[at];
        at += unit;
        if (c) {
            if (wide) wideName.push_back(char16_t(c));
            else narrowName.push_back(char(c));
            continue;
        }
        // A zero with no characters gathered is the empty closing name, and this is the only
        // successful exit. The narrow list "a", 0, "b", 0, 0 gives two paths.
        if (wideName.empty() && narrowName.empty()) return true;
        paths->push_back(wide ? CString(wideName.c_str()) : CString::FromWindows1252(narrowName));
        wideName.clear();
        narrowName.clear();
    }
    // The block ended before the closing name, so the names read so far are dropped rather than
    // returned as a partial list.
    paths->clear();
    return false;
}

std::vector<uint8_t> WriteDropFiles(const std::vector<CString>& paths)
{
    std::vector<uint8_t> block(20, 0);
    Put32(block, 0, 20);
    Put32(block, 16, 1);
    for (const CString& path : paths) {
        const char16_t* text = path;
        for (int i = 0; i < path.GetLength(); ++i) {
            block.push_back(uint8_t(text[i]));
            block.push_back(uint8_t(text[i] >> 8));
        }
        block.push_back(0);
        block.push_back(0);
    }
    // The empty closing name; without any paths it is the whole list, and the block is 22 bytes
    // long.
    block.push_back(0);
    block.push_back(0);
    return block;
}

std::vector<CString> ReadUriList(const std::string& text)
{
    std::vector<CString> paths;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // In strict mode a malformed URL is invalid and gets skipped below, where the tolerant
        // mode would try to repair it.
        const QUrl url(QString::fromUtf8(line.data(), qsizetype(line.size())), QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile()) continue;
        paths.push_back(CString::FromUtf8(url.toLocalFile().toStdString()));
    }
    return paths;
}

std::string WriteUriList(const std::vector<CString>& paths)
{
    std::string text;
    for (const CString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(QString::fromStdString(path.ToUtf8()));
        // The encoded form turns spaces and line breaks within a path into percent codes, so each
        // path keeps to one line.
        text += url.toEncoded().toStdString();
        text += "\r\n";
    }
    return text;
}

}  // namespace vsclip
