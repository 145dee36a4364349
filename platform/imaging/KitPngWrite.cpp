// PNG writing over libpng: grey, RGB, palette, grey with alpha, RGBA; pHYs.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitCodecJobs.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitPng.h"
#include "platform/imaging/KitPngDeflate.h"
#include "platform/imaging/KitWriting.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

struct EncodeJob : kit::EncodeJobBase {
    int bitDepth = 8;
    int colorType = PNG_COLOR_TYPE_RGB;
    png_color palette[256] = {};
    int paletteCount = 0;
    bool hasResolution = false;
    png_uint_32 xPerUnit = 0;
    png_uint_32 yPerUnit = 0;
    int unit = 0;
    bool photoLike = false;
};

void WriteData(png_structp png, png_bytep data, size_t length)
{
    auto* job = static_cast<EncodeJob*>(png_get_io_ptr(png));
    if (!job->dest->Write(data, length)) {
        job->error = job->dest->WriteError();
        png_error(png, "write");
    }
}

void FlushData(png_structp) {}

UINT Channels(UINT colorType)
{
    switch (colorType) {
    case IS6_PNG_GREY:
    case IS6_PNG_PALETTE: return 1;
    case IS6_PNG_GREY_ALPHA: return 2;
    case IS6_PNG_RGB: return 3;
    case IS6_PNG_RGBA: return 4;
    }
    return 0;
}

bool DepthAllowed(UINT colorType, UINT bits)
{
    if (colorType == IS6_PNG_GREY || colorType == IS6_PNG_PALETTE) {
        return bits == 1 || bits == 2 || bits == 4 || bits == 8;
    }
    return Channels(colorType) != 0 && bits == 8;
}

// The largest index in rows packed at `bits` a pixel.
UINT LargestIndex(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bits)
{
    UINT largest = 0;
    const UINT mask = (1u << bits) - 1;
    for (UINT y = 0; y < height; ++y) {
        const BYTE* row = pixels + size_t(rowBytes) * y;
        for (UINT x = 0; x < width; ++x) {
            const UINT bit = x * bits;
            const UINT index = (row[bit / 8] >> (8 - bits - bit % 8)) & mask;
            if (index > largest) largest = index;
        }
    }
    return largest;
}

// True when few pixels repeat their left neighbour (under one in four, on
// every eighth row), as in photographs; screen captures have long runs.
// Only pictures of whole 8-bit samples are looked at.
bool LooksLikePhoto(const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bytesPerPixel)
{
    if (width < 2) return false;
    uint64_t repeats = 0, seen = 0;
    for (UINT y = 0; y < height; y += 8) {
        const BYTE* row = pixels + size_t(rowBytes) * y;
        for (UINT x = 1; x < width; ++x)
            repeats += std::memcmp(row + size_t(x) * bytesPerPixel, row + size_t(x - 1) * bytesPerPixel, bytesPerPixel) == 0;
        seen += width - 1;
    }
    return repeats * 4 < seen;
}

