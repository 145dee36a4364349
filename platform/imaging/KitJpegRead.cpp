// JPEG reading over libjpeg-turbo: size and density, decoding at a DCT scale.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitCodecJobs.h"
#include "platform/imaging/KitJpeg.h"
#include "platform/imaging/KitJpegRows.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitPicture.h"
#include "platform/imaging/KitStreams.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <jerror.h>
#include <new>

namespace {

using kit::Picture;

std::atomic<UINT> g_scaleNumerator{1};
std::atomic<UINT> g_scaleDenominator{1};

// Progressive files may hold any number of scans, each a pass over the whole
// picture; real encoders use about ten.
constexpr int kMaxScans = 500;
// Progressive decoding keeps every coefficient in memory; real pictures stay far below this.
constexpr long kMaxCodecMemory = 1L << 30;
// Rows asked of the decoder per call: more than any row group holds.
constexpr UINT kRowsAtOnce = 16;

struct DecodeJob : kit::DecodeJobBase {
    jpeg_source_mgr input{};
    jpeg_progress_mgr progress{};
    kit::JpegErrors* errors = nullptr;
    bool inputEnded = false;
    bool rowsIncomplete = false;
    JOCTET buffer[64 * 1024];
    UINT components = 0;
    // When set, rows go here as B, G, R, A instead of into the picture.
    const KitRowTarget* target = nullptr;

