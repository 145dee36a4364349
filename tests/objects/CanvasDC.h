#pragma once
// A memory device context over a 32-bit canvas, as the view draws objects
// into, and small pictures for the objects drawn onto it.

#include "objects/DrawObject.h"
#include "raster/DIBSection.h"

#include <gtest/gtest.h>

#include <cstring>

class CanvasDC : public ::testing::Test {
protected:
    void SetUp() override { MakeCanvas(64, 48, RGB(100, 100, 100)); }
    void TearDown() override
    {
        if (old) dc.SelectObject(old);
    }

    void MakeCanvas(int width, int height, COLORREF colour)
    {
        if (old) dc.SelectObject(old);
        if (!dc.GetSafeHdc()) {
            ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        }
        ASSERT_NE(canvas.CreateSection(&dc, width, height), nullptr);
        old = dc.SelectObject(canvas.GetSection());
        canvas.FillOpaque(colour);
    }

    COLORREF Pixel(int x, int y)
    {
        GdiFlush();
        return GetPixel(dc.GetSafeHdc(), x, y);
    }

    // Every canvas pixel still shows colour.
    bool CanvasIs(COLORREF colour)
    {
        for (int y = 0; y < canvas.GetHeight(); ++y)
            for (int x = 0; x < canvas.GetWidth(); ++x)
                if (Pixel(x, y) != colour) return false;
        return true;
    }

    CDC dc;
    CDIBSection canvas;
    HGDIOBJ old = nullptr;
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
