// CExportDlg: the pixel and percent size boxes. Each keystroke restarts one
// 800 ms timer and only its expiry measures, since a measurement encodes
// the whole output.

#include "exchange/ExportDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A percent kept to one decimal by cutting, as the boxes show it.
double CutPercent(int size, int sourceSize) { return std::trunc(double(size) / sourceSize * 100 * 10) / 10; }

// A typed pixel size: as an unsigned number, so a negative entry is above the
// limit of 1.5 times the source and becomes that limit.
int LimitedSize(int typed, int sourceSize)
{
    // The fraction is cut, which agrees with ExportImage's own limit: a source of 101 gives 151 in
    // both places. A typed -5 becomes 4294967291 as an unsigned number and so ends at 151.
    const int limit = int(1.5 * sourceSize);
    return static_cast<unsigned>(typed) > static_cast<unsigned>(limit) ? limit : typed;
}

} // namespace

void CExportDlg::ColourPercentBox(CEditTip& box, double percent)
{
    // The box may not have a window yet. Comparing with exactly 100.0 works because a size equal
    // to the source's gives precisely that value.
    if (box.GetSafeHwnd()) box.SetBkColor(percent == 100.0 ? kPercentAt100 : kPercentChanged);
}

void CExportDlg::SelectAllOf(int id)
{
    // With everything selected, the next key typed replaces the restored number instead of adding
    // to it.
    if (CEdit* box = static_cast<CEdit*>(GetDlgItem(id))) box->SetSel(0, -1);
}

void CExportDlg::OnLockAspect()
{
    // Fetches the check box's state before it is used; if a field does not validate, nothing
    // changes.
    if (!m_refilling && !UpdateData(TRUE)) return;
    CExportSettings& s = Settings;
    const bool free = s.LockAspect == 0;
    // While the ratio is locked the height follows from the width, so its boxes are disabled.
    EnableItem(IDC_HEIGHT, free);
    EnableItem(IDC_HEIGHT_PERCENT, free);
    ShowItem(IDC_HEIGHT_PERCENT_BUTTON, free);
    if (!(s.OutputWidth != 0 && s.OutputHeight >= 1)) {
        s.OutputWidth = SourceWidth;
        s.OutputHeight = SourceHeight;
        Refill();
    }
    if (s.LockAspect) OnWidthChange();
}

void CExportDlg::OnWidthChange()
{
    // Changes arriving while the boxes are being refilled are not typing; handling them would
    // start the calculation over again.
    if (m_refilling || !GetSafeHwnd()) return;
    CExportSettings& s = Settings;
    const int sw = SourceWidth, sh = SourceHeight;
    if (sw == 0) return;
    CString text;
    GetDlgItemText(IDC_WIDTH, text);
    const std::string digits = text.ToUtf8();
    // Text without a leading number, an empty box included, reads as 0, which is replaced by the
    // source width below.
    s.OutputWidth = LimitedSize(int(std::strtol(digits.c_str(), nullptr, 10)), sw);
    // Uses the width as typed: for a 400 x 300 source a width of 200 gives 150. A width of 0 gives
    // height 0 here, and both are then set to the source's size.
    if (s.LockAspect) s.OutputHeight = int(double(sh) / sw * s.OutputWidth);
    if (s.OutputWidth == 0) s.OutputWidth = sw;
    WidthPercent = CutPercent(s.OutputWidth, sw);
    ColourPercentBox(WidthPercentBox, WidthPercent);
    if (s.OutputHeight == 0 && sh > 0) s.OutputHeight = sh;
    if (sh > 0) {
        HeightPercent = CutPercent(s.OutputHeight, sh);
        ColourPercentBox(HeightPercentBox, HeightPercent);
    }
    // A size carried over from a larger picture may exceed this one. While the dialog starts up it
    // is dropped for the source's size, with the ratio locked.
    if (Initialising && (WidthPercent > 100 || HeightPercent > 100)) {
        s.OutputWidth = sw;
        s.OutputHeight = sh;
        WidthPercent = HeightPercent = 100.0;
        s.LockAspect = 1;
    }
    Refill();
    // Setting a timer that is already running restarts its delay, so quick typing leads to a
    // single measurement.
    SetTimer(kMeasureTimer, kMeasureDelay, nullptr);
}

