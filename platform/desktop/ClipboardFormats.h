#pragma once
// The byte layouts of clipboard and drag data, converted to and from what the
// X side carries. Readers take blocks from other programs: every size, offset
// and count is checked against the block, and damage gives false.

#include "platform/framework/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vsclip {

// Pixels as 32-bit words 0xAARRGGBB, top row first.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;
};

// A packed DIB (BITMAPINFOHEADER or BITMAPV5HEADER, then masks or colours,
// then pixels) of 1, 4, 8, 24 or 32 bits, BI_RGB or BI_BITFIELDS. A 32-bit
// DIB keeps its alpha when any pixel has some (or when a V5 header carries
// an alpha mask); otherwise it is opaque.
bool ReadDib(const uint8_t* data, size_t size, Pixels* out);
// A bottom-up 32-bit DIB; v5 writes a BITMAPV5HEADER with an alpha mask.
std::vector<uint8_t> WriteDib(const Pixels& pixels, bool v5);

// The BITMAPV5HEADER of a 32-bit picture whose pixels follow it unchanged
// (B, G, R, A, rows bottom-up), as the program's alpha copies carry it:
// BI_RGB, the four channel masks, LCS_WINDOWS_COLOR_SPACE and the graphics
// intent; resolution, colour counts and profile fields stay 0. Writes
// kDibV5HeaderBytes bytes.
inline constexpr size_t kDibV5HeaderBytes = 124;
void WriteDibV5Header(uint8_t* header, int width, int height);

// DROPFILES: a 20-byte header whose first field is the offset of a list of
// zero-terminated names ending with an empty one, wide when the last field
// is non-zero (else Windows-1252).
bool ReadDropFiles(const uint8_t* data, size_t size, std::vector<CString>* paths);
std::vector<uint8_t> WriteDropFiles(const std::vector<CString>& paths);

// text/uri-list: local file URLs only, comments and other schemes skipped.
std::vector<CString> ReadUriList(const std::string& text);
std::string WriteUriList(const std::vector<CString>& paths);

}  // namespace vsclip
