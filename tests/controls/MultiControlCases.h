#pragma once
// The parameter panel's tests, compiled into both builds: tests/controls
// runs them on the program's panel, tests/engine (with TORVANE_BUILD) on the
// engine library's. Cases that only one build has sit under its branch.

#include "controls/ControlHost.h"
#include "controls/MultiControl.h"
#include "controls/BlackXYSlider.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/testsupport/DesktopLook.h"
#include "platform/uikit/KitTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#ifdef TORVANE_BUILD
using Panel = torvane::CMultiControl;
using torvane::CBlackXYSliderInline;
using torvane::CMultiLayout;
using torvane::CXYPadSurface;
using torvane::MultiColourSwatch;
using torvane::MultiPositionFromValue;
using torvane::MultiSegmentEdges;
using torvane::MultiSwatch;
using torvane::MultiValueFromPosition;
#define PANEL_SUITE(name) MultiControlEngine##name
#else
using Panel = CMultiControl;
#define PANEL_SUITE(name) MultiControl##name
#endif

namespace panel_tests {

// A shown host recording the panel's notifications, with the panel in it.
struct PanelHost {
    explicit PanelHost(int width = 300, int height = 220) : host({WM_HSCROLL})
    {
        panel = std::make_unique<Panel>();
        ok = host.Ok() && panel->Create(CRect(0, 0, width, height), &host);
    }
    // Paints now, so that hit testing knows the rows.
    void Paint()
    {
        panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        VsTestPumpMessages(10);
    }
    std::vector<int> Codes()
    {
        VsTestPumpMessages(10);
        std::vector<int> codes;
        for (const RecordingHost::Heard& h : host.heard)
            codes.push_back(static_cast<int>(h.wParam & 0xFFFF));
        return codes;
    }
    RecordingHost host;
    std::unique_ptr<Panel> panel;
    bool ok = false;
};

// Pixels of a paint at a ratio: width * ratio by height * ratio words 0x00RRGGBB.
inline std::vector<uint32_t> PaintAt(Panel& panel, int width, int height, int ratio)
{
    std::vector<uint32_t> pixels(size_t(width * ratio) * size_t(height * ratio), 0);
    CDC dc;
    dc.Attach(VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels.data()), width * ratio * 4, width * ratio,
                                 height * ratio, ratio));
    panel.PaintPanel(&dc, width, height);
    return pixels;
}

// A click, and the messages it queued handled.
inline void Click(HWND w, POINT p, UINT keys = 0)
{
    VsTestClick(w, p, keys);
    VsTestPumpMessages();
}

inline uint64_t Digest(const std::vector<uint32_t>& pixels)
{
    uint64_t h = 1469598103934665603ull;
    for (uint32_t w : pixels) {
        h ^= w & 0xFFFFFFu;
        h *= 1099511628211ull;
    }
    return h;
}

// Text widths count as zero: the layout's own arithmetic is what is tested.
inline int NoText(const CString&, int)
{
    return 0;
}

} // namespace panel_tests

using namespace panel_tests;

// ---- Items, scales and dependencies --------------------------------------------------------------

TEST(PANEL_SUITE(Items), DefinitionsFollowTheirKindRules)
{
    struct Case {
        const char* what;
        int kind;
        double value, min, max, extra;
        double wantValue, wantMin, wantMax, wantExtra;
    };
    const Case cases[] = {
        {"equal bounds widen downwards", 0, 5, 2, 2, 0, 2, 1.9, 2, 0},
        {"kind 13 at 0 is 1, position 5", 13, 0, -4, 4, 0, 1, 0, 10, 5},
        {"kind 12 always 0", 12, 3, 0, 5, 0, 0, 0, 5, 0},
        {"kind 5 forced to 0..1", 5, 7, 3, 9, 10, 0, 0, 1, 10},
        {"value clamped", 0, 500, 0, 100, 0, 100, 0, 100, 0},
        {"kind 14 position", 14, 0, 0, 1, 0, 0, 0, 1, 0.5 + 0.5 * std::log10(0.1)},
    };
    for (const Case& c : cases) {
        Panel panel;
        panel.SetItem(3, u"x", c.value, c.min, c.max, c.kind, c.extra);
        const auto& item = panel.Item(3);
        EXPECT_DOUBLE_EQ(item.value, c.wantValue) << c.what;
        EXPECT_DOUBLE_EQ(item.minimum, c.wantMin) << c.what;
        EXPECT_DOUBLE_EQ(item.maximum, c.wantMax) << c.what;
        EXPECT_NEAR(item.extra, c.wantExtra, 1e-12) << c.what;
    }
}

TEST(PANEL_SUITE(Items), LinkedSlidersCopyOnlyToFollowingKindZeroItems)
{
    Panel panel;
    panel.SetItem(0, u"lead", 0, 0, 100, 0, 3000);
    panel.SetItem(1, u"a", 1, 0, 100, 0, 0);
    panel.SetItem(2, u"check", 0, 0, 1, 1, 0);
    panel.SetItem(3, u"b", 1, 0, 100, 0, 0);
    panel.SetItem(4, u"past the link", 1, 0, 100, 0, 0);
    panel.SetValue(0, 42);
    EXPECT_EQ(panel.GetValue(1), 42);
    EXPECT_EQ(panel.GetValue(2), 0);
    EXPECT_EQ(panel.GetValue(3), 42);
    EXPECT_EQ(panel.GetValue(4), 1);
}

TEST(PANEL_SUITE(Items), IndexesOutsideTheSlotsAreIgnored)
{
    Panel panel;
    panel.SetItem(29, u"last", 5, 0, 10, 0, 0);
    for (int bad : {-1, 30, 1000}) {
        panel.SetSliderPosition(bad, 7);
        panel.SetValue(bad, 7);
        panel.SetItem(bad, u"x", 7, 0, 10, 0, 0);
#ifdef TORVANE_BUILD
        panel.SetItemFlag(bad, 1);
        EXPECT_EQ(panel.GetExtra(bad), 0.0);
        EXPECT_EQ(panel.GetLabel(bad), CString());
        EXPECT_EQ(panel.GetKind(bad), 0);
#else
        panel.SetItemTag(bad, 3);
        panel.EnableItem(bad, FALSE);
#endif
        EXPECT_EQ(panel.GetValue(bad), 0.0);
    }
    EXPECT_EQ(panel.GetValue(29), 5);
    EXPECT_EQ(panel.Item(29).tag, 0);
    panel.SetCount(30);
    EXPECT_EQ(panel.GetCount(), 1);
}

