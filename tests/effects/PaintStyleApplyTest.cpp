/*
 * Tests how a painterly preset is applied to a document and a list of its objects.
 * ApplyPaintStyleFile reads a preset, stores its settings and list position in the document's
 * default paint style, and writes them to the objects, each of which is then drawn again. An
 * object has a fill half and a pen half with separate switches: a half at 0 or 1 takes the preset,
 * while one at 2 or 3 keeps its own settings. Painterly turns the halves into text for comparison,
 * and the fixture records each redraw through an observer.
 */
#include "document/PaintStyleApply.h"

#include "common/ScratchFolder.h"
#include "PresetBytes.h"
#include "document/VistrelDoc.h"
#include "effects/NPRDlg.h"
#include "objects/DrawObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace paint_style_apply_test {

using presettest::OnRecord;
using presettest::PresetBytes;

// Every painterly setting of an object, fill half then pen half.
struct Halves {
    std::string fill, pen;
};
Halves Painterly(const CDrawObject& o)
{
    Halves h;
    h.fill = std::to_string(o.NPR_Fill_on) + "|" + o.NPRPaper.ToUtf8();
    for (int value : {o.NPRPaperMode, o.NPRShakeTexture, o.NPRShakeShadow, o.NPRShadowPaint, o.NPRUsePaperShadow,
                      o.NPRTextOn, o.NPRShakeCoef, o.NPRBlurTexture, o.NPRSpare})
        h.fill += "|" + std::to_string(value);
    h.fill += "|" + std::to_string(o.NPRFillStrength);
    h.pen = std::to_string(o.NPR_Pen_on) + "|" + o.NPRPen.ToUtf8();
    // The pen colour is an unsigned COLORREF and is listed with signed values. The wider type
    // holds both: a colour of -2 prints as 4294967294, and a coefficient of -5 stays -5.
    for (long long value : {(long long)o.NPRPenColor, (long long)o.UseFColor, (long long)o.NPROverlapEnds,
                            (long long)o.m_NPRUseLayertransp, (long long)o.NPRChangeWithSize,
                            (long long)o.NPRMultistage, (long long)o.NPRMultiStageCoef})
        h.pen += "|" + std::to_string(value);
    h.pen += "|" + std::to_string(o.NPRPenStrength) + "|" + std::to_string(o.NPRPenSize);
    return h;
}

class PaintStyleApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The observer is static and captures this fixture, so TearDown has to remove it before
        // the fixture is gone. A later redraw would otherwise write to a dead vector.
        CDrawObject::SetRenderObserver([this](const CDrawObject& object, int) { rendered.push_back(&object); });
    }
    void TearDown() override { CDrawObject::SetRenderObserver(nullptr); }

    // An object whose painterly settings all differ from the preset's and the defaults.
    CDrawObject* Add(int fillOn, int penOn)
    {
        // The document owns the object through a unique_ptr, so the returned pointer stays valid
        // when further calls make the vector grow.
        doc.Objects.push_back(std::make_unique<CDrawObject>());
        CDrawObject* o = doc.Objects.back().get();
        o->NPR_Fill_on = fillOn, o->NPR_Pen_on = penOn;
        o->NPRPaper = u"own paper.png", o->NPRPen = u"own pen.png";
        o->NPRPaperMode = 9, o->NPRShakeTexture = 2, o->NPRShakeShadow = 2, o->NPRShadowPaint = 2;
        o->NPRUsePaperShadow = 2, o->NPRTextOn = 31, o->NPRShakeCoef = 11, o->NPRBlurTexture = 12, o->NPRSpare = 13;
        o->NPRFillStrength = 0.1f, o->NPRPenStrength = 0.2f, o->NPRPenSize = 0.3f;
        o->NPRPenColor = 0x0000FF, o->UseFColor = 0, o->NPROverlapEnds = 0, o->m_NPRUseLayertransp = 0;
        o->NPRChangeWithSize = 0, o->NPRMultistage = 0, o->NPRMultiStageCoef = 14;
        return o;
    }
    // Plain pointers in document order. The document keeps ownership.
    std::vector<CDrawObject*> Objects() const
    {
        std::vector<CDrawObject*> list;
        for (const auto& o : doc.Objects) list.push_back(o.get());
        return list;
    }
    CString Write(const std::string& bytes)
    {
        scratch.WriteFile("style.prs", bytes);
        return scratch.ChildC("style.prs");
    }

    ScratchFolder scratch;
    CVistrelDoc doc;
    std::vector<const CDrawObject*> rendered;
};


