// The faces of the source and control nodes, probed on memory contexts at
// pixels computed from their boxes: knob rings and sectors, the slider's bar,
// spectrum and marker, the switch's track and thumb, tags, previews, and the
// names the faces leave behind.

#include "engine/GraphMaster.h"
#include "engine/nodes/ControlMaths.h"
#include "engine/nodes/GraphInput.h"
#include "engine/nodes/GraphMainImage.h"
#include "engine/nodes/GraphMask.h"
#include "engine/nodes/GraphNodfxParams.h"
#include "engine/nodes/GraphRecall.h"
#include "engine/nodes/GraphRotary.h"
#include "engine/nodes/GraphRunEx.h"
#include "engine/nodes/GraphSlider.h"
#include "engine/nodes/GraphSwitch.h"
#include "engine/nodes/GraphWriteFile.h"
#include "platform/GdiTestCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace node_faces_test {

using namespace torvane;

// Builds a node at a fixed spot, draws it onto a white off-screen canvas and compares exact
// pixels, or counts of one exact colour, with figures worked out by hand from the box's geometry.
// Small makers set a node's value or group on top of Placed, and tables pair such makers with the
// pixels or the rectangle they should produce. Draw also writes to the node (name, height, caption
// and bypass flags), so several tests read members after it, and set-up has to come before the
// draw. Moving kLeft or kTop also means reworking literals such as 70 = 20 + 50 in the later
// tests.
constexpr int kLeft = 20;
constexpr int kTop = 30;
constexpr COLORREF kCanvas = RGB(255, 255, 255);

// The knob's dial centre and a radius inside its ring, relative to the box
// of a knob at zoom 1: face square from 17 down, track inset 5 (radius 40),
// hub inset 25 (radius 20).
constexpr int kDialX = 45;
constexpr int kDialY = 17 + 45;
// Midway between the hub's radius 20 and the track's 40, so a probe stays 10 pixels clear of both
// edges and rounding cannot push it off the ring.
constexpr int kRing = 30;

// Returns the concrete type so that callers can still reach members of that node before handing it
// on as a CGraphNode. The id is 7, not 0, because the tables pass 0 as the current id for a node
// that is not current and 7 for one that is.
template <class Node>
std::unique_ptr<Node> Placed()
{
    auto node = std::make_unique<Node>();
    node->m_id = 7;
    node->m_x = kLeft;
    node->m_y = kTop;
    return node;
}

struct Probe {
    int x, y; // relative to the box's top left at zoom 1
    // A COLORREF literal reads 0xBBGGRR, with blue in the high byte: 0xDF9856 is RGB(0x56, 0x98,
    // 0xDF).
    COLORREF colour;
};

struct FaceCase {
    const char* name;
    // A factory instead of a node, so the node is built when its case runs and nothing a draw
    // writes to it carries over to another case.
    std::function<std::unique_ptr<CGraphNode>()> make;
    int currentId;
    std::vector<Probe> probes;
};

// Group 0 leaves the knob unlinked; from 1 up the number picks the letter, 1 being A and 4 being D
// in the tag cases below.
std::unique_ptr<CGraphNode> Knob(double value, int dragging = 0, int group = 0)
{
    auto knob = Placed<CGraphRotary>();
    knob->SetValue(value);
    knob->m_dragging = dragging;
    knob->SetParamValue(CGraphRotary::kGroupLinkParam, group);
    return knob;
}

// The table passes (1 - 0.1) / 9.9, about 0.09, yet expects the dial half filled: 1 is the
// logarithmic middle between 0.1 and 10.
std::unique_ptr<CGraphNode> LogKnob(double value)
{
    auto knob = Placed<CGraphRotaryLog>();
    knob->SetValue(value);
    return knob;
}

std::unique_ptr<CGraphNode> Slider(double value)
{
    auto slider = Placed<CGraphSlider>();
    slider->SetValue(value);
    return slider;
}

