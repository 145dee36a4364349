// JPEG writing over libjpeg-turbo: quality, JFIF density, sampling, progressive.

#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitCodecJobs.h"
#include "platform/imaging/KitJpeg.h"
#include "platform/imaging/KitLimits.h"
#include "platform/imaging/KitWriting.h"

#include <mutex>
#include <new>

namespace {

// Compresses 8-, 24- or 32-bit rows to JPEG through libjpeg. Both public writers pass through
// WriteJpeg, which checks the arguments, fills an EncodeJob on the heap and hands it to Encode;
// there rows go in one at a time, and the output collects in the job's buffer until the
// destination callbacks pass it on to dest. A fatal error, a failed write included, jumps back
// into Encode, which then returns false. Sampling factors are process-wide: the setter stores them
// under a lock and each write takes its own copy.
constexpr int kSamplingSlots = 10;

struct Sampling {
    bool custom = false;
    int horizontal[kSamplingSlots] = {};
    int vertical[kSamplingSlots] = {};
};

std::mutex g_samplingLock;
Sampling g_sampling;

// Lives outside Encode's frame, so the error code and the buffer keep their values across a
// longjmp.
struct EncodeJob : kit::EncodeJobBase {
    jpeg_destination_mgr output{};
    kit::JpegErrors* errors = nullptr;
    JOCTET buffer[64 * 1024];

    UINT bits = 24;
    int quality = 75;
    KitResolution resolution;
    bool progressive = false;
    Sampling sampling;
};

EncodeJob* JobOf(j_compress_ptr codec)
{
    return static_cast<EncodeJob*>(codec->client_data);
}

void InitDestination(j_compress_ptr codec)
{
    EncodeJob* job = JobOf(codec);
    job->output.next_output_byte = job->buffer;
    job->output.free_in_buffer = sizeof job->buffer;
}

void Emit(j_compress_ptr codec, size_t bytes)
{
    EncodeJob* job = JobOf(codec);
    if (!job->dest->Write(job->buffer, bytes)) {
        // Recorded before the jump, so that Encode keeps this code instead of replacing it with
        // IS_ERR_BADJPG.
        job->error = job->dest->WriteError();
        std::longjmp(job->errors->jump, 1);
    }
}

boolean EmptyOutput(j_compress_ptr codec)
{
    // libjpeg calls this when the buffer is full and expects the whole of it to be written,
    // whatever free_in_buffer says; then the pointers start over.
    Emit(codec, sizeof JobOf(codec)->buffer);
    InitDestination(codec);
    return TRUE;
}

void TermDestination(j_compress_ptr codec)
{
    EncodeJob* job = JobOf(codec);
    // Only the filled part is left to write: with 65000 of 65536 bytes free, 536 go out.
    Emit(codec, sizeof job->buffer - job->output.free_in_buffer);
}

// Drives libjpeg; left by longjmp on any fatal error, so its frame holds
// nothing that needs a destructor.
bool Encode(EncodeJob* job)
{
    jpeg_compress_struct codec;
    kit::JpegErrors errors;
    job->errors = &errors;
    codec.err = kit::InstallJpegErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&codec);
        if (!job->error) job->error = IS_ERR_BADJPG;
        return false;
    }
    jpeg_create_compress(&codec);
    codec.client_data = job;
    job->output.init_destination = InitDestination;
    job->output.empty_output_buffer = EmptyOutput;
    job->output.term_destination = TermDestination;
    codec.dest = &job->output;

    codec.image_width = job->width;
    codec.image_height = job->height;
    // B, G, R, X rows go in as they are: libjpeg-turbo converts them to
    // YCbCr with the same arithmetic as R, G, B rows, so the file is the same.
    codec.input_components = job->bits == 8 ? 1 : job->bits == 32 ? 4 : 3;
    codec.in_color_space = job->bits == 8 ? JCS_GRAYSCALE : job->bits == 32 ? JCS_EXT_BGRX : JCS_RGB;
    // The defaults depend on in_color_space, so it is set before this call; they also reset
    // quality, density and sampling, so those must come after.
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, job->quality, TRUE);
    codec.write_JFIF_header = TRUE;
    const KitResolution& res = job->resolution;
    if (res.x > 0 && res.y > 0 && res.unit <= IS6_RES_JPG_PER_CM) {
        codec.density_unit = UINT8(res.unit);
        codec.X_density = UINT16(kit::RoundResolution(res.x, 1, 65535));
        codec.Y_density = UINT16(kit::RoundResolution(res.y, 1, 65535));
    } else {
        // Unit 0 with 1:1 states only that pixels are square and gives no physical size.
        codec.density_unit = 0;
        codec.X_density = codec.Y_density = 1;
    }
    if (job->sampling.custom) {
        // Grey pictures have one component and colour ones three, so the later slots go unused.
        for (int i = 0; i < codec.num_components && i < kSamplingSlots; ++i) {
            codec.comp_info[i].h_samp_factor = job->sampling.horizontal[i];
            codec.comp_info[i].v_samp_factor = job->sampling.vertical[i];
        }
    }
    // Builds the scan script from the component count, so it follows the defaults and precedes
    // jpeg_start_compress.
    if (job->progressive) jpeg_simple_progression(&codec);

    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        // libjpeg takes rows as writable pointers but never writes through them.
        JSAMPROW row = const_cast<JSAMPROW>(job->Row(codec.next_scanline));
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    return true;
}

} // namespace

