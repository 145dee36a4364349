#include "engine/imaging/CameraRaw.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/Log.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace torvane {

namespace {

constexpr int kHistogramBins = 0x2000; // 16-bit samples >> 3
constexpr int kLowestWhiteBin = 32;
constexpr int64_t kMaxResultBytes = int64_t(1) << 31;
constexpr int kRgbBytes = 3;

// The BT.709 transfer curve: a linear toe of slope 4.5 that meets the power
// 0.45 segment with the same value and slope.
class Bt709Curve {
public:
    Bt709Curve()
    {
        // The join, in output units, solves (r0^-p - 1) / p - 1 / y0 = -1
        // with r0 = y0 / slope; bisection to the limit of a double.
        double low = 0, high = 1, join = 0;
        for (int i = 0; i < 48; ++i) {
            join = (low + high) / 2;
            const bool above = (std::pow(join / kToeSlope, -kPower) - 1) / kPower - 1 / join > -1;
            (above ? high : low) = join;
        }
        m_toeEnd = join / kToeSlope;
        m_offset = join * (1 / kPower - 1);
    }

    // r is the sample as a fraction of white, 0 <= r < 1.
    double operator()(double r) const
    {
        return r < m_toeEnd ? r * kToeSlope : std::pow(r, kPower) * (1 + m_offset) - m_offset;
    }

private:
    static constexpr double kPower = 0.45;
    static constexpr double kToeSlope = 4.5;
    double m_toeEnd = 0;
    double m_offset = 0;
};

// The upper byte of the 16-bit curve value for every 16-bit sample, with
// white mapped to the top.
std::vector<BYTE> OutputCurve(int whiteSample)
{
    static const Bt709Curve curve;
    std::vector<BYTE> bytes(0x10000, 0xFF);
    for (int i = 0; i < 0x10000; ++i) {
        const double r = static_cast<double>(i) / whiteSample;
        if (r < 1) bytes[i] = static_cast<BYTE>(static_cast<uint16_t>(0x10000 * curve(r)) >> 8);
    }
    return bytes;
}

// Per channel, counting down from the top bin: the bin where the count
// first exceeds 1 % of the pixels (half that for a rotated Fuji layout);
// the largest over the channels, 32 when no channel gets there.
int WhiteLevel(const RawProcessedImage& image)
{
    const int channels = std::clamp(image.colors, 1, 4);
    std::vector<int64_t> histogram(static_cast<size_t>(channels) * kHistogramBins, 0);
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c) ++histogram[c * kHistogramBins + (image.pixels[i][c] >> 3)];

    int64_t limit = static_cast<int64_t>(static_cast<double>(count) * 0.01);
    if (image.fujiRotatedLayout) limit /= 2;
    int white = 0;
    for (int c = 0; c < channels; ++c) {
        const int64_t* bins = &histogram[static_cast<size_t>(c) * kHistogramBins];
        int bin = kHistogramBins - 1;
        for (int64_t total = 0; bin > kLowestWhiteBin; --bin)
            if ((total += bins[bin]) > limit) break;
        white = std::max(white, bin);
    }
    return white;
}

bool FitsResult(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width * height * kRgbBytes <= kMaxResultBytes;
}

// The decoder's options for every run; see the header.
void SetOptions(libraw_output_params_t& options)
{
    options.use_camera_wb = 1; // automatic only where the file has no camera multipliers
    options.use_auto_wb = 0;
    options.output_color = 1; // sRGB
    options.highlight = 0;    // clip
    options.output_bps = 16;
    options.half_size = 0;
    options.four_color_rgb = 0;
    options.use_fuji_rotate = 1;
    options.user_qual = -1; // the decoder's default interpolation
    options.user_flip = -1; // the file's own orientation
}

