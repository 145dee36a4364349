#pragma once
// Pictures, memory round trips and scratch folders for the imaging kit's tests.

#include "common/ScratchFolder.h"

#include "platform/imaging/ImagingKit.h"

#include "platform/framework/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace kittest {

using Bytes = std::vector<BYTE>;

inline UINT RowBytesOf(UINT width, UINT bits)
{
    return (width * bits + 7) / 8;
}

// A picture in the kit's layout whose every pixel differs from its neighbours:
// 1 bit a checker-like pattern, 8 bits indices 0..colors-1, 24 and 32 bits gradients.
inline Bytes TestPixels(UINT width, UINT height, UINT bits, UINT colors = 256)
{
    const UINT rowBytes = RowBytesOf(width, bits);
    Bytes pixels(size_t(rowBytes) * height, 0);
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = pixels.data() + size_t(rowBytes) * y;
        for (UINT x = 0; x < width; ++x) {
            if (bits == 1) {
                if ((x * 3 + y * 5) % 7 < 3) row[x / 8] |= BYTE(0x80 >> (x % 8));
            } else if (bits == 8) {
                row[x] = BYTE((x * 7 + y * 13) % colors);
            } else {
                BYTE* p = row + size_t(x) * (bits / 8);
                p[0] = BYTE(x * 255 / (width > 1 ? width - 1 : 1));
                p[1] = BYTE(y * 255 / (height > 1 ? height - 1 : 1));
                p[2] = BYTE((x * 31 + y * 17) & 255);
                if (bits == 32) p[3] = BYTE((x + y * 3) * 11 & 255);
            }
        }
    }
    return pixels;
}

// Flat patches, smooth ramps, noise and sharp steps, as on a screen: every
// PNG row filter wins some rows.
inline Bytes ScreenLikePixels(UINT w, UINT h, UINT channels)
{
    Bytes out(size_t(w) * h * channels);
    uint32_t noise = 7;
    for (UINT y = 0; y < h; ++y)
        for (UINT x = 0; x < w; ++x)
            for (UINT c = 0; c < channels; ++c) {
                BYTE& v = out[(size_t(y) * w + x) * channels + c];
                switch ((x / 37 + y / 23) % 4) {
                case 0: v = BYTE(200 + c); break;
                case 1: v = BYTE(x * 3 + y + c * 50); break;
                case 2: v = BYTE((noise = noise * 1103515245 + 12345) >> 16); break;
                default: v = BYTE((x ^ y) & 0x80 ? 255 - c : c); break;
                }
            }
    return out;
}

inline std::vector<RGBQUAD> TestPalette(UINT entries = 256)
{
    std::vector<RGBQUAD> palette(256, RGBQUAD{0, 0, 0, 0});
    for (UINT i = 0; i < entries; ++i) palette[i] = RGBQUAD{BYTE(i * 3), BYTE(255 - i), BYTE(i * 7 + 1), 0};
    return palette;
}

// Runs a writer into a memory destination whose first buffer is far too
// small, so the destination must grow; returns the bytes written.
inline Bytes WriteToMemory(const std::function<UINT(HISDEST)>& write, UINT* reported = nullptr)
{
    BYTE small[16];
    HISDEST dest = _is6_OpenMemoryDest(small, sizeof small, 0);
    EXPECT_NE(dest, nullptr);
    const UINT written = write(dest);
    if (reported) *reported = written;
    UINT length = 0;
    const BYTE* data = _is6_GetMemoryDestData(dest, &length);
    Bytes bytes(data, data + length);
    _is6_CloseDest(dest);
    return bytes;
}

// A decoded picture: pixels in the kit's layout with the reader's answers.
struct Decoded {
    Bytes pixels;
    UINT width = 0;
    UINT height = 0;
    UINT error = 0;
    std::vector<RGBQUAD> palette = std::vector<RGBQUAD>(256, RGBQUAD{0, 0, 0, 0});

    bool ok() const { return error == 0 && width && height; }
};

using Reader = std::function<HGLOBAL(HISSRC, UINT*, UINT*, RGBQUAD*)>;

// Reads `bits`-deep pixels of `bytes` with a reader; the block is copied and freed.
inline Decoded ReadFromMemory(const Bytes& bytes, const Reader& read, UINT bits)
{
    Decoded d;
    HISSRC source = _is6_OpenMemorySource(bytes.data(), UINT(bytes.size()));
    HGLOBAL block = read(source, &d.width, &d.height, d.palette.data());
    d.error = _is6_GetLastError();
    _is6_CloseSource(source);
    if (block) {
        const BYTE* p = static_cast<const BYTE*>(GlobalLock(block));
        EXPECT_EQ(GlobalSize(block), size_t(RowBytesOf(d.width, bits)) * d.height);
        d.pixels.assign(p, p + GlobalSize(block));
        GlobalFree(block);
    }
    return d;
}

// Sets fields of existing file bytes; a field past the end throws.
inline void PutLE(Bytes& b, size_t at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.at(at + i) = BYTE(value >> (8 * i));
}

inline void PutBE(Bytes& b, size_t at, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) b.at(at + i) = BYTE(value >> (8 * (bytes - 1 - i)));
}

// The CRC of PNG chunks.
inline uint32_t Crc32(const BYTE* data, size_t n)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// Builds file bytes field by field for hand-made fixtures.
struct ByteBuilder {
    Bytes bytes;

