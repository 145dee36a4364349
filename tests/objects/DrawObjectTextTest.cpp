/*
 * Checks how a drawing object turns text into an outline and keeps its text, colour, box and node
 * path in step. TextObject builds an object straight from a given string, while DialogAnswer
 * stands in for the text dialog when a test wants the text to come from there. The rebuild tests
 * measure the text again and compare that with the box to see which stretch survived. Two pieces
 * of state outlive an object, the installed dialog runner and the desktop switch, so a test has to
 * put both back. The last test compares the outline with real GDI glyphs, pixel by pixel.
 */
#include "objects/DrawObject.h"
#include "objects/TextDialogRequest.h"

#include "DrawObjectFixtures.h"
#include "platform/GdiTestCanvas.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace draw_object_text_test {

// Answers the text dialog with a fixed text while alive.
class DialogAnswer {
public:
    DialogAnswer(const char16_t* text, int ok, int resetStretch = 0)
    {
        // The lambda holds a copy of the pointer, not of the characters, so the text must outlive
        // this object; the tests pass string literals.
        SetTextDialogRunner([=](CTextDialogRequest& request) {
            // The request is copied before its text is overwritten, so asked shows what the dialog
            // was offered, not the answer.
            asked = request;
            request.text = text;
            request.resetStretch = resetStretch;
            return ok;
        });
    }
    // Clears the installed runner without restoring an earlier one, so two answers must not be
    // nested; the tests give each its own block.
    ~DialogAnswer() { SetTextDialogRunner(nullptr); }
    DialogAnswer(const DialogAnswer&) = delete;
    DialogAnswer& operator=(const DialogAnswer&) = delete;

    // Static, so it can be read without naming the instance; it keeps the last request until
    // another dialog runs.
    static inline CTextDialogRequest asked;
};

// The final 0 passed to MakeText keeps the given string as the text; the dialog tests pass 1 and
// get the runner's answer instead.
std::unique_ptr<CDrawObject> TextObject(const char16_t* text)
{
    auto o = std::make_unique<CDrawObject>();
    o->RenderScale = 1;
    o->TextSize = 30.0;
    const char16_t face[] = u"Liberation Sans";
    // std::end of the array lies past its terminating zero, so the face name is copied with its
    // terminator.
    std::copy(std::begin(face), std::end(face), o->Font.lfFaceName);
    // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_EQ(o->MakeText(POINT{10, 20}, CString(text), 0), 1);
    return o;
}

TEST(DrawObjectText, SwatchTextCarriesTheFillColour)
{
    auto o = TextObject(u"#SW#old");
    o->FillColor = RGB(255, 128, 0);
    o->MakeColorSwatch();
    EXPECT_EQ(o->Text, CString(u"#SW#RGB( 255, 128, 0 )"));
    EXPECT_GT(o->Polynome.GetCount(), 20);
    EXPECT_EQ(o->Box.Left, 10) << "rebuilt at its inner top-left";

    struct Case {
        const char16_t* text;
        COLORREF expected;
    } cases[] = {
        {u"RGB( 12, 300, 7 )", RGB(12, 44, 7)},
        {u"x7", RGB(7, 0, 0)},
        {u"no digits", RGB(0, 0, 0)},
        // Only the last eight digits count modulo 256: 34567890 % 256 = 210.
        {u"1234567890123456789012345678901234567890 1 2 3", RGB(210, 1, 2)},
    };
    // One object serves all cases, so a component the text lacks must be written as 0: "x7" has to
    // clear the 44 and 7 left by the case before. 300 wraps to 300 - 256 = 44, and a fourth number
    // is ignored.
    for (const Case& c : cases) {
        o->ParseSwatchColor(CString(c.text));
        EXPECT_EQ(o->FillColor, c.expected) << CString(c.text).ToUtf8();
    }
}

