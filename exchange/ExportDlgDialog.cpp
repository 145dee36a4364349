// CExportDlg as a dialog: its template, the exchange with the controls,
// initialisation, the format change with what each format shows, the
// check boxes that re-measure, and Export.

#include "exchange/ExportDlg.h"

#include "exchange/ExportHexText.h"
#include "platform/framework/Profile.h"

#include <algorithm>
#include <cstdlib>

namespace {

using D = CExportDlg;

// The template is built on the first call and lives as long as the program, so the reference may
// be kept. Being a local static, it is also ready when the registration below asks for it during
// start-up.
const VsDialogTemplate& ExportTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 420, 256, u"Export", nullptr, 0, {}};
        const DWORD number = ES_AUTOHSCROLL | WS_TABSTOP;
        const DWORD slider = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
        d.items = {
            VsComboBox(D::IDC_FORMAT, 7, 7, 190, 90,
                       CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP),
            VsGroupBox(u"Size", IDC_STATIC, 7, 24, 190, 64),
            VsCheckBox(u"Lock Aspect", D::IDC_LOCK_ASPECT, 130, 39, 62, 10, WS_TABSTOP),
            VsLText(u"W", IDC_STATIC, 13, 40, 9, 8),
            VsEditText(D::IDC_WIDTH, 24, 38, 40, 13, number),
            VsLText(u"H", IDC_STATIC, 71, 40, 9, 8),
            VsEditText(D::IDC_HEIGHT, 82, 38, 40, 13, number),
            VsEditText(D::IDC_WIDTH_PERCENT, 24, 55, 32, 13, number),
            VsEditText(D::IDC_HEIGHT_PERCENT, 82, 55, 32, 13, number),
            VsControl(u"", D::IDC_WIDTH_PERCENT_BUTTON, WC_BUTTON, BS_OWNERDRAW, 56, 55, 8, 13),
            VsControl(u"", D::IDC_HEIGHT_PERCENT_BUTTON, WC_BUTTON, BS_OWNERDRAW, 114, 55, 8, 13),
            VsLText(u"%", IDC_STATIC, 67, 57, 7, 8),
            VsLText(u"%", IDC_STATIC, 125, 57, 7, 8),
            VsLText(u"Resize filter:", IDC_STATIC, 13, 75, 50, 8),
            VsComboBox(D::IDC_RESIZE_FILTER, 64, 72, 76, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP,
                       {u"Smooth", u"Bilinear", u"Bicubic", u"Hamming", u"Blackman"}),
            VsRadioButton(u"24 bit", D::IDC_24_BIT, 13, 94, 40, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"256 color", D::IDC_256_COLOR, 56, 94, 48, 10),
            VsRadioButton(u"", D::IDC_COLOUR_COUNT, 108, 94, 10, 10),
            VsEditText(D::IDC_NUMBER_OF_COLOURS, 120, 92, 28, 13, ES_NUMBER | number | WS_GROUP),
            VsLText(u"colors", D::IDC_COLORS_LABEL, 152, 94, 30, 8),
            VsLText(u"Dither Image", D::IDC_DITHER_LABEL, 13, 110, 60, 8),
            VsRadioButton(u"None", D::IDC_DITHER_NONE, 13, 121, 36, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Error Diffusion", D::IDC_DITHER_DIFFUSION, 52, 121, 66, 10),
            VsRadioButton(u"Floyd-Steinberg", D::IDC_DITHER_FLOYD, 120, 121, 72, 10),
            VsCheckBox(u"Transparent", D::IDC_GIF_TRANSPARENT, 13, 135, 60, 10, WS_GROUP | WS_TABSTOP),
            VsCheckBox(u"Progressive", D::IDC_PROGRESSIVE, 13, 94, 56, 10, WS_TABSTOP),
            VsCheckBox(u"Grayscale", D::IDC_GRAYSCALE, 72, 94, 50, 10, WS_TABSTOP),
            VsLText(u"Quality:", D::IDC_QUALITY_LABEL, 13, 111, 34, 8),
            VsControl(u"", D::IDC_QUALITY, TRACKBAR_CLASS, slider, 48, 107, 144, 16),
            VsCheckBox(u"Subsampling", D::IDC_SUBSAMPLING, 126, 94, 64, 10, WS_TABSTOP),
            VsCheckBox(u"Set DPI", D::IDC_SET_DPI, 13, 129, 44, 10, WS_TABSTOP),
            VsEditText(D::IDC_DPI, 60, 127, 36, 13, ES_NUMBER | number),
            VsGroupBox(u"Sharpen output", IDC_STATIC, 7, 148, 190, 32),
            VsControl(u"", D::IDC_SHARPEN, TRACKBAR_CLASS, slider, 13, 161, 178, 15),
            VsCheckBox(u"Alpha Mask Only", D::IDC_ALPHA_MASK_ONLY, 13, 203, 76, 10, WS_TABSTOP),
            VsCheckBox(u"Negative Mask", D::IDC_NEGATIVE_MASK, 96, 203, 76, 10, WS_TABSTOP),
            VsLText(u"Background", IDC_STATIC, 13, 188, 42, 8),
            VsControl(u"", D::IDC_BACKGROUND, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS, 56, 185, 100, 14),
            VsEditText(D::IDC_BACKGROUND_TEXT, 160, 186, 36, 13, number),
            VsPushButton(u"Apply", D::IDC_APPLY_BACKGROUND, 160, 186, 36, 13, 0),
            VsGroupBox(u"Color ", D::IDC_COLOR_GROUP, 7, 218, 190, 32),
            VsCheckBox(u"Use Color Correction", D::IDC_USE_COLOR_CORRECTION, 13, 233, 100, 10, WS_TABSTOP),
            VsPushButton(u"Define", D::IDC_DEFINE_COLOR_CORRECTION, 146, 232, 44, 14, WS_TABSTOP),
            VsPushButton(u"Preview", D::IDC_PREVIEW, 206, 235, 50, 14, WS_TABSTOP),
            VsLText(u"", D::IDC_FILE_SIZE, 206, 221, 207, 9),
            VsControl(u"", D::IDC_PREVIEW_FRAME, WC_STATIC, SS_BLACKFRAME, 206, 7, 207, 206),
            VsDefPushButton(u"Export", IDOK, 307, 235, 50, 14, WS_TABSTOP),
            VsPushButton(u"Cancel", IDCANCEL, 363, 235, 50, 14, WS_TABSTOP),
        };
        // The apply button serves the text handler and is never shown; the
        // colour and dither controls share their place with the JPEG ones and
        // start hidden, as the first format is JPEG.
        for (VsDialogItem& item : d.items)
            for (int hidden : {int(D::IDC_APPLY_BACKGROUND), int(D::IDC_24_BIT), int(D::IDC_256_COLOR),
                               int(D::IDC_COLOUR_COUNT), int(D::IDC_NUMBER_OF_COLOURS), int(D::IDC_COLORS_LABEL),
                               int(D::IDC_DITHER_LABEL), int(D::IDC_DITHER_NONE), int(D::IDC_DITHER_DIFFUSION),
                               int(D::IDC_DITHER_FLOYD), int(D::IDC_GIF_TRANSPARENT)})
                if (item.id == hidden) item.style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ExportTemplate());

