#pragma once
// Inside the parameter panel's painting: the off-screen picture at the
// target's pixels per unit, written pixel by pixel where the figures are made
// of pixels (gradients, ridges, rainbows, discs, marks), through the device
// context for text and plain boxes. Shared by MultiControlPaint.cpp and
// MultiControlTracks.cpp.

#include "controls/MultiControl.h"
#include "platform/framework/PixelMemory.h"
#include "platform/windowing/DesktopShade.h"

#include <cstdint>
#include <vector>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

class CMultiCanvas {
public:
    // A picture of width x height units at ratio device pixels per unit.
    CMultiCanvas(int width, int height, int ratio);
    ~CMultiCanvas();
    CMultiCanvas(const CMultiCanvas&) = delete;
    CMultiCanvas& operator=(const CMultiCanvas&) = delete;

    bool Ok() const { return m_dc.GetSafeHdc() != nullptr; }
    CDC& Dc() { return m_dc; }
    int Ratio() const { return m_ratio; }
    int DeviceWidth() const { return m_dw; }
    int DeviceHeight() const { return m_dh; }
    uint32_t* Row(int deviceY) { return reinterpret_cast<uint32_t*>(m_pixels.Data()) + static_cast<size_t>(deviceY) * m_dw; }

    // Device pixels, clipped.
    void Put(int dx, int dy, COLORREF c);
    // Units, each r x r device pixels.
    void Fill(const CRect& r, COLORREF c);
    void Frame(const CRect& r, COLORREF c);
    void HLine(int x0, int x1, int y, COLORREF c) { Fill(CRect(x0, y, x1, y + 1), c); }
    void VLine(int x, int y0, int y1, COLORREF c) { Fill(CRect(x, y0, x + 1, y1), c); }
    // Top to bottom, one device row at a time.
    void GradientV(const CRect& r, COLORREF top, COLORREF bottom);
    // A disc of a diameter in units centred on (cx, cy) units, per device pixel.
    void Disc(double cx, double cy, double diameter, COLORREF c);
    // A line of a width in units, per device pixel.
    void Line(double x0, double y0, double x1, double y1, double width, COLORREF c);
    // Each channel of the pixels in r through f.
    template <class F>
    void Tint(const CRect& r, F f);
    // Copies the picture to target at (0, 0).
    void CopyTo(CDC* target);

    static uint32_t Word(COLORREF c)
    {
        return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
    }
    static COLORREF Colour(uint32_t w) { return RGB((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF); }
    // Device pixel rows and columns of a rectangle of units, clipped.
    void DeviceBox(const CRect& r, int& x0, int& y0, int& x1, int& y1) const;

private:
    int m_w, m_h, m_ratio, m_dw, m_dh;
    // From the pixel allocator: a repaint reuses the pages the last one touched.
    VsPixelBuffer m_pixels;
    CDC m_dc;
};

template <class F>
void CMultiCanvas::Tint(const CRect& r, F f)
{
    int x0, y0, x1, y1;
    DeviceBox(r, x0, y0, x1, y1);
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = Row(y);
        for (int x = x0; x < x1; ++x)
            row[x] = Word(f(Colour(row[x])));
    }
}

// The flat look of the default interface theme: the panel's own ground, the
// desktop palette's lists for fields and its selection colour as the one
// accent; lines and muted text are the ground's ink faded into the ground.
struct CMultiFlatInks {
    COLORREF ground, ink, muted, line, faint, raised, field, fieldText, accent, accentText;
};

