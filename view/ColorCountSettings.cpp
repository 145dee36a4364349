// The colour count dialog over the stored settings (ColorCountSettings.h).

#include "view/ColorCountSettings.h"

#include "effects/NumColorsDlg.h"
#include "platform/framework/Profile.h"

#include <algorithm>

bool ColorCountSettings::Ask(CWnd* owner, bool separation)
{
    CProfile& profile = AfxGetAppProfile();
    const char16_t* section = u"Settings";
    CNumColorsDlg dialog(owner);
    // A negative stored count becomes 0 before the conversion; as an unsigned number -1 would turn
    // huge and end up as 256 colours.
    dialog.m_numColors = UINT(std::max(0, int(profile.GetProfileInt(section, u"NumColors", 12))));
    dialog.m_layerKind = profile.GetProfileInt(section, u"VCTypeOfVect", 0) ? 1 : 0;
    dialog.m_noiseFilter = profile.GetProfileInt(section, u"VCWavelet", 1);
    dialog.m_noiseStrength = profile.GetProfileInt(section, u"VCWaveletWindow", 100);
    dialog.m_despeckle = profile.GetProfileInt(section, u"VCMedian", 1);
    dialog.m_fidelity = profile.GetProfileInt(section, u"VCFidelity100", 200);
    dialog.m_blackOnTop = profile.GetProfileInt(section, u"VCBlackOutline", 1);
    // A separation only disables the fidelity setting; its value is still loaded above and written
    // back below.
    dialog.m_fidelityDisabled = separation ? 1 : 0;
    // Cancel returns before any member or stored setting is changed, so the caller must not go on
    // with the values after false.
    if (dialog.DoModal() != IDOK) return false;
    // One layer per palette entry: the palette holds at most 256 colours.
    colors = int(std::clamp<UINT>(dialog.m_numColors, 2, 256));
    layerKind = dialog.m_layerKind;
    wavelet = dialog.m_noiseFilter;
    waveletWindow = dialog.m_noiseStrength;
    median = dialog.m_despeckle;
    fidelity100 = dialog.m_fidelity;
    blackOutline = dialog.m_blackOnTop;
    // Stores the count after clamping, so an entry of 500 is offered as 256 next time and an entry
    // of 1 as 2.
    profile.WriteProfileInt(section, u"NumColors", colors);
    profile.WriteProfileInt(section, u"VCTypeOfVect", layerKind);
    profile.WriteProfileInt(section, u"VCWavelet", wavelet);
    profile.WriteProfileInt(section, u"VCWaveletWindow", waveletWindow);
    profile.WriteProfileInt(section, u"VCMedian", median);
    profile.WriteProfileInt(section, u"VCFidelity100", fidelity100);
    profile.WriteProfileInt(section, u"VCBlackOutline", blackOutline);
    return true;
}