// The position in this list is the format number: the list's selection goes straight into
// Settings.FormatIndex and is compared with the kExport values. A name moved or inserted here
// would select another writer, and the range test in OnInitDialog counts on five entries.
constexpr const char16_t* kFormatNames[5] = {u"JPEG format", u"BMP format", u"PNG format", u"PNG transparent",
                                             u"GIF Format"};
constexpr COLORREF kWhite = 0xFFFFFF;

// A number box read as far as it holds a number: a half-typed entry ("-",
// "") counts as 0 rather than stopping the exchange with a message.
int LeadingInt(const CString& text)
{
    // strtol stops at the first character that is no digit: "12abc" gives 12 and "abc" gives 0.
    const std::string s = text.ToUtf8();
    return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

// The same for the percent boxes, with the fraction kept: "33.5" gives 33.5 and an empty box 0.
double LeadingDouble(const CString& text)
{
    const std::string s = text.ToUtf8();
    return std::strtod(s.c_str(), nullptr);
}

// The format drops trailing zeros, so a percent of 100.0 shows as "100" and 33.5 as "33.5", and
// whole pixel sizes appear without a decimal point.
CString NumberText(double value)
{
    CString text;
    text.Format(u"%.15g", value);
    return text;
}

// The size boxes: written only when the box does not already read as the
// value, so the caret and a half-typed "50." stay while the user types.
template <class T>
void ExchangeSizeBox(CDataExchange* dx, int id, T& value)
{
    CWnd* box = dx->m_pDlgWnd->GetDlgItem(id);
    if (!box) return;
    CString text;
    box->GetWindowText(text);
    const T shown = std::is_integral<T>::value ? T(LeadingInt(text)) : T(LeadingDouble(text));
    // An empty box reads as 0, so with a value of 0 the comparison alone would leave it blank; the
    // test for empty text makes a refill write "0" there.
    if (dx->m_bSaveAndValidate) value = shown;
    else if (shown != value || text.IsEmpty()) box->SetWindowText(NumberText(double(value)));
}

} // namespace