BOOL _is6_SetJPGDownsampleFactors(const UINT* horizontal, const UINT* vertical)
{
    // If either pointer is null, custom stays false and the stored factors are cleared, which
    // brings back libjpeg's own defaults.
    Sampling sampling;
    if (horizontal && vertical) {
        for (int i = 0; i < kSamplingSlots; ++i) {
            // All ten slots must hold 1 to 4, libjpeg's range, even those a picture does not use.
            // A bad one returns before the store, so the earlier factors stay in force.
            const bool fits = horizontal[i] >= 1 && horizontal[i] <= 4 && vertical[i] >= 1 && vertical[i] <= 4;
            if (!fits) return kit::Fail(IS_ERR_BADPARAM);
            sampling.horizontal[i] = int(horizontal[i]);
            sampling.vertical[i] = int(vertical[i]);
        }
        sampling.custom = true;
    }
    {
        std::lock_guard<std::mutex> lock(g_samplingLock);
        g_sampling = sampling;
    }
    _is6_SetLastError(IS_ERR_OK);
    return TRUE;
}

void _is6_ClearJPGOutputMarkers()
{
    _is6_SetLastError(IS_ERR_OK);
}

void _is6_ClearJPGOutputText()
{
    _is6_SetLastError(IS_ERR_OK);
}

namespace {

UINT WriteJpeg(HISDEST dest, const BYTE* pixels, const KitRowSource* rows, UINT width, UINT height,
               UINT bitsPerPixel, UINT rowBytes, int quality, const KitResolution* resolution, BOOL progressive)
{
    using kit::WriteJob;
    if (!dest) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) return WriteJob::Refuse(dest, IS_ERR_DEPTHMISMATCH);
    if (rows) {
        if (!rows->row || width == 0 || height == 0) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    } else if (UINT error = kit::CheckPicture(pixels, width, height, rowBytes, bitsPerPixel)) {
        return WriteJob::Refuse(dest, error);
    }
    if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION) return WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    auto* job = new (std::nothrow) EncodeJob;
    if (!job) return WriteJob::Refuse(dest, IS_ERR_MEM);
    WriteJob result(dest);
    job->SetPicture(dest, pixels, width, height, rowBytes);
    job->rows = rows;
    job->bits = bitsPerPixel;
    // Quality outside the range is clamped, not refused: 0 becomes 1 and 250 becomes 100.
    job->quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    if (resolution) job->resolution = *resolution;
    job->progressive = progressive != 0;
    {
        std::lock_guard<std::mutex> lock(g_samplingLock);
        // A copy taken under the lock, so a setter call during the encode cannot change the
        // factors halfway.
        job->sampling = g_sampling;
    }
    if (!Encode(job)) result.Fail(job->error);
    // The longjmp lands inside Encode, so control comes back here after a codec error too and the
    // job is freed. Its error code has been read by then.
    delete job;
    return result.Finish();
}

} // namespace

UINT _is6_WriteJPG(HISDEST dest, const BYTE* pixels, UINT width, UINT height, UINT bitsPerPixel, UINT rowBytes,
                   int quality, const KitResolution* resolution, BOOL progressive)
{
    return WriteJpeg(dest, pixels, nullptr, width, height, bitsPerPixel, rowBytes, quality, resolution, progressive);
}

UINT _is6_WriteJPGRows(HISDEST dest, const KitRowSource* rows, UINT width, UINT height, UINT bitsPerPixel,
                       int quality, const KitResolution* resolution, BOOL progressive)
{
    if (!rows) return kit::WriteJob::Refuse(dest, IS_ERR_BADPARAM);
    return WriteJpeg(dest, nullptr, rows, width, height, bitsPerPixel, 0, quality, resolution, progressive);
}
