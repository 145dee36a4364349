// PNG reading over libpng: every colour type and depth, pHYs.

#include "platform/imaging/DataBounds.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitCodecJobs.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitPng.h"
#include "platform/imaging/KitPngIdat.h"
#include "platform/imaging/KitPngRows.h"
#include "platform/imaging/KitReading.h"
#include "platform/imaging/KitStreams.h"


#include <cstring>
#include <memory>
#include <new>

namespace {

using kit::Layout;
using kit::Picture;

struct DecodeJob : kit::DecodeJobBase {
    UINT bitDepth = 0;
    UINT colorType = 0;
    RGBQUAD palette[256] = {};
    UINT paletteCount = 0;
    // When set, 32-bit rows go here as B, G, R, A instead of into the picture.
    const KitRowTarget* target = nullptr;
    // Set when the image data of a plain 8-bit RGB or RGBA file turned out not
    // to be well formed: libpng reads it again from the start.
    bool readAgain = false;
    bool libpngOnly = false;

    BYTE* Row(UINT y) { return target ? target->row(target->context, y) : picture->Row(y); }
};

void ReadData(png_structp png, png_bytep data, size_t length)
{
    auto* job = static_cast<DecodeJob*>(png_get_io_ptr(png));
    if (job->source->Read(data, length) != length) png_error(png, "truncated");
}

void TakeHeader(png_structp png, png_infop info, DecodeJob* job)
{
    job->width = png_get_image_width(png, info);
    job->height = png_get_image_height(png, info);
    job->bitDepth = png_get_bit_depth(png, info);
    job->colorType = png_get_color_type(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit)) job->resolution = KitResolution{double(x), double(y), UINT(unit)};
    png_colorp entries = nullptr;
    int count = 0;
    if (job->colorType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &entries, &count)) {
        job->paletteCount = UINT(count > 256 ? 256 : count);
        for (UINT i = 0; i < job->paletteCount; ++i) {
            job->palette[i] = RGBQUAD{entries[i].blue, entries[i].green, entries[i].red, 0};
        }
    } else if (job->colorType == PNG_COLOR_TYPE_GRAY) {
        job->paletteCount = kit::GreyRamp(job->palette, job->bitDepth >= 8 ? 256 : 1u << job->bitDepth);
    }
}

// 16-bit samples (big-endian, as libpng leaves them) to floor(v × 255 / 65535)
// in place, the level every reader of the kit gives a wider field; libpng's
// own reductions round or keep the high byte, one level above on many values.
void SixteenToEightBits(png_structp, png_row_infop row, png_bytep data)
{
    if (row->bit_depth != 16) return;
    const size_t count = size_t(row->width) * row->channels;
    for (size_t i = 0; i < count; ++i) data[i] = kit::ScaleLevel(unsigned(data[2 * i]) << 8 | data[2 * i + 1], 65535);
    row->bit_depth = 8;
    row->pixel_depth = BYTE(8 * row->channels);
    row->rowbytes = count;
}

// Wider samples come down to 8 bits after every other step.
void ScaleTo8Bits(png_structp png, const DecodeJob* job, int channels)
{
    if (job->bitDepth != 16) return;
    png_set_read_user_transform_fn(png, SixteenToEightBits);
    png_set_user_transform_info(png, nullptr, 8, channels);
}

// Asks libpng for rows in the layout the caller wants; false when the
// picture cannot be given at that depth.
bool ChooseTransforms(png_structp png, DecodeJob* job, Layout& layout)
{
    const UINT type = job->colorType;
    const bool grey = !(type & PNG_COLOR_MASK_COLOR), palette = type == PNG_COLOR_TYPE_PALETTE;
    switch (job->bits) {
    case 1:
    case 8:
        if (!palette && type != PNG_COLOR_TYPE_GRAY) return false;
        png_set_packing(png);
        ScaleTo8Bits(png, job, 1);
        layout = Layout::Indexed8;
        return true;
    case 24:
        if (palette) png_set_palette_to_rgb(png);
        if (grey) png_set_expand_gray_1_2_4_to_8(png);
        if (grey) png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        ScaleTo8Bits(png, job, 3);
        layout = Layout::Rgb24;
        return true;
    case 32:
        png_set_expand(png);
        if (grey) png_set_gray_to_rgb(png);
        // 0xFFFF: a 16-bit row takes the filler whole, an 8-bit row its low byte.
        png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
        ScaleTo8Bits(png, job, 4);
        layout = Layout::Rgba32;
        return true;
    case 48:
        png_set_expand_16(png);
        if (grey) png_set_gray_to_rgb(png);
        png_set_strip_alpha(png);
        png_set_swap(png);
        layout = Layout::Rgb48;
        return true;
    }
    return false;
}

// 8-bit RGB and RGBA files without a transparent colour: their image data
// needs none of libpng's transforms but the byte order, and is read by the
// kit's own loop. False when the file is not such a file; a fault in its
// image data leaves through png_error with readAgain set.
bool ReadIdatWithoutLibpng(png_structp png, png_infop info, DecodeJob* job)
{
    const bool plain = job->bitDepth == 8 && png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                       (job->colorType == PNG_COLOR_TYPE_RGB || job->colorType == PNG_COLOR_TYPE_RGB_ALPHA) &&
                       !png_get_valid(png, info, PNG_INFO_tRNS);
    // png_read_info stops just past the first IDAT chunk's length and type.
    KitSource& source = *job->source;
    BYTE header[8];
    if (!plain || source.Position() < 8 || !source.Seek(source.Position() - 8) || source.Read(header, 8) != 8 ||
        std::memcmp(header + 4, "IDAT", 4) != 0) {
        return false;
    }
    const uint32_t length = png_get_uint_32(header);
    const int channels = job->colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    if (kit::ReadPngIdatRows(source, length, job->width, job->height, channels, *job->target)) return true;
    job->readAgain = true;
    png_error(png, "image data");
    return false;
}

