// CPropertColor: the preset list and "presets.lib".

#include "app/NameDlg.h"
#include "app/PropertColor.h"
#include "document/VistrelDoc.h"

namespace {

// Takes index 0 of the list, so list entry n stands for m_presets[n - 1]. The handlers below treat
// index 0 as no choice.
constexpr const char16_t* kNoPreset = u"--Select Preset--";

// The values are given by position and arrive here as plain ints, so two swapped ones would still
// compile. Keep the order on, type, percent, width, height, filter in the calls too.
void TakeVariant(CaptureResizeVariant& v, int on, int type, int percent, int width, int height, int filter)
{
    v = CaptureResizeVariant{on, type, percent, width, height, filter};
}

} // namespace

// Serves both directions and returns 1 on success, 0 on failure. Saving writes the whole list, in
// the order of m_presets.
int CPropertColor::LoadSavePresets(BOOL load)
{
    const CString path = CapturePresetsPath(!load);
    if (load) {
        std::vector<CapturePreset> read;
        // Reading goes into a local vector, so a failed load leaves m_presets as it was.
        // FillPresetList clears it itself in that case.
        if (!LoadCapturePresetsFile(path, read)) return 0;
        m_presets.clear();
        for (CapturePreset& p : read) m_presets.push_back(std::make_unique<CapturePreset>(std::move(p)));
        return 1;
    }
    std::vector<CapturePreset> written;
    written.reserve(m_presets.size());
    for (const auto& p : m_presets) {
        if (!p) {
            // Never made by the pane; kept in its place as an empty preset.
            AfxMessageBox(u"Error 103");
            written.emplace_back();
            continue;
        }
        written.push_back(*p);
    }
    return SaveCapturePresetsFile(path, written) ? 1 : 0;
}

// Rebuilds the list and m_presets together, in the same order. The handlers find a preset by its
// position, so the combo box must not sort its entries.
void CPropertColor::FillPresetList()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    if (!list) return;
    list->ResetContent();
    list->AddString(kNoPreset);
    // A file that cannot be read leaves only the first entry.
    if (!LoadSavePresets(TRUE)) m_presets.clear();
    // No null check is needed: after a successful load each pointer comes from make_unique, and
    // after a failed one the vector is empty.
    for (const auto& p : m_presets) list->AddString(p->name);
    // Setting the selection from code sends no CBN_SELCHANGE, so filling the list applies no
    // preset.
    list->SetCurSel(0);
}

// Takes the values from the document, not from the pane's controls. TakePreset is the way back and
// has to cover the same fields: a setting added to one of them belongs in the other too, or it is
// lost between saving and choosing. Only the name goes one way.
CapturePreset CPropertColor::CurrentPreset(const CVistrelDoc& doc, const CString& name) const
{
    CapturePreset p;
    p.name = name;
    p.border = doc.CaptureBorder;
    p.shadow = doc.CaptureShadow;
    p.sharpenOn = doc.CaptureSharpen;
    p.crispOn = doc.CaptureDetail;
    p.sharpenAmount = doc.SharpenValue;
    p.crispAmount = doc.DetailValue;
    TakeVariant(p.a, doc.CaptureResize, doc.ResizeType, doc.ResizePercent, doc.ResizeWidth, doc.ResizeHeight,
                doc.ResizeFilter);
    TakeVariant(p.b, doc.Resize2On, doc.Resize2Type, doc.Resize2Percent, doc.Resize2Width, doc.Resize2Height,
                doc.Resize2Filter);
    TakeVariant(p.c, doc.Resize3On, doc.Resize3Type, doc.Resize3Percent, doc.Resize3Width, doc.Resize3Height,
                doc.Resize3Filter);
    // Switches and amounts are stored apart, so a filter that is off still keeps its amount in the
    // preset.
    p.photoFiltersOn = doc.CapturePhotoFilter;
    p.filters.contrastOn = doc.Contrast;
    p.filters.brightnessOn = doc.Bright;
    p.filters.boostOn = doc.Boost;
    p.filters.gammaOn = doc.Gamma;
    p.filters.gamma = doc.DGamma;
    p.filters.autoLevelOn = doc.AutoLevel;
    p.filters.desaturateOn = doc.BlackWhite;
    p.filters.contrastAmount = doc.IContrast;
    p.filters.brightnessAmount = doc.IBright;
    p.filters.boostAmount = doc.IBoost;
    p.buttonize = doc.CaptureButtonize;
    p.feather = doc.CaptureFeather;
    return p;
}