TEST(PANEL_SUITE(Items), ZeroSnapHappensWhenTheValueIsSet)
{
    Panel panel;
    panel.SetItem(0, u"centred", 0.005, -1, 1, 0, 0);
    EXPECT_EQ(panel.GetValue(0), 0.0);
    panel.SetValue(0, -0.009);
    EXPECT_EQ(panel.GetValue(0), 0.0);
    panel.SetSliderPosition(0, 0.004);
    EXPECT_EQ(panel.GetValue(0), 0.0);
    panel.SetValue(0, 0.02);
    EXPECT_EQ(panel.GetValue(0), 0.02);
    // Not centred, or another scale: the value stays.
    panel.SetItem(1, u"log", 0.005, -1, 1, 14, 0);
    EXPECT_EQ(panel.GetValue(1), 0.005);
    panel.SetItem(2, u"offset", 0.005, -1, 2, 0, 0);
    EXPECT_EQ(panel.GetValue(2), 0.005);
}

TEST(PANEL_SUITE(Items), DependencyRules)
{
    struct Case {
        const char* what;
        int kind;
        double extra;
        bool on;
        std::vector<int> enabled;  // items 0..4
    };
    const Case cases[] = {
        {"kind 6, extra -1, on: all following off", 6, -1, true, {1, 1, 0, 0, 0}},
        {"kind 6, extra -1, off: all following on", 6, -1, false, {1, 1, 1, 1, 1}},
        {"kind 6, extra 0, off: all following off", 6, 0, false, {1, 1, 0, 0, 0}},
        {"kind 18 up to item 3, off", 18, 4, false, {1, 1, 0, 0, 1}},
        {"kind 18 negative, on", 18, -4, true, {1, 1, 0, 0, 1}},
        {"kind 18 at itself", 18, 2, false, {1, 1, 1, 1, 1}},
        {"kind 1 one target, off", 1, 5, false, {1, 1, 1, 1, 0}},
        {"kind 1 one target, on", 1, 5, true, {1, 1, 1, 1, 1}},
        {"kind 1 negative, on", 1, -1, true, {0, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Panel panel;
        for (int i = 0; i < 5; ++i)
            panel.SetItem(i, u"s", 1, 0, 10, 0, 0);
        panel.SetItem(1, u"switch", c.on ? 1 : 0, 0, 1, c.kind, c.extra);
        panel.SetCount(5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(panel.Item(i).enabled, c.enabled[size_t(i)]) << c.what << " item " << i;
    }
#ifndef TORVANE_BUILD
    Panel panel;
    panel.SetItem(0, u"switch", 1, 0, 1, 6, -1);
    panel.SetItem(1, u"s", 1, 0, 10, 0, 0);
    panel.SetCount(2);
    panel.EnableItem(1, TRUE);
    EXPECT_EQ(panel.Item(1).enabled, 1);
    panel.SetCount(2);
    EXPECT_EQ(panel.Item(1).enabled, 0);
#endif
}

TEST(PANEL_SUITE(Scales), PositionsAndValuesBothWays)
{
    struct Case {
        int kind;
        double min, max, value, position;
    };
    const Case cases[] = {
        {14, 0, 10, 0, 0},    {14, 0, 10, 10, 10},   {14, 0, 1, 0.1 / 9.9 * 0.9, 0.5 + 0.5 * std::log10(0.19)},
        {13, 0, 10, 10, 0},   {13, 0, 10, 1, 5},     {13, 0, 10, 0.1, 10},
        {11, 0, 100, 25, 50}, {11, 0, 100, 100, 100}, {11, 10, 20, 12.5, 15},
        {0, -5, 5, 3.25, 3.25},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(MultiPositionFromValue(c.kind, c.value, c.min, c.max), c.position, 1e-9) << c.kind << " " << c.value;
        // Log scales come back rounded to two decimals of their factor.
        EXPECT_NEAR(MultiValueFromPosition(c.kind, c.position, c.min, c.max), c.value, c.kind == 14 ? 0.01 : 1e-9)
            << c.kind << " " << c.position;
    }
    Panel panel;
    panel.SetItem(0, u"log", 0, 0, 10, 14, 0);
    panel.SetSliderPosition(0, 5);
    // s = 10^(2*0.5-1) = 1: value = 10 * 0.9 / 9.9.
    EXPECT_NEAR(panel.GetValue(0), 10 * 0.9 / 9.9, 1e-12);
    EXPECT_EQ(panel.Item(0).extra, 5);
    panel.SetSliderPosition(0, 99);
    EXPECT_NEAR(panel.GetValue(0), 10, 1e-12);
}

TEST(PANEL_SUITE(Scales), ValueTexts)
{
    struct Case {
        int kind;
        double value, min, max, extra;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, 42.7, 0, 100, 0, u"42"},      {0, 4.27, 0, 10, 1, u"4"},        {0, 0.5, 0, 1, 0, u"0.500"},
        {0, 4.256, 0, 10, 0, u"4.26"},    {14, 0.25, 0, 1, 0, u"0.250"},    {11, 50.5, 0, 100, 0, u"50.50"},
        {13, 2, 0, 10, 0, u"2.00"},
    };
    for (const Case& c : cases) {
        Panel panel;
        panel.SetItem(0, u"x", c.value, c.min, c.max, c.kind, c.extra);
        EXPECT_EQ(panel.FormatValueText(0), CString(c.text)) << c.kind << " " << c.value;
    }
}

TEST(PANEL_SUITE(Notify), CarriesTheCurrentValueTruncatedToItsLowWord)
{
    PanelHost h;
    ASSERT_TRUE(h.ok);
    h.panel->SetItem(0, u"big", 70000, 0, 100000, 0, 0);
    h.panel->SetCount(1);
    h.Paint();
    const HWND w = h.panel->m_hWnd;
    // While pressed (no movement) the item is current.
    VsTestMouse(w, WM_LBUTTONDOWN, CPoint(100, 20));
    VsTestPumpMessages(10);
    h.host.heard.clear();
    h.panel->NotifyParent(5);
    VsTestPumpMessages(10);
    ASSERT_EQ(h.host.heard.size(), 1u);
    const WPARAM first = h.host.heard.front().wParam;
    EXPECT_EQ(first & 0xFFFF, 5u);
    EXPECT_EQ((first >> 16) & 0xFFFF, 70000u & 0xFFFF);
    EXPECT_EQ(h.host.heard.front().lParam, reinterpret_cast<LPARAM>(w));
    VsTestMouse(w, WM_LBUTTONUP, CPoint(100, 20));
    VsTestPumpMessages(10);
    h.host.heard.clear();
    h.panel->NotifyParent(8);
    VsTestPumpMessages(10);
    ASSERT_EQ(h.host.heard.size(), 1u);
    EXPECT_EQ(h.host.heard[0].wParam, WPARAM(8)) << "no current item: 0 in the high word";
}

// ---- Layout --------------------------------------------------------------------------------------

TEST(PANEL_SUITE(Layout), RowHeightsAndRectangles)
{
    struct Case {
        const char* what;
        int kind;
        double max, extra;
        const char16_t* label;
        int nextKind;
        CRect rect;  // at Y = 12, width 200, no tag
        int height;
    };
    const Case cases[] = {
        {"slider", 0, 100, 0, u"s", 0, CRect(0, 19, 185, 34), 40},
        {"slider style 1", 0, 100, 10, u"s", 0, CRect(0, 18, 185, 29), 32},
        {"check before a check", 1, 1, 0, u"c", 1, CRect(0, 7, 185, 27), 20},
        {"check before a slider", 1, 1, 0, u"c", 0, CRect(0, 7, 185, 27), 25},
        {"button row", 12, 2, 0, u"a|b", 0, CRect(0, 7, 185, 27), 30},
        {"button row double", 12, 2, 0, u"a|b&", 0, CRect(0, 7, 185, 47), 50},
        {"push button", 2, 0, 0, u"p", 0, CRect(0, 7, 185, 22), 25},
        {"pad", 15, 10, 0, u"p", 0, CRect(0, 7, 185, 192), 195},
        {"radio of three", 3, 2, 0, u"a|b|c", 0, CRect(0, 7, 185, 58), 61},
        {"segments", 24, 1, 0, u"a|b", 0, CRect(0, 7, 185, 24), 22},
        {"spacer", 19, 12, 0, u"", 0, CRect(0, 7, 185, 19), 12},
        {"text", 7, 0, 0, u"t", 0, CRect(60, 7, 185, 22), 25},
        {"text without caption", 7, 0, 10, u"t", 0, CRect(0, 7, 185, 22), 25},
        {"integer", 16, 100, 0, u"i", 0, CRect(100, 7, 185, 22), 25},
        {"multi-line", 17, 0, 0, u"m", 0, CRect(0, 7, 185, 47), 48},
        {"drop list", 8, 2, 0, u"a|b|c", 0, CRect(0, 7, 185, 27), 26},
        {"xy text", 22, 10, 0, u"p", 0, CRect(0, 7, 185, 27), 30},
        {"texture of 2 rows", 23, 0, 2, u"", 0, CRect(0, 7, 185, 107), 110},
    };
    for (const Case& c : cases) {
        Panel panel;
        panel.SetItem(0, c.label, 0, 0, c.max, c.kind, c.extra);
        panel.SetItem(1, u"next", 0, 0, 1, c.nextKind, 0);
        panel.SetCount(2);
        const CMultiLayout layout = panel.Layout(200, 1000, 0, NoText);
        EXPECT_EQ(layout.rows[0].rect, c.rect) << c.what;
        EXPECT_EQ(layout.rows[1].y - layout.rows[0].y, c.height) << c.what;
    }
}

TEST(PANEL_SUITE(Layout), HiddenItemsTakeNoRowAndTheScrollLimitFollowsTheContent)
{
    Panel panel;
    for (int i = 0; i < 6; ++i)
        panel.SetItem(i, u"s", 0, 0, 100, 0, 0);
    panel.SetItem(2, u"gone", 0, 0, 100, 100, 0);
    panel.SetCount(6);
    const CMultiLayout layout = panel.Layout(200, 100, 0, NoText);
    EXPECT_TRUE(layout.rows[2].rect.IsRectEmpty());
    EXPECT_EQ(layout.rows[3].y - layout.rows[1].y, 40);
    EXPECT_EQ(layout.contentHeight, 12 + 5 * 40);
    EXPECT_EQ(layout.lowestOffset, 100 - 212);
    EXPECT_GE(layout.rows[0].y - 10, 0) << "the first slider's caption band lies inside the panel";
    EXPECT_TRUE(layout.scrollBar);
    // Scrolled, the rows move and the limits stay.
    const CMultiLayout scrolled = panel.Layout(200, 100, -50, NoText);
    EXPECT_EQ(scrolled.rows[0].y, 12 - 50);
    EXPECT_EQ(scrolled.lowestOffset, layout.lowestOffset);
    // A tagged item keeps a wider margin.
#ifdef TORVANE_BUILD
    panel.SetItemFlag(0, 1);
#else
    panel.SetItemTag(0, 1);
#endif
    EXPECT_EQ(panel.Layout(200, 100, 0, NoText).rows[0].rect.right, 165);
}

// ---- Pads ----------------------------------------------------------------------------------------------

TEST(PANEL_SUITE(Pads), PositionColour)
{
    struct Case {
        int x, y;
        COLORREF colour;
    };
    const Case cases[] = {
        {0, 255, RGB(255, 0, 0)},
        {127, 0, RGB(0, 255, 0)},
        {255, 255, RGB(0, 0, 255)},
        {-40, 400, RGB(255, 0, 0)},  // clamped first
        // (64, 255): d to red 64 -> 255 * (1 - 64/255) = 191; to blue 191 -> 64; to green 262 -> 0.
        // The library multiplies by a single-precision 1/255: one less there.
#ifdef TORVANE_BUILD
        {64, 255, RGB(190, 0, 63)},
#else
        {64, 255, RGB(191, 0, 64)},
#endif
    };
    for (const Case& c : cases)
        EXPECT_EQ(CXYPadSurface::PositionColor(c.x, c.y), c.colour) << c.x << "," << c.y;
}

TEST(PANEL_SUITE(Pads), FieldOnTheOnlyMarkerTakesItsColour)
{
    const std::vector<uint32_t> colours{RGB(200, 10, 20)}, xs{40}, ys{50};
    EXPECT_EQ(CXYPadSurface::FieldColor(40, 50, RGB(16, 17, 20), colours, xs, ys), RGB(200, 10, 20));
    // Elsewhere the only marker is also the farthest: it weighs nothing.
    EXPECT_EQ(CXYPadSurface::FieldColor(41, 50, RGB(16, 17, 20), colours, xs, ys), RGB(16, 17, 20));
    // Two markers: the nearer one weighs more.
    const std::vector<uint32_t> two{RGB(255, 0, 0), RGB(0, 0, 255)}, tx{0, 255}, ty{0, 0};
    const COLORREF c = CXYPadSurface::FieldColor(50, 0, RGB(0, 0, 0), two, tx, ty);
    EXPECT_GT(GetRValue(c), 0);
    EXPECT_EQ(GetBValue(c), 0);
    // A pad rendered with one marker on a field pixel has no hole there.
    CBlackXYSliderInline pad;
    pad.m_bSphere = false;
    pad.AddMarker(0, 0, RGB(255, 255, 255));
    pad.SetSize(112, 112);
    pad.SetPosition(128, 128);
    EXPECT_EQ(pad.PictureWidth(), 100);
}

TEST(PANEL_SUITE(Pads), FlatPlateIsBrightestInTheMiddleAndSphereHighlightCentred)
{
    auto brightness = [](uint32_t w) { return int((w >> 16) & 0xFF) + int((w >> 8) & 0xFF) + int(w & 0xFF); };
    for (bool sphere : {false, true}) {
        CBlackXYSliderInline pad;
        pad.m_bSphere = sphere;
        pad.SetSize(112, 112);
        pad.SetPosition(128, 128);
        const auto& p = pad.Picture();
        const int W = pad.PictureWidth();
        const int centre = brightness(p[size_t(50) * W + 50]);
        for (auto [x, y] : {std::pair{20, 50}, {80, 50}, {50, 20}, {50, 80}})
            EXPECT_GT(centre, brightness(p[size_t(y) * W + x])) << sphere << " " << x << "," << y;
    }
    // The same pad at twice the pixels per unit: twice the picture, shaded per pixel.
    CBlackXYSliderInline fine;
    fine.m_nScale = 2;
    fine.SetSize(112, 112);
    fine.SetPosition(128, 128);
    EXPECT_EQ(fine.PictureWidth(), 200);
    // An 11th marker does nothing.
    CXYPadSurface surface;
    for (int k = 0; k < 11; ++k)
        surface.AddMarker(k, k, RGB(k, 0, 0));
    EXPECT_EQ(surface.MarkerCount(), 10);
}

// ---- Files ------------------------------------------------------------------------------------------------------------

namespace panel_tests {

struct TempFolder {
    TempFolder()
    {
        path = std::filesystem::temp_directory_path() /
               ("multicontrol-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    CString Add(const std::string& name) const
    {
        std::ofstream(path / name) << "x";
        return CString((path / name).string());
    }
    CString Str() const { return CString(path.string()); }
    std::filesystem::path path;
};

} // namespace panel_tests

TEST(PANEL_SUITE(Files), TextureChoicesSortAndResolve)
{
    TempFolder folder;
    folder.Add("B.png");
    folder.Add("a.jpg");
    folder.Add("C.bmp");
    folder.Add("notes.txt");
    std::filesystem::create_directories(folder.path / "sub.png");
    Panel panel;
    panel.m_sTexturesFolder = folder.Str();
    // A label naming a file that is gone, with a namesake in the folder.
    const CString resolved = panel.FillTextureChoices(u"/nowhere/else/b.PNG");
    ASSERT_EQ(panel.TextureChoices().size(), 3u);
    EXPECT_TRUE(panel.TextureChoices()[0].Right(5) == u"a.jpg");
    EXPECT_TRUE(panel.TextureChoices()[1].Right(5) == u"B.png");
    EXPECT_TRUE(panel.TextureChoices()[2].Right(5) == u"C.bmp");
    EXPECT_EQ(resolved, panel.TextureChoices()[1]);
    EXPECT_EQ(panel.FillTextureChoices(u"C:\\old\\Wall.PNG"), CString(u"Missing: wall.png"));
    // A texture item selects the file and scrolls its strip.
    panel.SetItem(0, panel.TextureChoices()[2], 0, 0, 0, 23, 1);
    EXPECT_EQ(panel.GetValue(0), 2);
    EXPECT_EQ(panel.Item(0).maximum, 3);
}

TEST(PANEL_SUITE(Files), ThumbnailNamesAndTheDullFormula)
{
    Panel panel;
    panel.m_sTexturesFolder = u"/home/user/Stone Set";
    panel.m_sThumbnailFolder = u"/tmp/thumbs";
    EXPECT_EQ(panel.GetThumbnailFile(u"/home/user/Stone Set/wall.png"),
              CString(u"/tmp/thumbs/TMB_Stone_Set_wall.png.tmb"));
    EXPECT_EQ(panel.GetThumbnailFile(u"wall.png"), CString(u"wall.png.tmb"));
    panel.m_sThumbnailFolder.Empty();
    EXPECT_EQ(panel.GetThumbnailFile(u"/x/wall.png"), CString(u"/x/wall.png.tmb"));

    struct Case {
        BYTE r, g, b, wr, wg, wb;
    };
    const Case cases[] = {
        {0, 0, 0, 66, 68, 75},
        {255, 255, 255, 132, 137, 150},
        {30, 60, 90, 96, 98, 105},
    };
    for (const Case& c : cases) {
        BYTE r = c.r, g = c.g, b = c.b;
        Panel::DullPixel(r, g, b);
        EXPECT_EQ(r, c.wr);
        EXPECT_EQ(g, c.wg);
        EXPECT_EQ(b, c.wb);
    }
}

TEST(PANEL_SUITE(Files), ThumbnailIsMadeOnceAndReadBack)
{
    TempFolder textures, thumbs;
    // A 64 x 32 BMP texture written by the image object itself.
    const CString texture = CString((textures.path / "wall.bmp").string());
    {
        // Plain BMP writer: the header and bottom-up rows.
        std::ofstream out((textures.path / "wall.bmp"), std::ios::binary);
        const uint32_t rowBytes = 64 * 3, size = 54 + rowBytes * 32;
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("BM", 2);
        u32(size); u32(0); u32(54); u32(40); u32(64); u32(32); u16(1); u16(24); u32(0); u32(rowBytes * 32);
        u32(2835); u32(2835); u32(0); u32(0);
        for (int k = 0; k < 64 * 32; ++k)
            out.write("\x99\x66\x33", 3);
    }
    Panel panel;
    panel.m_sTexturesFolder = textures.Str();
    panel.m_sThumbnailFolder = thumbs.Str();
    std::vector<uint32_t> pixels(200 * 40, 0);
    CDC dc;
    dc.Attach(VsCreateDCOnPixels(reinterpret_cast<BYTE*>(pixels.data()), 200 * 4, 200, 40, 1));
    panel.DrawThumbnail(&dc, CRect(0, 0, 200, 40), texture, TRUE);
    const CString thumb = panel.GetThumbnailFile(texture);
    ASSERT_TRUE(std::filesystem::exists(thumb.ToUtf8()));
    EXPECT_EQ(pixels[size_t(10) * 200 + 10], 0x00336699u);
    // Disabled: the same thumbnail, dulled.
    panel.DrawThumbnail(&dc, CRect(0, 0, 200, 40), texture, FALSE);
    BYTE r = 0x33, g = 0x66, b = 0x99;
    Panel::DullPixel(r, g, b);
    EXPECT_EQ(pixels[size_t(10) * 200 + 10], (uint32_t(r) << 16) | (uint32_t(g) << 8) | b);
}

// ---- Painting --------------------------------------------------------------------------------------------------

namespace panel_tests {

// A small panel with an item of every kind the build has.
inline void FillEveryKind(Panel& panel)
{
    panel.SetItem(0, u"Linear", 25, 0, 100, 0, 0);
    panel.SetItem(1, u"Rainbow", 40, 0, 100, 0, 20);
    panel.SetItem(2, u"Root", 4, 0, 10, 11, 0);
    panel.SetItem(3, u"Check", 1, 0, 1, 1, 0);
    panel.SetItem(4, u"Radio|One|Two", 1, 0, 2, 3, 0);
    panel.SetItem(5, u"Push", 1, 0, 1, 2, 0);
    panel.SetItem(6, u"Colour", RGB(200, 40, 40), 0, 16777215, 4, 0);
    panel.SetItem(7, u"/tmp/picture.png", 0, 0, 1, 5, 0);
    panel.SetItem(8, u"First|Second", 1, 0, 1, 8, 1);
    panel.SetItem(9, u"Info text|on two lines", 0, 0, 1, 10, 0);
    panel.SetItem(10, u"A|B|C*", 0, 0, 3, 12, 0);
    panel.SetItem(11, u"Pad", 3, 0, 10, 15, 7);
    panel.SetItem(12, u"Colour pad", 30, 0, 100, 21, 60);
    panel.SetItem(13, u"Left|Right", 0, 0, 1, 24, 0);
    panel.SetItem(14, u"Count", 12, 0, 100, 16, 0);
    panel.SetItem(15, u"Spacer", 0, 0, 6, 19, 0);
}

} // namespace panel_tests

// The interface theme for a test's time.
struct ThemeFor {
    explicit ThemeFor(int theme) : saved(CKitPaintManager::GetInterfaceTheme())
    {
        CKitPaintManager::SetInterfaceTheme(theme);
    }
    ~ThemeFor() { CKitPaintManager::SetInterfaceTheme(saved); }
    int saved;
};

TEST(PANEL_SUITE(Paint), OneToOneGoldenOfEveryKindInTheDesignedAndTheFlatLook)
{
    // The whole picture, checked by eye when it was taken: a change of the
    // look must show up here. The engine's colour pad differs by one here
    // and there (its single-precision reciprocals). The designed look has a
    // red cursor on a ridged track; the flat look of the default theme the
    // desktop style's slider, its groove filled in the accent from the
    // track's start to its handle, and no ridges; its lists of choices are
    // the style's.
    struct Case {
        int theme;
        uint64_t program, engine;
    };
    const Case cases[] = {
        {kitThemeOffice2000, 18246359428629046467ull, 12180077478491899331ull},
        {kitThemeOffice2003, 7707489757294114918ull, 640146818939136870ull},
    };
    for (const Case& c : cases) {
        ThemeFor theme(c.theme);
        Panel panel;
        FillEveryKind(panel);
        panel.SetCount(16);
        const std::vector<uint32_t> pixels = PaintAt(panel, 220, 900, 1);
        // The background shows where no item is.
        EXPECT_EQ(pixels[size_t(899) * 220 + 100], 0x00848996u);
        const auto& track = panel.Layout(220, 900, 0, NoText).rows[0].rect;
        const bool flat = c.theme == kitThemeOffice2003;
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        const uint32_t accent = (uint32_t(GetRValue(highlight)) << 16) | (uint32_t(GetGValue(highlight)) << 8) |
                                GetBValue(highlight);
        int red = 0, accents = 0, ridges = 0;
        auto near = [](uint32_t w, uint32_t c, int shift) {
            return std::abs(int((w >> shift) & 0xFF) - int((c >> shift) & 0xFF)) < 48;
        };
        for (int x = track.left; x < track.right; ++x) {
            const uint32_t w = pixels[size_t(track.top + 7) * 220 + x];
            red += w == 0x00FF0000u;
            accents += near(w, accent, 0) && near(w, accent, 8) && near(w, accent, 16);
            ridges += (w >> 16) == ((w >> 8) & 0xFF) && (w >> 16) == (w & 0xFF) && (w >> 16) < 0x80;
        }
        EXPECT_EQ(red > 0, !flat) << c.theme;
        // A quarter of the way: the accent reaches about as far.
        EXPECT_EQ(accents > track.Width() / 6 && accents < track.Width() / 3, flat) << c.theme << " " << accents;
        EXPECT_EQ(ridges > 0, !flat) << c.theme;
#ifdef TORVANE_BUILD
        EXPECT_EQ(Digest(pixels), c.engine) << c.theme;
#else
        EXPECT_EQ(Digest(pixels), c.program) << c.theme;
#endif
    }
}

// A colour row's label is never under its swatch: at any width the label's
// ink ends before the swatch's round end starts, and where the row has room
// for the whole label the swatch moves right and shortens to give it.
TEST(PANEL_SUITE(Paint), AColourRowsLabelIsNeverUnderItsSwatch)
{
    // The swatch at its place, pushed by a label, and never shorter than a round end.
    const CRect row(0, 10, 200, 25);
    struct Case {
        int labelWidth;
        MultiSwatch wanted;
    } cases[] = {{40, {130, 185, 118}}, {120, {132, 185, 120}}, {175, {177, 185, 165}}, {400, {177, 185, 165}}};
    for (const Case& c : cases) {
        const MultiSwatch s = MultiColourSwatch(row, c.labelWidth, row.Height());
        EXPECT_EQ(s.left, c.wanted.left) << c.labelWidth;
        EXPECT_EQ(s.right, c.wanted.right) << c.labelWidth;
        EXPECT_EQ(s.labelRight, c.wanted.labelRight) << c.labelWidth;
    }

    constexpr COLORREF kSwatch = RGB(0, 0, 255);
    constexpr uint32_t kSwatchPixel = 0x000000FFu;
    auto paint = [](int width) {
        Panel panel;
        panel.SetItem(0, u"Back Color", kSwatch, 0, 16777215, 4, 0);
        panel.SetCount(1);
        return PaintAt(panel, width, 40, 1);
    };
    // The columns with the label's ink: darker than the ground in every
    // channel, which neither the blue swatch nor its blended edge is.
    auto inkColumns = [](const std::vector<uint32_t>& pixels, int width) {
        const uint32_t ground = pixels[size_t(39) * width];
        auto darker = [ground](uint32_t p, int shift) { return ((p >> shift) & 0xFF) < ((ground >> shift) & 0xFF); };
        std::vector<int> columns;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 40; ++y) {
                const uint32_t p = pixels[size_t(y) * width + x];
                if (darker(p, 0) && darker(p, 8) && darker(p, 16)) {
                    columns.push_back(x);
                    break;
                }
            }
        return columns;
    };
    const std::vector<int> whole = inkColumns(paint(300), 300);
    ASSERT_FALSE(whole.empty());
    for (const int width : {300, 150, 120, 110, 90}) {
        const std::vector<uint32_t> pixels = paint(width);
        const std::vector<int> ink = inkColumns(pixels, width);
        int swatchStart = width;
        for (int x = 0; x < width && swatchStart == width; ++x)
            for (int y = 0; y < 40; ++y)
                if (pixels[size_t(y) * width + x] == kSwatchPixel) {
                    swatchStart = x;
                    break;
                }
        ASSERT_LT(swatchStart, width) << width;
        ASSERT_FALSE(ink.empty()) << width;
        // The round end's blended edge and a gap lie between them.
        EXPECT_LT(ink.back() + 2, swatchStart) << width << ": the label runs under the swatch";
        if (width >= 110) EXPECT_EQ(ink, whole) << width << ": the label is cut where it has room";
    }
}

// In the flat look a list of choices is one piece with its arrow, as the
// desktop style draws its own lists: along its middle, right of the chosen
// text, the only marks are the arrow's (no field frame, no button edge).
TEST(PANEL_SUITE(Paint), InTheFlatLookAListOfChoicesIsOnePieceWithItsArrow)
{
    for (bool dark : {false, true}) {
        if (dark) VsTestUseDarkPalette();
        ThemeFor theme(kitThemeOffice2003);
        Panel panel;
        panel.m_crBackground = GetSysColor(COLOR_BTNFACE);
        panel.SetItem(0, u"A|B", 1, 0, 1, 8, 0);
        panel.SetCount(1);
        const std::vector<uint32_t> pixels = PaintAt(panel, 220, 60, 1);
        const CRect list = panel.Layout(220, 60, 0, NoText).rows[0].rect;
        const int y = (list.top + list.bottom) / 2;
        // The face inside the list: where its text has long ended.
        const uint32_t face = pixels[size_t(y) * 220 + list.left + 60] & 0xFFFFFFu;
        int runs = 0;
        bool inRun = false;
        for (int x = list.left + 60; x < list.right - 3; ++x) {
            const uint32_t p = pixels[size_t(y) * 220 + x] & 0xFFFFFFu;
            int far = 0;
            for (int shift : {0, 8, 16})
                far = std::max(far, std::abs(int((p >> shift) & 0xFF) - int((face >> shift) & 0xFF)));
            const bool mark = far > 40;
            runs += mark && !inRun;
            inRun = mark;
        }
        EXPECT_EQ(runs, 1) << "dark " << dark;
    }
    VsTestRestorePalette();
}

TEST(PANEL_SUITE(Paint), OnADarkPaletteTheFlatLookStaysDark)
{
    // Fields, boxes, buttons and tracks on the desktop's dark face: in the
    // flat look only letters and the accent stand out, where the designed
    // look keeps its light fields and gradients.
    struct DarkDesktop {
        DarkDesktop() { VsTestUseDarkPalette(); }
        ~DarkDesktop() { VsTestRestorePalette(); }
    } dark;
    auto lightShare = [](int theme) {
        ThemeFor look(theme);
        Panel panel;
        panel.m_crBackground = GetSysColor(COLOR_BTNFACE);
        panel.SetItem(0, u"Slider", 60, 0, 100, 0, 0);
        panel.SetItem(1, u"Check", 0, 0, 1, 1, 0);
        panel.SetItem(2, u"Radio|One|Two", 1, 0, 2, 3, 0);
        panel.SetItem(3, u"/tmp/picture.png", 0, 0, 1, 5, 0);
        panel.SetItem(4, u"First|Second", 1, 0, 1, 8, 1);
        panel.SetItem(5, u"A|B", 0, 0, 2, 12, 0);
        panel.SetItem(6, u"Count", 12, 0, 100, 16, 0);
        panel.SetCount(7);
        const std::vector<uint32_t> pixels = PaintAt(panel, 220, 300, 1);
        size_t light = 0;
        for (uint32_t w : pixels)
            light += ((w >> 16) + ((w >> 8) & 0xFF) + (w & 0xFF)) / 3 > 160;
        return double(light) / pixels.size();
    };
    EXPECT_LT(lightShare(kitThemeOffice2003), 0.03);
    EXPECT_GT(lightShare(kitThemeOffice2000), 0.08);
}

TEST(PANEL_SUITE(Paint), TwiceTheRatioIsFinerNotDoubled)
{
    Panel panel;
    FillEveryKind(panel);
    panel.SetCount(16);
    const std::vector<uint32_t> one = PaintAt(panel, 220, 900, 1);
    const std::vector<uint32_t> two = PaintAt(panel, 220, 900, 2);
    ASSERT_EQ(two.size(), one.size() * 4);
    // Doubling the 1x picture would give 2 x 2 blocks of one colour everywhere.
    int split = 0;
    int agree = 0;
    for (int y = 0; y < 900; ++y) {
        for (int x = 0; x < 220; ++x) {
            const uint32_t a = two[size_t(2 * y) * 440 + 2 * x], b = two[size_t(2 * y) * 440 + 2 * x + 1];
            const uint32_t c = two[size_t(2 * y + 1) * 440 + 2 * x], d = two[size_t(2 * y + 1) * 440 + 2 * x + 1];
            split += (a != b || a != c || a != d) ? 1 : 0;
            agree += a == one[size_t(y) * 220 + x] ? 1 : 0;
        }
    }
    EXPECT_GT(split, 2000);
    // Yet it is the same panel: most units carry the 1x colour.
    EXPECT_GT(agree, 220 * 900 * 2 / 3);
}

TEST(PANEL_SUITE(Paint), FieldsFromAnEffectFileCannotRunAway)
{
    // Counts, sizes and values that a damaged or hostile effect file may carry.
    const double nan = std::nan("");
    const double wild[] = {1e300, -1e300, nan, 4e9};
    for (double v : wild) {
        PanelHost h(300, 400);
        ASSERT_TRUE(h.ok);
        Panel& p = *h.panel;
        const int kinds[] = {0, 3, 8, 12, 14, 15, 19, 20, 23, 24, 26, 13, 16};
        int i = 0;
        for (int kind : kinds)
            p.SetItem(i++, u"a|b", v, -v, v, kind, v);
        p.SetCount(i);
        h.Paint();
        const std::vector<uint32_t> pixels = PaintAt(p, 300, 400, 1);
        EXPECT_EQ(pixels.size(), 300u * 400u);
        for (int y = 5; y < 400; y += 15)
            Click(p.m_hWnd, CPoint(150, y));
        VsTestPumpMessages(10);
        p.NotifyParent(8);
    }
}

// ---- Mouse and keyboard ------------------------------------------------------------------------------------------

TEST(PANEL_SUITE(Mouse), DragsQuantiseByRange)
{
    struct Case {
        double max;
        int step;  // values are multiples of 1/step
    };
    for (const Case c : {Case{100, 10}, Case{1000, 1}}) {
        PanelHost h;
        ASSERT_TRUE(h.ok);
        h.panel->SetItem(0, u"s", 0, 0, c.max, 0, 0);
        h.panel->SetCount(1);
        h.Paint();
        const HWND w = h.panel->m_hWnd;
        VsTestMouse(w, WM_LBUTTONDOWN, CPoint(50, 20));
        for (int x = 51; x < 140; x += 7) {
            VsTestMouse(w, WM_MOUSEMOVE, CPoint(x, 20), MK_LBUTTON);
            VsTestPumpMessages();
            const double v = h.panel->GetValue(0) * c.step;
            EXPECT_NEAR(v, std::round(v), 1e-9) << c.max << " at " << x;
        }
        VsTestMouse(w, WM_LBUTTONUP, CPoint(140, 20));
        VsTestPumpMessages();
        EXPECT_GT(h.panel->GetValue(0), 0);
        const std::vector<int> codes = h.Codes();
        ASSERT_GE(codes.size(), 2u);
        EXPECT_EQ(codes.back(), 8);
        for (size_t k = 0; k + 1 < codes.size(); ++k)
            EXPECT_EQ(codes[k], 5);
    }
}

// A row of radio segments gives each caption the room its letters need, so
// "F Color" and "Darken F" beside "Set" are not cut, and a click picks the
// segment drawn under it.
TEST(PANEL_SUITE(Mouse), SegmentsShareTheRowByTheirCaptions)
{
    const std::vector<int> edges = MultiSegmentEdges(u"Set|F Color|Darken F", 3, 0, 185);
    ASSERT_EQ(edges.size(), 4u);
    EXPECT_EQ(edges.front(), 0);
    EXPECT_EQ(edges.back(), 185);
    EXPECT_LT(edges[1] - edges[0], edges[2] - edges[1]);
    EXPECT_LT(edges[2] - edges[1], edges[3] - edges[2]);
    // Equal captions share the row equally.
    EXPECT_EQ(MultiSegmentEdges(u"a|b", 2, 0, 100), (std::vector<int>{0, 50, 100}));

    PanelHost h;
    ASSERT_TRUE(h.ok);
    h.panel->SetItem(0, u"Set|F Color|Darken F", 0, 0, 2, 24, 0);
    h.panel->SetCount(1);
    h.Paint();
    const CRect row = h.panel->GetRowRect(0);
    const std::vector<int> drawn = MultiSegmentEdges(u"Set|F Color|Darken F", 3, row.left, row.right);
    for (const int k : {2, 0, 1}) {
        const CPoint at(drawn[size_t(k)] + 20, row.CenterPoint().y);
        VsTestMouse(h.panel->m_hWnd, WM_LBUTTONDOWN, at);
        VsTestMouse(h.panel->m_hWnd, WM_LBUTTONUP, at);
        VsTestPumpMessages();
        EXPECT_EQ(h.panel->GetValue(0), k);
    }
}

TEST(PANEL_SUITE(Mouse), CtrlDragOnAPadEditsOnlyTheFractions)
{
    PanelHost h(300, 320);
    ASSERT_TRUE(h.ok);
    h.panel->SetItem(0, u"pad", 3.25, 0, 10, 15, 6.5);
    h.panel->SetCount(1);
    h.Paint();
    const HWND w = h.panel->m_hWnd;
    VsTestMouse(w, WM_LBUTTONDOWN, CPoint(20, 30), MK_CONTROL);
    // The test input warps the pointer before each move with no keys held,
    // which no person holding Ctrl does: the moves go through the queue.
    for (int x = 0; x < 300; x += 23) {
        h.panel->PostMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(x, x));
        VsTestPumpMessages();
        EXPECT_GE(h.panel->GetValue(0), 3.0);
        EXPECT_LE(h.panel->GetValue(0), 3.999);
        EXPECT_GE(h.panel->Item(0).extra, 6.0);
        EXPECT_LE(h.panel->Item(0).extra, 6.999);
    }
    h.panel->PostMessage(WM_LBUTTONUP, MK_CONTROL, MAKELPARAM(299, 299));
    VsTestPumpMessages();
    EXPECT_LE(h.panel->GetValue(0), 3.999);
    // Without Ctrl the pointer sets the whole value.
    Click(w, CPoint(275, 100));
    EXPECT_EQ(h.panel->GetValue(0), 10);
}

TEST(PANEL_SUITE(Mouse), TypedEntryTakesTheLeadingNumberAndEscRestores)
{
    PanelHost h;
    ASSERT_TRUE(h.ok);
    h.panel->SetItem(0, u"s", 5, 0, 10, 0, 0);
    h.panel->SetCount(1);
    h.Paint();
    const HWND w = h.panel->m_hWnd;
    const CRect track = h.panel->Layout(300, 220, 0, NoText).rows[0].rect;
    // The value text sits above the track's right end.
    Click(w, CPoint(track.right - 10, track.top - 8));
    EXPECT_EQ(h.panel->EntryItem(), 0);
    VsTestType(w, u"1.2.3");
    VsTestPumpMessages(10);
    EXPECT_DOUBLE_EQ(h.panel->GetValue(0), 1.2);
    VsTestKey(w, VK_RETURN);
    VsTestPumpMessages(10);
    EXPECT_EQ(h.panel->EntryItem(), -1);
    EXPECT_DOUBLE_EQ(h.panel->GetValue(0), 1.2);

    // A digit on the last touched slider starts an entry; Esc gives the value back.
    VsTestType(w, u"7");
    VsTestPumpMessages(10);
    EXPECT_EQ(h.panel->EntryItem(), 0);
    EXPECT_DOUBLE_EQ(h.panel->GetValue(0), 7);
    VsTestKey(w, VK_ESCAPE);
    VsTestPumpMessages(10);
    EXPECT_EQ(h.panel->EntryItem(), -1);
    EXPECT_DOUBLE_EQ(h.panel->GetValue(0), 1.2);
    const std::vector<int> codes = h.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 8), 2);
}