// Drives libpng; left by longjmp on any error, so its frame holds nothing
// that needs a destructor.
bool Decode(DecodeJob* job)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job, kit::PngError, kit::PngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        job->error = IS_ERR_MEM;
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (!job->error) job->error = IS_ERR_BADPNG;
        return false;
    }
    png_set_read_fn(png, job, ReadData);
    png_set_user_limits(png, kit::kMaxSide, kit::kMaxSide);
    png_set_chunk_malloc_max(png, 8 << 20);
    png_set_chunk_cache_max(png, 1000);
    png_read_info(png, info);
    TakeHeader(png, info, job);
    if (!kit::SizeAllowed(job->width, job->height)) png_error(png, "too large");
    if (job->headerOnly) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }

    // Every row is a filter byte and its packed samples, all deflated.
    const uint64_t rowBytes = kit::PackedRowBytes(job->width, uint64_t(png_get_channels(png, info)) * job->bitDepth);
    if (!kit::DataCanHold((rowBytes + 1) * job->height, job->source->Remaining(), kit::kDeflate)) {
        png_error(png, "more pixels than data");
    }

    Layout layout = Layout::Rgb24;
    if (!ChooseTransforms(png, job, layout)) {
        job->error = IS_ERR_DEPTHMISMATCH;
        png_error(png, "depth");
    }
    if (job->target) png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (const KitRowTarget* target = job->target) {
        if (!target->prepare(target->context, job->width, job->height)) {
            job->error = IS_ERR_MEM;
            png_error(png, "allocation");
        }
        if (png_get_rowbytes(png, info) != size_t(job->width) * 4) png_error(png, "layout");
    } else {
        job->error = job->picture->Allocate(job->width, job->height, layout);
        if (job->error) png_error(png, "allocation");
        if (png_get_rowbytes(png, info) != job->picture->RowBytes()) png_error(png, "layout");
        std::memcpy(job->picture->palette, job->palette, sizeof job->palette);
        job->picture->paletteCount = job->paletteCount;
    }
    if (job->target && !job->libpngOnly && passes == 1 && ReadIdatWithoutLibpng(png, info, job)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return true;
    }
    for (int pass = 0; pass < passes; ++pass) {
        for (UINT y = 0; y < job->height; ++y) png_read_row(png, job->Row(y), nullptr);
    }
    // The rest of the file (text, end marker) is not needed for the pixels.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

std::unique_ptr<DecodeJob> ReadHeader(HISSRC source)
{
    if (!source) return kit::FailNull(IS_ERR_BADPARAM);
    std::unique_ptr<DecodeJob> job(new (std::nothrow) DecodeJob);
    if (!job) return kit::FailNull(IS_ERR_MEM);
    job->source = source;
    job->headerOnly = true;
    if (!Decode(job.get())) return kit::FailNull(job->error);
    return job;
}

} // namespace

BOOL _is6_GetPNGDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerChannel, UINT* colorType,
                     KitResolution* resolution)
{
    const std::unique_ptr<DecodeJob> job = ReadHeader(source);
    if (!job) return FALSE;
    if (width) *width = job->width;
    if (height) *height = job->height;
    if (bitsPerChannel) *bitsPerChannel = job->bitDepth;
    if (colorType) *colorType = job->colorType;
    if (resolution) *resolution = job->resolution;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

BOOL _is6_GetPNGPalette(HISSRC source, UINT* count, RGBQUAD* palette, UINT flags)
{
    if (count) *count = 0;
    const std::unique_ptr<DecodeJob> job = ReadHeader(source);
    return job && kit::AnswerPalette(job->palette, job->paletteCount, count, palette);
}

HGLOBAL _is6_ReadPNG(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, RGBQUAD* palette, UINT flags)
{
    if (!source) return kit::FailNull(IS_ERR_BADPARAM);
    std::unique_ptr<DecodeJob> job(new (std::nothrow) DecodeJob);
    if (!job) return kit::FailNull(IS_ERR_MEM);
    Picture picture;
    job->source = source;
    job->bits = bitsPerPixel;
    job->picture = &picture;
    if (!Decode(job.get())) return kit::FailNull(job->error);
    return picture.Deliver(bitsPerPixel, width, height, palette);
}

BOOL _is6_ReadPNGRows(HISSRC source, const KitRowTarget* target, UINT* width, UINT* height)
{
    if (!source || !target || !target->prepare || !target->row) return kit::Fail(IS_ERR_BADPARAM);
    std::unique_ptr<DecodeJob> job(new (std::nothrow) DecodeJob);
    if (!job) return kit::Fail(IS_ERR_MEM);
    job->source = source;
    job->bits = 32;
    job->target = target;
    const uint64_t start = source->Position();
    bool read = Decode(job.get());
    if (!read && job->readAgain) {
        job->readAgain = false;
        job->libpngOnly = true;
        job->error = IS_ERR_OK;
        read = source->Seek(start) && Decode(job.get());
        if (!read && !job->error) job->error = IS_ERR_BADPNG;
    }
    if (!read) return kit::Fail(job->error);
    if (width) *width = job->width;
    if (height) *height = job->height;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}
