/*
 * Edits tone-correction values held in plain members, which sit between the dialog's controls, a
 * document and a list of named presets. A change in a control is read into the members, copied to
 * the document and processed there at once, so the picture follows the dialog. Slider positions
 * are not part of the data exchange: they are converted by hand in both directions. The preset
 * list box and the preset vector must stay in step, the box being one entry longer because of its
 * prompt line.
 */
#include "app/PhotoFiltersDlg.h"

#include "app/NameDlg.h"
#include "document/VistrelDoc.h"

#include <cmath>

namespace {

using D = CPhotoFiltersDlg;

// The sliders share one column and width and differ in id and height only; 80 + 173 ends 7 units
// before the dialog's right edge at 260.
VsDialogItem Slider(int id, int y)
{
    return VsControl(u"", id, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 80, y, 173, 15);
}

const VsDialogTemplate& PhotoFiltersTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 260, 191, u"Photo Filters", nullptr, 0, {}};
        d.items = {
            VsLText(u"Preset:", IDC_STATIC, 7, 9, 28, 8),
            VsComboBox(D::IDC_PRESETS, 38, 7, 132, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            VsPushButton(u"Add", D::IDC_ADD, 175, 7, 38, 14),
            VsPushButton(u"Del", D::IDC_DELETE, 217, 7, 36, 14),
            VsCheckBox(u"Contrast", D::IDC_CONTRAST_ON, 7, 30, 70, 10, WS_TABSTOP),
            Slider(D::IDC_CONTRAST, 27),
            VsCheckBox(u"Brightness", D::IDC_BRIGHTNESS_ON, 7, 48, 70, 10, WS_TABSTOP),
            Slider(D::IDC_BRIGHTNESS, 45),
            VsCheckBox(u"Color Boost", D::IDC_BOOST_ON, 7, 66, 70, 10, WS_TABSTOP),
            Slider(D::IDC_BOOST, 63),
            VsCheckBox(u"Gamma", D::IDC_GAMMA_ON, 7, 84, 44, 10, WS_TABSTOP),
            VsEditText(D::IDC_GAMMA, 52, 82, 26, 13, ES_AUTOHSCROLL | WS_TABSTOP),
            Slider(D::IDC_GAMMA_SLIDER, 81),
            VsCheckBox(u"Levels", D::IDC_LEVELS_ON, 7, 102, 70, 10, WS_TABSTOP),
            VsLText(u"Input Dark", IDC_STATIC, 17, 120, 60, 8),
            Slider(D::IDC_INPUT_DARK, 117),
            VsLText(u"Input Light", IDC_STATIC, 17, 138, 60, 8),
            Slider(D::IDC_INPUT_LIGHT, 135),
            VsCheckBox(u"Auto Level Histogram", D::IDC_AUTO_LEVEL, 7, 156, 110, 10, WS_TABSTOP),
            VsCheckBox(u"Desaturate", D::IDC_DESATURATE, 130, 156, 80, 10, WS_TABSTOP),
            VsDefPushButton(u"OK", IDOK, 149, 170, 50, 14),
            VsPushButton(u"Cancel", IDCANCEL, 203, 170, 50, 14),
        };
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(PhotoFiltersTemplate());

// Positions start at 0, so a signed amount needs an offset: with a maximum of 254, position 127
// stands for amount 0.
void Configure(CSliderEx& slider, int maximum, bool centred)
{
    slider.m_nMin = 0;
    slider.m_nMax = maximum;
    slider.m_bShowValue = true;
    slider.m_bCentred = centred;
}

} // namespace

// The gamma switch has a handler of its own because it also enables the gamma field.
BEGIN_MESSAGE_MAP(CPhotoFiltersDlg, CDialog)
    ON_BN_CLICKED(IDC_CONTRAST_ON, &CPhotoFiltersDlg::OnCheck)
    ON_BN_CLICKED(IDC_BRIGHTNESS_ON, &CPhotoFiltersDlg::OnCheck)
    ON_BN_CLICKED(IDC_BOOST_ON, &CPhotoFiltersDlg::OnCheck)
    ON_BN_CLICKED(IDC_AUTO_LEVEL, &CPhotoFiltersDlg::OnCheck)
    ON_BN_CLICKED(IDC_DESATURATE, &CPhotoFiltersDlg::OnCheck)
    ON_BN_CLICKED(IDC_LEVELS_ON, &CPhotoFiltersDlg::OnCheck)
    ON_BN_CLICKED(IDC_GAMMA_ON, &CPhotoFiltersDlg::OnGammaCheck)
    ON_WM_HSCROLL()
    ON_CBN_SELCHANGE(IDC_PRESETS, &CPhotoFiltersDlg::OnPresetChosen)
    ON_BN_CLICKED(IDC_ADD, &CPhotoFiltersDlg::OnAdd)
    ON_BN_CLICKED(IDC_DELETE, &CPhotoFiltersDlg::OnDelete)