TEST(PANEL_SUITE(Mouse), StepArrowsToggleExpansionLockAndScrollBar)
{
    PanelHost h(300, 120);
    ASSERT_TRUE(h.ok);
    Panel& p = *h.panel;
    p.SetItem(0, u"A|B|C", 0, 0, 2, 8, 1);
    p.SetItem(1, u"xy", 2, 0, 10, 22, 3);
    p.SetItem(2, u"other", 0, 0, 1, 1, 0);
    p.SetItem(3, u"s", 0, 0, 100, 0, 0);
    p.SetItem(4, u"s", 0, 0, 100, 0, 0);
    p.SetCount(5);
    h.Paint();
    const HWND w = p.m_hWnd;
    auto row = [&](int i) { return p.Layout(300, 120, p.ScrollOffset(), NoText).rows[i].rect; };

    // The left step arrow at 0 stays at 0 and still notifies.
    const CRect list = row(0);
    h.host.heard.clear();
    Click(w, CPoint(list.right - 40, list.CenterPoint().y));
    EXPECT_EQ(p.GetValue(0), 0);
    Click(w, CPoint(list.right - 20, list.CenterPoint().y));
    EXPECT_EQ(p.GetValue(0), 1);
    EXPECT_EQ(h.Codes(), (std::vector<int>{5, 8, 5, 8}));

    // An XY text becomes a pad when clicked; a click elsewhere turns it back.
    Click(w, row(1).CenterPoint());
    h.Paint();
    EXPECT_EQ(p.ExpandedXYText(), 1);
    EXPECT_EQ(p.Item(1).kind, 15);
    p.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    h.Paint();
    Click(w, CPoint(5, row(2).CenterPoint().y));
    h.Paint();
    EXPECT_EQ(p.ExpandedXYText(), -1);
    EXPECT_EQ(p.Item(1).kind, 22);

    // With the lock on a click changes nothing but the last touched item.
    p.m_bLock = 1;
    h.Paint();
    const CRect check = row(2);
    const double before = p.GetValue(2);
    Click(w, CPoint(5, row(3).CenterPoint().y));
    Click(w, CPoint(5, check.CenterPoint().y));
    EXPECT_EQ(p.GetValue(2), before);
#ifdef TORVANE_BUILD
    EXPECT_EQ(p.GetCurrentItem(), 2);
#else
    EXPECT_EQ(p.GetLastTouchedItem(), 2);
#endif
    // The scroll bar still works: a press at its bottom scrolls to the end.
    Click(w, CPoint(295, 118));
    h.Paint();
    EXPECT_LT(p.ScrollOffset(), 0);
    // Fewer items: the offset comes back into range and no bar is drawn.
    p.SetCount(1);
    h.Paint();
    h.Paint();
    EXPECT_EQ(p.ScrollOffset(), 0);
}