void CExportDlg::OnHeightChange()
{
    if (m_refilling || !GetSafeHwnd()) return;
    CExportSettings& s = Settings;
    const int sw = SourceWidth, sh = SourceHeight;
    if (sh == 0) return;
    CString text;
    GetDlgItemText(IDC_HEIGHT, text);
    const std::string digits = text.ToUtf8();
    s.OutputHeight = LimitedSize(int(std::strtol(digits.c_str(), nullptr, 10)), sh);
    if (s.LockAspect) s.OutputWidth = int(double(sw) / sh * s.OutputHeight);
    if (sw > 0) {
        WidthPercent = CutPercent(s.OutputWidth, sw);
        ColourPercentBox(WidthPercentBox, WidthPercent);
    }
    HeightPercent = CutPercent(s.OutputHeight, sh);
    ColourPercentBox(HeightPercentBox, HeightPercent);
    Refill();
    // A height of 0 is first shown as it was typed, then replaced by the source's. The selection
    // must come after the last Refill, which writes the box anew.
    if (s.OutputHeight == 0) {
        s.OutputHeight = sh;
        HeightPercent = 100.0;
        Refill();
        SelectAllOf(IDC_HEIGHT);
    }
    SetTimer(kMeasureTimer, kMeasureDelay, nullptr);
}

void CExportDlg::OnWidthPercentChange() { PercentChanged(true); }

void CExportDlg::OnHeightPercentChange() { PercentChanged(false); }

// Serves both percent boxes. The references below let one calculation write straight into the
// settings and members of whichever dimension was typed.
void CExportDlg::PercentChanged(bool width)
{
    if (m_refilling || !GetSafeHwnd()) return;
    CExportSettings& s = Settings;
    // The box typed in is "this", the other dimension "that".
    const int thisSource = width ? SourceWidth : SourceHeight, thatSource = width ? SourceHeight : SourceWidth;
    int& thisSize = width ? s.OutputWidth : s.OutputHeight;
    int& thatSize = width ? s.OutputHeight : s.OutputWidth;
    double& thisPercent = width ? WidthPercent : HeightPercent;
    double& thatPercent = width ? HeightPercent : WidthPercent;
    CEditTip& thisBox = width ? WidthPercentBox : HeightPercentBox;
    CEditTip& thatBox = width ? HeightPercentBox : WidthPercentBox;
    const int id = width ? IDC_WIDTH_PERCENT : IDC_HEIGHT_PERCENT;
    if (thisSource == 0) return;
    CString text;
    GetDlgItemText(id, text);
    const std::string digits = text.ToUtf8();
    // A negative percent would make a negative size: it counts as 0, which restores the source size.
    thisPercent = std::clamp(std::strtod(digits.c_str(), nullptr), 0.0, 150.0);
    ColourPercentBox(thisBox, thisPercent);
    // The size is cut to whole pixels: 33 percent of 101 is 33.33 and becomes 33.
    thisSize = int(thisPercent / 100 * thisSource);
    if (s.LockAspect) {
        thatPercent = thisPercent;
        ColourPercentBox(thatBox, thatPercent);
        // Derived from the size already cut, not from the percent, so both sides follow the same
        // rule as in the pixel boxes: 50 percent of 400 x 300 gives 200, then 150.
        thatSize = int(double(thatSource) / thisSource * thisSize);
    }
    Refill();
    // Reached for an empty box too, since that text reads as 0. Both dimensions return to the
    // source's, even with the ratio unlocked.
    if (thisPercent == 0) {
        s.OutputWidth = SourceWidth;
        s.OutputHeight = SourceHeight;
        WidthPercent = HeightPercent = 100.0;
        ColourPercentBox(WidthPercentBox, WidthPercent);
        ColourPercentBox(HeightPercentBox, HeightPercent);
        Refill();
        SelectAllOf(id);
    }
    SetTimer(kMeasureTimer, kMeasureDelay, nullptr);
}

void CExportDlg::OnTimer(UINT_PTR id)
{
    if (id != kMeasureTimer) return;
    // A window timer keeps firing until it is killed. Stopping it before measuring makes each
    // pause in typing measure once.
    KillTimer(kMeasureTimer);
    Remeasure();
}