END_MESSAGE_MAP()

CPhotoFiltersDlg::CPhotoFiltersDlg(CWnd* parent) : CDialog(&PhotoFiltersTemplate(), parent)
{
    m_nIDTemplate = IDD;
}

// Two linear halves meet at 100: below it a step is 0.01, above it 0.02. Position 50 gives 0.5,
// 150 gives 2.0 and 200 gives 3.0.
double CPhotoFiltersDlg::GammaOfPosition(int p)
{
    if (p < 100) return p / 100.0;
    if (p == 100) return 1.0;
    return (p - 100) / 50.0 + 1.0;
}

// Inverse of GammaOfPosition, rounded to the nearest step, so a value between steps does not
// survive the round trip: 1.25 gives 112.5, hence position 113, which reads back as 1.26.
int CPhotoFiltersDlg::PositionOfGamma(double g)
{
    // Stays at the middle for exactly 1.0, and for a NaN, which fails both comparisons below.
    double p = 100.0;
    if (g < 1.0)
        p = g * 100.0;
    else if (g > 1.0)
        p = (g - 1.0) * 50.0 + 100.0;
    // A stored gamma can be anything: the slider keeps its range.
    if (!(p > 0.0)) return 0;
    // A gamma of 5.0 works out as 300 and stops here at 200.
    if (p > 200.0) return 200;
    return static_cast<int>(std::lround(p));
}

// Fills the members only. Called before DoModal, the values reach the controls through
// OnInitDialog.
void CPhotoFiltersDlg::TakeFrom(const CVistrelDoc& doc)
{
    m_bContrast = doc.Contrast;
    m_bBrightness = doc.Bright;
    m_bBoost = doc.Boost;
    m_bGamma = doc.Gamma;
    m_dGamma = doc.DGamma;
    m_bAutoLevel = doc.AutoLevel;
    m_bDesaturate = doc.BlackWhite;
    m_nContrast = doc.IContrast;
    m_nBrightness = doc.IBright;
    m_nBoost = doc.IBoost;
    m_bLevels = doc.Levels;
    m_nInputDark = doc.Levels0;
    m_nInputLight = doc.Levels255;
}

// Only stores the values; the picture changes when the document processes its image afterwards, as
// Preview does.
void CPhotoFiltersDlg::GiveTo(CVistrelDoc& doc) const
{
    doc.Contrast = m_bContrast;
    doc.Bright = m_bBrightness;
    doc.Boost = m_bBoost;
    doc.Gamma = m_bGamma;
    doc.DGamma = m_dGamma;
    doc.AutoLevel = m_bAutoLevel;
    doc.BlackWhite = m_bDesaturate;
    doc.IContrast = m_nContrast;
    doc.IBright = m_nBrightness;
    doc.IBoost = m_nBoost;
    doc.Levels = m_bLevels;
    doc.Levels0 = m_nInputDark;
    doc.Levels255 = m_nInputLight;
}

// Takes the members, not the controls, so a caller must run UpdateData(TRUE) first to catch what
// was just typed.
FilterPreset CPhotoFiltersDlg::CurrentValues(const CString& name) const
{
    FilterPreset p;
    p.name = name;
    p.filters.contrastOn = m_bContrast;
    p.filters.brightnessOn = m_bBrightness;
    p.filters.boostOn = m_bBoost;
    p.filters.gammaOn = m_bGamma;
    p.filters.gamma = m_dGamma;
    p.filters.autoLevelOn = m_bAutoLevel;
    p.filters.desaturateOn = m_bDesaturate;
    p.filters.contrastAmount = m_nContrast;
    p.filters.brightnessAmount = m_nBrightness;
    p.filters.boostAmount = m_nBoost;
    p.levelsOn = m_bLevels;
    p.inputDark = m_nInputDark;
    p.inputLight = m_nInputLight;
    return p;
}

