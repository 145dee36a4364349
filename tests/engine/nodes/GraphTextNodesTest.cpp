// Label and Text Note: their texts, the label's font and the box that
// follows the text measured at a zoom above 1, and the note's grip.

#include "engine/nodes/GraphTextNodes.h"
#include "platform/GdiTestCanvas.h"
#include "platform/windowing/SystemMetrics.h"

#include <gtest/gtest.h>

namespace graph_text_nodes_test {

using namespace torvane;

// Asks the system for its menu font, so the default-face check holds on machines with different
// settings.
CString MenuFace()
{
    NONCLIENTMETRICS metrics{};
    // The call reads cbSize to tell which layout of the structure it is given, so it must be set
    // beforehand.
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CString(metrics.lfMenuFont.lfFaceName);
}


// An empty text is shown as a placeholder, which is not the same as the initial text. The font
// part checks the defaults first and then changes all of the font's parameters at once.
TEST(Label, TextsAndTheFontChoice)
{
    CGraphLabel label;
    EXPECT_EQ(label.DisplayText(), CString(u"Text"));
    label.GetParams().SetText(CGraphLabel::kText, u"");
    EXPECT_EQ(label.DisplayText(), CString(u"empty label"));
    label.GetParams().SetText(CGraphLabel::kText, u"Input A");
    EXPECT_EQ(label.DisplayText(), CString(u"Input A"));

    LOGFONT font = label.MakeFont(2);
    EXPECT_EQ(CString(font.lfFaceName), MenuFace());
    // The height is the size times the zoom, and negative because LOGFONT then takes it as
    // character height rather than cell height. Here 30 at zoom 2 means a default size of 15.
    EXPECT_EQ(font.lfHeight, -30);
    EXPECT_EQ(font.lfWeight, 400);
    EXPECT_EQ(font.lfItalic, 0);

    label.SetParamValue(CGraphLabel::kBold, 1);
    label.SetParamValue(CGraphLabel::kItalic, 1);
    label.SetParamValue(CGraphLabel::kSize, 21);
    label.GetParams().SetText(CGraphLabel::kFace, u"Liberation Serif");
    font = label.MakeFont(1.5f);
    EXPECT_EQ(CString(font.lfFaceName), CString(u"Liberation Serif"));
    // 21 x 1.5 = 31.5, cut to 31 and not rounded up.
    EXPECT_EQ(font.lfHeight, -31);
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);

    // A face name holds 31 units.
    label.GetParams().SetText(CGraphLabel::kFace, u"An Exceedingly Long Font Family Name Indeed");
    // LOGFONT keeps the face in 32 units with the closing zero, so the name is cut right after
    // "Family".
    font = label.MakeFont(1);
    EXPECT_EQ(CString(font.lfFaceName), CString(u"An Exceedingly Long Font Family"));
}

// The order of the three draws matters. The first, at zoom 1, measures nothing and keeps the width
// of 40. The second, at zoom 2, stores the text size but leaves the box. The third takes the
// stored size over into the box.
TEST(Label, TheBoxFollowsTheTextMeasuredAboveZoomOne)
{
    GdiTestCanvas canvas(400, 200, RGB(0, 0, 0));
    CDC* dc = CDC::FromHandle(canvas.dc);
    CGraphLabel label;
    label.m_x = 20;
    label.m_y = 20;
    label.GetParams().SetText(CGraphLabel::kText, u"A longer label text");
    label.Draw(dc, 0, 0, -1, 1);
    EXPECT_EQ(label.m_textWidth, 0);
    EXPECT_EQ(label.m_width, 40);
    label.Draw(dc, 0, 0, -1, 2);
    EXPECT_GT(label.m_textWidth, 60);
    EXPECT_GT(label.m_textHeight, 8);
    EXPECT_EQ(label.m_width, 40);
    label.Draw(dc, 0, 0, -1, 1);
    EXPECT_EQ(label.m_width, label.m_textWidth);
    EXPECT_EQ(label.m_height, label.m_textHeight);
    // White text was drawn around the box.
    int lit = 0;
    // The canvas starts black, so a pixel of another colour was drawn by one of the three calls
    // above.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 400; ++x)
            lit += canvas.ColorAt(x, y) != RGB(0, 0, 0);
    EXPECT_GT(lit, 50);
}

// The fourth argument of Draw is the id of the current node. Draw also decides whether there is a
// grip to catch, so each mouse check follows a Draw with the state it needs.
TEST(TextNote, TextAndTheGripThatResizesTheBox)
{
    GdiTestCanvas canvas(300, 200);
    CDC* dc = CDC::FromHandle(canvas.dc);
    CGraphTextNote note;
    EXPECT_EQ(note.DisplayText(), CString(u"This is just a note in a resizable box"));
    note.GetParams().SetText(CGraphTextNote::kText, u"");
    EXPECT_EQ(note.DisplayText(), CString(u"empty note"));
    note.m_id = 7;
    note.m_x = 10;
    note.m_y = 10;
    // Not current: no grip.
    note.Draw(dc, 0, 0, 3, 1);
    EXPECT_EQ(note.OnLButtonDown(CPoint(135, 55), 0), 0);
    note.Draw(dc, 0, 0, 7, 1);
    EXPECT_EQ(canvas.ColorAt(135, 55), RGB(0x20, 0x20, 0x40));
    EXPECT_EQ(note.OnLButtonDown(CPoint(135, 55), 0), 1);
    EXPECT_EQ(note.OnMouseMove(CPoint(200, 100), 0), 1);
    // The corner follows the pointer: 200 - 10 = 190 wide and 100 - 10 = 90 high. The next move
    // would give 5 by 2 and stops at the minimum of 40 by 20.
    EXPECT_EQ(note.m_width, 190);
    EXPECT_EQ(note.m_height, 90);
    note.OnMouseMove(CPoint(15, 12), 0);
    EXPECT_EQ(note.m_width, 40);
    EXPECT_EQ(note.m_height, 20);
    EXPECT_EQ(note.OnLButtonUp(CPoint(15, 12), 0), 1);
    // Once the button is up the drag is over, and further moves and releases are reported as not
    // handled.
    EXPECT_EQ(note.OnMouseMove(CPoint(200, 100), 0), 0);
    EXPECT_EQ(note.OnLButtonUp(CPoint(15, 12), 0), 0);
    // Editing switched off: no grip even when current.
    note.SetParamValue(CGraphTextNote::kEditable, 0);
    note.Draw(dc, 0, 0, 7, 1);
    // The box now spans 10 to 50 and 10 to 30, so this point lies in the corner where the grip
    // would be.
    EXPECT_EQ(note.OnLButtonDown(CPoint(45, 25), 0), 0);
    EXPECT_EQ(note.ReadEditorWindow(nullptr), 1);
}

}  // namespace graph_text_nodes_test
