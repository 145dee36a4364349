// The animated texture dialog through its controls: the DNA fields' text,
// Copy and Paste through the clipboard, the engine chooser, the random and
// varied textures, the in-between's length and ticks; and the arithmetic of
// packed texture words.
#include "AnimationDialogFixture.h"

#include "animation/AnimateTextureDlg.h"
#include "platform/desktop/Clipboard.h"
#include "platform/framework/Random.h"

#include <cstring>

namespace animate_texture_dlg_test {

using animtest::ClickControl;
using animtest::DialogHookScope;
using D = CAnimateTextureDlg;

// The byte count takes in the terminating zero, because CF_UNICODETEXT is zero-terminated text; an
// empty string still gives a block of two bytes. After SetClipboardData succeeds the block belongs
// to the clipboard, so it is not freed here.
void PutClipboardText(const char16_t* text)
{
    const size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    HGLOBAL block = GlobalAlloc(GHND, bytes);
    std::memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

// An empty result means either that the clipboard did not open or that it held no Unicode text, so
// compare only against non-empty text.
CString ClipboardText()
{
    CString text;
    if (!OpenClipboard(nullptr))
        return text;
    // The handle stays the clipboard's own: it is unlocked but not freed, and it has to be read
    // before CloseClipboard.
    if (HGLOBAL block = GetClipboardData(CF_UNICODETEXT)) {
        text = CString(static_cast<const char16_t*>(GlobalLock(block)));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

// Unpacks the eight parameters into a vector, so that one expectation can compare and print a
// whole side.
std::vector<int> Params(const TextureParams& params)
{
    std::vector<int> values;
    for (int i = 0; i < 8; ++i)
        values.push_back(TextureParam(params, i));
    return values;
}

class AnimateTextureDlgTest : public ::testing::Test {
protected:
    // Opens the dialog modally and runs the hook inside DoModal, so the hook has to close the
    // dialog, with EndDialog or a click on OK. What a hook leaves in the members can be read from
    // the same object after the return.
    INT_PTR Run(D& dialog, const std::function<void(D&)>& hook)
    {
        DialogHookScope scope([&](CDialog& d) {
            // With the timer stopped, the animation moves only when a test calls AnimationTick,
            // which keeps the frame counts exact.
            d.KillTimer(D::kTimer);
            hook(static_cast<D&>(d));
        });
        return dialog.DoModal();
    }
    // A click on one of the code field's buttons: 1 "Copy", 2 "Paste".
    static void ClickDna(D& d, int side, int button)
    {
        CBlackSlider& field = d.m_dna[side];
        // The painting measures the buttons.
        field.UpdateWindow();
        VsTestPumpMessages();
        VsTestClick(field.m_hWnd, field.PartRect(button).CenterPoint());
        VsTestPumpMessages();
    }
    // The code field is a slider control, and its DNA is the text of stop 0.
    static CString Dna(D& d, int side) { return d.m_dna[side].GetStopText(0); }
};

TEST_F(AnimateTextureDlgTest, OpensOnTheStartingTextureAndCopiesItsDna)
{
    D dialog;
    Run(dialog, [&](D& d) {
        EXPECT_EQ(Dna(d, D::FROM), u"1E0900F30000F300");
        EXPECT_EQ(Dna(d, D::TO), u"1E0900F30000F300");
        // The DNA is eight hexadecimal pairs, and each pad holds two neighbouring parameters: 1E
        // and 09 give pad 0 its 30 and 9, and the seventh pair, F3, gives pad 3 its X of 243.
        EXPECT_EQ(d.m_pads[0].GetX(), 30);
        EXPECT_EQ(d.m_pads[0].GetY(), 9);
        EXPECT_EQ(d.m_pads[3].GetX(), 243);
        EXPECT_EQ(d.m_animating, 1);
        // Other text goes in first, so that finding the DNA afterwards proves the click on Copy
        // put it there.
        PutClipboardText(u"nothing yet");
        ClickDna(d, D::TO, 1);
        EXPECT_EQ(ClipboardText(), u"1E0900F30000F300");
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(AnimateTextureDlgTest, PastedDnaSetsTheSidesParametersPadsAndText)
{
    struct Case {
        const char16_t* pasted;
        std::vector<int> params;
        const char16_t* dna;
    };
    // Each row gives the pasted text, the bytes read from it and the DNA shown afterwards, which
    // is in capitals and filled up with zeros to sixteen digits. In "zz12" the bad first pair
    // gives 0 and the second is still read as 0x12; in the long row the ninth pair, 9c, is
    // dropped.
    const Case cases[] = {
        {u"FF00FF", {255, 0, 255, 0, 0, 0, 0, 0}, u"FF00FF0000000000"},
        // Reading a pair stops at its first other character.
        {u"zz12", {0, 0x12, 0, 0, 0, 0, 0, 0}, u"0012000000000000"},
        {u"1a2B3c4D5e6F7a8B9c", {0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F, 0x7A, 0x8B}, u"1A2B3C4D5E6F7A8B"},
        {u"7x", {7, 0, 0, 0, 0, 0, 0, 0}, u"0700000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.pasted).ToUtf8());
        D dialog;
        Run(dialog, [&](D& d) {
            PutClipboardText(c.pasted);
            ClickDna(d, D::FROM, 2);
            EXPECT_EQ(Params(d.m_params[D::FROM]), c.params);
            EXPECT_EQ(Dna(d, D::FROM), c.dna);
            EXPECT_EQ(d.m_pads[0].GetX(), c.params[0]);
            EXPECT_EQ(d.m_pads[0].GetY(), c.params[1]);
            EXPECT_EQ(Dna(d, D::TO), u"1E0900F30000F300");
            // An empty clipboard text leaves the side as it is.
            PutClipboardText(u"");
            ClickDna(d, D::FROM, 2);
            EXPECT_EQ(Dna(d, D::FROM), c.dna);
            ClickControl(d, IDOK);
        });
        EXPECT_EQ(Params(dialog.m_params[D::FROM]), c.params);
    }
}

TEST_F(AnimateTextureDlgTest, TheEngineChooserStartsAtTheCallersPatternAndOkReturnsTheChosenOne)
{
    D dialog;
    // The engine number and the chooser's stop are two different countings, so engine 3 has to be
    // mapped to stop 8 on opening and mapped back when a stop is confirmed.
    dialog.m_engine = 3;  // "Magic Cells", stop 8
    Run(dialog, [&](D& d) {
        EXPECT_EQ(d.m_engineSlider.GetPosition(), 8);
        EXPECT_EQ(d.m_engineSlider.GetStopText(8), u"Magic Cells");
        animtest::StepStops(d.m_engineSlider, 2);
        EXPECT_EQ(d.m_engine, 4);  // "Psycho Lolly A"
        ClickControl(d, IDOK);
    });
    EXPECT_EQ(dialog.m_engine, 4);
}

TEST_F(AnimateTextureDlgTest, VariationKeepsEveryToParameterWithinFiftyOfFrom)
{
    // Starting from 20, the largest offsets of 50 either way show both limits: 20 - 50 = -30 has
    // to clamp to 0, and 20 + 50 = 70 is the highest value allowed.
    const int twenties[8] = {20, 20, 20, 20, 20, 20, 20, 20};
    D dialog;
    dialog.m_params[D::FROM] = PackTextureParams(twenties);
    // A fixed seed gives the same sequence of textures on every run.
    VsSrand(7);
    Run(dialog, [&](D& d) {
        std::vector<int> seen(256, 0);
        // Forty rounds on the same dialog also show that each variation starts from FROM again; if
        // it started from the last TO, the values could drift past 70. With 320 values drawn, and
        // offsets from -50 to -20 all ending at 0, the clamp is sure to be seen.
        for (int round = 0; round < 40; ++round) {
            ClickControl(d, D::IDC_VARIATION);
            for (int value : Params(d.m_params[D::TO])) {
                EXPECT_GE(value, 0);
                EXPECT_LE(value, 70);
                ++seen[value];
            }
        }
        EXPECT_GT(seen[0], 0) << "values below 0 clamp to 0";
        EXPECT_EQ(Params(d.m_params[D::FROM]), std::vector<int>(8, 20));
        EXPECT_EQ(Dna(d, D::TO), MakeTextureDna(d.m_params[D::TO]));
        d.EndDialog(IDCANCEL);
    });
    // These are the ends of the raw random range, 0 to 32767. The offset 50 needs the very last
    // number, as 32766 still gives 49.
    EXPECT_EQ(TextureVariation(0), -50);
    EXPECT_EQ(TextureVariation(32766), 49);
    EXPECT_EQ(TextureVariation(32767), 50);
}

TEST_F(AnimateTextureDlgTest, RandomFillsOneSideAndTheLastWordKeepsTwoBytes)
{
    D dialog;
    VsSrand(11);
    Run(dialog, [&](D& d) {
        ClickControl(d, D::IDC_RANDOM_TO);
        EXPECT_NE(d.m_params[D::TO], D::kInitialParams);
        // Eight parameter bytes fill three packed words as three, three and two, so the top byte
        // of the last word belongs to no parameter and must stay zero even when the word is
        // random.
        EXPECT_EQ(d.m_params[D::TO].p[2] & 0xFF0000, 0);
        EXPECT_EQ(d.m_params[D::FROM], D::kInitialParams);
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(RandomTextureWord(0), 0);
    // The top raw number gives 0xFFFFFE, so a word never leaves its 24 bits. The result is
    // truncated: 16384 x 16777214 / 32767 is a little over 8388863.
    EXPECT_EQ(RandomTextureWord(32767), 16777214);
    EXPECT_EQ(RandomTextureWord(16384), 8388863);
}

TEST_F(AnimateTextureDlgTest, TheInBetweenCyclesOverTheKeyframeDistanceOrThirtyTicks)
{
    struct Case {
        int from, to;
        bool actual;
        int length;
    };
    const Case cases[] = {
        {10, 40, true, 30},
        {0, 12, true, 12},
        {0, 12, false, 30},
        // A TO keyframe not after FROM has no in-between: thirty ticks.
        {10, 10, true, 30},
        {40, 10, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " " << c.actual);
        D dialog;
        dialog.m_fromFrame = c.from;
        dialog.m_toFrame = c.to;
        const int zeros[8] = {};
        const int full[8] = {255, 255, 255, 255, 255, 255, 255, 255};
        dialog.m_params[D::FROM] = PackTextureParams(zeros);
        dialog.m_params[D::TO] = PackTextureParams(full);
        Run(dialog, [&](D& d) {
            // The field shows the plain difference, so 40..10 reads -30 although the cycle itself
            // falls back to thirty ticks.
            EXPECT_EQ(animtest::ControlText(d, D::IDC_DISTANCE), CString(std::to_string(c.to - c.from).c_str()));
            if (c.actual)
                ClickControl(d, D::IDC_ACTUAL_LENGTH);
            EXPECT_EQ(d.m_frameLength, c.length);
            int highest = 0;
            for (int tick = 1; tick <= c.length; ++tick) {
                // The position wraps on the last tick: with a length of 12, ticks 1 to 11 give
                // frames 1 to 11 and tick 12 gives frame 0.
                d.AnimationTick();
                highest = std::max(highest, TextureParam(d.m_between, 0));
                EXPECT_EQ(d.m_currentFrame, tick % c.length);
            }
            // The TO texture itself never shows.
            EXPECT_LT(highest, 255);
            // The highest value comes one tick before the wrap. For 30 ticks that is 255 x 29 /
            // 30, about 246, against a bound of 255 - 17 = 238; for 12 ticks it is about 234
            // against 213. A cycle that stopped a step short would fail here.
            EXPECT_GT(highest, 255 - 2 * 255 / c.length);
            // The loop ends on frame 0, where the in-between is the FROM texture again.
            EXPECT_EQ(d.m_between, PackTextureParams(zeros));
            d.EndDialog(IDCANCEL);
        });
    }
}

TEST(TextureDna, ByteWiseInterpolation)
{
    struct Case {
        int a, b;
        float t;
        int expected;
    };
    // Each of the three bytes is blended alone, with no carry into its neighbour. In the first row
    // 255 and 0 meet at 127.5, which rounds up to 0x80 in both lower bytes; in the third, 255
    // falls by a quarter to 191.25, 0xBF, while 0 rises to 63.75, 0x40.
    const Case cases[] = {
        {0x0000FF, 0x00FF00, 0.5f, 0x008080},
        {0x123456, 0x123456, 0.3f, 0x123456},
        // Equal bytes stay; the others round half up.
        {0x10FF00, 0x1000FF, 0.25f, 0x10BF40},
        {0x000000, 0xFFFFFF, 0.0f, 0x000000},
        {0xFF00FF, 0x00FF00, 1.0f / 3.0f, 0xAA55AA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InterpolateTextureWord(c.a, c.b, c.t), c.expected) << std::hex << c.a << " " << c.b;
    // Writing and parsing are checked against the same text, so the DNA has to survive the way out
    // and back.
    EXPECT_EQ(MakeTextureDna(D::kInitialParams), u"1E0900F30000F300");
    EXPECT_EQ(ParseTextureDna(u"1E0900F30000F300"), D::kInitialParams);
}

}  // namespace animate_texture_dlg_test