std::unique_ptr<CGraphNode> Switch(double value)
{
    auto node = Placed<CGraphSwitch>();
    node->SetValue(value);
    return node;
}

// Ring points at an angle measured clockwise from 12 o'clock.
Probe Ring(int degrees, COLORREF colour)
{
    // Sine gives x and cosine gives y, negated because canvas rows grow downwards. The casts
    // truncate towards zero, which moves a point slightly inwards and never off the outer edge:
    // 140 degrees gives (45 + 19, 62 + 22) = (64, 84). At 180 degrees the point is (45, 92), in
    // the gap at the bottom where the hub's colour shows even with the knob at 1.
    const double a = degrees * 3.14159265358979323846 / 180;
    return Probe{kDialX + static_cast<int>(std::sin(a) * kRing), kDialY - static_cast<int>(std::cos(a) * kRing),
                 colour};
}

// Track 4..146 wide from y 17 to 35 of a 150-wide slider; the bar starts at 6.
constexpr int kBarLeft = 6;

TEST(NodeFaces, ProbedPixelsFollowTheStateOfEachFace)
{
    const COLORREF value = 0xBEBEBE;
    const COLORREF track = 0x505050;
    const COLORREF hub = 0x202020;
    // Probes come in pairs around an edge where they can. For the slider at 0.25, 138 x 0.25 =
    // 34.5 is cut to 34, so the bar covers x 6 to 39: 39 must have the bar's colour and 40 the
    // track's. Rows 16 and 17 bracket the track's top edge in the same way. Highlighting is
    // checked as a fixed step per channel: 0x30 becomes 0x3A on a current slider, and 0x8D becomes
    // 0xA1 on a current switch.
    const FaceCase cases[] = {
        {"knob at 0 draws no value sector",
         [] { return Knob(0); },
         0,
         {Ring(-90, track), Ring(0, track), Ring(90, track), Ring(180, hub), {kDialX, kDialY - 15, hub}}},
        {"knob at 0.5 fills the ring's first half",
         [] { return Knob(0.5); },
         0,
         {Ring(-90, value), Ring(-30, value), Ring(30, track), Ring(90, track), Ring(180, hub)}},
        {"knob at 1 fills the whole ring",
         [] { return Knob(1); },
         0,
         {Ring(-90, value), Ring(90, value), Ring(140, value), Ring(180, hub)}},
        {"a dragged knob is brighter",
         [] { return Knob(0.5, 1); },
         0,
         {Ring(-90, 0xD2D2D2), Ring(90, 0x5A5A5A)}},
        {"a knob in group A sits on the group's colour",
         [] { return Knob(0.5, 0, 1); },
         0,
         {{kDialX, kDialY - 15, 0x813E2E}, Ring(180, 0x813E2E)}},
        {"the log knob's dial at half a turn",
         [] { return LogKnob((std::pow(10.0, 0.0) - 0.1) / 9.9); },
         0,
         {Ring(-90, value), Ring(90, 0x505066), Ring(180, 0x202026), {kDialX, kDialY - 15, 0x202026}}},
        {"slider bar at 0.25 ends at truncate(138 x 0.25)",
         [] { return Slider(0.25); },
         0,
         {{kBarLeft, 19, 0xDF9856}, {kBarLeft + 33, 19, 0xDF9856}, {kBarLeft + 34, 19, 0x796962},
          {130, 19, 0x796962}, {100, 17, 0x796962}, {100, 16, 0x303030}}},
        {"slider in a group takes the group's fill",
         [] {
             auto s = Slider(0.25);
             s->SetParamValue(CGraphSlider::kGroupLinkParam, 3);
             return s;
         },
         0,
         {{100, 16, 0x3D6774}}},
        {"a current slider is lightened by 10",
         [] { return Slider(0.25); },
         7,
         {{100, 16, 0x3A3A3A}}},
        {"switch off: grey track, thumb left",
         [] { return Switch(0); },
         0,
         {{40, 18, 0x8D7D76}, {29, 26, 0xC8BBB6}}},
        {"switch at the default 0.5 shows off",
         [] { return Switch(0.5); },
         0,
         {{40, 18, 0x8D7D76}, {29, 26, 0xC8BBB6}}},
        {"a current switch that is off",
         [] { return Switch(0); },
         7,
         {{40, 18, 0xA1918A}}},
        {"switch on: the colour of parameter 1, thumb right",
         [] { return Switch(1); },
         0,
         {{40, 18, 0xDF9856}, {51, 26, 0xC8BBB6}}},
        {"switch bypass shows its state inverted on request",
         [] {
             // No value is set here, so the inverted look has to come from the node's default
             // state: the thumb is expected at x 51, where a plain switch shows it when on.
             auto node = Placed<CGraphSwitchBypass>();
             node->SetParamValue(CGraphSwitchBypass::kInvertParam, 1);
             return std::unique_ptr<CGraphNode>(std::move(node));
         },
         0,
         {{40, 18, 0xE99856}, {51, 26, 0xC8BBB6}}},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        GdiTestCanvas canvas(240, 240, kCanvas);
        std::unique_ptr<CGraphNode> node = c.make();
        // A draw that does not return 1 ends the whole test, since its pixels would mean nothing;
        // a wrong pixel is merely recorded and the remaining probes still run.
        ASSERT_EQ(node->Draw(CDC::FromHandle(canvas.dc), 0, 0, c.currentId, 1.0f), 1);
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
            // Probe offsets are added unscaled, which holds because this loop draws at zoom 1.
            // Other zooms need their own arithmetic.
            EXPECT_EQ(canvas.ColorAt(kLeft + p.x, kTop + p.y), p.colour);
        }
    }
}

