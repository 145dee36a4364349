// Ours beside libvips, called in-process on the same pixels in the same run:
// a 12-megapixel photo-like picture (4000 × 3000). Each pair runs at one
// thread and at eight (our worker pool and libvips' concurrency alike); the
// ratio of the two times is the figure to read. Also: per-pixel passes beside
// memcpy of the same bytes, the box blur and unsharp mask beside our
// recursive Gaussian, the PNG size beside ImageMagick's, and the pool's
// dispatch cost.

#include "VipsPeer.h"
#include "engine/imaging/GaussianRecBlur.h"
#include "engine/nodes/GraphBlurNodes.h"
#include "engine/nodes/GraphDramaticTone.h"
#include "platform/framework/WorkerPool.h"
#include "platform/imaging/ImagingKit.h"
#include "raster/LUTfunc.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <vips/vips.h>
#include <wand/MagickWand.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

const int kWidth = bench::kPhotoWidth, kHeight = bench::kPhotoHeight;

using bench::Photo;
using bench::VipsPicture;

void Threads(benchmark::State& state)
{
    bench::SetThreads(int(state.range(0)));
}

template <class Operation>
void RunVips(benchmark::State& state, int bands, Operation operation)
{
    bench::RunVips(state, int(state.range(0)), bands, operation);
}

// ---- Lanczos 3 reduction to 1000 × 750 -------------------------------------------

