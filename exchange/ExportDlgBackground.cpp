// CExportDlg: the background colour (strip and six-digit text), the two
// sliders measured on release, and the colour correction.

#include "exchange/ExportDlg.h"

#include "exchange/ExportColorDlg.h"
#include "exchange/ExportHexText.h"
#include "platform/framework/Profile.h"

#include <vector>

namespace {

constexpr UINT kThumbPosition = 4;
constexpr UINT kEndScroll = 8;
constexpr int kHexDigits = 6;

} // namespace

// Brings the strip and the text box in line with Settings.BackgroundColour, which the caller sets
// first. The source is not rebuilt here; that is left to the caller.
void CExportDlg::BackgroundFollows()
{
    BackgroundStrip.m_crPrimary = Settings.BackgroundColour;
    if (BackgroundStrip.GetSafeHwnd()) BackgroundStrip.Invalidate();
    BackgroundText = ColorToHex(Settings.BackgroundColour);
    Refill();
}

void CExportDlg::OnBackgroundTextChange()
{
    // Refill writes to this same box and so raises this notification again; without the test the
    // handler would call itself.
    if (m_refilling) return;
    CEdit* box = static_cast<CEdit*>(GetDlgItem(IDC_BACKGROUND_TEXT));
    if (!box) return;
    CString text;
    box->GetWindowText(text);
    // The caret is read before Refill, which may replace the text and so move it. It is put back
    // at 6 at most, as the text is cut to six characters: a caret at 7 returns to 6.
    int start = 0, end = 0;
    box->GetSel(start, end);
    BackgroundText = FilterHexText(text.Left(kHexDigits));
    Refill();
    box->SetSel(std::min(start, kHexDigits), std::min(end, kHexDigits));
    // Six characters typed: the colour applies.
    if (start >= kHexDigits) {
        OnApplyBackground();
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
}

void CExportDlg::OnApplyBackground()
{
    // The text is parsed first and then written anew from the resulting colour, so box, strip and
    // setting agree before the source is rebuilt.
    Settings.BackgroundColour = ParseHexColor(BackgroundText);
    BackgroundFollows();
    Reprepare();
}

void CExportDlg::SaveSliderSettings()
{
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(u"Export", u"Qlt", QualitySlider.m_nPos);
    profile.WriteProfileInt(u"Export", u"Sharp", SharpenSlider.m_nPos);
    Settings.SharpenSlider = SharpenSlider.m_nPos;
}

void CExportDlg::OnVScroll(UINT code, UINT, CScrollBar* bar)
{
    if (!bar || bar->GetSafeHwnd() != BackgroundStrip.GetSafeHwnd()) return;
    // A thumb position only shows the new colour in the text box; the costlier rebuild and
    // measurement wait for the end of the scroll.
    if (code != kThumbPosition && code != kEndScroll) return;
    Settings.BackgroundColour = BackgroundStrip.m_crPrimary;
    BackgroundText = ColorToHex(Settings.BackgroundColour);
    Refill();
    if (code != kEndScroll) return;
    Reprepare();
    SaveSliderSettings();
}

void CExportDlg::OnHScroll(UINT code, UINT, CScrollBar* bar)
{
    if (code != kEndScroll || (bar && bar->GetSafeHwnd() == BackgroundStrip.GetSafeHwnd())) return;
    // Quality and sharpening act on the output, not on the source, so measuring again is enough.
    Remeasure();
    SaveSliderSettings();
}

void CExportDlg::OnUseColorCorrection()
{
    if (!UpdateData(TRUE)) return;
    if (Settings.UseColourCorrection) {
        ColourTables.SetIdentity();
        ColourTables.SetGamma(RedGamma, GreenGamma, BlueGamma);
    }
    EnableItem(IDC_DEFINE_COLOR_CORRECTION, Settings.UseColourCorrection != 0);
    // The correction is part of the source's pixels, so switching it off also needs a rebuild from
    // the document.
    PrepareSource();
    Remeasure();
}

void CExportDlg::OnDefineColorCorrection()
{
    CDIBSection& image = Panel.m_image;
    const bool hasImage = !image.IsEmpty();
    std::vector<BYTE> start;
    // A copy of the panel's pixels at four bytes each, 80,000 for 200 × 100. The dialog holds a
    // pointer to it, so it must live until DoModal returns.
    if (hasImage) start.assign(image.GetBits(), image.GetBits() + size_t(image.GetWidth()) * image.GetHeight() * 4);

    CExportColorDlg dialog(this);
    dialog.m_rgbOnly = 1;
    dialog.m_value1 = RedGamma;
    dialog.m_value2 = GreenGamma;
    dialog.m_value3 = BlueGamma;
    if (hasImage) {
        dialog.m_pixels = image.GetBits();
        dialog.m_saved = start.data();
        dialog.m_width = image.GetWidth();
        dialog.m_height = image.GetHeight();
    }
    dialog.m_previewWindow = &Panel;
    if (dialog.DoModal() == IDOK) {
        RedGamma = dialog.m_value1;
        GreenGamma = dialog.m_value2;
        BlueGamma = dialog.m_value3;
        CProfile& profile = AfxGetAppProfile();
        // The profile holds whole numbers, so a gamma is kept in thousandths: 1.25 is written as
        // 1250, and further decimals are cut off.
        profile.WriteProfileInt(u"Color", u"Red", int(RedGamma * 1000));
        profile.WriteProfileInt(u"Color", u"Green", int(GreenGamma * 1000));
        profile.WriteProfileInt(u"Color", u"Blue", int(BlueGamma * 1000));
        ColourTables.SetIdentity();
        ColourTables.SetGamma(RedGamma, GreenGamma, BlueGamma);
        PrepareSource();
    }
    // Runs after a cancel too, so the panel, whose own pixels were lent to the dialog, is given a
    // measured result again.
    Remeasure();
}