// Right and bottom are exclusive, as in GDI, and an empty rectangle counts 0. The match is exact,
// so blended pixels at the edge of a shape or a letter are not counted; callers therefore compare
// with a lower bound instead of the full area.
int CountIn(GdiTestCanvas& canvas, const RECT& r, COLORREF colour)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += canvas.ColorAt(x, y) == colour;
    return n;
}

// Each tag's fill must appear inside its expected rectangle and nowhere far from it. The fill
// therefore has to differ from the other colours on the face, or the second count would pick those
// up.
TEST(NodeFaces, GroupTagsSitOverTheBoxEdges)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<CGraphNode>()> make;
        COLORREF fill;
        RECT tag; // in canvas pixels
    } cases[] = {
        // Knob: centred 40 pixels left of the right edge, 10 above the top to 6 below it.
        {"knob A", [] { return Knob(0.5, 0, 1); }, CGraphNode::LightenColor(0x813E2E),
         RECT{kLeft + 90 - 40 - 6, kTop - 9, kLeft + 90 - 40 + 6, kTop + 5}},
        // Slider: the same, 38 pixels higher.
        {"slider D",
         [] {
             auto s = Slider(0.5);
             s->SetParamValue(CGraphSlider::kGroupLinkParam, 4);
             return s;
         },
         CGraphNode::LightenColor(0x355B29), RECT{kLeft + 150 - 40 - 6, kTop - 47, kLeft + 150 - 40 + 6, kTop - 33}},
        // Switch Bypass: centred on the right edge, across the middle.
        {"bypass B2",
         [] {
             auto node = Placed<CGraphSwitchBypass>();
             node->SetParamValue(CGraphSwitchBypass::kBypassGroupParam, 2);
             return std::unique_ptr<CGraphNode>(std::move(node));
         },
         RGB(0x86 + 40, 0x3B + 40, 0x5B + 40), RECT{kLeft + 80 - 8, kTop + 20 - 9, kLeft + 80 + 8, kTop + 20 + 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GdiTestCanvas canvas(260, 240, kCanvas);
        std::unique_ptr<CGraphNode> node = c.make();
        // The slider's tag starts 47 above the box, which at kTop = 30 would be row -17, off the
        // canvas. Moving box and rectangle down by 60 together puts it at row 43.
        node->m_y += 60;
        const RECT tag{c.tag.left, c.tag.top + 60, c.tag.right, c.tag.bottom + 60};
        node->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1.0f);
        EXPECT_GT(CountIn(canvas, tag, c.fill), 20);
        // The count over the whole canvas equals the count in the slightly widened rectangle just
        // when no pixel of the fill lies outside it. The margin of 20 by 4 tolerates a tag a
        // little wider or taller than the rectangle.
        EXPECT_EQ(CountIn(canvas, RECT{0, 0, 260, 240}, c.fill), CountIn(canvas, RECT{tag.left - 20, tag.top - 4,
                                                                                      tag.right + 20, tag.bottom + 4},
                                                                           c.fill));
    }
}

