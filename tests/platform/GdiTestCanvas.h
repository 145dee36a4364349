#pragma once
// A memory context with a 32-bit DIB section selected, for pixel tests.

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <string>

class GdiTestCanvas {
public:
    GdiTestCanvas(int width, int height, COLORREF fill = 0xFFFFFF, bool topDown = false)
        : width_(width), height_(height), topDown_(topDown)
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = topDown ? -height : height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<uint32_t*>(bits);
        previous_ = SelectObject(dc, bitmap);
        Fill(fill);
    }
    ~GdiTestCanvas()
    {
        SelectObject(dc, previous_);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    GdiTestCanvas(const GdiTestCanvas&) = delete;
    GdiTestCanvas& operator=(const GdiTestCanvas&) = delete;

    // Every word set to the colour with the given alpha.
    void Fill(COLORREF color, BYTE alpha = 0)
    {
        for (int i = 0; i < width_ * height_; ++i) bits_[i] = Word(color, alpha);
    }
    static uint32_t Word(COLORREF c, BYTE alpha = 0)
    {
        return uint32_t(GetBValue(c)) | uint32_t(GetGValue(c)) << 8 | uint32_t(GetRValue(c)) << 16 |
               uint32_t(alpha) << 24;
    }
    // Pixel (x, y) counted from the top, read straight from the memory.
    uint32_t& At(int x, int y) { return bits_[size_t(topDown_ ? y : height_ - 1 - y) * width_ + x]; }
    COLORREF ColorAt(int x, int y)
    {
        const uint32_t w = At(x, y);
        return RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF);
    }
    // Rows of the picture, '#' where the pixel's colour is `ink`, '.' elsewhere.
    std::string Picture(COLORREF ink)
    {
        std::string s;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) s += ColorAt(x, y) == ink ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    uint32_t* Bits() { return bits_; }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;

private:
    int width_;
    int height_;
    bool topDown_;
    uint32_t* bits_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