TEST_F(PaintStyleApplyTest, AStyleOffPresetSwitchesEveryFreeHalfOffAndWritesTheDefaults)
{
    CDrawObject* a = Add(1, 1);
    // Here the fill half is free and the pen half has its own setting, so only the fill may
    // change.
    CDrawObject* b = Add(0, 3);
    ASSERT_EQ(ApplyPaintStyleFile(Write(PresetBytes().Int(0).bytes), 4, doc, Objects()), 1);

    CDrawObject fresh;
    CNPRDlg defaults;
    // The holder's own default is 0, but a style applied from a file ends up with 1, so the
    // reference object needs the same value.
    defaults.UseLayerTransp = 1;
    ApplyPaintStyle(defaults, 0, doc, {&fresh});
    EXPECT_EQ(Painterly(*a).fill, Painterly(fresh).fill);
    EXPECT_EQ(Painterly(*a).pen, Painterly(fresh).pen);
    // Fixed numbers as well as the comparison: the reference object went through ApplyPaintStyle
    // too, so a wrong default would match on both sides.
    EXPECT_EQ(a->NPR_Fill_on, 0);
    EXPECT_EQ(a->NPRShakeCoef, 100);
    EXPECT_EQ(a->NPRTextOn, 5);
    EXPECT_EQ(a->m_NPRUseLayertransp, 1);
    EXPECT_EQ(Painterly(*b).fill, Painterly(fresh).fill);
    EXPECT_EQ(b->NPR_Pen_on, 3);
    EXPECT_EQ(b->NPRPen, CString(u"own pen.png"));
}

TEST_F(PaintStyleApplyTest, TheDocumentTakesEverySettingAndTheListPosition)
{
    // The object list is empty here, so the document takes the style even when there is nothing to
    // redraw.
    ASSERT_EQ(ApplyPaintStyleFile(Write(OnRecord(-2).Int(255).Int(2).Int(-1).bytes), 7, doc, Objects()), 1);
    const CDefaultPaintStyle& s = doc.DefaultPaintStyle;
    EXPECT_EQ(s.DefaultStyleLead, 7);
    EXPECT_EQ(s.DefaultPaintMode, 1);
    EXPECT_EQ(s.DefaultBrushName, CString(u"Ink_4.png"));
    EXPECT_EQ(s.DefaultPaperName, CString(u"watercolor2.png"));
    EXPECT_EQ(s.DefaultPaintFloat1, 0.5f);
    EXPECT_EQ(s.DefaultPaintFloat2, 0.25f);
    EXPECT_EQ(s.DefaultPaintFloat3, 2.5f);
    const int ints[] = {s.DefaultPaintInt1, s.DefaultPaintInt2, s.DefaultPaintInt3, s.DefaultPaintInt4,
                        s.DefaultPaintInt5, s.DefaultPaintPair1[0], s.DefaultPaintPair1[1], s.DefaultPaintPair2[0],
                        s.DefaultPaintPair2[1], s.DefaultPaintInt6, s.DefaultPaintInt7, s.DefaultPaintInt8,
                        s.DefaultPaintInt9, s.DefaultPaintInt10, s.DefaultPaintInt11, s.DefaultPaintInt12};
    // Pair 1 holds pen colour -2 and colour mode 2, and pair 2 starts with text flags 13. Near the
    // end come shake coefficient 80, blur 7, spare 42 and, last, the multistage coefficient -5.
    // The record stores 0 for layer transparency, yet no 0 is expected, since applying a file sets
    // it to 1.
    const int expected[] = {3, 1, 1, 1, 1, -2, 2, 13, 1, 80, 7, 42, 1, 1, 1, -5};
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(ints[i], expected[i]) << i;
}