TEST(NodeFaces, HlsColoursOfTheSpectrumAndTheMarker)
{
    // The arguments are hue, lightness and saturation, the last two on a scale of 360. In the
    // second line lightness 270 is 0.75 at full saturation, so the channels are 0.5, 1 and 1,
    // giving 128, 255, 255. In the third, zero saturation cancels the hue and leaves a grey.
    EXPECT_EQ(HlsColour(0, 220, 300), RGB(238, 74, 74));
    EXPECT_EQ(HlsColour(180, 270, 360), RGB(128, 255, 255));
    EXPECT_EQ(HlsColour(90, 180, 0), RGB(127, 127, 127));
}

TEST(NodeFaces, SpectrumIsMadeOnceAtTheFirstSizeAndMarkerFollowsTheHue)
{
    auto slider = Placed<CGraphSlider>();
    slider->SetParamValue(CGraphSlider::kHueParam, 1);
    slider->SetValue(0.5);
    // One slider goes through all three draws: the repeat at zoom 1 shows that the spectrum is
    // reused, and the draw at zoom 2 that a larger size does not rebuild it either.
    for (float zoom : {1.0f, 1.0f, 2.0f}) {
        GdiTestCanvas canvas(480, 240, kCanvas);
        slider->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, zoom);
        if (zoom == 1.0f) {
            // The marker: 3 each side of the bar's end (6 + 69), framed in black.
            const int end = kLeft + kBarLeft + 69;
            // The value 0.5 is hue 180, and the bar ends at 138 x 0.5 = 69 past its start, so the
            // marker's middle carries the colour of that hue.
            EXPECT_EQ(canvas.ColorAt(end, kTop + 25), HlsColour(180, 270, 360));
            EXPECT_EQ(canvas.ColorAt(end - 3, kTop + 25), RGB(0, 0, 0));
            // The spectrum's first column under the track.
            EXPECT_EQ(canvas.ColorAt(kLeft + 4, kTop + 34), HlsColour(0, 220, 300));
        }
    }
    EXPECT_EQ(slider->m_spectrumBuilds, 1);
    // Still the size from zoom 1: the track's 142 columns (4 to 146) by 18 rows (17 to 35).
    EXPECT_EQ(slider->m_spectrum.GetWidth(), 142);
    EXPECT_EQ(slider->m_spectrum.GetHeight(), 18);
    EXPECT_TRUE(slider->GetValueText().IsEmpty());

    // A zero width or height must return before a bitmap is made and before the build counter
    // moves.
    CGraphSlider tiny;
    tiny.MakeSpectrum(0, 5);
    tiny.MakeSpectrum(5, 0);
    EXPECT_FALSE(tiny.m_spectrum.IsValid());
    EXPECT_EQ(tiny.m_spectrumBuilds, 0);
}