    BYTE* Row(UINT y) { return target ? target->row(target->context, y) : picture->Row(y); }
};

DecodeJob* JobOf(j_decompress_ptr codec)
{
    return static_cast<DecodeJob*>(codec->client_data);
}

void Fatal(j_decompress_ptr codec)
{
    std::longjmp(JobOf(codec)->errors->jump, 1);
}

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

// At the end of the data the decoder is handed an end-of-image marker, as
// libjpeg's own sources do: a file missing only its final marker decodes in
// full. When the decoder still needed bits for the picture (the file was
// truncated), NoteWarning sees it, and the read fails.
boolean FillInput(j_decompress_ptr codec)
{
    static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
    DecodeJob* job = JobOf(codec);
    // Pictures in memory are decoded where they lie, without a copy.
    size_t lent = 0;
    if (const BYTE* bytes = job->source->Lend(&lent)) {
        job->input.next_input_byte = bytes;
        job->input.bytes_in_buffer = lent;
        return TRUE;
    }
    const size_t n = job->source->Read(job->buffer, sizeof job->buffer);
    if (n == 0) {
        job->inputEnded = true;
        job->input.next_input_byte = kEndOfImage;
        job->input.bytes_in_buffer = 2;
        return TRUE;
    }
    job->input.next_input_byte = job->buffer;
    job->input.bytes_in_buffer = n;
    return TRUE;
}

void NoteWarning(j_common_ptr codec, int level)
{
    if (level < 0 && codec->err->msg_code == JWRN_HIT_MARKER) {
        JobOf(reinterpret_cast<j_decompress_ptr>(codec))->rowsIncomplete = true;
    }
}

void SkipInput(j_decompress_ptr codec, long bytes)
{
    DecodeJob* job = JobOf(codec);
    if (bytes <= 0) return;
    if (size_t(bytes) <= job->input.bytes_in_buffer) {
        job->input.next_input_byte += bytes;
        job->input.bytes_in_buffer -= size_t(bytes);
        return;
    }
    const uint64_t beyond = uint64_t(bytes) - job->input.bytes_in_buffer;
    job->input.bytes_in_buffer = 0;
    if (beyond > job->source->Remaining()) Fatal(codec);
    job->source->Seek(job->source->Position() + beyond);
}

void LimitScans(j_common_ptr codec)
{
    auto* decoder = reinterpret_cast<j_decompress_ptr>(codec);
    if (decoder->input_scan_number > kMaxScans) Fatal(decoder);
}

// Output of CMYK rows: one grey byte, R G B, or B G R 255 a pixel.
enum class CmykOut { Grey, Rgb, Bgra };

void ConvertCmyk(const JSAMPLE* in, UINT width, bool inverted, CmykOut layout, BYTE* out)
{
    for (UINT x = 0; x < width; ++x, in += 4) {
        // Adobe writes CMYK inverted (0 = full ink), which most CMYK files are.
        const UINT c = inverted ? in[0] : 255u - in[0], m = inverted ? in[1] : 255u - in[1];
        const UINT y = inverted ? in[2] : 255u - in[2], k = inverted ? in[3] : 255u - in[3];
        const UINT r = c * k / 255, g = m * k / 255, b = y * k / 255;
        switch (layout) {
        case CmykOut::Grey: out[x] = BYTE((r * 299 + g * 587 + b * 114 + 500) / 1000); break;
        case CmykOut::Rgb:
            out[3 * x] = BYTE(r);
            out[3 * x + 1] = BYTE(g);
            out[3 * x + 2] = BYTE(b);
            break;
        case CmykOut::Bgra:
            out[4 * x] = BYTE(b);
            out[4 * x + 1] = BYTE(g);
            out[4 * x + 2] = BYTE(r);
            out[4 * x + 3] = 255;
            break;
        }
    }
}

// Drives libjpeg; left by longjmp on any fatal error, so its frame holds
// nothing that needs a destructor.
bool Decode(DecodeJob* job)
{
    jpeg_decompress_struct codec;
    kit::JpegErrors errors;
    job->errors = &errors;
    codec.err = kit::InstallJpegErrors(errors);
    errors.manager.emit_message = NoteWarning;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&codec);
        if (!job->error) job->error = IS_ERR_BADJPG;
        return false;
    }
    jpeg_create_decompress(&codec);
    codec.client_data = job;
    codec.mem->max_memory_to_use = kMaxCodecMemory;
    job->input.init_source = InitSource;
    job->input.fill_input_buffer = FillInput;
    job->input.skip_input_data = SkipInput;
    job->input.resync_to_restart = jpeg_resync_to_restart;
    job->input.term_source = TermSource;
    codec.src = &job->input;
    job->progress.progress_monitor = LimitScans;
    codec.progress = &job->progress;

    jpeg_read_header(&codec, TRUE);
    job->width = codec.image_width;
    job->height = codec.image_height;
    job->components = UINT(codec.num_components);
    if (codec.saw_JFIF_marker) {
        job->resolution = KitResolution{double(codec.X_density), double(codec.Y_density), codec.density_unit};
    }
    if (!kit::SizeAllowed(job->width, job->height)) Fatal(&codec);
    if (job->headerOnly) {
        jpeg_destroy_decompress(&codec);
        return true;
    }

    // Arithmetic coding can spend less than a bit on a block; its sequential
    // form still decodes row by row and stops where the data ends.
    const uint64_t dataLeft = job->source->Remaining() + job->input.bytes_in_buffer;
    if ((!codec.arith_code || codec.progressive_mode) &&
        !kit::DataCanHold(uint64_t(job->width) * job->height, dataLeft, kit::kJpegBlocks)) {
        Fatal(&codec);
    }

    const bool cmyk = codec.jpeg_color_space == JCS_CMYK || codec.jpeg_color_space == JCS_YCCK;
    const KitRowTarget* target = job->target;
    const bool grey = !target && job->bits == 8;
    // libjpeg-turbo's B, G, R, A output runs the same colour conversion as
    // its R, G, B output and only places the bytes otherwise.
    codec.out_color_space = cmyk ? JCS_CMYK : grey ? JCS_GRAYSCALE : target ? JCS_EXT_BGRA : JCS_RGB;
    codec.scale_num = target ? 1 : g_scaleNumerator.load();
    codec.scale_denom = target ? 1 : g_scaleDenominator.load();
    jpeg_calc_output_dimensions(&codec);
    if (!kit::SizeAllowed(codec.output_width, codec.output_height)) Fatal(&codec);
    if (target) {
        if (!target->prepare(target->context, codec.output_width, codec.output_height)) job->error = IS_ERR_MEM;
    } else {
        job->error = job->picture->Allocate(codec.output_width, codec.output_height,
                                            grey ? kit::Layout::Indexed8 : kit::Layout::Rgb24);
    }
    if (job->error) Fatal(&codec);
    job->width = codec.output_width;
    job->height = codec.output_height;
    const CmykOut cmykLayout = grey ? CmykOut::Grey : target ? CmykOut::Bgra : CmykOut::Rgb;

    jpeg_start_decompress(&codec);
    JSAMPARRAY scratch = cmyk ? (*codec.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&codec), JPOOL_IMAGE,
                                                           codec.output_width * 4, 1)
                              : nullptr;
    while (codec.output_scanline < codec.output_height) {
        // Rows go straight into the picture or the target, as many as the
        // decoder makes at once (a row group of a subsampled file); CMYK goes
        // through scratch.
        JSAMPROW targets[kRowsAtOnce];
        const UINT first = codec.output_scanline;
        const UINT wanted = cmyk ? 1 : std::min<UINT>(kRowsAtOnce, codec.output_height - first);
        for (UINT i = 0; i < wanted; ++i) targets[i] = cmyk ? scratch[0] : job->Row(first + i);
        const JDIMENSION made = jpeg_read_scanlines(&codec, targets, wanted);
        if (made == 0) Fatal(&codec);
        if (cmyk) ConvertCmyk(scratch[0], codec.output_width, codec.saw_Adobe_marker, cmykLayout, job->Row(first));
        // Past the end of the data the decoder would go on making grey rows.
        if (job->inputEnded && job->rowsIncomplete) Fatal(&codec);
    }
    jpeg_finish_decompress(&codec);
    jpeg_destroy_decompress(&codec);
    return true;
}

} // namespace