// Arguments: threads, bytes per pixel (3 RGB, 4 RGBA).
void BM_Ours_ReduceLanczos3(benchmark::State& state)
{
    Threads(state);
    const UINT bytes = UINT(state.range(1));
    const std::vector<BYTE>& src = Photo(int(bytes));
    std::vector<BYTE> dst(size_t(1000) * 750 * bytes);
    for (auto _ : state)
        _is6_ResizeImage(src.data(), kWidth, kHeight, kWidth * bytes, dst.data(), 1000, 750, 1000 * bytes, bytes,
                         IS6_RESIZE_LANCZOS3, 0);
}
BENCHMARK(BM_Ours_ReduceLanczos3)->ArgsProduct({{1, 8}, {3, 4}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_ReduceLanczos3(benchmark::State& state)
{
    RunVips(state, int(state.range(1)), [](VipsImage* in, VipsImage** out) {
        return vips_reduce(in, out, 4.0, 4.0, "kernel", VIPS_KERNEL_LANCZOS3, nullptr);
    });
}
BENCHMARK(BM_Vips_ReduceLanczos3)->ArgsProduct({{1, 8}, {3, 4}})->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- 2× enlargement, bicubic ---------------------------------------------------------

void BM_Ours_EnlargeBicubic(benchmark::State& state)
{
    Threads(state);
    const std::vector<BYTE>& src = Photo(3);
    std::vector<BYTE> dst(size_t(8000) * 6000 * 3);
    for (auto _ : state)
        _is6_ResizeImage(src.data(), kWidth, kHeight, kWidth * 3, dst.data(), 8000, 6000, 24000, 3, IS6_RESIZE_BICUBIC, 0);
}
BENCHMARK(BM_Ours_EnlargeBicubic)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_EnlargeBicubic(benchmark::State& state)
{
    RunVips(state, 3, [](VipsImage* in, VipsImage** out) {
        return vips_resize(in, out, 2.0, "kernel", VIPS_KERNEL_CUBIC, nullptr);
    });
}
BENCHMARK(BM_Vips_EnlargeBicubic)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Gaussian σ 10 ---------------------------------------------------------------------

void BM_Ours_RecursiveGaussian10(benchmark::State& state)
{
    Threads(state);
    std::vector<BYTE> pixels = Photo(3);
    // The Gaussian falls to 1/255 of its peak at radius + 1: about 3.33 σ.
    for (auto _ : state)
        CGaussianRecBlur::BlurInterleaved(pixels.data(), kWidth, kHeight, 32.3, 32.3, 3);
}
BENCHMARK(BM_Ours_RecursiveGaussian10)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_Gaussian10(benchmark::State& state)
{
    RunVips(state, 3, [](VipsImage* in, VipsImage** out) { return vips_gaussblur(in, out, 10.0, nullptr); });
}
BENCHMARK(BM_Vips_Gaussian10)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Gaussian Blur node at Blur Radius 4 (the recursive blur radius 20) on
// one thread, against vips_gaussblur at sigma 10 above (goal: no slower).
void BM_Ours_GaussianBlurNode(benchmark::State& state)
{
    Threads(state);
    const std::vector<BYTE>& pixels = Photo(4);
    torvane::CQuickBitmap input;
    input.FromBGRA(pixels.data(), kWidth, kHeight);
    torvane::CGraphGaussianBlur node;
    node.SetParamValue(torvane::CGraphGaussianBlur::kRadius, 4);
    for (auto _ : state)
        node.Process(&input);
}
BENCHMARK(BM_Ours_GaussianBlurNode)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- box blur 7 × 7 and unsharp mask (goal: within 1.5× of the recursive Gaussian) ----

void BM_Ours_BoxBlur7(benchmark::State& state)
{
    Threads(state);
    const std::vector<BYTE>& src = Photo(3);
    std::vector<BYTE> dst(src.size());
    for (auto _ : state)
        _is6_BlurImage(src.data(), kWidth, kHeight, 3, kWidth * 3, dst.data(), kWidth * 3, 7, 1.0, 7);
}
BENCHMARK(BM_Ours_BoxBlur7)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ours_UnsharpMask(benchmark::State& state)
{
    Threads(state);
    const std::vector<BYTE>& src = Photo(3);
    std::vector<BYTE> dst(src.size());
    for (auto _ : state)
        _is6_UnsharpMaskImage(src.data(), kWidth, kHeight, 3, kWidth * 3, dst.data(), kWidth * 3, 0, 1.0, 1.0, 7);
}
BENCHMARK(BM_Ours_UnsharpMask)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_Sharpen(benchmark::State& state)
{
    RunVips(state, 3, [](VipsImage* in, VipsImage** out) {
        VipsImage* srgb = nullptr;
        if (vips_copy(in, &srgb, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr))
            return -1;
        const int result = vips_sharpen(srgb, out, "sigma", 1.0, nullptr);
        g_object_unref(srgb);
        return result;
    });
}
BENCHMARK(BM_Vips_Sharpen)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- local histogram equalisation (goal: ours at most 1/10 of libvips' time) ----
// Dramatic Tone at its defaults on the colour picture, beside vips_hist_local
// with a 64 × 64 window on the luminance band alone.

void BM_Ours_DramaticTone(benchmark::State& state)
{
    Threads(state);
    torvane::CQuickBitmap in;
    in.FromBGRA(Photo(4).data(), kWidth, kHeight);
    torvane::CGraphDramaticTone node;
    for (auto _ : state)
        node.Process(&in);
}
BENCHMARK(BM_Ours_DramaticTone)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_HistLocal64(benchmark::State& state)
{
    RunVips(state, 1, [](VipsImage* in, VipsImage** out) { return vips_hist_local(in, out, 64, 64, nullptr); });
}
BENCHMARK(BM_Vips_HistLocal64)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- per-pixel pass (goal: within 1.5× of memcpy on one thread, faster on 8) ----

void BM_Ours_InvertBGRA(benchmark::State& state)
{
    Threads(state);
    std::vector<BYTE> pixels = Photo(4);
    const CLUTfunc lut;
    for (auto _ : state) {
        lut.InvertBGRA(pixels.data(), kWidth, kHeight);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Ours_InvertBGRA)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memcpy(benchmark::State& state)
{
    const std::vector<BYTE>& src = Photo(4);
    std::vector<BYTE> dst(src.size());
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), src.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the pool: a loop over 3000 rows in bands that do nothing ----------------------

void BM_PoolDispatch(benchmark::State& state)
{
    Threads(state);
    for (auto _ : state)
        CWorkerPool::Shared().ForBands(kHeight, CWorkerPool::RowsPerBand(size_t(kWidth) * 4),
                                       [](size_t first, size_t last) { benchmark::DoNotOptimize(first + last); });
}
BENCHMARK(BM_PoolDispatch)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- PNG encode (time ≤ libvips at its defaults; the size is reported) -------------

void BM_Ours_PngEncode(benchmark::State& state)
{
    Threads(state);
    const std::vector<BYTE>& src = Photo(3);
    UINT length = 0;
    for (auto _ : state) {
        HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
        _is6_WritePNG(dest, src.data(), kWidth, kHeight, kWidth * 3, 8, 0, nullptr, IS6_PNG_RGB, 0, nullptr, 0);
        _is6_GetMemoryDestData(dest, &length);
        _is6_CloseDest(dest);
    }
    state.counters["bytes"] = length;
}
BENCHMARK(BM_Ours_PngEncode)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Vips_PngEncode(benchmark::State& state)
{
    Threads(state);
    VipsImage* in = VipsPicture(3);
    size_t length = 0;
    for (auto _ : state) {
        void* buffer = nullptr;
        if (vips_pngsave_buffer(in, &buffer, &length, nullptr) != 0)
            state.SkipWithError(vips_error_buffer());
        g_free(buffer);
    }
    state.counters["bytes"] = double(length);
    g_object_unref(in);
}
BENCHMARK(BM_Vips_PngEncode)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ImageMagick at its defaults: the size ours must not exceed.
void BM_Magick_PngEncode(benchmark::State& state)
{
    MagickWandGenesis();
    std::vector<BYTE> rgb = Photo(3);
    for (size_t i = 0; i < rgb.size(); i += 3)
        std::swap(rgb[i], rgb[i + 2]);
    MagickWand* wand = NewMagickWand();
    MagickConstituteImage(wand, kWidth, kHeight, "RGB", CharPixel, rgb.data());
    MagickSetImageFormat(wand, "PNG");
    size_t length = 0;
    for (auto _ : state)
        MagickRelinquishMemory(MagickGetImageBlob(wand, &length));
    state.counters["bytes"] = double(length);
    DestroyMagickWand(wand);
}
BENCHMARK(BM_Magick_PngEncode)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- JPEG decode and encode, q90 (goal: within 1.05× of libjpeg-turbo called directly) ----

// libjpeg-turbo's own encode of the picture, the input of both decoders.
std::vector<BYTE> TurboEncode(int quality)
{
    const std::vector<BYTE>& src = Photo(3);
    jpeg_compress_struct codec{};
    jpeg_error_mgr errors{};
    codec.err = jpeg_std_error(&errors);
    jpeg_create_compress(&codec);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&codec, &out, &size);
    codec.image_width = kWidth;
    codec.image_height = kHeight;
    codec.input_components = 3;
    codec.in_color_space = JCS_RGB;
    jpeg_set_defaults(&codec);
    jpeg_set_quality(&codec, quality, TRUE);
    jpeg_start_compress(&codec, TRUE);
    while (codec.next_scanline < codec.image_height) {
        JSAMPROW row = const_cast<BYTE*>(&src[size_t(codec.next_scanline) * kWidth * 3]);
        jpeg_write_scanlines(&codec, &row, 1);
    }
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    std::vector<BYTE> bytes(out, out + size);
    std::free(out);
    return bytes;
}

void BM_Turbo_JpegEncode90(benchmark::State& state)
{
    Photo(3);
    for (auto _ : state)
        benchmark::DoNotOptimize(TurboEncode(90));
}
BENCHMARK(BM_Turbo_JpegEncode90)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ours_JpegEncode90(benchmark::State& state)
{
    const std::vector<BYTE>& src = Photo(3);
    for (auto _ : state) {
        HISDEST dest = _is6_OpenMemoryDest(nullptr, 0, 0);
        _is6_WriteJPG(dest, src.data(), kWidth, kHeight, 24, kWidth * 3, 90, nullptr, FALSE);
        _is6_CloseDest(dest);
    }
}
BENCHMARK(BM_Ours_JpegEncode90)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Turbo_JpegDecode(benchmark::State& state)
{
    const std::vector<BYTE> file = TurboEncode(90);
    std::vector<BYTE> pixels(size_t(kWidth) * kHeight * 3);
    for (auto _ : state) {
        jpeg_decompress_struct codec{};
        jpeg_error_mgr errors{};
        codec.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&codec);
        jpeg_mem_src(&codec, file.data(), file.size());
        jpeg_read_header(&codec, TRUE);
        codec.out_color_space = JCS_RGB;
        jpeg_start_decompress(&codec);
        while (codec.output_scanline < codec.output_height) {
            JSAMPROW row = &pixels[size_t(codec.output_scanline) * kWidth * 3];
            jpeg_read_scanlines(&codec, &row, 1);
        }
        jpeg_finish_decompress(&codec);
        jpeg_destroy_decompress(&codec);
    }
}
BENCHMARK(BM_Turbo_JpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ours_JpegDecode(benchmark::State& state)
{
    const std::vector<BYTE> file = TurboEncode(90);
    for (auto _ : state) {
        HISSRC source = _is6_OpenMemorySource(file.data(), UINT(file.size()));
        UINT width = 0, height = 0;
        HGLOBAL pixels = _is6_ReadJPG(source, &width, &height, 24, 0);
        _is6_CloseSource(source);
        GlobalFree(pixels);
    }
}
BENCHMARK(BM_Ours_JpegDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