TEST(NodeFaces, TagTextsAndNamesAfterDrawing)
{
    CGraphRotary knob;
    knob.SetParameter(0, u"Title|(On/Off) Mono|Amount", 1, 0, 2, 3);
    knob.SetValue(1);
    // The tag is built from the second field of the text split at the bars: the "(On/Off)" marker
    // is taken out, leaving the space after it, and the state is appended. Exactly 0.5 still reads
    // as off.
    EXPECT_EQ(knob.GetTagText(), CString(u" Mono (On)"));
    knob.SetValue(0.5);
    EXPECT_EQ(knob.GetTagText(), CString(u" Mono (Off)"));
    knob.GetParams().SetText(1, u"Blur knob");
    // There is no device context here, so the name has to be updated even when nothing can be
    // painted.
    knob.Draw(nullptr, 0, 0, 0, 1);
    EXPECT_EQ(knob.m_name, CString(u"Blur knob"));

    CGraphWriteFile write;
    write.SetParamValue(CGraphWriteFile::kNameOn, 1);
    write.GetParams().SetText(CGraphWriteFile::kName, u"pho.to");
    // The dot is dropped from the name, then suffix and number follow. Switching the parts off one
    // by one below ends in a fallback to the node's id, so the name part does not come out empty.
    EXPECT_EQ(write.GetNextNamePart(), CString(u"photo_thumb0001"));
    write.SetParamValue(CGraphWriteFile::kNameOn, 0);
    write.SetParamValue(CGraphWriteFile::kSuffixOn, 0);
    EXPECT_EQ(write.GetNextNamePart(), CString(u"0001"));
    write.SetParamValue(CGraphWriteFile::kNumberOn, 0);
    write.m_id = 12;
    EXPECT_EQ(write.GetNextNamePart(), CString(u"_ID12"));

    CGraphSwitch toggle;
    toggle.SetParameter(0, u"Title|(On/Off) Mono: |Amount", 1, 0, 2, 3);
    // The marker and the trailing colon go, the leading space stays. This caption does not become
    // the switch's name, which is still "Switch" after drawing, unlike the bypass switch further
    // down.
    EXPECT_EQ(toggle.GetCaption(), CString(u" Mono"));
    GdiTestCanvas canvas(200, 200, kCanvas);
    toggle.Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1);
    EXPECT_EQ(toggle.m_name, CString(u"Switch"));

    CGraphRecall recall;
    recall.Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1);
    EXPECT_EQ(recall.m_name, CString(u"Recall Parameters"));

    CGraphSwitchBypass bypass;
    // Set beforehand so that the check after the draw proves Draw cleared the flag.
    bypass.m_bypass = 1;
    bypass.GetParams().SetText(CGraphSwitchBypass::kCaptionParam, u"Sharpen stage");
    bypass.Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1);
    // The caption is the name for good; a switch is never left bypassed by its own face.
    EXPECT_EQ(bypass.m_name, CString(u"Sharpen stage"));
    EXPECT_EQ(bypass.m_bypass, 0);
}

TEST(NodeFaces, WriteFileTagSitsAboveTheBox)
{
    auto write = Placed<CGraphWriteFile>();
    write->m_y = 100;
    GdiTestCanvas canvas(200, 200, kCanvas);
    write->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1);
    // Box 70 × 50 at (20, 100): the tag straddles the top edge (90 to 106),
    // lowered by 5.
    const RECT tag{kLeft, 95, kLeft + 70, 111};
    EXPECT_GT(CountIn(canvas, tag, 0x00AFE3), 40);
    // The two zero counts span the full canvas width above row 95 and from row 111 down, so a tag
    // drawn too high or too low fails even if part of it lies in the band.
    EXPECT_EQ(CountIn(canvas, RECT{0, 0, 200, 95}, 0x00AFE3), 0);
    EXPECT_EQ(CountIn(canvas, RECT{0, 111, 200, 200}, 0x00AFE3), 0);
}