// Drives libpng; left by longjmp on any error, so its frame holds nothing
// that needs a destructor.
bool Encode(EncodeJob* job)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, job, kit::PngError, kit::PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        job->error = IS_ERR_MEM;
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (!job->error) job->error = IS_ERR_PNGINTERNAL;
        return false;
    }
    png_set_write_fn(png, job, WriteData, FlushData);
    png_set_IHDR(png, info, job->width, job->height, job->bitDepth, job->colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (job->colorType == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, job->palette, job->paletteCount);
    if (job->hasResolution) png_set_pHYs(png, info, job->xPerUnit, job->yPerUnit, job->unit);
    // Rows are filtered adaptively either way (libpng's choice per row). A
    // photograph's filtered rows hold almost nothing that repeats farther
    // back than the byte before: run-length matching alone gives a file
    // smaller than level 7 does (and than ImageMagick's default) in half of
    // level 4's time, faster than libvips' default. Screen captures repeat
    // glyphs and widgets, which run-length matching misses: they get level 7
    // with data-tuned matching at memory level 9, ImageMagick's own choice,
    // which deflates such pictures quickly anyway.
    png_set_compression_mem_level(png, 9);
    if (job->photoLike) {
        png_set_compression_strategy(png, Z_RLE);
    } else {
        png_set_compression_level(png, 7);
    }
    png_write_info(png, info);
    for (UINT y = 0; y < job->height; ++y) {
        // libpng takes rows as writable pointers but does not write through them without transforms.
        png_write_row(png, const_cast<png_bytep>(job->Row(y)));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Screen pictures of whole 8-bit samples: filtered side by side and
// deflated at once by libdeflate (KitPngDeflate.h). True when the picture
// was written or the destination failed (job->error says which); false
// leaves it to libpng.
bool EncodeWhole(EncodeJob* job)
{
    if (job->photoLike || job->bitDepth != 8 || job->colorType == PNG_COLOR_TYPE_PALETTE || job->rows) return false;
    kit::PngWholeRequest request;
    request.pixels = job->pixels;
    request.width = job->width;
    request.height = job->height;
    request.rowBytes = job->rowBytes;
    request.channels = Channels(UINT(job->colorType));
    request.hasResolution = job->hasResolution;
    request.xPerUnit = job->xPerUnit;
    request.yPerUnit = job->yPerUnit;
    request.unit = BYTE(job->unit);
    UINT error = IS_ERR_OK;
    switch (kit::WritePngWhole(job->dest, request, error)) {
    case kit::PngWholeEnd::Written: return true;
    case kit::PngWholeEnd::WriteFailed: job->error = error; return true;
    case kit::PngWholeEnd::NotTaken: return false;
    }
    return false;
}

void SetResolution(EncodeJob& job, const KitResolution* resolution)
{
    if (resolution && resolution->x > 0 && resolution->y > 0 && resolution->unit <= IS6_RES_PNG_PER_METRE) {
        job.hasResolution = true;
        job.xPerUnit = png_uint_32(kit::RoundResolution(resolution->x, 1, PNG_UINT_31_MAX));
        job.yPerUnit = png_uint_32(kit::RoundResolution(resolution->y, 1, PNG_UINT_31_MAX));
        job.unit = int(resolution->unit);
    }
}

} // namespace

void _is6_ClearPNGOutputText()
{
    _is6_SetLastError(IS_ERR_OK);
}

UINT _is6_WritePNG(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT rowBytes, UINT bitsPerChannel,
                   UINT colorCount, const RGBQUAD* palette, UINT colorType, double gamma,
                   const KitResolution* resolution, UINT flags)
{
    using kit::WriteJob;
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (!DepthAllowed(colorType, bitsPerChannel)) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    const UINT bitsPerPixel = bitsPerChannel * Channels(colorType);
    if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, bitsPerPixel)) {
        return WriteJob::Refuse(dest, error);
    }
    auto* job = new (std::nothrow) EncodeJob;
    if (!job) return WriteJob::Refuse(dest, IS_ERR_MEM);
    WriteJob result(dest);
    job->SetPicture(dest, pixels, width, height, rowBytes);
    job->bitDepth = int(bitsPerChannel);
    job->colorType = int(colorType);
    job->photoLike = bitsPerChannel == 8 && colorType != IS6_PNG_PALETTE &&
                     LooksLikePhoto(pixels, width, height, rowBytes, Channels(colorType));
    if (colorType == IS6_PNG_PALETTE) {
        const UINT full = 1u << bitsPerChannel;
        const UINT given = colorCount == 0 || colorCount > full ? full : colorCount;
        // A palette shorter than the indices in use would make an invalid file.
        const UINT largest = LargestIndex(pixels, width, height, rowBytes, bitsPerChannel);
        const UINT count = largest >= given ? largest + 1 : given;
        RGBQUAD stored[256] = {};
        kit::PaletteOrGrey(palette, palette ? given : count, stored);
        for (UINT i = 0; i < count; ++i) {
            job->palette[i] = png_color{stored[i].rgbRed, stored[i].rgbGreen, stored[i].rgbBlue};
        }
        job->paletteCount = int(count);
    }
    SetResolution(*job, resolution);
    const bool encoded = EncodeWhole(job) ? job->error == IS_ERR_OK : Encode(job);
    if (!encoded) result.Fail(job->error);
    delete job;
    return result.Finish();
}

UINT _is6_WritePNGRows(HISDEST dest, const KitRowSource* rows, UINT width, UINT height, UINT colorType,
                       const KitResolution* resolution)
{
    using kit::WriteJob;
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (!rows || !rows->row || width == 0 || height == 0) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (colorType != IS6_PNG_RGB && colorType != IS6_PNG_RGBA) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    auto* job = new (std::nothrow) EncodeJob;
    if (!job) return WriteJob::Refuse(dest, IS_ERR_MEM);
    WriteJob result(dest);
    job->SetPicture(dest, nullptr, width, height, 0);
    job->rows = rows;
    job->colorType = int(colorType);
    SetResolution(*job, resolution);
    if (!Encode(job)) result.Fail(job->error);
    delete job;
    return result.Finish();
}
