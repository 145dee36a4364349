// libFuzzer target for the imaging kit's detection, size queries and readers.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_KitReadersFuzz corpus/ -max_total_time=300

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitJpegRows.h"
#include "platform/imaging/KitPngRows.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitMetafilePlayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace {

// Takes a reader's result as it comes, with no test for null here, so a refused input needs no
// branch at the call.
void Free(HGLOBAL block)
{
    GlobalFree(block);
}

// The readers share one source and move its position. Without this seek the next one would start
// wherever the last one stopped.
void Rewind(HISSRC source)
{
    _is6_Seek(source, 0, 0);
}

// Rows of the caller's own: a row asked for outside the prepared picture, or
// before it was prepared, is a finding.
struct OwnRows {
    // Four bytes a pixel, rows packed without padding.
    std::vector<BYTE> pixels;
    UINT width = 0, height = 0;
    static BOOL Prepare(void* context, UINT width, UINT height)
    {
        auto* rows = static_cast<OwnRows*>(context);
        // Multiplied in 64 bits, since 65536 by 65536 would wrap to 0 in 32. Under the 16 MiB
        // limit set below, 2048 by 2048 comes to exactly 16777216 bytes and passes, while one more
        // row is refused.
        if (uint64_t(width) * height * 4 > kit::MaxPixelBytes()) return FALSE;
        rows->width = width;
        rows->height = height;
        rows->pixels.assign(size_t(width) * height * 4, 0);
        return TRUE;
    }
    static BYTE* Row(void* context, UINT y)
    {
        auto* rows = static_cast<OwnRows*>(context);
        // The height is 0 until Prepare accepts a size, so this one comparison also catches a row
        // asked for too early.
        if (y >= rows->height) std::abort();
        return rows->pixels.data() + size_t(y) * rows->width * 4;
    }
};

void ReadRows(HISSRC source)
{
    for (auto read : {_is6_ReadJPGRows, _is6_ReadPNGRows}) {
        // Fresh for each reader, so a size left by the JPEG pass cannot satisfy the check on the
        // PNG pass.
        OwnRows rows;
        const KitRowTarget target{&OwnRows::Prepare, &OwnRows::Row, &rows};
        UINT w = 0, h = 0;
        // Only a successful read is checked: the size it reports must be the one it gave to
        // Prepare.
        if (read(source, &target, &w, &h) && (w != rows.width || h != rows.height)) std::abort();
        Rewind(source);
    }
}

void ReadEverything(HISSRC source)
{
    ReadRows(source);
    // Outputs reused by the calls below. Apart from the GIF canvas size, nothing here examines
    // them.
    UINT w, h, bits, type;
    KitResolution res;
    RGBQUAD palette[256];
    UINT count;
    _is6_GuessFileType(source, nullptr);
    _is6_GetJPGDims(source, &w, &h, &bits, &res), Rewind(source);
    _is6_GetBMPDims(source, &w, &h, &bits, &res), Rewind(source);
    _is6_GetPNGDims(source, &w, &h, &bits, &type, &res), Rewind(source);
    _is6_GetTIFFDims(source, &w, &h, &bits, &res, 1), Rewind(source);
    _is6_GetTIFFPageCount(source), Rewind(source);
    _is6_GetTGADims(source, &w, &h, &bits), Rewind(source);
    _is6_GetPCXDims(source, &w, &h, &bits), Rewind(source);
    _is6_GetPSDDims(source, &w, &h, &bits, &type, &count), Rewind(source);
    _is6_GetWBMPDims(source, &w, &h, &bits), Rewind(source);
    _is6_GetGIFDims(source, &w, &h, &bits), Rewind(source);
    for (auto query : {_is6_GetBMPPalette, _is6_GetPCXPalette, _is6_GetPNGPalette, _is6_GetTGAPalette, _is6_GetPSDPalette}) {
        query(source, &count, palette, 0);
        Rewind(source);
    }
    for (const UINT depth : {1u, 8u, 24u, 32u}) {
        Free(_is6_ReadJPG(source, &w, &h, depth, 0)), Rewind(source);
        Free(_is6_ReadBMP(source, &w, &h, depth, palette, 0)), Rewind(source);
        Free(_is6_ReadPCX(source, &w, &h, depth, palette, 0)), Rewind(source);
        Free(_is6_ReadPNG(source, &w, &h, depth, palette, 0)), Rewind(source);
        Free(_is6_ReadTGA(source, &w, &h, depth, palette, 0)), Rewind(source);
        Free(_is6_ReadPSD(source, &w, &h, depth, palette, 0)), Rewind(source);
        Free(_is6_ReadTIFF(source, &w, &h, depth, palette, 0, 0)), Rewind(source);
        // This reader takes the palette before the depth, unlike its neighbours.
        Free(_is6_ReadWBMP(source, &w, &h, palette, depth, 0)), Rewind(source);
    }
    // Only the PNG reader is asked for 48 bits, so the call stands outside the loop.
    Free(_is6_ReadPNG(source, &w, &h, 48, palette, 0)), Rewind(source);
    Free(_is6_ReadGIF(source, &w, &h, &bits, palette, 0)), Rewind(source);
    for (const UINT resolution : {1u, 2u, 3u}) Free(_is6_ReadPCD(source, &w, &h, resolution, 0)), Rewind(source);
    // A multi-frame result has its own destroy call and must not go through Free.
    _is6_DestroyMultiFrameGIF(_is6_ReadMultiFrameGIF(source, 0)), Rewind(source);
    if (HISGIFRENDER render = _is6_AnimatedGIFRenderInit(source, &w, &h, 0)) {
        // GMEM_FIXED makes the handle itself the pointer, so no lock is needed. The size matches
        // the row stride of w * 4 passed below.
        BYTE* canvas = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, size_t(w) * h * 4));
        UINT delay;
        // Stops at the first frame that fails, or after 64, so a long animation cannot hold up the
        // run.
        for (int frame = 0; canvas && frame < 64 && _is6_AnimatedGIFRenderNextFrame(render, canvas, w * 4, &delay, 0); ++frame) {
        }
        Free(canvas);
        _is6_DestroyAnimatedGIFRender(render);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Small pictures only: a few bytes may claim millions of pixels, and every
    // reader here fills them, which under the sanitizers takes seconds.
    static const bool limited = (kit::SetMaxPixelBytes(uint64_t(16) << 20), true);
    (void)limited;
    // The source takes a 32-bit size: 0x100000001 bytes would be cut to 1 by the cast below.
    if (size > 0xFFFFFFFFu) return 0;
    HISSRC source = _is6_OpenMemorySource(data, UINT(size));
    ReadEverything(source);
    UINT w, h;
    // The metafile player gets its own copy of the bytes, not the source, so no rewind is
    // involved.
    Free(kit::RenderMetafile(std::vector<BYTE>(data, data + size), &w, &h, 100, 100, 0));
    _is6_CloseSource(source);
    return 0;
}