TEST(NodeFaces, SetDpiIsBypassedButDrawnInItsNormalLook)
{
    CGraphMaster graph;
    const int id = graph.AddNode(CGraphSetDPI::kTypeId, 20, 20, nullptr);
    CGraphNode* node = graph.FindNode(id);
    ASSERT_NE(node, nullptr);
    node->m_x = 20;
    node->m_y = 20;
    // With no current node the fill is not lightened, which would spoil the exact test for black.
    graph.m_currentNode = 0;
    GdiTestCanvas canvas(200, 200, kCanvas);
    // Drawn through the graph, not by calling Draw on the node, because the test is about the look
    // the graph's own drawing gives a bypassed node.
    graph.DrawNode(CDC::FromHandle(canvas.dc), *node, 0, 0, 1.0f);
    EXPECT_EQ(node->m_bypass, 1);
    // The black fill of its box, not the bypass look's light grey.
    EXPECT_EQ(canvas.ColorAt(20 + 4, 20 + 14), RGB(0, 0, 0));
    EXPECT_EQ(CountIn(canvas, RECT{0, 0, 200, 200}, RGB(192, 192, 192)), 0);
}

TEST(NodeFaces, RunExternalAppGrowsToHoldItsPictureFramedByTheKindOfFile)
{
    auto node = Placed<CGraphRunEx>();
    GdiTestCanvas canvas(240, 240, kCanvas);
    node->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1);
    EXPECT_EQ(node->m_height, 20);
    node->m_output.Create(40, 30);
    node->m_preview.Create(50, 30);
    node->GetParams().SetText(CGraphRunEx::kImageParam, u"/nowhere/kept.png");
    node->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1);
    // 28 above the picture, its 30 rows and 7 below make 65. The height is set by Draw, so it
    // follows the picture only after the next draw.
    EXPECT_EQ(node->m_height, 65);
    EXPECT_EQ(node->m_name, CString(u"Run External App"));
    // Picture 50 × 30 centred on the 110-wide box, 28 below its top, framed 3 around.
    const int left = kLeft + 55 - 25;
    const int top = kTop + 28;
    // Two pixels left of the picture falls within the frame's 3. The next probe is inside the
    // picture, black because the new bitmap was never painted.
    EXPECT_EQ(canvas.ColorAt(left - 2, top + 15), COLORREF{0x7A4714});
    EXPECT_EQ(canvas.ColorAt(left + 10, top + 10), RGB(0, 0, 0));
}

TEST(NodeFaces, ImagePreviewShowsAboveZoomOneAndItsTagMovesDown)
{
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        auto node = Placed<CGraphInput>();
        node->GetParams().SetText(CGraphInput::kFile, u"C:\\pictures\\beach.day.jpg");
        // Just the last extension is cut, so a dot inside the title survives.
        EXPECT_EQ(node->GetFileTitle(), CString(u"beach.day"));
        node->m_preview.Create(20, 12);
        GdiTestCanvas canvas(400, 300, kCanvas);
        node->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, zoom);
        const int z = static_cast<int>(zoom);
        // Box 100 × 50: centre (70, 55) in units.
        const int cx = 70 * z;
        const int cy = 55 * z;
        const COLORREF backing = 0x303030;
        if (zoom > 1) {
            EXPECT_EQ(canvas.ColorAt(cx, cy), RGB(0, 0, 0));
            // The picture is 20 wide, so at zoom 2 its left edge is 20 pixels from the centre; 2
            // further out the backing must show.
            EXPECT_EQ(canvas.ColorAt(cx - 10 * z - 2, cy), backing);
        } else {
            EXPECT_EQ(CountIn(canvas, RECT{0, 0, 400, 300}, backing), 0);
        }
        // The tag: 10 above the bottom to 6 below, lowered by 9 units (3/4 of 12) with a picture.
        const int lower = zoom > 1 ? 9 : 0;
        // The box's bottom is at 80, so the tag starts at 70 at zoom 1 and at (80 + 9) x 2 - 20 =
        // 158 at zoom 2. It is 16 units high, and the check for nothing below starts at 17 to
        // leave a unit of slack.
        const int tagTop = (80 + lower) * z - 10 * z;
        EXPECT_GT(CountIn(canvas, RECT{cx - 40, tagTop + 2, cx + 40, tagTop + 14 * z}, 0x968984), 30);
        EXPECT_EQ(CountIn(canvas, RECT{0, tagTop + 17 * z, 400, 300}, 0x968984), 0);
    }
}