int CPhotoFiltersDlg::LoadSavePresets(BOOL load)
{
    if (load) {
        // Read into a local list and swapped in on success, so a failed read leaves m_presets as
        // it was.
        std::vector<FilterPreset> read;
        if (!LoadFilterPresetsFile(FilterPresetsPath(), read)) return 0;
        m_presets.swap(read);
        return 1;
    }
    return SaveFilterPresetsFile(FilterPresetsPath(true), m_presets) ? 1 : 0;
}

void CPhotoFiltersDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Check(dx, IDC_CONTRAST_ON, m_bContrast);
    DDX_Check(dx, IDC_BRIGHTNESS_ON, m_bBrightness);
    DDX_Check(dx, IDC_BOOST_ON, m_bBoost);
    DDX_Check(dx, IDC_GAMMA_ON, m_bGamma);
    DDX_Text(dx, IDC_GAMMA, m_dGamma);
    // The upper limit equals the gamma slider's last position, 200. A number outside the range
    // makes UpdateData(TRUE) fail, and the handlers that call it then return early.
    DDV_MinMaxDouble(dx, m_dGamma, 0.0, 3.0);
    DDX_Check(dx, IDC_AUTO_LEVEL, m_bAutoLevel);
    DDX_Check(dx, IDC_DESATURATE, m_bDesaturate);
    // Index 0 is the prompt line; index n belongs to m_presets[n - 1].
    DDX_CBIndex(dx, IDC_PRESETS, m_nPreset);
    DDX_Check(dx, IDC_LEVELS_ON, m_bLevels);
    DDX_Control(dx, IDC_CONTRAST, m_sliderContrast);
    DDX_Control(dx, IDC_BRIGHTNESS, m_sliderBrightness);
    DDX_Control(dx, IDC_BOOST, m_sliderBoost);
    DDX_Control(dx, IDC_GAMMA_SLIDER, m_sliderGamma);
    DDX_Control(dx, IDC_INPUT_DARK, m_sliderInputDark);
    DDX_Control(dx, IDC_INPUT_LIGHT, m_sliderInputLight);
}

// The box has no CBS_SORT style, so entries keep the order of m_presets, on which the index
// arithmetic of OnPresetChosen and OnDelete depends.
void CPhotoFiltersDlg::FillPresetList()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    if (!list) return;
    list->ResetContent();
    list->AddString(u"--Select Preset--");
    for (const FilterPreset& p : m_presets) list->AddString(p.name);
}

// Contrast and brightness run from -127 to 127 and are shifted by 127: -127 goes to position 0, 0
// to 127 and 127 to 254. The other amounts are positions already, and gamma has its own scale.
void CPhotoFiltersDlg::SetSliders()
{
    m_sliderContrast.SetPos(m_nContrast + 127);
    m_sliderBrightness.SetPos(m_nBrightness + 127);
    m_sliderBoost.SetPos(m_nBoost);
    m_sliderGamma.SetPos(PositionOfGamma(m_dGamma));
    m_sliderInputDark.SetPos(m_nInputDark);
    m_sliderInputLight.SetPos(m_nInputLight);
}

BOOL CPhotoFiltersDlg::OnInitDialog()
{
    // Ranges are set before the base call, whose data exchange attaches these objects to their
    // controls.
    Configure(m_sliderContrast, 254, true);
    Configure(m_sliderBrightness, 254, true);
    Configure(m_sliderBoost, 255, false);
    Configure(m_sliderGamma, 200, true);
    Configure(m_sliderInputDark, 255, false);
    Configure(m_sliderInputLight, 255, false);
    CDialog::OnInitDialog();
    // Without a readable file only the first entry remains.
    if (!LoadSavePresets(TRUE)) m_presets.clear();
    FillPresetList();
    m_nPreset = 0;
    // Comes after the list is filled, as entry 0 cannot be selected in an empty box.
    UpdateData(FALSE);
    for (CSliderEx* s : {&m_sliderContrast, &m_sliderBrightness, &m_sliderBoost, &m_sliderInputDark,
                         &m_sliderInputLight}) {
        s->SetTic(63);
        s->SetTic(127);
        s->SetTic(191);
    }
    // Position 100 is gamma 1.0, the neutral point of this scale.
    m_sliderGamma.SetTic(100);
    SetSliders();
    if (CWnd* edit = GetDlgItem(IDC_GAMMA)) edit->EnableWindow(m_bGamma);
    return TRUE;
}

// Carries the controls' state through the members into the document and has it processed again.
// Without a document only the exchange takes place.
void CPhotoFiltersDlg::Preview()
{
    // With an invalid gamma in the field the document stays untouched.
    if (!UpdateData(TRUE)) return;
    if (m_pDoc) {
        GiveTo(*m_pDoc);
        m_pDoc->ProcessCaptureImage(nullptr);
    }
    UpdateData(FALSE);
}