// Unpacks and processes an opened file and runs the output step.
BYTE* ProcessOpened(LibRaw& raw, int& width, int& height)
{
    if (!FitsResult(raw.imgdata.sizes.width, raw.imgdata.sizes.height)) return nullptr;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS) return nullptr;

    // The decoder's own account of its processed picture (after Fuji
    // rotation and stretching), as the size after orientation.
    int orientedWidth = 0, orientedHeight = 0, colors = 0, bits = 0;
    raw.get_mem_image_format(&orientedWidth, &orientedHeight, &colors, &bits);
    RawProcessedImage image;
    image.pixels = raw.imgdata.image;
    image.flip = raw.imgdata.sizes.flip & 7;
    const bool transposed = (image.flip & 4) != 0;
    image.width = transposed ? orientedHeight : orientedWidth;
    image.height = transposed ? orientedWidth : orientedHeight;
    image.colors = raw.imgdata.idata.colors;
    image.fujiRotatedLayout = raw.is_fuji_rotated() != 0;
    if (!image.pixels || !FitsResult(image.width, image.height)) return nullptr;

    int outWidth = 0, outHeight = 0;
    RawOutputSize(image, outWidth, outHeight);
    BYTE* buffer = new (std::nothrow) BYTE[static_cast<size_t>(outWidth) * outHeight * kRgbBytes];
    if (!buffer) AfxThrowMemoryException();
    RawOutputRgb8(image, buffer, outWidth, outHeight);
    width = outWidth;
    height = outHeight;
    return buffer;
}

template <class Open>
BYTE* Decode(Open open, int& width, int& height)
{
    std::unique_ptr<LibRaw> raw;
    try {
        raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    SetOptions(raw->imgdata.params);
    if (open(*raw) != LIBRAW_SUCCESS) return nullptr;
    return ProcessOpened(*raw, width, height);
}

} // namespace

BOOL IsRawFileName(const CString& path)
{
    static const char* const kExtensions[] = {"bay", "cr2", "crw", "dcr", "dcs", "dng", "hdr",
                                              "kdc", "mrw", "nef", "orf", "pef", "raf", "raw",
                                              "sr2", "srf", "x3f", "arw", "rw2"};
    int dot = path.GetLength() - 1;
    while (dot >= 0 && path.GetAt(dot) != u'.') --dot;
    if (dot < 0) return FALSE;
    std::string extension;
    for (int i = dot + 1; i < path.GetLength(); ++i) {
        const char16_t c = path.GetAt(i);
        if (c > 0x7F) return FALSE;
        extension += static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    }
    for (const char* known : kExtensions)
        if (extension == known) return TRUE;
    return FALSE;
}

BYTE* DecodeRawFile(const char* path, int& width, int& height)
{
    if (!path) return nullptr;
    // Only a regular file can be a RAW file: a pipe or a device would block
    // the open or feed the decoder without end.
    const int probe = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0) {
        VsLog(VsLogLevel::Info, "%s: %s", path, std::strerror(errno));
        return nullptr;
    }
    struct stat status;
    const bool regular = fstat(probe, &status) == 0 && S_ISREG(status.st_mode);
    close(probe);
    if (!regular) return nullptr;
    return Decode([path](LibRaw& raw) { return raw.open_file(path); }, width, height);
}

BYTE* DecodeRawMemory(const void* data, size_t size, int& width, int& height)
{
    if (!data || size == 0) return nullptr;
    return Decode([data, size](LibRaw& raw) { return raw.open_buffer(const_cast<void*>(data), size); }, width,
                  height);
}

void RawOutputSize(const RawProcessedImage& image, int& width, int& height)
{
    const bool transposed = (image.flip & 4) != 0;
    width = transposed ? image.height : image.width;
    height = transposed ? image.width : image.height;
}

void RawOutputRgb8(const RawProcessedImage& image, BYTE* buffer, int width, int height)
{
    int expectedWidth = 0, expectedHeight = 0;
    RawOutputSize(image, expectedWidth, expectedHeight);
    if (!buffer || !image.pixels || width != expectedWidth || height != expectedHeight || width < 1 || height < 1)
        return;

    const std::vector<BYTE> curve = OutputCurve(WhiteLevel(image) * 8);
    const bool grey = image.colors < 3;
    BYTE* out = buffer;
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            int r = row, c = col;
            if (image.flip & 4) std::swap(r, c);
            if (image.flip & 2) r = image.height - 1 - r;
            if (image.flip & 1) c = image.width - 1 - c;
            const uint16_t* sample = image.pixels[static_cast<size_t>(r) * image.width + c];
            for (int k = 0; k < kRgbBytes; ++k) *out++ = curve[sample[grey ? 0 : k]];
        }
}

} // namespace torvane