// IDOK goes to OnExport, which closes the dialog itself. The number-of-colours and DPI boxes have
// no entry: what is typed there is picked up by the next handler that calls UpdateData(TRUE). The
// two sliders and the background strip arrive through the scroll messages.
BEGIN_MESSAGE_MAP(CExportDlg, CDialog)
    ON_BN_CLICKED(IDOK, &CExportDlg::OnExport)
    ON_CBN_SELCHANGE(IDC_FORMAT, &CExportDlg::OnFormatChange)
    ON_BN_CLICKED(IDC_LOCK_ASPECT, &CExportDlg::OnLockAspect)
    ON_EN_CHANGE(IDC_WIDTH, &CExportDlg::OnWidthChange)
    ON_EN_CHANGE(IDC_HEIGHT, &CExportDlg::OnHeightChange)
    ON_EN_CHANGE(IDC_WIDTH_PERCENT, &CExportDlg::OnWidthPercentChange)
    ON_EN_CHANGE(IDC_HEIGHT_PERCENT, &CExportDlg::OnHeightPercentChange)
    ON_EN_CHANGE(IDC_BACKGROUND_TEXT, &CExportDlg::OnBackgroundTextChange)
    ON_BN_CLICKED(IDC_APPLY_BACKGROUND, &CExportDlg::OnApplyBackground)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_24_BIT, &CExportDlg::OnColorsChoice)
    ON_BN_CLICKED(IDC_256_COLOR, &CExportDlg::OnColorsChoice)
    ON_BN_CLICKED(IDC_COLOUR_COUNT, &CExportDlg::OnColorsChoice)
    ON_BN_CLICKED(IDC_PREVIEW, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_PROGRESSIVE, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_GRAYSCALE, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_DITHER_NONE, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_DITHER_DIFFUSION, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_DITHER_FLOYD, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_SUBSAMPLING, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_GIF_TRANSPARENT, &CExportDlg::OnSettingChange)
    ON_CBN_SELCHANGE(IDC_RESIZE_FILTER, &CExportDlg::OnSettingChange)
    ON_BN_CLICKED(IDC_ALPHA_MASK_ONLY, &CExportDlg::OnAlphaMaskOnly)
    ON_BN_CLICKED(IDC_NEGATIVE_MASK, &CExportDlg::OnMaskOption)
    ON_BN_CLICKED(IDC_SET_DPI, &CExportDlg::OnSetDpi)
    ON_BN_CLICKED(IDC_USE_COLOR_CORRECTION, &CExportDlg::OnUseColorCorrection)
    ON_BN_CLICKED(IDC_DEFINE_COLOR_CORRECTION, &CExportDlg::OnDefineColorCorrection)