TEST(DrawObjectText, RebuildKeepsTheStretchAndSnapsNearlyEqualOnes)
{
    auto o = TextObject(u"Hello");
    const CRect measured = o->MeasureText();
    ASSERT_GT(measured.Width(), 10);
    // The box is the measured text plus 4, so a stretch is (outer size - 4) / measured size, here
    // exactly 1.
    EXPECT_EQ(o->GetOuterWidth(), measured.Width() + 4);

    // Stretched twice as wide: the stretch survives a change of size.
    o->Box.Grow(measured.Width(), 0);
    ASSERT_EQ(o->RebuildTextPath(0, 40.0), 1);
    // Measured after the rebuild, because the expected box is the new measure times the old
    // stretch: 2 across and 1 down.
    const CRect bigger = o->MeasureText();
    EXPECT_EQ(o->GetOuterWidth(), int(std::trunc(bigger.Width() * 2.0)) + 4);
    EXPECT_EQ(o->GetOuterHeight(), bigger.Height() + 4);

    // Five percent higher than wide: the height snaps to the width's stretch.
    auto n = TextObject(u"Hello");
    const CRect m = n->MeasureText();
    n->Box.Grow(0, int(std::round(m.Height() * 0.05)));
    // Taken before the rebuild changes the box. The width was left alone, so sx is 1 and the
    // height's roughly 1.05 must fall back to it.
    const double sx = double(n->GetOuterWidth() - 4) / m.Width();
    ASSERT_EQ(n->RebuildTextPath(0, 30.0), 1);
    EXPECT_EQ(n->GetOuterHeight(), int(std::trunc(m.Height() * sx)) + 4);
}

TEST(DrawObjectText, DialogTrimsTheLineEndAndSplitsLines)
{
    {
        DialogAnswer answer(u"ab\r\n", 1);
        CDrawObject o;
        o.RenderScale = 1;
        ASSERT_EQ(o.MakeText(POINT{0, 0}, CString(u"ignored"), 1), 1);
        EXPECT_EQ(o.Text, CString(u"ab"));
        EXPECT_EQ(DialogAnswer::asked.text, CString(u"ignored"));
    }
    {
        DialogAnswer answer(u"one\ntwo", 1);
        CDrawObject o;
        o.RenderScale = 1;
        ASSERT_EQ(o.MakeText(POINT{0, 0}, CString(u"x"), 1), 1);
        EXPECT_EQ(o.GetTextLineCount(), 2);
        const CRect twoLines = o.MeasureText();
        // Only the string changes and no path is rebuilt: MeasureText works from Text, so one line
        // gives half the height of two.
        o.Text = u"one";
        EXPECT_EQ(o.MeasureText().Height() * 2, twoLines.Height());
    }
    {
        DialogAnswer answer(u"kept", 0);
        CDrawObject o;
        EXPECT_EQ(o.MakeText(POINT{0, 0}, CString(u"x"), 1), 0) << "cancelled";
        EXPECT_EQ(o.Polynome.GetCount(), 0);
    }
    {
        // A swatch's dialog sees the text after its marker and sets the colour.
        DialogAnswer answer(u"RGB( 1, 2, 3 )", 1);
        auto o = TextObject(u"#SW#RGB( 0, 0, 0 )");
        int reset = 0;
        ASSERT_EQ(o->RunTextDialog(1.0, 1.0, &reset), 1);
        EXPECT_EQ(DialogAnswer::asked.text, CString(u"RGB( 0, 0, 0 )"));
        // The marker hidden from the dialog is put back in front of the answer.
        EXPECT_EQ(o->Text, CString(u"#SW#RGB( 1, 2, 3 )"));
        EXPECT_EQ(o->FillColor, RGB(1, 2, 3));
    }
    CString trimmed(u"abc\r\n\r\n");
    // Repeated line ends all go, not just the last pair; an empty set of characters removes
    // nothing.
    CDrawObject::TrimTrailing(trimmed, CString(u"\r\n"));
    EXPECT_EQ(trimmed, CString(u"abc"));
    CDrawObject::TrimTrailing(trimmed, CString());
    EXPECT_EQ(trimmed, CString(u"abc"));
}

