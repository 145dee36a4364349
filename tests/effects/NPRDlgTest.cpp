/*
 * Checks how CNPRDlg reads a painterly preset record and finds preset files. Each reading test
 * builds a record as a byte string, has the fixture's Write put it in the scratch folder, and
 * passes the path to LoadSavePreset with 1 as its first argument. The call answers 1 after a full
 * read and 0 otherwise, and a failed read must leave the holder as it was. Dump flattens a holder
 * to text, so one comparison covers every setting. The last test turns to FindPresetFile, which
 * searches a user folder and a program folder.
 */
#include "effects/NPRDlg.h"

#include "common/ScratchFolder.h"
#include "PresetBytes.h"
#include "animation/UserDiffData.h"
#include "platform/framework/Paths.h"

#include <gtest/gtest.h>

#include <string>

namespace npr_dlg_test {

using presettest::OnRecord;
using presettest::PresetBytes;

class PresetFileTest : public ::testing::Test {
protected:
    // The default name is shared, so a test that calls this in a loop rewrites one file and must
    // load it before the next call.
    CString Write(const std::string& bytes, const std::string& name = "style.prs")
    {
        scratch.WriteFile(name, bytes);
        return scratch.ChildC(name);
    }
    ScratchFolder scratch;
};

// Every setting of the holder, for comparing two holders whole.
std::string Dump(const CNPRDlg& s)
{
    std::string text = std::to_string(s.PaintOn) + "|" + s.PenTexture.ToUtf8() + "|" + s.PaperTexture.ToUtf8();
    // The order here is not the record's: ColorMode comes second although the file holds it last,
    // if at all. The expected text in the defaults test depends on this order.
    for (int value : {s.PenColor, s.ColorMode, s.OverlapEnds, s.PaperMode, s.ShakeTexture, s.ShakeShadow,
                      s.UsePaperShadow, s.ShadowPaint, s.TextFlags, s.ShakeCoef, s.BlurTexture, s.UseLayerTransp,
                      s.ChangeWithSize, s.Multistage, s.MultistageCoef, s.Spare})
        text += "|" + std::to_string(value);
    // std::to_string prints six decimals, so a difference smaller than that does not show in a
    // comparison.
    for (float value : {s.PenStrength, s.FillStrength, s.PenSize}) text += "|" + std::to_string(value);
    return text;
}


TEST(NPRDlg, TwentyTwoSettingsStartAtTheirDefaults)
{
    int count = 0;
    CNPRDlg::Settings(&count);
    EXPECT_EQ(count, 22);
    const CNPRDlg s;
    // Read against Dump: painting off, two empty texture names, eight zeros, text flags 5, shake
    // coefficient 100, six zeros, then the three floats at 1. That makes 1 + 2 + 16 + 3 = 22
    // values, the count checked above.
    EXPECT_EQ(Dump(s), "0|||0|0|0|0|0|0|0|0|5|100|0|0|0|0|0|0|1.000000|1.000000|1.000000");
}

TEST_F(PresetFileTest, AStyleOffRecordIsOneIntegerAndLeavesTheRestAtTheirDefaults)
{
    CNPRDlg s;
    ASSERT_EQ(s.LoadSavePreset(1, Write(PresetBytes().Int(0).bytes)), 1);
    EXPECT_EQ(Dump(s), Dump(CNPRDlg()));
}

// In this layout -1 follows the 21 fields directly, so no colour mode is stored. It comes from the
// pen colour instead: -1 gives 1, -2 gives 2, and other values, such as 0x00FF00, give 0.
TEST_F(PresetFileTest, TheOlderLayoutDerivesTheColourModeFromThePenColour)
{
    const struct {
        int32_t penColor;
        int colorMode;
    } cases[] = {{-1, 1}, {-2, 2}, {0x00FF00, 0}, {0, 0}};
    for (const auto& c : cases) {
        // A new holder for each case keeps the colour mode of the previous one from hiding a
        // missing assignment.
        CNPRDlg s;
        ASSERT_EQ(s.LoadSavePreset(1, Write(OnRecord(c.penColor).Int(-1).bytes)), 1) << c.penColor;
        EXPECT_EQ(s.PenColor, c.penColor);
        EXPECT_EQ(s.ColorMode, c.colorMode) << c.penColor;
    }
}

TEST_F(PresetFileTest, TheCurrentLayoutReadsEveryFieldInRecordOrder)
{
    CNPRDlg s;
    // After the common fields come marker 255, colour mode 2 and the closing -1.
    ASSERT_EQ(s.LoadSavePreset(1, Write(OnRecord(-2).Int(255).Int(2).Int(-1).bytes)), 1);
    EXPECT_EQ(s.PaintOn, 1);
    EXPECT_EQ(s.PenTexture, CString(u"Ink_4.png"));
    EXPECT_EQ(s.PenColor, -2);
    EXPECT_EQ(s.OverlapEnds, 1);
    EXPECT_EQ(s.PenStrength, 0.5f);
    EXPECT_EQ(s.FillStrength, 0.25f);
    EXPECT_EQ(s.PenSize, 2.5f);
    EXPECT_EQ(s.PaperTexture, CString(u"watercolor2.png"));
    EXPECT_EQ(s.PaperMode, 3);
    EXPECT_EQ(s.ShakeTexture, 1);
    EXPECT_EQ(s.ShakeShadow, 1);
    EXPECT_EQ(s.UsePaperShadow, 1);
    EXPECT_EQ(s.ShadowPaint, 1);
    EXPECT_EQ(s.TextFlags, 13);
    EXPECT_EQ(s.ShakeCoef, 80);
    EXPECT_EQ(s.BlurTexture, 7);
    EXPECT_EQ(s.Spare, 42);  // stands before the layer-transparency flag
    EXPECT_EQ(s.UseLayerTransp, 0);
    EXPECT_EQ(s.ChangeWithSize, 1);
    EXPECT_EQ(s.Multistage, 1);
    EXPECT_EQ(s.MultistageCoef, -5);
    EXPECT_EQ(s.ColorMode, 2);
}

// Pen colour -1 alone would give mode 1, so reading 2 proves that the stored value replaced the
// derived one.
TEST_F(PresetFileTest, AnyMarkerButMinusOneOpensTheColourModeBlockWhichWinsOverThePenColour)
{
    for (int32_t marker : {255, 0, 7}) {
        CNPRDlg s;
        ASSERT_EQ(s.LoadSavePreset(1, Write(OnRecord(-1).Int(marker).Int(2).Int(-1).bytes)), 1) << marker;
        EXPECT_EQ(s.PenColor, -1);
        EXPECT_EQ(s.ColorMode, 2) << marker;
    }
}

TEST_F(PresetFileTest, ARecordCutShortAnywhereReadsNothing)
{
    const std::string whole = OnRecord(0x123456).Int(255).Int(1).Int(-1).bytes;
    // The starting values differ from the defaults, so a reader that reset the holder or filled it
    // field by field before failing would change the dump.
    CNPRDlg before;
    before.PaintOn = 1;
    before.PenTexture = u"keep.png";
    before.PenSize = 3.0f;
    before.Spare = 9;
    // Empty; inside field 1; inside the pen texture's prefix and its text; inside
    // the pen colour, the floats, the paper texture and the integers; after
    // marker 22; inside fields 23 and 24.
    const size_t kCuts[] = {0,  2,  5,  10, 20, 28, 45, 52, 50 + 4 * 13, whole.size() - 8, whole.size() - 6,
                            whole.size() - 1};
    for (size_t cut : kCuts) {
        // substr returns the whole record when the cut is not below its size, and the load would
        // then rightly succeed.
        ASSERT_LT(cut, whole.size());
        CNPRDlg s = before;
        EXPECT_EQ(s.LoadSavePreset(1, Write(whole.substr(0, cut))), 0) << cut;
        EXPECT_EQ(Dump(s), Dump(before)) << cut;
    }
    // A damaged string length (the two-byte form claiming more than the file holds).
    std::string damaged = whole;
    // Field 1 fills bytes 0 to 3, so byte 7 lies in the length prefix of the pen texture.
    damaged[7] = '\x7F';
    CNPRDlg s = before;
    EXPECT_EQ(s.LoadSavePreset(1, Write(damaged)), 0);
    EXPECT_EQ(Dump(s), Dump(before));
}

TEST_F(PresetFileTest, AMissingOrUnreadablePathOrAWriteRequestReadsNothing)
{
    const CString good = Write(PresetBytes().Int(1).bytes);
    CNPRDlg s;
    s.ShakeCoef = 3;
    EXPECT_EQ(s.LoadSavePreset(1, scratch.ChildC("missing.prs")), 0);
    EXPECT_EQ(s.LoadSavePreset(1, CString()), 0);
    EXPECT_EQ(s.LoadSavePreset(1, scratch.ChildC("")), 0);  // the folder itself
    EXPECT_EQ(s.LoadSavePreset(0, good), 0);
    EXPECT_EQ(s.ShakeCoef, 3);
    EXPECT_EQ(s.PaintOn, 0);
}

TEST_F(PresetFileTest, PresetsAreFoundInTheNprPresetsCategoryWithUserCopiesFirst)
{
    CUserDiffData::SetDocumentsFolderOverride(scratch.ChildC("docs"));
    VsSetProgramFolder(scratch.ChildC("prog"));
    scratch.WriteFile("prog/NPR/Presets/Chalk.prs", PresetBytes().Int(0).bytes);
    scratch.WriteFile("prog/NPR/Presets/Ink.prs", PresetBytes().Int(0).bytes);
    // The user copy is spelled in lower case and looked up as "Ink.prs": the match ignores case,
    // and the path returned carries the spelling on disk.
    scratch.WriteFile("docs/Vistrel5/NPR/Presets/ink.prs", PresetBytes().Int(0).bytes);
    EXPECT_EQ(CNPRDlg::FindPresetFile(u"Chalk.prs"), scratch.ChildC("prog/NPR/Presets/Chalk.prs"));
    EXPECT_EQ(CNPRDlg::FindPresetFile(u"Ink.prs"), scratch.ChildC("docs/Vistrel5/NPR/Presets/ink.prs"));
    EXPECT_TRUE(CNPRDlg::FindPresetFile(u"None.prs").IsEmpty());
    // Both folder settings live outside the fixture and would carry over into later tests. The
    // checks above are EXPECT, not ASSERT, so these two lines run even after a failure.
    CUserDiffData::SetDocumentsFolderOverride(CString());
    VsSetProgramFolder(CString());
}

}  // namespace npr_dlg_test