END_MESSAGE_MAP()

CExportDlg::CExportDlg(CWnd* parent) : CDialog(&ExportTemplate(), parent)
{
    m_nIDTemplate = IDD;
    CProfile& profile = AfxGetAppProfile();
    // The DPI choice is read here and not in OnInitDialog, so it also holds for an object whose
    // window is never opened. Without a stored entry it is off, at 300.
    Settings.SetDpi = int(profile.GetProfileInt(u"Export", u"DPIYes", 0));
    Settings.DpiValue = int(profile.GetProfileInt(u"Export", u"DPIVAL", 300));
    m_colourMemory.Load();
}

// Moves values between the controls and the fields, in the direction given by m_bSaveAndValidate.
// The controls are bound to their members first, because the last step reads the slider positions
// through those members.
void CExportDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    CExportSettings& s = Settings;
    DDX_Control(dx, IDC_FORMAT, FormatList);
    DDX_Control(dx, IDC_QUALITY, QualitySlider);
    DDX_Control(dx, IDC_SHARPEN, SharpenSlider);
    DDX_Control(dx, IDC_BACKGROUND, BackgroundStrip);
    DDX_Control(dx, IDC_WIDTH_PERCENT, WidthPercentBox);
    DDX_Control(dx, IDC_HEIGHT_PERCENT, HeightPercentBox);
    DDX_Control(dx, IDC_WIDTH_PERCENT_BUTTON, WidthPercentButton);
    DDX_Control(dx, IDC_HEIGHT_PERCENT_BUTTON, HeightPercentButton);
    DDX_CBIndex(dx, IDC_FORMAT, s.FormatIndex);
    DDX_Check(dx, IDC_LOCK_ASPECT, s.LockAspect);
    ExchangeSizeBox(dx, IDC_WIDTH, s.OutputWidth);
    ExchangeSizeBox(dx, IDC_HEIGHT, s.OutputHeight);
    ExchangeSizeBox(dx, IDC_WIDTH_PERCENT, WidthPercent);
    ExchangeSizeBox(dx, IDC_HEIGHT_PERCENT, HeightPercent);
    DDX_CBIndex(dx, IDC_RESIZE_FILTER, s.ResizeFilter);
    // The value is the button's place in its group, counted from the one with WS_GROUP: "24 bit"
    // is 0, "256 color" 1 and the button before the number box 2. Their order in the template
    // therefore fixes the meaning of ColoursChoice; the dither buttons work the same way.
    DDX_Radio(dx, IDC_24_BIT, s.ColoursChoice);
    // Boxes without a handler of their own keep what the user typed when another handler refills.
    if (dx->m_bSaveAndValidate || !m_partialRefill) DDX_Text(dx, IDC_NUMBER_OF_COLOURS, s.NumberOfColours);
    DDX_Radio(dx, IDC_DITHER_NONE, s.DitherChoice);
    DDX_Check(dx, IDC_GIF_TRANSPARENT, s.GifTransparent);
    DDX_Check(dx, IDC_PROGRESSIVE, s.Progressive);
    DDX_Check(dx, IDC_GRAYSCALE, s.Grayscale);
    DDX_Check(dx, IDC_SUBSAMPLING, s.Subsampling);
    DDX_Check(dx, IDC_SET_DPI, s.SetDpi);
    if (dx->m_bSaveAndValidate || !m_partialRefill) DDX_Text(dx, IDC_DPI, s.DpiValue);
    DDX_Check(dx, IDC_ALPHA_MASK_ONLY, s.AlphaMaskOnly);
    DDX_Check(dx, IDC_NEGATIVE_MASK, s.NegativeMask);
    DDX_Text(dx, IDC_BACKGROUND_TEXT, BackgroundText);
    DDX_Check(dx, IDC_USE_COLOR_CORRECTION, s.UseColourCorrection);
    // The sliders are exchanged in this direction only. A refill leaves them where they are, and
    // OnInitDialog sets their first positions itself.
    if (dx->m_bSaveAndValidate) {
        // The sliders' positions are the quality and the sharpen amount.
        s.QualitySlider = QualitySlider.m_nPos;
        s.SharpenSlider = SharpenSlider.m_nPos;
    }
}