TEST(DrawObjectText, MakersFitTheirRectangles)
{
    CDrawObject animated;
    animated.RenderScale = 1;
    // A 3 × 3 rectangle still yields a 100 × 100 box, and a film that cannot be opened leaves
    // FBFID at 0 while the object gets its polygon and name.
    animated.MakeFBFObject(CRect(5, 5, 8, 8), CString(u"/nonexistent/film.fbf"), CString(u"Clip"), 1);
    EXPECT_EQ(animated.Box.Width, 100);
    EXPECT_EQ(animated.Box.Height, 100);
    EXPECT_EQ(animated.FBFID, 0);
    EXPECT_TRUE(animated.IsPolynome());
    EXPECT_EQ(animated.ObjectName, CString(u"Clip"));

    CDrawObject round;
    round.RenderScale = 1;
    round.MakeRoundRect(CRect(0, 0, 80, 80), 512);
    ASSERT_EQ(round.Bezier.GetCount(), 24);
    EXPECT_DOUBLE_EQ(round.Bezier.Points[3]->X, 0.5) << "a corner radius of half the box";
    EXPECT_EQ(round.ObjectName, CString(u"Round-Rect"));

    CDrawObject placeholder;
    placeholder.MakeBitmapPlaceholder();
    EXPECT_EQ(placeholder.Polynome.GetCount(), 8);
    EXPECT_EQ(placeholder.Polynome.open, 1);
    EXPECT_EQ(placeholder.Polynome.nodes[6]->type, NODE_START);
}

TEST(DrawObjectText, NoDesktopNoOutline)
{
    auto o = TextObject(u"abc");
    const int nodes = o->Polynome.GetCount();
    // The object had to be built before this, since without a desktop no outline can be made and
    // measuring gives a fixed rectangle.
    VsSetDesktopWindowPresent(false);
    EXPECT_EQ(o->MeasureText(), CRect(0, 10, 10, 20));
    EXPECT_EQ(o->RebuildTextPath(0, 50.0), 0);
    // Global state, restored for later tests. The checks in between are EXPECTs, so a failing one
    // cannot skip this line.
    VsSetDesktopWindowPresent(true);
    EXPECT_EQ(o->Polynome.GetCount(), nodes);
}

TEST(DrawObjectText, StyleSampleOutlineMatchesTheGlyphs)
{
    CDrawObject sample;
    sample.RenderScale = 1;
    sample.MakeStyleSample();
    EXPECT_EQ(sample.Text, CString(u"AB"));
    ASSERT_GT(sample.Polynome.GetCount(), 20);

    // The glyphs drawn filled at the outline's font and size ...
    LOGFONT face{};
    face.lfHeight = 500;
    face.lfWeight = 700;
    const char16_t arial[] = u"Arial";
    std::copy(std::begin(arial), std::end(arial), face.lfFaceName);
    // Serves only to measure: the size of the real canvases depends on the font's metrics.
    GdiTestCanvas probe(8, 8, RGB(0, 0, 0));
    HFONT font = CreateFontIndirect(&face);
    HGDIOBJ previous = SelectObject(probe.dc, font);
    TEXTMETRIC metrics{};
    GetTextMetrics(probe.dc, &metrics);
    SIZE extent{};
    GetTextExtentPoint32(probe.dc, u"AB", 2, &extent);
    // A font still selected into a device context cannot be deleted, so the old one goes back
    // before DeleteObject.
    SelectObject(probe.dc, previous);
    const int w = extent.cx + metrics.tmOverhang;
    const int h = metrics.tmHeight + metrics.tmExternalLeading;

    GdiTestCanvas glyphs(w, h, RGB(0, 0, 0));
    previous = SelectObject(glyphs.dc, font);
    SetTextAlign(glyphs.dc, TA_LEFT | TA_TOP);
    SetBkMode(glyphs.dc, TRANSPARENT);
    SetTextColor(glyphs.dc, RGB(255, 255, 255));
    TextOut(glyphs.dc, 0, 0, u"AB", 2);
    SelectObject(glyphs.dc, previous);
    DeleteObject(font);

    // ... and the node path filled over the same box agree but for the edges.
    GdiTestCanvas outline(w, h, RGB(0, 0, 0));
    sample.Polynome.DrawMask(CDC::FromHandle(outline.dc), 0, 0, w, h, 0, 0);
    // GDI may batch its drawing; flushing completes it before the pixels are read.
    GdiFlush();
    int ink = 0, differing = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool a = GetRValue(glyphs.ColorAt(x, y)) > 127;
            const bool b = GetRValue(outline.ColorAt(x, y)) > 127;
            ink += a;
            differing += a != b;
        }
    }
    // Guards against a nearly empty picture. With 40000 inked pixels, fewer than 2000 may differ.
    ASSERT_GT(ink, w * h / 10);
    EXPECT_LT(differing, ink / 20);
}

}  // namespace draw_object_text_test
