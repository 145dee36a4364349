#pragma once
// GIF inside the kit: the block parser and the LZW codec.

#include "platform/imaging/KitByteReader.h"
#include "platform/imaging/KitLimits.h"

#include <vector>

namespace kit {

struct GifFrame {
    UINT left = 0;
    UINT top = 0;
    UINT width = 0;
    UINT height = 0;
    bool interlaced = false;
    RGBQUAD palette[256] = {};
    UINT paletteBits = 0;     // 0 when neither the frame nor the file has a colour table
    int transparent = -1;
    UINT delay = 0;           // hundredths of a second
    UINT disposal = 0;        // 0, 1 keep; 2 clear to the background; 3 restore what was before

    UINT Right() const { return left + width; }
    UINT Bottom() const { return top + height; }
};

class GifParser {
public:
    explicit GifParser(KitSource& source) : m_reader(source) {}

    // Reads the header, the logical screen and the global colour table.
    UINT ReadScreen();
    // Reads up to the next frame's pixel data. False at the end of the file
    // (error 0) or on damage (error 12).
    bool NextFrame(GifFrame& frame, UINT& error);
    // Decodes the pixel data of the frame just found into width × height
    // indices, top row first (de-interlaced); with null indices it only checks the data.
    UINT DecodeFrame(const GifFrame& frame, BYTE* indices);
    // True when the file could fill a canvas of width × height at LZW's best:
    // a tiny file claiming a huge screen is refused before the canvas exists.
    bool CanFill(uint64_t width, uint64_t height) const
    {
        return DataCanHold(width * height, m_reader.SizeFromBase(), kLzw12);
    }

    UINT screenWidth = 0;
    UINT screenHeight = 0;
    UINT background = 0;

private:
    ByteReader m_reader;
    RGBQUAD m_global[256] = {};
    UINT m_globalBits = 0;
};

// Decodes GIF's LZW from sub-blocks (the minimum code size byte already read)
// into `count` indices; stops at the end code or after `count` indices and
// then skips to the block terminator. A stream that ends early leaves the
// rest 0; an impossible code or a missing terminator is an error. With a
// null `out` the stream is only checked.
bool DecodeLzw(ChunkReader& in, UINT minCodeSize, BYTE* out, size_t count);

// Encodes width × height indices (rows of rowBytes) as LZW sub-blocks with the
// terminator, after the minimum code size byte.
void EncodeLzw(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT minCodeSize, std::vector<BYTE>& out);

} // namespace kit