TEST(NodeFaces, PaintedMaskFillsTheBoxWithoutCaption)
{
    auto node = Placed<CGraphMask>();
    GdiTestCanvas canvas(240, 240, kCanvas);
    node->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 2);
    EXPECT_EQ(node->m_showCaption, 1);
    node->GetMask().Create(10, 10);
    node->m_preview.Create(10, 10);
    // 400 bytes are 10 x 10 pixels of 4 bytes; giving all bytes one value makes the grey
    // independent of channel order.
    std::fill_n(node->m_preview.GetBits(), 400, BYTE{200});
    // Wipes the first draw, whose leftover pixels could otherwise satisfy the probes.
    canvas.Fill(kCanvas);
    node->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 2);
    EXPECT_EQ(node->m_showCaption, 0);
    // Box 70 × 60 at zoom 2: (40, 60)-(180, 180), the picture inset by 4.
    EXPECT_EQ(canvas.ColorAt(45, 100), RGB(200, 200, 200));
    // With the inset the picture covers 44 to 176 across and 64 to 176 down. The three probes sit
    // just inside its left, top and bottom right edges, so a picture pushed down by a caption band
    // would miss this one.
    EXPECT_EQ(canvas.ColorAt(110, 65), RGB(200, 200, 200));
    EXPECT_EQ(canvas.ColorAt(175, 175), RGB(200, 200, 200));
}

TEST(NodeFaces, ParametersGroupWritesParamsUnderItsLine)
{
    auto node = Placed<CGraphNodfxParams>();
    // Without an icon, the pixels counted below can come from the text alone.
    node->m_icon = CString();
    GdiTestCanvas canvas(240, 240, kCanvas);
    node->Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, 1);
    // The line at 16 above the bottom of the 100 × 100 box.
    EXPECT_EQ(canvas.ColorAt(kLeft + 50, kTop + 84), RGB(32, 32, 32));
    // Text in the band below it, in the second box colour.
    int text = 0;
    // The region stays clear of the line and the box's borders. Any pixel that differs from the
    // fill counts, so smoothed letter edges add to the total.
    for (int y = kTop + 86; y < kTop + 99; ++y)
        for (int x = kLeft + 10; x < kLeft + 90; ++x)
            text += canvas.ColorAt(x, y) != node->m_color;
    EXPECT_GT(text, 20);
}

TEST(NodeFaces, MainImageShowsItsPictureAndResizeTagOnlyAboveZoomOne)
{
    for (float zoom : {1.0f, 2.0f}) {
        SCOPED_TRACE(zoom);
        CGraphMainImage node;
        node.m_typeId = 0;
        node.m_x = kLeft;
        node.m_y = kTop;
        node.m_preview.Create(30, 20);
        node.SetParamValue(0, 1);
        GdiTestCanvas canvas(400, 300, kCanvas);
        node.Draw(CDC::FromHandle(canvas.dc), 0, 0, 0, zoom);
        // The unpainted preview is black: 30 x 20 at zoom 2 is 2400 pixels, of which three
        // quarters, 1800, must remain visible. The limit of 100 at zoom 1 leaves room for a little
        // black elsewhere on the face.
        const int blackAt = CountIn(canvas, RECT{0, 0, 400, 300}, RGB(0, 0, 0));
        if (zoom > 1)
            EXPECT_GE(blackAt, 30 * 20 * 4 * 3 / 4); // the tag covers a part
        else
            EXPECT_LT(blackAt, 100);
        // Comparing the two conditions checks both directions at once: more than 20 pixels of the
        // tag's grey at zoom 2, and no more than 20 at zoom 1.
        EXPECT_EQ(CountIn(canvas, RECT{0, 0, 400, 300}, RGB(220, 220, 220)) > 20, zoom > 1);
    }
}

}  // namespace node_faces_test
