#pragma once
// Probes of node faces: a region of a node's box in workspace units, a test
// of the pixels' colour and what the region must show, checked on a memory
// context or on any picture of the workspace (a host window's pixels).

#include "engine/GraphNode.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace facetest {

using namespace torvane;

// Where the single-node tests place their box.
constexpr int kNodeX = 60;
constexpr int kNodeY = 40;
constexpr COLORREF kDark = RGB(32, 32, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kThumb = RGB(10, 200, 30);
constexpr COLORREF kSetColour = RGB(12, 200, 90);
constexpr COLORREF kWorkspace = RGB(102, 107, 121);

using Match = std::function<bool(COLORREF)>;
inline Match Is(COLORREF colour)
{
    return [colour](COLORREF c) { return c == colour; };
}
// Within a few steps of a colour in each channel: small smoothed text
// reaches its colour in few pixels.
inline Match Near(COLORREF colour, int by = 24)
{
    return [colour, by](COLORREF c) {
        return std::abs(GetRValue(c) - GetRValue(colour)) <= by && std::abs(GetGValue(c) - GetGValue(colour)) <= by &&
               std::abs(GetBValue(c) - GetBValue(colour)) <= by;
    };
}
// Light pixels, such as a gradient's white end.
inline Match Bright()
{
    return [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200; };
}

enum class Kind { kSome, kNone, kAll, kOver };
// kSome: a few pixels match; kNone: none; kAll: every one; kOver: more match
// than match `other`.
struct Expect {
    Kind kind;
    Match other;
};
inline const Expect kSome{Kind::kSome, nullptr};
inline const Expect kNone{Kind::kNone, nullptr};
inline const Expect kAll{Kind::kAll, nullptr};
inline Expect Over(COLORREF other)
{
    return Expect{Kind::kOver, Is(other)};
}

using PixelAt = std::function<COLORREF(int x, int y)>;

// The pixels of a region given in workspace units from (originX, originY), at the zoom.
inline RECT PixelsOf(const RECT& units, float zoom, int originX, int originY)
{
    return RECT{static_cast<int>((originX + units.left) * zoom), static_cast<int>((originY + units.top) * zoom),
                static_cast<int>((originX + units.right) * zoom), static_cast<int>((originY + units.bottom) * zoom)};
}

inline void ExpectPixels(const PixelAt& at, const RECT& r, const Match& match, const Expect& expect)
{
    int matching = 0, other = 0, total = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF c = at(x, y);
            matching += match(c) ? 1 : 0;
            other += expect.other && expect.other(c) ? 1 : 0;
            ++total;
        }
    ASSERT_GT(total, 0);
    switch (expect.kind) {
    case Kind::kSome: EXPECT_GE(matching, 3) << "of " << total; break;
    case Kind::kNone: EXPECT_EQ(matching, 0) << "of " << total; break;
    case Kind::kAll: EXPECT_EQ(matching, total); break;
    case Kind::kOver: EXPECT_GT(matching, other) << "of " << total; break;
    }
}

// A workspace-coloured memory context large enough for one node at zoom 2.
class Canvas {
public:
    Canvas() : m_canvas(kWidth, kHeight, kWorkspace, true) {}
    CDC* Dc() { return CDC::FromHandle(m_canvas.dc); }
    COLORREF ColorAt(int x, int y) { return m_canvas.ColorAt(x, y); }
    PixelAt Pixels()
    {
        return [this](int x, int y) {
            return x >= 0 && y >= 0 && x < kWidth && y < kHeight ? m_canvas.ColorAt(x, y) : CLR_INVALID;
        };
    }
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 300;

private:
    GdiTestCanvas m_canvas;
};

inline void ExpectRegion(Canvas& canvas, const RECT& units, float zoom, const Match& match, const Expect& expect)
{
    ExpectPixels(canvas.Pixels(), PixelsOf(units, zoom, kNodeX, kNodeY), match, expect);
}

// Columns from the first to the last matching pixel of a region.
inline int InkWidth(Canvas& canvas, const RECT& units, float zoom, COLORREF colour)
{
    const RECT r = PixelsOf(units, zoom, kNodeX, kNodeY);
    int first = r.right, last = r.left - 1;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (canvas.ColorAt(x, y) == colour) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return last >= first ? last - first + 1 : 0;
}

inline void Solid(CQuickBitmap& picture, int w, int h, COLORREF colour)
{
    picture.Create(w, h);
    picture.Fill(colour, 255);
}

} // namespace facetest