    ByteBuilder& U8(unsigned v)
    {
        bytes.push_back(BYTE(v));
        return *this;
    }
    ByteBuilder& U16LE(unsigned v) { return U8(v).U8(v >> 8); }
    ByteBuilder& U32LE(uint32_t v) { return U16LE(v & 0xFFFF).U16LE(v >> 16); }
    ByteBuilder& U16BE(unsigned v) { return U8(v >> 8).U8(v); }
    ByteBuilder& U32BE(uint32_t v) { return U16BE(v >> 16).U16BE(v & 0xFFFF); }
    ByteBuilder& Raw(std::initializer_list<unsigned> values)
    {
        for (unsigned v : values) U8(v);
        return *this;
    }
    ByteBuilder& Text(const char* text)
    {
        while (*text) U8(BYTE(*text++));
        return *this;
    }
    ByteBuilder& Zeros(size_t n)
    {
        bytes.resize(bytes.size() + n, 0);
        return *this;
    }
};

// One small file of each format the kit reads, with the guess, the reader
// (at 24 bits but for GIF, which reads indices) and the error code the reader
// gives for damaged data.
struct SampleFile {
    std::string name;
    UINT guess;
    UINT damageError;
    std::function<UINT(HISDEST)> write;
    Reader read;

    UINT ReadBits() const { return guess == IS6_FILETYPE_GIF ? 8 : 24; }
    Bytes Make() const { return WriteToMemory(write); }
};

inline const Bytes& SampleRgb()
{
    static const Bytes pixels = TestPixels(20, 10, 24);
    return pixels;
}

inline const Bytes& SampleIndices()
{
    static const Bytes pixels = TestPixels(20, 10, 8, 2);
    return pixels;
}

inline const std::vector<RGBQUAD>& SamplePalette()
{
    static const std::vector<RGBQUAD> palette = TestPalette();
    return palette;
}

inline std::vector<SampleFile> SampleFiles()
{
    auto at24 = [](HGLOBAL (*read)(HISSRC, UINT*, UINT*, UINT, RGBQUAD*, UINT)) {
        return Reader([read](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return read(s, w, h, 24, p, 0); });
    };
    const BYTE* rgb = SampleRgb().data();
    const BYTE* indices = SampleIndices().data();
    const RGBQUAD* palette = SamplePalette().data();
    return {
        {"Bmp", IS6_FILETYPE_BMP, IS_ERR_INVALIDBMP, [=](HISDEST d) { return _is6_WriteBMP(d, rgb, 20, 10, 24, 60, 0, nullptr, nullptr, 0); }, at24(_is6_ReadBMP)},
        {"Gif", IS6_FILETYPE_GIF, IS_ERR_BADGIF, [=](HISDEST d) { return _is6_WriteGIF(d, indices, 20, 10, 20, 0, -1, 8, palette, 0); },
         [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { UINT bits; return _is6_ReadGIF(s, w, h, &bits, p, 0); }},
        {"Jpeg", IS6_FILETYPE_JPG, IS_ERR_BADJPG, [=](HISDEST d) { return _is6_WriteJPG(d, rgb, 20, 10, 24, 60, 90, nullptr, FALSE); },
         [](HISSRC s, UINT* w, UINT* h, RGBQUAD*) { return _is6_ReadJPG(s, w, h, 24, 0); }},
        {"Png", IS6_FILETYPE_PNG, IS_ERR_BADPNG, [=](HISDEST d) { return _is6_WritePNG(d, rgb, 20, 10, 60, 8, 0, nullptr, IS6_PNG_RGB, 0, nullptr, 0); }, at24(_is6_ReadPNG)},
        {"Pcx", IS6_FILETYPE_PCX, IS_ERR_BADPCX, [=](HISDEST d) { return _is6_WritePCX(d, rgb, 20, 10, 24, 60, nullptr, nullptr, 0); }, at24(_is6_ReadPCX)},
        {"Pcx8", IS6_FILETYPE_PCX, IS_ERR_BADPCX, [=](HISDEST d) { return _is6_WritePCX(d, indices, 20, 10, 8, 20, palette, nullptr, 0); }, at24(_is6_ReadPCX)},
        {"Tiff", IS6_FILETYPE_TIFF, IS_ERR_BADTIFF, [=](HISDEST d) { return _is6_WriteTIFF(d, rgb, 20, 10, 24, 60, nullptr, 1, nullptr, 0); },
         [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadTIFF(s, w, h, 24, p, 0, 0); }},
        {"Psd", IS6_FILETYPE_PSD, IS_ERR_FILEREAD, [=](HISDEST d) { return _is6_WritePSD(d, rgb, 20, 10, 24, 60, nullptr, 0); }, at24(_is6_ReadPSD)},
        {"Wbmp", IS6_FILETYPE_WBMP, IS_ERR_FILEREAD, [=](HISDEST d) { return _is6_WriteWBMP(d, indices, 20, 10, 20, 0); },
         [](HISSRC s, UINT* w, UINT* h, RGBQUAD* p) { return _is6_ReadWBMP(s, w, h, p, 24, 0); }},
        {"Tga", IS6_FILETYPE_TGA, IS_ERR_BADTGA, [=](HISDEST d) { return _is6_WriteTGA(d, rgb, 20, 10, 24, 60, nullptr, nullptr, 0); }, at24(_is6_ReadTGA)},
        {"Tga8", IS6_FILETYPE_TGA, IS_ERR_BADTGA, [=](HISDEST d) { return _is6_WriteTGA(d, indices, 20, 10, 8, 20, palette, nullptr, 0); }, at24(_is6_ReadTGA)},
    };
}

// Names in a folder, to show that no temporary file was left behind.
inline std::vector<std::string> NamesIn(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace kittest