// Setting the text of an edit box sends its change notification before the call returns, so the
// flags need to stand only around the exchange. Since every exchanged control is overwritten apart
// from the boxes kept as typed, the fields must be up to date before this is called.
void CExportDlg::Refill()
{
    m_refilling = true;
    m_partialRefill = true;
    UpdateData(FALSE);
    m_partialRefill = false;
    m_refilling = false;
}

void CExportDlg::ShowItem(int id, bool shown)
{
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CExportDlg::EnableItem(int id, bool enabled)
{
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enabled ? TRUE : FALSE);
}

BOOL CExportDlg::OnInitDialog()
{
    // The base class fills the controls from the fields during its OnInitDialog, so the text has
    // to be ready before that call.
    BackgroundText = ColorToHex(Settings.BackgroundColour);
    // That first fill raises change notifications too, and the handlers must not act on a
    // half-built dialog. m_partialRefill stays false, so this is the fill that writes the
    // number-of-colours and DPI boxes.
    m_refilling = true;
    CDialog::OnInitDialog();
    m_refilling = false;

    BackgroundStrip.LayoutSwatch();
    BackgroundStrip.m_crPrimary = Settings.BackgroundColour;
    BackgroundStrip.SetActive(TRUE);

    WidthPercentButton.SetBuddy(GetDlgItem(IDC_WIDTH_PERCENT), 10.0, 100.0, FALSE);
    HeightPercentButton.SetBuddy(GetDlgItem(IDC_HEIGHT_PERCENT), 10.0, 100.0, FALSE);
    WidthPercentBox.SetTipText(u"Width %");
    HeightPercentBox.SetTipText(u"Height %");
    WidthPercentBox.EnableTip(TRUE);
    HeightPercentBox.EnableTip(TRUE);

    // The panel is laid over the black frame of the template, whose rectangle is converted from
    // screen to dialog coordinates. If the panel cannot be created, the placing is skipped and the
    // dialog still opens.
    if (Panel.Create(this)) {
        Panel.ShowWindow(SW_SHOW);
        if (CWnd* frame = GetDlgItem(IDC_PREVIEW_FRAME)) {
            CRect rect;
            frame->GetWindowRect(&rect);
            ScreenToClient(&rect);
            Panel.SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    // Both sliders run from 0 to 100, the scale by which SharpenOutput divides.
    for (CSliderEx* slider : {&QualitySlider, &SharpenSlider}) {
        slider->m_nMin = 0;
        slider->m_nMax = 100;
        slider->SetRange(0, 100);
        slider->SetThumbColor(kWhite);
    }

    if (Settings.FormatIndex == 7) Settings.FormatIndex = kExportJpeg;
    // The rows are added after the base class has done its first fill, when the list was still
    // empty; it is the Refill below that selects the current format.
    FormatList.ResetContent();
    for (const char16_t* name : kFormatNames) FormatList.AddString(name);
    // The index must be in range before it is used as the format of the colour memory just below
    // and as the row to select.
    if (Settings.FormatIndex < 0 || Settings.FormatIndex > 4) Settings.FormatIndex = kExportJpeg;

    // The values the document hands over are those of the format it remembers.
    m_colourMemory.Set(Settings.FormatIndex,
                       CExportColours{Settings.ColoursChoice, Settings.DitherChoice, Settings.NumberOfColours});
    // The next switch files the current values under this format, so it has to be set before
    // OnFormatChange runs.
    m_coloursFormat = Settings.FormatIndex;

    CProfile& profile = AfxGetAppProfile();
    // The filter list has five rows, so a stored number is held to 0 to 4: a 9 becomes 4 and a
    // negative one 0.
    Settings.ResizeFilter = std::clamp(int(profile.GetProfileInt(u"Export", u"ResType", 1)), 0, 4);
    Settings.GifTransparent = int(profile.GetProfileInt(u"Export", u"GIFTransp", 0));

    Refill();
    // The positions must be set before OnFormatChange, whose UpdateData(TRUE) reads them back into
    // Settings; otherwise the stored sharpening would be replaced by wherever the slider happened
    // to stand.
    QualitySlider.SetPos(JpegQuality);
    SharpenSlider.SetPos(Settings.SharpenSlider);

    Initialising = 1;
    EnableItem(IDC_NEGATIVE_MASK, Settings.AlphaMaskOnly != 0);
    EnableItem(IDC_DEFINE_COLOR_CORRECTION, Settings.UseColourCorrection != 0);
    // Takes the same path as a choice from the list, so the dialog opens with its source prepared,
    // the right controls shown and a first measurement made.
    OnFormatChange();
    Initialising = 0;
    return TRUE;
}

// Settles the values that depend on the format first, then the source, then which controls are
// shown, and measures last. Handlers and initialisation share this order, and the steps below rely
// on it.
void CExportDlg::OnFormatChange()
{
    if (!UpdateData(TRUE)) return;
    CExportSettings& s = Settings;
    const int format = s.FormatIndex;
    // UpdateData has just read the new format number together with colour values that still belong
    // to the format before it. They must be filed under that one before anything else uses them.
    SwitchColoursTo(format);
    if (format == kExportPngTransparent) {
        // The colour is saved only on the way in. If the format is chosen again while it is
        // already current, a second save would store the 0 set below and lose the user's colour.
        if (!BackgroundSaved) {
            SavedBackground = s.BackgroundColour;
            BackgroundSaved = true;
        }
        s.BackgroundColour = 0;
        BackgroundFollows();
    } else if (BackgroundSaved) {
        // Leaving the format brings the colour back: white 0xFFFFFF becomes 0 under "PNG
        // transparent" and is 0xFFFFFF again under JPEG.
        s.BackgroundColour = SavedBackground;
        BackgroundSaved = false;
        BackgroundFollows();
    }

    // Comes after the background is settled, because the render is drawn with that colour and a
    // capture's alpha is found by comparing with it.
    PrepareSource();
    // A size of 0 in either direction means none is set yet, so both take the source's; this is
    // why the source has to be prepared first.
    if (s.OutputWidth == 0 || s.OutputHeight == 0) {
        s.OutputWidth = SourceWidth;
        s.OutputHeight = SourceHeight;
        Refill();
    }
    OnLockAspect();
    // Drops a measurement still pending from a size box, as the one at the end of this method
    // covers it.
    KillTimer(kMeasureTimer);

    // Every format starts from the same state, and the switch below then makes its exceptions.
    // Without this, a control that the previous format had disabled would stay so.
    for (int id : {IDC_ALPHA_MASK_ONLY, IDC_NEGATIVE_MASK, IDC_BACKGROUND_TEXT, IDC_LOCK_ASPECT, IDC_WIDTH,
                   IDC_USE_COLOR_CORRECTION, IDC_RESIZE_FILTER, IDC_WIDTH_PERCENT_BUTTON, IDC_HEIGHT_PERCENT_BUTTON,
                   IDC_WIDTH_PERCENT})
        EnableItem(id, true);
    // With the aspect locked, the percentage is entered in the width box alone.
    EnableItem(IDC_HEIGHT_PERCENT, s.LockAspect == 0);
    ShowItem(IDC_SUBSAMPLING, false);
    SharpenSlider.SetEnabledLook(TRUE);
    BackgroundStrip.SetActive(TRUE);
    // Hidden for all formats here and shown again below where they apply: the DPI pair for JPEG,
    // the transparency box for GIF.
    for (int id : {IDC_SET_DPI, IDC_DPI, IDC_GIF_TRANSPARENT}) ShowItem(id, false);
    for (int id : {IDC_DEFINE_COLOR_CORRECTION, IDC_COLOR_GROUP, IDC_USE_COLOR_CORRECTION}) ShowItem(id, true);

    static const int kColourControls[] = {IDC_24_BIT, IDC_256_COLOR, IDC_COLOUR_COUNT, IDC_NUMBER_OF_COLOURS,
                                          IDC_COLORS_LABEL};
    static const int kDitherControls[] = {IDC_DITHER_LABEL, IDC_DITHER_NONE, IDC_DITHER_DIFFUSION, IDC_DITHER_FLOYD};
    static const int kJpegControls[] = {IDC_PROGRESSIVE, IDC_GRAYSCALE, IDC_QUALITY, IDC_QUALITY_LABEL};
    // The counts in the calls below are written out by hand, so an id added to or taken from one
    // of the arrays needs its count changed in every call.
    auto show = [this](const int* ids, size_t count, bool shown) {
        for (size_t i = 0; i < count; ++i) ShowItem(ids[i], shown);
    };
    switch (format) {
    case kExportJpeg:
        show(kColourControls, 5, false);
        show(kDitherControls, 4, false);
        show(kJpegControls, 4, true);
        ShowItem(IDC_SUBSAMPLING, true);
        ShowItem(IDC_SET_DPI, true);
        ShowItem(IDC_DPI, true);
        EnableItem(IDC_DPI, s.SetDpi != 0);
        break;
    case kExportPngTransparent:
        show(kColourControls, 5, false);
        show(kDitherControls, 4, false);
        show(kJpegControls, 4, false);
        EnableItem(IDC_ALPHA_MASK_ONLY, false);
        EnableItem(IDC_NEGATIVE_MASK, false);
        s.AlphaMaskOnly = 0;
        Refill();
        break;
    // BMP, PNG and GIF share the colour and dither controls, which lie in the same place as the
    // JPEG ones; one set has to be hidden when the other is shown.
    default:
        show(kColourControls, 5, true);
        show(kDitherControls, 4, true);
        show(kJpegControls, 4, false);
        // A GIF holds at most 256 colours, so "24 bit" is taken away and only the two palette
        // choices remain.
        if (format == kExportGif) {
            ShowItem(IDC_GIF_TRANSPARENT, true);
            ShowItem(IDC_24_BIT, false);
        }
        break;
    }
    EnableDitherButtons();
    // Measuring comes last because it reads the controls once more, and these now hold the values
    // of the new format.
    Remeasure();
}

// The controls' colour values go back to the format they were shown for; the
// new format's own come in (a GIF's are never "24 bit").
void CExportDlg::SwitchColoursTo(int format)
{
    CExportSettings& s = Settings;
    m_colourMemory.Set(m_coloursFormat, CExportColours{s.ColoursChoice, s.DitherChoice, s.NumberOfColours});
    m_coloursFormat = format;
    // JPEG and transparent PNG show no colour controls, so nothing is loaded for them, and
    // Settings goes on holding the values of the format before.
    if (!CExportColourMemory::UsesColours(format)) return;
    const CExportColours own = m_colourMemory.Get(format);
    // With equal values there is nothing to write, and the controls are left untouched. This is
    // the usual case when the method is called for the format already shown.
    if (own.choice == s.ColoursChoice && own.dither == s.DitherChoice && own.count == s.NumberOfColours) return;
    s.ColoursChoice = own.choice;
    s.DitherChoice = own.dither;
    s.NumberOfColours = own.count;
    Refill();
    // A refill leaves the number box as typed: it is the format's own number now.
    if (GetSafeHwnd()) {
        CString number;
        number.Format(u"%d", own.count);
        SetDlgItemText(IDC_NUMBER_OF_COLOURS, number);
    }
}

void CExportDlg::EnableDitherButtons()
{
    // Dithering matters only when colours are reduced. The choice is taken from Settings and not
    // from the buttons, so the caller must have read the controls before.
    for (int id : {IDC_DITHER_NONE, IDC_DITHER_DIFFUSION, IDC_DITHER_FLOYD})
        EnableItem(id, Settings.ColoursChoice != kColours24Bit);
}

void CExportDlg::Remeasure()
{
    // Without a window the measurement runs on the fields as they stand. With one, a failed
    // exchange ends it here, and the former size line and preview remain.
    if (GetSafeHwnd() && !UpdateData(TRUE)) return;
    ExportImage(0);
    if (!GetSafeHwnd()) return;
    SetDlgItemText(IDC_FILE_SIZE, InfoText);
    // When no decoded picture came back, the panel keeps the image it has while the text line is
    // already the new one.
    if (!Preview.GetBits() || Preview.width == 0 || Preview.height == 0) return;
    const int w = int(Preview.width), h = int(Preview.height);
    // Four-byte pixels carry alpha and go to the panel as such, and 24-bit ones go directly. Other
    // depths, such as the 8 bits of a palette image, are converted in a copy, so Preview itself
    // keeps its depth.
    if (Preview.bitCount == 32) {
        Panel.SetImageRGBA(Preview.GetBits(), w, h);
    } else if (Preview.bitCount == 24) {
        Panel.SetImage(Preview.GetBits(), w, h);
    } else {
        CISImageEx copy;
        if (copy.CopyFrom(Preview) == IS_ERR_OK && copy.ConvertTo24() == IS_ERR_OK) Panel.SetImage(copy.GetBits(), w, h);
    }
}

void CExportDlg::Reprepare()
{
    // The controls are read here because PrepareSource works from Settings. Remeasure reads them
    // again, but by then the source would already have been built from the old values.
    if (GetSafeHwnd() && !UpdateData(TRUE)) return;
    PrepareSource();
    Remeasure();
}

void CExportDlg::OnColorsChoice()
{
    // Measures first, since that is what reads the clicked button into Settings, where
    // EnableDitherButtons looks for it.
    Remeasure();
    EnableDitherButtons();
}

// Serves the settings that PrepareSource does not look at: they change how the output is made, so
// the present source can be used again.
void CExportDlg::OnSettingChange() { Remeasure(); }

void CExportDlg::OnAlphaMaskOnly()
{
    Reprepare();
    // Has to follow Reprepare, which reads the new state of the check box into Settings.
    EnableItem(IDC_NEGATIVE_MASK, Settings.AlphaMaskOnly != 0);
}

// The negative is worked into the source's pixels by PrepareSource, so a new measurement alone
// would not show it.
void CExportDlg::OnMaskOption() { Reprepare(); }

// Only makes the number box available or not; no measurement is made for a change of DPI.
void CExportDlg::OnSetDpi()
{
    if (!UpdateData(TRUE)) return;
    EnableItem(IDC_DPI, Settings.SetDpi != 0);
}

void CExportDlg::OnExport()
{
    if (!UpdateData(TRUE)) return;
    // The save dialog runs its own message loop, in which a pending timer would still fire and
    // start a measurement in the middle of the export.
    KillTimer(kMeasureTimer);
    ExportImage(1);
    // Called for the current format, this files the values now in Settings in the colour memory,
    // so that Save writes them and not those from the last format change.
    SwitchColoursTo(Settings.FormatIndex);
    m_colourMemory.Save();
    CProfile& profile = AfxGetAppProfile();
    profile.WriteProfileInt(u"Export", u"DPIYes", Settings.SetDpi);
    profile.WriteProfileInt(u"Export", u"DPIVAL", Settings.DpiValue);
    const CExportSettings& s = Settings;
    // Both sizes must match to give 0: a source of 800 × 600 written at 800 × 600 gives 0, and at
    // 800 × 599 it gives 1.
    Resized = s.OutputWidth == SourceWidth && s.OutputHeight == SourceHeight && s.OutputWidth >= 0 &&
                      s.OutputHeight >= 0
                  ? 0
                  : 1;
    // The dialog ends with OK whatever became of the file: a cancelled save dialog included.
    EndDialog(IDOK);
}
