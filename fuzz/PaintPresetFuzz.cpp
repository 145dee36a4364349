// libFuzzer target for the paint-style preset reader: the bytes are a ".prs"
// file handed to CNPRDlg::LoadSavePreset. A file either reads in full (1) or
// leaves every setting as it was (0); nothing else may happen. Build and run
// with tools/fuzz.sh.

#include "FuzzSupport.h"
#include "effects/NPRDlg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A holder whose every setting differs from what a fresh one holds.
CNPRDlg Marked()
{
    CNPRDlg s;
    s.PaintOn = 7, s.PenTexture = u"pen", s.PaperTexture = u"paper", s.PenColor = 3, s.ColorMode = 9;
    s.OverlapEnds = 4, s.PenStrength = 0.125f, s.FillStrength = 0.25f, s.PenSize = 0.5f, s.PaperMode = 5;
    s.ShakeTexture = 6, s.ShakeShadow = 7, s.UsePaperShadow = 8, s.ShadowPaint = 9, s.TextFlags = 10;
    s.ShakeCoef = 11, s.BlurTexture = 12, s.UseLayerTransp = 13, s.ChangeWithSize = 14, s.Multistage = 15;
    s.MultistageCoef = 16, s.Spare = 17;
    return s;
}

bool Same(const CNPRDlg& a, const CNPRDlg& b)
{
    return a.PaintOn == b.PaintOn && a.PenTexture == b.PenTexture && a.PaperTexture == b.PaperTexture &&
           a.PenColor == b.PenColor && a.ColorMode == b.ColorMode && a.OverlapEnds == b.OverlapEnds &&
           a.PenStrength == b.PenStrength && a.FillStrength == b.FillStrength && a.PenSize == b.PenSize &&
           a.PaperMode == b.PaperMode && a.ShakeTexture == b.ShakeTexture && a.ShakeShadow == b.ShakeShadow &&
           a.UsePaperShadow == b.UsePaperShadow && a.ShadowPaint == b.ShadowPaint && a.TextFlags == b.TextFlags &&
           a.ShakeCoef == b.ShakeCoef && a.BlurTexture == b.BlurTexture && a.UseLayerTransp == b.UseLayerTransp &&
           a.ChangeWithSize == b.ChangeWithSize && a.Multistage == b.Multistage &&
           a.MultistageCoef == b.MultistageCoef && a.Spare == b.Spare;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    const CNPRDlg before = Marked();
    CNPRDlg s = before;
    const int read = s.LoadSavePreset(1, CString::FromUtf8(input.Path()));
    if (read != 0 && read != 1) std::abort();
    if (read == 0 && !Same(s, before)) std::abort();
    return 0;
}