// Writes the document only. Bringing the pane and the picture up to date is left to the caller, as
// OnPresetChosen does.
void CPropertColor::TakePreset(const CapturePreset& p, CVistrelDoc& doc) const
{
    // Auto-crop, the levels and the application's flags are not a preset's.
    doc.CaptureBorder = p.border;
    doc.CaptureShadow = p.shadow;
    doc.CaptureSharpen = p.sharpenOn;
    doc.CaptureDetail = p.crispOn;
    doc.SharpenValue = p.sharpenAmount;
    doc.DetailValue = p.crispAmount;
    doc.CaptureResize = p.a.on;
    doc.ResizeType = p.a.type;
    doc.ResizePercent = p.a.percent;
    doc.ResizeWidth = p.a.width;
    doc.ResizeHeight = p.a.height;
    doc.ResizeFilter = p.a.filter;
    doc.Resize2On = p.b.on;
    doc.Resize2Type = p.b.type;
    doc.Resize2Percent = p.b.percent;
    doc.Resize2Width = p.b.width;
    doc.Resize2Height = p.b.height;
    doc.Resize2Filter = p.b.filter;
    doc.Resize3On = p.c.on;
    doc.Resize3Type = p.c.type;
    doc.Resize3Percent = p.c.percent;
    doc.Resize3Width = p.c.width;
    doc.Resize3Height = p.c.height;
    doc.Resize3Filter = p.c.filter;
    doc.CapturePhotoFilter = p.photoFiltersOn;
    doc.Contrast = p.filters.contrastOn;
    doc.Bright = p.filters.brightnessOn;
    doc.Boost = p.filters.boostOn;
    doc.Gamma = p.filters.gammaOn;
    doc.DGamma = p.filters.gamma;
    doc.AutoLevel = p.filters.autoLevelOn;
    doc.BlackWhite = p.filters.desaturateOn;
    doc.IContrast = p.filters.contrastAmount;
    doc.IBright = p.filters.brightnessAmount;
    doc.IBoost = p.filters.boostAmount;
    doc.CaptureButtonize = p.buttonize;
    doc.CaptureFeather = p.feather;
}

void CPropertColor::OnAddPreset()
{
    UpdateData(TRUE);
    if (!GetAttachedDocument()) return;
    CNameDlg name(this);
    name.m_sName = u"New Preset";
    if (name.DoModal() != IDOK) return;
    // The prompt ran a loop of its own: the document may be gone.
    const CVistrelDoc* doc = GetAttachedDocument();
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    if (!doc || !list) return;
    // Built after the prompt, so the preset holds the document's values as they are once OK was
    // pressed.
    m_presets.push_back(std::make_unique<CapturePreset>(CurrentPreset(*doc, name.m_sName)));
    // AddString returns the position of the new entry. With two presets the list holds entries 0
    // to 2, the new one becomes entry 3, and its data is m_presets[2]. Equal names may occur,
    // since position tells presets apart.
    list->SetCurSel(list->AddString(name.m_sName));
    LoadSavePresets(FALSE);
}

void CPropertColor::OnRemovePreset()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    if (!list) return;
    const int chosen = list->GetCurSel();
    // GetCurSel gives -1 without a selection, and 0 is the placeholder. The upper bound keeps
    // chosen - 1 inside the vector.
    if (chosen <= 0 || static_cast<size_t>(chosen) > m_presets.size()) return;
    m_presets.erase(m_presets.begin() + (chosen - 1));
    // The list uses the unshifted index: with entry 3 chosen, m_presets[2] was erased above and
    // string 3 goes here, which keeps both in step.
    list->DeleteString(static_cast<UINT>(chosen));
    list->SetCurSel(0);
    LoadSavePresets(FALSE);
}

void CPropertColor::OnPresetChosen()
{
    UpdateData(TRUE);
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    CVistrelDoc* doc = GetAttachedDocument();
    if (!list || !doc) return;
    const int chosen = list->GetCurSel();
    if (chosen <= 0 || static_cast<size_t>(chosen) > m_presets.size()) return;
    TakePreset(*m_presets[static_cast<size_t>(chosen) - 1], *doc);
    // The pane is reloaded after the document took the preset; otherwise its boxes would still
    // show the previous settings. Reprocess follows directly, as the document already holds the
    // new values.
    LoadFromDocument();
    UpdateResizeLabels();
    Reprocess(*doc);
    UpdateEnabling(*doc);
}
