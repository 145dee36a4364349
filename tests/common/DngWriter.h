#pragma once
// Small uncompressed DNG files written through libtiff, for the camera-RAW
// tests and the fuzz seeds: a Bayer mosaic (any 2 × 2 pattern, 8 or 16
// bits, a black level) or linear RGB, with a colour matrix so the decoder
// takes the whole path.

#include <tiffio.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct DngShape {
    int width = 64;
    int height = 48;
    int orientation = 1;        // TIFF orientation
    int bits = 16;              // 8 or 16
    bool linear = false;        // three samples a pixel instead of a mosaic
    std::vector<uint8_t> cfa{0, 1, 1, 2};  // 0 red, 1 green, 2 blue; top left first
    uint32_t blackLevel = 0;
    // The stored sample at column x, row y (channel c of linear files).
    std::function<uint16_t(int x, int y, int c)> sample = [](int, int y, int) { return y < 24 ? 40000 : 1500; };
};

namespace dngdetail {
// Passes an array to libtiff the way the tag's definition asks: with a
// count in front for tags of variable length.
template <class T>
void SetArray(TIFF* tiff, uint32_t tag, const std::vector<T>& values)
{
    if (TIFFFieldPassCount(TIFFFieldWithTag(tiff, tag)))
        TIFFSetField(tiff, tag, static_cast<int>(values.size()), values.data());
    else
        TIFFSetField(tiff, tag, values.data());
}
} // namespace dngdetail

// False when libtiff refused a step.
inline bool WriteDng(const std::string& path, const DngShape& shape)
{
    using dngdetail::SetArray;
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (!tiff) return false;
    const int samples = shape.linear ? 3 : 1;
    TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, 0);
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, shape.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, shape.height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, shape.bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, shape.linear ? 34892 : 32803);  // linear raw, colour filter array
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, shape.height);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, shape.orientation);
    TIFFSetField(tiff, TIFFTAG_MAKE, "Testmaker");
    TIFFSetField(tiff, TIFFTAG_MODEL, "Testcam");
    TIFFSetField(tiff, TIFFTAG_UNIQUECAMERAMODEL, "Testmaker Testcam");
    SetArray<uint8_t>(tiff, TIFFTAG_DNGVERSION, {1, 4, 0, 0});
    if (!shape.linear) {
        SetArray<uint16_t>(tiff, TIFFTAG_CFAREPEATPATTERNDIM, {2, 2});
        SetArray<uint8_t>(tiff, TIFFTAG_CFAPATTERN, shape.cfa);
    }
    SetArray<float>(tiff, TIFFTAG_COLORMATRIX1,
                    {3.2406f, -1.5372f, -0.4986f, -0.9689f, 1.8758f, 0.0415f, 0.0557f, -0.2040f, 1.0570f});
    TIFFSetField(tiff, TIFFTAG_CALIBRATIONILLUMINANT1, 21);  // D65
    SetArray<float>(tiff, TIFFTAG_ASSHOTNEUTRAL, {1, 1, 1});
    if (shape.blackLevel) SetArray<uint32_t>(tiff, TIFFTAG_BLACKLEVEL, {shape.blackLevel});
    SetArray<uint32_t>(tiff, TIFFTAG_WHITELEVEL, {shape.bits == 8 ? 255u : 65535u});

    const size_t perRow = size_t(shape.width) * samples;
    std::vector<uint16_t> wide(perRow);
    std::vector<uint8_t> narrow(perRow);
    bool ok = true;
    for (int y = 0; ok && y < shape.height; ++y) {
        for (size_t i = 0; i < perRow; ++i) {
            const uint16_t v = shape.sample(int(i / samples), y, int(i % samples));
            wide[i] = v;
            narrow[i] = uint8_t(v >> 8);
        }
        ok = TIFFWriteScanline(tiff, shape.bits == 8 ? static_cast<void*>(narrow.data()) : wide.data(), y, 0) == 1;
    }
    TIFFClose(tiff);
    return ok;
}