class CMultiPainter {
public:
    CMultiPainter(CMultiControl& panel, CMultiCanvas& canvas, int width, int height);
    void PaintAll();

private:
    // Per kind (MultiControlPaint.cpp)
    void Slider(int i, const CMultiLayout::Row& row);
    void CheckBox(int i, const CRect& r, bool enabled);
    void Switch(const CRect& box, bool on, bool enabled);
    void SwitchRow(int i, const CRect& r, bool enabled);
    void PairAndCheck(int i, const CRect& r, bool enabled);
    void ButtonRow(int i, const CRect& r, bool enabled);
    void ButtonBox(const CRect& r, CString caption, bool pressed, bool enabled);
    void PushButton(int i, const CRect& r, bool enabled);
    void InfoText(int i, const CRect& r);
    void XYText(int i, const CRect& r, bool enabled);
    void RadioList(int i, const CRect& r, bool enabled);
    void Segments(int i, const CRect& r, bool enabled);
    void ColourItem(int i, const CRect& r, bool enabled);
    void FileItem(int i, const CRect& r, bool enabled, int fileRowTop, COLORREF fill);
    void DotsButton(const CRect& r, bool pressed, bool enabled, COLORREF pressedFill);
    void TextureItem(int i, const CRect& r, bool enabled);
    void DropList(int i, const CRect& r, bool enabled);
    // A closed list over r (field and arrow); where the chosen item's text goes.
    CRect ClosedList(const CRect& r, bool enabled);
    COLORREF ClosedListText(bool enabled) const;
    void FontItem(int i, const CRect& r, bool enabled);
    void TextField(int i, const CRect& r, int y, bool enabled);
    void IntegerField(int i, const CRect& r, int y, bool enabled);
    void MultiLineText(int i, const CRect& r, bool enabled);
    void ColourPad(int i, const CRect& r, bool enabled);
    void Field(const CRect& r, bool enabled, COLORREF fill = 0xDACFCB);
    void DropButton(const CRect& r, bool enabled);
    void RadioMark(const CRect& cell, bool chosen, bool enabled);
    void CheckMark(const CRect& box, COLORREF c);
    void CheckBoxMark(const CRect& box, bool on, bool enabled);
    void Text(const CString& text, CRect r, UINT format, COLORREF colour);
    // A designed ink for text straight on the panel's background.
    COLORREF OnGround(COLORREF designed) const;

    // Tracks, pads, tags and the scroll bar (MultiControlTracks.cpp)
    void Track(int i, const CRect& track, bool enabled);
    void Ridges(int i, const CRect& track);
    void Rainbow(int i, const CRect& track, bool shifted);
    void ValueText(int i, int y, int right, bool bandAboveTop);
    void XYPad(int i, const CRect& r, bool enabled);
    void Tag(int i, const CMultiLayout::Row& row, bool enabled);
    void TagName(int i, const CMultiLayout::Row& row);
    void ScrollBar();
    void LinkBracket();

    // The flat look (MultiControlFlat.cpp): the same rows, drawn flat.
    void FlatTrack(int i, const CRect& track, bool enabled);
    void FlatBox(const CRect& box, bool on, bool enabled);
    void FlatRadioMark(const CRect& cell, bool chosen, bool enabled);
    void FlatSwitch(const CRect& box, bool on, bool enabled);
    void FlatButtonBox(const CRect& r, const CString& caption, bool pressed, bool emphasised, bool enabled);
    void FlatPushButton(int i, const CRect& r, bool enabled);
    // The ink of text inside a field, and of its frame.
    COLORREF FieldText(bool enabled) const;
    COLORREF FieldFrame(bool enabled) const;

    CMultiControl& m;
    CMultiCanvas& cv;
    CDC& dc;
    int W, H;
    CDesktopShade m_ground;
    bool m_flat;
    CMultiFlatInks m_ink;
};

// Whether the panel draws in the flat look: the default interface theme's.
bool MultiFlatLook();
// The flat look's inks on a ground, with the ink of text on that ground.
CMultiFlatInks MultiFlatInks(COLORREF ground, COLORREF ink);

// The colour of mark frames and marks.
inline COLORREF MarkColour(bool enabled)
{
    return enabled ? 0x201F1E : 0xB4A7A2;
}

// From a at t = 0 to b at t = 1, each channel rounded.
COLORREF MultiBlend(COLORREF a, COLORREF b, double t);

// Splits a label at its vertical bars (empty parts kept).
std::vector<CString> SplitBars(const CString& label);

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
