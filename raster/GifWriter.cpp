// Writing an 8-bit indexed image as a one-image GIF file.

#include "raster/GifCodec.h"

#include "platform/framework/ReplacementFile.h"
#include "raster/GifLzwEncoder.h"

#include <cstdio>
#include <vector>

namespace {

// Builds a GIF in three parts: a header block held in memory, the LZW-coded pixels streamed by
// CGifLzwEncoder, and two closing bytes. WriteGif checks its arguments, opens a CReplacementFile,
// writes the parts in that order and commits at the end, so a failed write skips the commit. The
// outcome goes to state->error, with 1 returned for success and 0 for failure. Put16 stores the
// low byte first, as GIF requires: 640 becomes 0x80, 0x02.
void Put16(std::vector<BYTE>& out, int value)
{
    out.push_back(BYTE(value & 0xFF));
    out.push_back(BYTE((value >> 8) & 0xFF));
}

std::vector<BYTE> Header(int width, int height, int background, int transparent, const int red[256],
                         const int green[256], const int blue[256])
{
    static const char kVersion87[] = "GIF87a";
    static const char kVersion89[] = "GIF89a";
    const char* version = transparent < 0 ? kVersion87 : kVersion89;
    std::vector<BYTE> out(version, version + 6);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0xE7); // global table of 256 entries, 8-bit colour resolution
    out.push_back(BYTE(background));
    out.push_back(0); // aspect ratio
    for (int i = 0; i < 256; ++i) {
        out.push_back(BYTE(red[i]));
        out.push_back(BYTE(green[i]));
        out.push_back(BYTE(blue[i]));
    }
    // The graphic control extension belongs to GIF89a and not GIF87a, so this test must agree with
    // the version choice above; it must also precede the image descriptor it applies to.
    if (transparent >= 0) {
        const BYTE control[8] = {0x21, 0xF9, 4, 1, 0, 0, BYTE(transparent), 0};
        out.insert(out.end(), control, control + 8);
    }
    out.push_back(0x2C);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0); // no local table, not interlaced
    out.push_back(8); // LZW minimum code size
    return out;
}

} // namespace

int WriteGif(GifDecodeState* state, const BYTE* indices, const char* path, int width, int height, int background,
             int transparent, const int red[256], const int green[256], const int blue[256])
{
    state->error = GIF_OK;
    if (!path || !*path) {
        state->error = GIF_CANNOT_OPEN;
        return 0;
    }
    // Zero for an empty picture, which is accepted and may come with null indices.
    size_t pixelCount = width > 0 && height > 0 ? size_t(width) * size_t(height) : 0;
    if (width < 0 || height < 0 || width > 0xFFFF || height > 0xFFFF || (pixelCount > 0 && !indices) || !red ||
        !green || !blue) {
        state->error = GIF_WRITE_ERROR;
        return 0;
    }

    CReplacementFile target(path);
    FILE* file = target.Open();
    if (!file) {
        state->error = GIF_CANNOT_OPEN;
        return 0;
    }

    std::vector<BYTE> header = Header(width, height, background, transparent, red, green, blue);
    bool written = fwrite(header.data(), 1, header.size(), file) == header.size();
    if (written) {
        CGifLzwEncoder encoder(file);
        written = encoder.Compress(indices, pixelCount);
    }
    static const BYTE kTrailer[2] = {0, 0x3B}; // block terminator, trailer
    written = written && fwrite(kTrailer, 1, 2, file) == 2;
    // Commit runs only once the trailer is out, because || skips it after a failed write.
    if (!written || !target.Commit()) {
        state->error = GIF_WRITE_ERROR;
        return 0;
    }
    return 1;
}