TEST_F(PaintStyleApplyTest, HalvesWithTheirOwnSettingKeepThem)
{
    // One object per case: own fill with free pen, free fill with own pen, and both free. The
    // third is the yardstick for the free halves of the other two.
    CDrawObject* ownFill = Add(3, 0);
    CDrawObject* ownPen = Add(1, 2);
    CDrawObject* free = Add(0, 1);
    const Halves ownFillBefore = Painterly(*ownFill), ownPenBefore = Painterly(*ownPen);
    ASSERT_EQ(ApplyPaintStyleFile(Write(OnRecord(0x00FF00).Int(-1).bytes), 1, doc, Objects()), 1);

    EXPECT_EQ(Painterly(*ownFill).fill, ownFillBefore.fill);
    EXPECT_EQ(Painterly(*ownFill).pen, Painterly(*free).pen);
    EXPECT_EQ(Painterly(*ownPen).pen, ownPenBefore.pen);
    EXPECT_EQ(Painterly(*ownPen).fill, Painterly(*free).fill);
    EXPECT_EQ(Painterly(*free).fill, "1|watercolor2.png|3|1|1|1|1|13|80|7|42|0.250000");
    // 65280 is 0x00FF00, an ordinary colour, so the colour mode after it is 0. The fourth number
    // after the texture name is not from the record: layer transparency reads 1 although the file
    // says 0.
    EXPECT_EQ(Painterly(*free).pen, "1|Ink_4.png|65280|0|1|1|1|1|-5|0.500000|2.500000");
    // Every object is drawn again, in list order.
    EXPECT_EQ(rendered, (std::vector<const CDrawObject*>{ownFill, ownPen, free}));
}

TEST_F(PaintStyleApplyTest, TextFlagSixteenNeverReachesTheDrawing)
{
    CDrawObject* o = Add(0, 0);
    PresetBytes record = OnRecord(0);
    // Byte 62 + 4 * 5 = 82 is where field 14, the text flags, begins. The replacement has the same
    // length, so the fields after it do not move. The value is 16 + 4 + 1 = 21, and dropping the
    // 16 leaves the 5 expected in both the object and the document.
    record.bytes.replace(62 + 4 * 5, 4, PresetBytes().Int(16 | 4 | 1).bytes);  // field 14
    ASSERT_EQ(ApplyPaintStyleFile(Write(record.Int(-1).bytes), 2, doc, Objects()), 1);
    EXPECT_EQ(o->NPRTextOn, 5);
    EXPECT_EQ(doc.DefaultPaintStyle.DefaultPaintPair2[0], 5);
}

TEST_F(PaintStyleApplyTest, PenColoursMinusOneAndMinusTwoSetTheColourMode)
{
    for (int32_t penColor : {-1, -2}) {
        CDrawObject* o = Add(0, 0);
        // Only the new object is passed, so the one from the first round is not touched again.
        ASSERT_EQ(ApplyPaintStyleFile(Write(OnRecord(penColor).Int(-1).bytes), 2, doc, {o}), 1);
        EXPECT_EQ(o->NPRPenColor, static_cast<COLORREF>(penColor));
        // Negating the pen colour gives the mode: -1 becomes 1 and -2 becomes 2.
        EXPECT_EQ(o->UseFColor, -penColor);
    }
}

TEST_F(PaintStyleApplyTest, AFileThatDoesNotReadChangesNothing)
{
    CDrawObject* o = Add(1, 0);
    const Halves before = Painterly(*o);
    const int lead = doc.DefaultPaintStyle.DefaultStyleLead;
    const CString brush = doc.DefaultPaintStyle.DefaultBrushName;
    // Forty bytes end well inside the record, after the style-on field and the pen settings, so a
    // reader that applied values as it went would be caught.
    const std::string truncated = OnRecord(0).bytes.substr(0, 40);
    EXPECT_EQ(ApplyPaintStyleFile(scratch.ChildC("missing.prs"), 3, doc, Objects()), 0);
    EXPECT_EQ(ApplyPaintStyleFile(Write(truncated), 3, doc, Objects()), 0);
    EXPECT_EQ(Painterly(*o).fill, before.fill);
    EXPECT_EQ(Painterly(*o).pen, before.pen);
    EXPECT_EQ(doc.DefaultPaintStyle.DefaultStyleLead, lead);
    EXPECT_EQ(doc.DefaultPaintStyle.DefaultBrushName, brush);
    // Nothing may be redrawn either: a failed read has to stop before the objects are visited.
    EXPECT_TRUE(rendered.empty());
}

}  // namespace paint_style_apply_test
