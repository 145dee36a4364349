#pragma once
// Pictures to compare what a peer drew with what we draw ourselves: our own
// rasterisation of a path list through the device-context layer, PNG files
// read through the imaging kit, and a comparison that leaves out the pixels
// near an edge, where every rasteriser has its own rules.

#include "exchange/ExportPathList.h"
#include "exchange/VectorPaths.h"

#include "platform/GdiTestCanvas.h"
#include "platform/gdi/Gdi.h"
#include "platform/imaging/ImagingKit.h"
#include "platform/imaging/KitFiles.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// A PNG file as 0x00RRGGBB words; empty when it cannot be read.
inline RgbPicture ReadPng(const std::string& path)
{
    RgbPicture picture;
    HISSRC source = _is6_OpenFileSourceW(CString::FromUtf8(path));
    if (!source)
        return picture;
    UINT w = 0, h = 0;
    HGLOBAL block = _is6_ReadPNG(source, &w, &h, 24, nullptr, 0);
    _is6_CloseSource(source);
    if (!block)
        return picture;
    const BYTE* rgb = static_cast<const BYTE*>(GlobalLock(block));
    picture.width = int(w);
    picture.height = int(h);
    picture.pixels.resize(size_t(w) * h);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    GlobalUnlock(block);
    GlobalFree(block);
    return picture;
}

// The pixels of a canvas as 0x00RRGGBB words.
inline RgbPicture PictureOf(GdiTestCanvas& canvas, int width, int height)
{
    GdiFlush();
    RgbPicture picture{width, height, std::vector<uint32_t>(size_t(width) * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels[size_t(y) * width + x] = canvas.At(x, y) & 0xFFFFFF;
    return picture;
}

// Our own drawing of the paths as the canvas paints them: each path on its
// own, over the ones before it, filled by its own rule (winding when it asks
// for it, else even-odd) or stroked one pixel wide, moved by (dx, dy).
inline RgbPicture RasterisePaths(const ExportPathList& paths, int width, int height, int dx = 0, int dy = 0)
{
    GdiTestCanvas canvas(width, height);
    HDC dc = canvas.dc;
    const auto point = [&](const VectorPoint& p) {
        return POINT{LONG(std::lround(p.x)) + dx, LONG(std::lround(p.y)) + dy};
    };
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        const CPolynome& path = *paths[i];
        const bool open = path.open != 0;
        SetPolyFillMode(dc, path.exportFillRule == 1 ? WINDING : ALTERNATE);
        BeginPath(dc);
        ForEachStep(path, [&](const VectorStep& step) {
            const POINT p = point(step.p[0]);
            if (step.kind == VectorStep::Move) {
                MoveToEx(dc, p.x, p.y, nullptr);
            } else if (step.kind == VectorStep::Line) {
                LineTo(dc, p.x, p.y);
            } else {
                const POINT curve[3] = {p, point(step.p[1]), point(step.p[2])};
                PolyBezierTo(dc, curve, 3);
            }
        });
        EndPath(dc);
        HPEN pen = CreatePen(PS_SOLID, 1, path.exportColor);
        HBRUSH brush = CreateSolidBrush(path.exportColor);
        HGDIOBJ oldPen = SelectObject(dc, open ? HGDIOBJ(pen) : GetStockObject(NULL_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        if (open)
            StrokePath(dc);
        else
            FillPath(dc);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    return PictureOf(canvas, width, height);
}

inline bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Empty when `drawn` matches `expected` wherever `expected` is one colour
// within `margin` pixels around; else a description of the differences.
inline std::string CompareAwayFromEdges(const RgbPicture& expected, const RgbPicture& drawn, int margin = 2,
                                        int tolerance = 3)
{
    std::ostringstream report;
    if (drawn.width != expected.width || drawn.height != expected.height) {
        report << "size " << drawn.width << "x" << drawn.height << ", expected " << expected.width << "x"
               << expected.height;
        return report.str();
    }
    int differences = 0;
    for (int y = margin; y < expected.height - margin; ++y) {
        for (int x = margin; x < expected.width - margin; ++x) {
            const uint32_t colour = expected.At(x, y);
            bool uniform = true;
            for (int v = -margin; v <= margin && uniform; ++v)
                for (int u = -margin; u <= margin && uniform; ++u)
                    uniform = expected.At(x + u, y + v) == colour;
            if (!uniform || Near(drawn.At(x, y), colour, tolerance))
                continue;
            if (++differences <= 5)
                report << "(" << x << ", " << y << ") is " << std::hex << drawn.At(x, y) << ", expected " << colour
                       << std::dec << "\n";
        }
    }
    if (differences)
        report << differences << " pixels differ";
    return report.str();
}

// Pixels of the picture within `tolerance` of the colour.
inline int CountColour(const RgbPicture& picture, uint32_t colour, int tolerance = 3)
{
    int count = 0;
    for (uint32_t p : picture.pixels)
        count += Near(p, colour, tolerance);
    return count;
}