BOOL _is6_SetJPGDCTScaleFactors(UINT numerator, UINT denominator)
{
    if (numerator < 1 || numerator > 16 || denominator < 1 || denominator > 16) return kit::Fail(IS_ERR_BADPARAM);
    g_scaleNumerator = numerator;
    g_scaleDenominator = denominator;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

BOOL _is6_GetJPGDims(HISSRC source, UINT* width, UINT* height, UINT* bitsPerPixel, KitResolution* resolution)
{
    if (!source) return kit::Fail(IS_ERR_BADPARAM);
    std::unique_ptr<DecodeJob> job(new (std::nothrow) DecodeJob);
    if (!job) return kit::Fail(IS_ERR_MEM);
    job->source = source;
    job->headerOnly = true;
    if (!Decode(job.get())) return kit::Fail(job->error);
    if (width) *width = job->width;
    if (height) *height = job->height;
    if (bitsPerPixel) *bitsPerPixel = job->components * 8;
    if (resolution) *resolution = job->resolution;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

HGLOBAL _is6_ReadJPG(HISSRC source, UINT* width, UINT* height, UINT bitsPerPixel, UINT flags)
{
    if (!source) return kit::FailNull(IS_ERR_BADPARAM);
    std::unique_ptr<DecodeJob> job(new (std::nothrow) DecodeJob);
    if (!job) return kit::FailNull(IS_ERR_MEM);
    Picture picture;
    picture.SetGreyPalette(256);
    job->source = source;
    job->bits = bitsPerPixel;
    job->picture = &picture;
    if (!Decode(job.get())) return kit::FailNull(job->error);
    return picture.Deliver(bitsPerPixel, width, height, nullptr);
}

BOOL _is6_ReadJPGRows(HISSRC source, const KitRowTarget* target, UINT* width, UINT* height)
{
    if (!source || !target || !target->prepare || !target->row) return kit::Fail(IS_ERR_BADPARAM);
    std::unique_ptr<DecodeJob> job(new (std::nothrow) DecodeJob);
    if (!job) return kit::Fail(IS_ERR_MEM);
    job->source = source;
    job->target = target;
    if (!Decode(job.get())) return kit::Fail(job->error);
    if (width) *width = job->width;
    if (height) *height = job->height;
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}