void CPhotoFiltersDlg::OnCheck()
{
    Preview();
}

void CPhotoFiltersDlg::OnGammaCheck()
{
    if (!UpdateData(TRUE)) return;
    if (CWnd* edit = GetDlgItem(IDC_GAMMA)) edit->EnableWindow(m_bGamma);
    Preview();
}

void CPhotoFiltersDlg::OnHScroll(UINT code, UINT, CScrollBar*)
{
    // 8 is SB_ENDSCROLL, the end of a slider movement: the image is processed once per movement,
    // not at every step of a drag.
    if (code != 8) return;
    // All six positions are read back, whichever slider moved; the 127 undoes the shift made in
    // SetSliders.
    m_nContrast = m_sliderContrast.m_nPos - 127;
    m_nBrightness = m_sliderBrightness.m_nPos - 127;
    m_nBoost = m_sliderBoost.m_nPos;
    m_nInputDark = m_sliderInputDark.m_nPos;
    m_nInputLight = m_sliderInputLight.m_nPos;
    m_dGamma = GammaOfPosition(m_sliderGamma.m_nPos);
    // Must come before Preview, which starts by reading the controls: the old text in the gamma
    // field would otherwise overwrite the new m_dGamma.
    UpdateData(FALSE);
    Preview();
}

void CPhotoFiltersDlg::OnPresetChosen()
{
    if (!UpdateData(TRUE)) return;
    // The prompt line, or no selection at all, changes nothing. Entry 1 is m_presets[0].
    if (m_nPreset <= 0 || m_nPreset > static_cast<int>(m_presets.size())) return;
    const FilterPreset& p = m_presets[static_cast<size_t>(m_nPreset - 1)];
    m_bContrast = p.filters.contrastOn;
    m_bBrightness = p.filters.brightnessOn;
    m_bBoost = p.filters.boostOn;
    m_bGamma = p.filters.gammaOn;
    m_dGamma = p.filters.gamma;
    m_bAutoLevel = p.filters.autoLevelOn;
    m_bDesaturate = p.filters.desaturateOn;
    m_nContrast = p.filters.contrastAmount;
    m_nBrightness = p.filters.brightnessAmount;
    m_nBoost = p.filters.boostAmount;
    m_bLevels = p.levelsOn;
    m_nInputDark = p.inputDark;
    m_nInputLight = p.inputLight;
    // Controls first, then Preview, or its read of the controls would bring the previous values
    // back over the preset's.
    UpdateData(FALSE);
    SetSliders();
    if (CWnd* edit = GetDlgItem(IDC_GAMMA)) edit->EnableWindow(m_bGamma);
    Preview();
}

void CPhotoFiltersDlg::OnAdd()
{
    if (!UpdateData(TRUE)) return;
    CNameDlg name(this);
    name.m_sName = u"New Preset";
    if (name.DoModal() != IDOK) return;
    // Appended to the vector and to the box alike, so both keep the same order. The new entry is
    // not selected, and nothing reaches the file yet.
    m_presets.push_back(CurrentValues(name.m_sName));
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS))) list->AddString(name.m_sName);
    m_bPresetsChanged = TRUE;
}

void CPhotoFiltersDlg::OnDelete()
{
    auto* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS));
    if (!list) return;
    // Asks the box directly instead of using UpdateData, so an invalid gamma does not block a
    // deletion.
    const int chosen = list->GetCurSel();
    if (chosen <= 0 || chosen > static_cast<int>(m_presets.size())) return;
    // With entry 3 chosen, m_presets[2] and box entry 3 go together. The filter values on show
    // stay as they are.
    m_presets.erase(m_presets.begin() + (chosen - 1));
    list->DeleteString(static_cast<UINT>(chosen));
    list->SetCurSel(0);
    m_nPreset = 0;
    m_bPresetsChanged = TRUE;
}

void CPhotoFiltersDlg::OnOK()
{
    // An invalid gamma keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    // Has to precede the clear below, or an empty list would be saved. An unchanged list is not
    // written.
    if (m_bPresetsChanged) LoadSavePresets(FALSE);
    m_presets.clear();
    EndDialog(IDOK);
}

void CPhotoFiltersDlg::OnCancel()
{
    // Presets added or deleted in this session are dropped without touching the file.
    m_presets.clear();
    EndDialog(IDCANCEL);
}
