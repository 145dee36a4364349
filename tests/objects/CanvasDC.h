#pragma once
// A memory device context over a 32-bit canvas, as the view draws objects
// into, and small pictures for the objects drawn onto it.

#include "objects/DrawObject.h"
#include "platform/GdiTestCanvas.h"
#include "raster/DIBSection.h"

#include <gtest/gtest.h>

#include <memory>

class CanvasDC : public ::testing::Test {
protected:
    static constexpr COLORREF kGrey = RGB(100, 100, 100);

    void SetUp() override { MakeCanvas(64, 48, kGrey); }

    void MakeCanvas(int width, int height, COLORREF colour)
    {
        dc = nullptr;
        surface = std::make_unique<GdiTestCanvas>(width, height, colour);
        dc = CDC::FromHandle(surface->dc);
        this->width = width;
        this->height = height;
    }
    void FillCanvas(COLORREF colour) { surface->Fill(colour, 255); }

    COLORREF Pixel(int x, int y)
    {
        GdiFlush();
        return surface->ColorAt(x, y);
    }

    // Every canvas pixel still shows colour.
    bool CanvasIs(COLORREF colour)
    {
        GdiFlush();
        return surface->Picture(colour).find('.') == std::string::npos;
    }

    std::unique_ptr<GdiTestCanvas> surface;
    CDC* dc = nullptr;
    int width = 0;
    int height = 0;
};

// image becomes width × height of one colour and alpha.
inline void FillImage(CDIBSection& image, int width, int height, COLORREF colour, BYTE alpha)
{
    image.Create(width, height);
    image.FillOpaque(colour);
    image.FillAlpha(alpha);
}

// Pixel (x, y) of an image, y counted from the top: B, G, R, A.
inline BYTE* TopDownPixel(CDIBSection& image, int x, int y)
{
    return image.GetBits() + (size_t(image.GetHeight() - 1 - y) * image.GetWidth() + x) * 4;
}
