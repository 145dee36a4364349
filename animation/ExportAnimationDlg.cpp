// CExportAnimationDlg: its template, set-up, handlers, the host of the frame
// renderings and writers, and the export dispatch.

#include "animation/ExportAnimationDlg.h"

#include "animation/AnimPreviewHandOver.h"
#include "animation/ExportAnimationInfo.h"
#include "animation/AnimationExportValues.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/PumpDialogMessages.h"
#include "raster/DIBSection.h"
#include "raster/ISImageEx.h"
#include "raster/WindowScale.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using D = CExportAnimationDlg;

// Builds the template on the first call and hands out the same object from then on. Both the
// registration below and the dialog's constructor use it, so it must outlive every dialog.
const VsDialogTemplate& ExportAnimationTemplate()
{
    // A function-local static is built on first use, so the template is ready whichever caller
    // comes first, even during static initialisation.
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{D::IDD, VS_DIALOG_STYLE | DS_CENTER, 0, 0, 0, 671, 351, u"Export Animation", nullptr, 0, {}};
        const DWORD number = ES_AUTOHSCROLL | WS_TABSTOP;
        const DWORD shown = ES_AUTOHSCROLL | ES_READONLY;
        const DWORD slider = TBS_BOTH | TBS_NOTICKS | WS_TABSTOP;
        const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
        // The section heads share a left edge, width and height, so only the text, id and y vary.
        auto head = [](LPCTSTR text, int id, int y) { return VsLText(text, id, 430, y, 234, 11); };
        d.items = {
            // The preview on the left.
            VsLText(u"Preview", D::IDC_HEAD_PREVIEW, 7, 7, 414, 11),
            VsControl(u"", D::IDC_PREVIEW_FRAME, WC_STATIC, SS_BLACKFRAME, 7, 21, 414, 259),
            VsControl(u"", D::IDC_FRAME_SLIDER, TRACKBAR_CLASS, slider, 7, 285, 330, 14),
            VsEditText(D::IDC_FRAME_NUMBER, 341, 285, 30, 13, shown),
            VsPushButton(u"Play", D::IDC_PLAY, 375, 284, 46, 15, WS_TABSTOP),
            VsControl(u"", D::IDC_PROGRESS, PROGRESS_CLASS, 0, 7, 304, 414, 8),
            VsEditText(D::IDC_INFO, 7, 318, 300, 13, shown),
            VsLText(u"Export Crop is ON !", D::IDC_CROP_WARNING, 313, 320, 108, 8),
            // The settings on the right. The range radios stay hidden: the
            // export always covers all scenes.
            head(u"Export Range", D::IDC_HEAD_RANGE, 7),
            VsRadioButton(u"All Scenes", D::IDC_ALL_SCENES, 436, 21, 60, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"Current Scene", D::IDC_CURRENT_SCENE, 500, 21, 70, 10),
            VsCheckBox(u"Make Loopable (Blending Start and End)", D::IDC_MAKE_LOOPABLE, 436, 21, 200, 10,
                       WS_GROUP | WS_TABSTOP),
            VsLText(u"Loop Transition Frames", IDC_STATIC, 436, 37, 90, 8),
            VsEditText(D::IDC_LOOP_FRAMES, 530, 35, 34, 13, number),
            VsLText(u"Number of Frames", IDC_STATIC, 436, 53, 90, 8),
            VsEditText(D::IDC_NUMBER_OF_FRAMES, 530, 51, 34, 13, shown),
            VsLText(u"at 30 FPS", D::IDC_DOCUMENT_FPS, 570, 53, 90, 8),
            head(u"FPS", D::IDC_HEAD_FPS, 70),
            VsCheckBox(u"Change", D::IDC_CHANGE, 436, 86, 44, 10, WS_TABSTOP),
            VsLText(u"Export FPS", IDC_STATIC, 482, 87, 40, 8),
            VsEditText(D::IDC_EXPORT_FPS, 524, 85, 26, 13, number),
            VsLText(u"Frames", IDC_STATIC, 556, 87, 26, 8),
            VsEditText(D::IDC_EXPORT_FRAMES, 584, 85, 30, 13, shown),
            VsPushButton(u"Full", D::IDC_FPS_FULL, 618, 85, 22, 13, WS_TABSTOP),
            VsPushButton(u"Half", D::IDC_FPS_HALF, 642, 85, 22, 13, WS_TABSTOP),
            VsLText(u"Playback Speed", IDC_STATIC, 436, 105, 60, 8),
            VsEditText(D::IDC_PLAYBACK_SPEED, 498, 103, 30, 13, number),
            VsLText(u"Delay", IDC_STATIC, 556, 105, 26, 8),
            VsEditText(D::IDC_DELAY, 584, 103, 50, 13, shown),
            head(u"Frame Size", D::IDC_HEAD_SIZE, 123),
            VsCheckBox(u"Resize", D::IDC_RESIZE, 436, 139, 42, 10, WS_TABSTOP),
            VsLText(u"New Size", IDC_STATIC, 482, 140, 34, 8),
            VsEditText(D::IDC_NEW_WIDTH, 518, 138, 34, 13, number),
            VsCText(u"x", IDC_STATIC, 553, 140, 8, 8),
            VsEditText(D::IDC_NEW_HEIGHT, 562, 138, 34, 13, shown),
            VsPushButton(u"Full", D::IDC_SIZE_FULL, 618, 138, 22, 13, WS_TABSTOP),
            VsPushButton(u"Half", D::IDC_SIZE_HALF, 642, 138, 22, 13, WS_TABSTOP),
            VsLText(u"Method", IDC_STATIC, 482, 158, 34, 8),
            VsComboBox(D::IDC_METHOD, 518, 156, 78, 60, list),
            head(u"Sharpening", D::IDC_HEAD_SHARPENING, 176),
            VsCheckBox(u"Sharpen", D::IDC_SHARPEN, 436, 193, 45, 10, WS_TABSTOP),
            VsControl(u"", D::IDC_SHARPEN_SLIDER, TRACKBAR_CLASS, slider, 482, 191, 182, 14),
            VsLText(u"To see preview before Export, Render Preview First", IDC_STATIC, 430, 214, 234, 8),
            VsPushButton(u"Render Preview", D::IDC_RENDER_PREVIEW, 430, 226, 115, 16, WS_TABSTOP),
            VsPushButton(u"Preview Export (FPS, Size)", D::IDC_PREVIEW_EXPORT, 549, 226, 115, 16, WS_TABSTOP),
            head(u"Export Format", D::IDC_HEAD_FORMAT, 252),
            VsLText(u"File Format", IDC_STATIC, 436, 270, 52, 8),
            VsComboBox(D::IDC_FORMAT, 490, 268, 174, 80, list),
            VsLText(u"Mega-Render", IDC_STATIC, 436, 289, 52, 8),
            VsRadioButton(u"Normal", D::IDC_MEGA_NORMAL, 490, 288, 50, 10, WS_GROUP | WS_TABSTOP),
            VsRadioButton(u"HD (2x)", D::IDC_MEGA_HD, 544, 288, 52, 10),
            VsRadioButton(u"UHD (4x)", D::IDC_MEGA_UHD, 600, 288, 60, 10),
            VsDefPushButton(u"Export", IDOK, 548, 328, 56, 16, WS_GROUP | WS_TABSTOP),
            VsPushButton(u"Close", IDCANCEL, 608, 328, 56, 16, WS_TABSTOP),
        };
        // The two radios are created without being shown, so the data exchange still finds them.
        // All Scenes occupies the same spot as Make Loopable (436, 21), so the two would overlap
        // if it became visible.
        for (VsDialogItem& item : d.items)
            if (item.id == D::IDC_ALL_SCENES || item.id == D::IDC_CURRENT_SCENE) item.style &= ~WS_VISIBLE;
        return d;
    }();
    return t;
}

const VsDialogTemplateRegistration registration(ExportAnimationTemplate());

// The position in this list is the format code: the combo box index is stored in formatCode, and
// OnExport switches on it. Reordering the names means changing the ANIM_EXPORT constants to match.
const char16_t* const kFormatNames[] = {u"Animated GIF", u"CSS Sprite Animation", u"JPG Sequence",
                                        u"DUR Erarozav (Solid BG)", u"DUR Erarozav (Transparent BG)"};
// The position in this list is the value of resizeMethod.
const char16_t* const kMethodNames[] = {u"Bicubic", u"Smoother", u"Sharper"};
// Each id is subclassed into the m_heads element of the same index, so another head needs a larger
// m_heads array as well.
constexpr int kHeadIds[] = {D::IDC_HEAD_PREVIEW, D::IDC_HEAD_RANGE, D::IDC_HEAD_FPS,
                            D::IDC_HEAD_SIZE,    D::IDC_HEAD_SHARPENING, D::IDC_HEAD_FORMAT};
constexpr int kSharpenMax = 100;

// A number box read as far as it holds a number: a half-typed entry counts as 0.
int LeadingInt(const CString& text)
{
    // Parsing stops at the first character that is not part of a number: "12a" gives 12, an empty
    // box 0, and "-5" stays -5, so callers must cope with zero and negative values.
    const std::string s = text.ToUtf8();
    return int(std::strtol(s.c_str(), nullptr, 10));
}

CString IntText(int value)
{
    CString text;
    text.Format(u"%d", value);
    return text;
}

} // namespace

// The Close button has no entry here because it arrives at the OnCancel override. The two
// edit-change entries also fire when the program itself sets the text, which is why their handlers
// check m_initialised.
BEGIN_MESSAGE_MAP(CExportAnimationDlg, CDialogEx)
    ON_BN_CLICKED(IDOK, &CExportAnimationDlg::OnExport)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_RENDER_PREVIEW, &CExportAnimationDlg::OnRenderPreview)
    ON_BN_CLICKED(IDC_PLAY, &CExportAnimationDlg::OnPlay)
    ON_BN_CLICKED(IDC_PREVIEW_EXPORT, &CExportAnimationDlg::OnPreviewExport)
    ON_BN_CLICKED(IDC_FPS_FULL, &CExportAnimationDlg::OnFpsFull)
    ON_BN_CLICKED(IDC_FPS_HALF, &CExportAnimationDlg::OnFpsHalf)
    ON_BN_CLICKED(IDC_SIZE_FULL, &CExportAnimationDlg::OnSizeFull)
    ON_BN_CLICKED(IDC_SIZE_HALF, &CExportAnimationDlg::OnSizeHalf)
    ON_CBN_SELCHANGE(IDC_FORMAT, &CExportAnimationDlg::OnOptionChanged)
    ON_BN_CLICKED(IDC_RESIZE, &CExportAnimationDlg::OnOptionChanged)
    ON_BN_CLICKED(IDC_SHARPEN, &CExportAnimationDlg::OnOptionChanged)
    ON_BN_CLICKED(IDC_CHANGE, &CExportAnimationDlg::OnOptionChanged)
    ON_BN_CLICKED(IDC_MEGA_NORMAL, &CExportAnimationDlg::OnMegaRender)
    ON_BN_CLICKED(IDC_MEGA_HD, &CExportAnimationDlg::OnMegaRender)
    ON_BN_CLICKED(IDC_MEGA_UHD, &CExportAnimationDlg::OnMegaRender)
    ON_BN_CLICKED(IDC_MAKE_LOOPABLE, &CExportAnimationDlg::OnClearPreview)
    ON_BN_CLICKED(IDC_ALL_SCENES, &CExportAnimationDlg::OnClearPreview)
    ON_BN_CLICKED(IDC_CURRENT_SCENE, &CExportAnimationDlg::OnClearPreview)
    ON_EN_CHANGE(IDC_EXPORT_FPS, &CExportAnimationDlg::OnExportFpsChange)
    ON_EN_CHANGE(IDC_NEW_WIDTH, &CExportAnimationDlg::OnNewWidthChange)
    ON_WM_HSCROLL()
    ON_MESSAGE(WM_PLAYER_FRAME, &CExportAnimationDlg::OnPlayerFrame)
END_MESSAGE_MAP()

CExportAnimationDlg::CExportAnimationDlg(CWnd* parent) : CDialogEx(&ExportAnimationTemplate(), parent)
{
    m_nIDTemplate = IDD;
    // The stored settings are read before the caller assigns its own, so the values
    // RunExportAnimationDialog sets after construction win over the profile.
    settings.ReadProfile();
}

CExportAnimationDlg::~CExportAnimationDlg()
{
    // The player reads its job and the hand-over slot: it ends before they go.
    Stop();
}

// Runs in both directions: UpdateData(TRUE) fills the settings from the controls and
// UpdateData(FALSE) writes them back. The resize method and the sharpening amount are not part of
// it; OnExport and OnPreviewExport read the method themselves, and OnHScroll stores the amount.
void CExportAnimationDlg::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    CAnimExportSettings& s = settings;
    DDX_Control(dx, IDC_FRAME_SLIDER, m_frameSlider);
    DDX_Control(dx, IDC_SHARPEN_SLIDER, m_sharpenSlider);
    DDX_Control(dx, IDC_PROGRESS, m_progress);
    DDX_Text(dx, IDC_EXPORT_FPS, s.exportFps);
    DDX_Text(dx, IDC_NUMBER_OF_FRAMES, s.frameCount);
    DDX_Text(dx, IDC_EXPORT_FRAMES, exportFrameCount);
    DDX_Text(dx, IDC_NEW_WIDTH, s.newWidth);
    DDX_Text(dx, IDC_NEW_HEIGHT, s.newHeight);
    DDX_Text(dx, IDC_LOOP_FRAMES, s.loopFrames);
    DDX_Text(dx, IDC_PLAYBACK_SPEED, s.playbackSpeed);
    DDX_CBIndex(dx, IDC_FORMAT, s.formatCode);
    // Stores the index of the checked button within its group: Normal is 0, HD 1, UHD 2. The group
    // starts at the button with WS_GROUP, so the order of the three in the template matters.
    DDX_Radio(dx, IDC_MEGA_NORMAL, s.megaRender);
    DDX_Radio(dx, IDC_ALL_SCENES, m_exportRange);
    DDX_Check(dx, IDC_MAKE_LOOPABLE, s.makeLoopable);
    DDX_Check(dx, IDC_RESIZE, s.resize);
    DDX_Check(dx, IDC_SHARPEN, s.sharpen);
    DDX_Check(dx, IDC_CHANGE, s.change);
}

BOOL CExportAnimationDlg::OnInitDialog()
{
    // The renderer comes first because the writer is built on it. Members are destroyed in reverse
    // order of declaration, so the writer also goes before the renderer.
    m_renderer = std::make_unique<CAnimFrameRenderer>(document, settings, frames, *this);
    if (!m_workFolder.IsEmpty()) m_renderer->SetWorkFolder(m_workFolder);
    m_writer = std::make_unique<CAnimExportWriter>(*m_renderer, settings, frames, *this);

    CAnimExportSettings& s = settings;
    m_exportRange = 0;
    // A width of 0 means that no export size has been chosen yet, so the document's size is used.
    // Otherwise the width is kept and the height is worked out again for this document's frame.
    if (s.newWidth == 0) {
        s.newWidth = s.frameWidth;
        s.newHeight = s.frameHeight;
    } else {
        s.UpdateNewHeight();
    }
    // The dialog opens at half the document's rate, whatever rate was stored.
    s.exportFps = s.documentFps / 2;
    // The range is fixed to all scenes, so their total replaces the count the settings came with.
    s.frameCount = framesOfAllScenes;
    // The list holds entries 0 to 4, so code 5 leaves it without a selection. SelectedFormat then
    // returns -1, and OnExport writes nothing until a format is picked.
    if (s.megaRender == MEGA_RENDER_HD || s.megaRender == MEGA_RENDER_UHD) s.formatCode = kNoListedFormat;

    // The base class runs the data exchange, which attaches the sliders and the progress bar and
    // writes the settings to the controls. Settings must therefore be final before this call, and
    // the attached controls can only be used after it.
    CDialogEx::OnInitDialog();

    GetDlgItem(IDC_CROP_WARNING)->ShowWindow(cropFlag ? SW_SHOW : SW_HIDE);
    SetDlgItemText(IDC_INFO, u"Welcome");
    m_sharpenSlider.SetRange(0, kSharpenMax);
    m_sharpenSlider.SetPos(s.sharpenAmount);
    for (size_t i = 0; i < std::size(kHeadIds); ++i) {
        m_heads[i].SubclassDlgItem(kHeadIds[i], this);
    }
    m_preview.CreateOverControl(this, GetDlgItem(IDC_PREVIEW_FRAME));
    GetDlgItem(IDC_ALL_SCENES)->ShowWindow(SW_HIDE);
    GetDlgItem(IDC_CURRENT_SCENE)->ShowWindow(SW_HIDE);

    // The list was still empty when the base class ran its exchange, so the selection is set again
    // once the names are in.
    auto* formats = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT));
    for (const char16_t* name : kFormatNames) formats->AddString(name);
    formats->SetCurSel(s.formatCode);
    auto* methods = static_cast<CComboBox*>(GetDlgItem(IDC_METHOD));
    for (const char16_t* name : kMethodNames) methods->AddString(name);
    methods->SetCurSel(s.resizeMethod);
    const int previews = int(frames.previewJpegs.GetSize());
    // The slider counts from 0: 24 previews give the range 0 to 23, and no previews give 0 to 0
    // instead of an end of -1.
    m_frameSlider.SetRange(0, std::max(previews - 1, 0));

    CString rate;
    rate.Format(u"@ %d FPS", s.documentFps);
    SetDlgItemText(IDC_DOCUMENT_FPS, rate);
    // Until now the edit-change handlers returned at once, so text placed during set-up could not
    // be read back into the settings.
    m_initialised = true;
    UpdateControls();
    // Works out the frame count that UpdateData then writes to its box and UpdateInfo uses in its
    // text, so it runs before both.
    UpdateDelay();
    UpdateData(FALSE);
    UpdateInfo();
    return TRUE;
}

// Reads the list itself, so the result is current even when no exchange has run since the last
// change. It is -1 when nothing is selected.
int CExportAnimationDlg::SelectedFormat()
{
    auto* formats = static_cast<CComboBox*>(GetDlgItem(IDC_FORMAT));
    return formats ? formats->GetCurSel() : settings.formatCode;
}

void CExportAnimationDlg::EnableItem(int id, bool enabled)
{
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(enabled);
}

// The one place that turns the state into enabled controls: AnimExportEnables decides from the
// settings, the selected format, the numbers of preview and loop frames, and the busy state. Call
// it after changing any of these.
void CExportAnimationDlg::UpdateControls()
{
    if (!GetSafeHwnd()) return;
    const CAnimExportEnables e = AnimExportEnables(settings, SelectedFormat(), int(frames.previewJpegs.GetSize()),
                                                   int(frames.loopFrames.GetSize()), IsBusy());
    EnableItem(IDC_LOOP_FRAMES, e.loopFrames);
    EnableItem(IDC_RENDER_PREVIEW, e.renderPreview);
    for (int id : {IDC_PLAY, IDC_FRAME_SLIDER}) EnableItem(id, e.play);
    EnableItem(IDC_PREVIEW_EXPORT, e.previewExport);
    for (int id : {IDC_RESIZE, IDC_SHARPEN, IDC_CHANGE}) EnableItem(id, e.options);
    EnableItem(IDC_SHARPEN_SLIDER, e.sharpenSlider);
    for (int id : {IDC_EXPORT_FPS, IDC_PLAYBACK_SPEED, IDC_FPS_FULL, IDC_FPS_HALF}) EnableItem(id, e.rateControls);
    for (int id : {IDC_NEW_WIDTH, IDC_METHOD, IDC_SIZE_FULL, IDC_SIZE_HALF}) EnableItem(id, e.sizeControls);
    for (int id : {IDC_MEGA_NORMAL, IDC_MEGA_HD, IDC_MEGA_UHD}) EnableItem(id, e.megaRender);
    // The casts give both ids the same type, which the braced list needs for its element type to
    // be deduced.
    for (int id : {int(IDC_FORMAT), int(IDOK)}) EnableItem(id, e.export_);
}

void CExportAnimationDlg::UpdateDelay()
{
    // The timing is worked out on a copy carrying the format selected in the list, so
    // settings.formatCode stays untouched. Only the playback speed and export rate are taken back
    // from the copy, so any adjustment made to them is kept.
    CAnimExportSettings counted = settings;
    if (GetSafeHwnd()) counted.formatCode = SelectedFormat();
    const CAnimExportTiming timing = AnimExportTiming(counted, int(frames.previewJpegs.GetSize()));
    settings.playbackSpeed = counted.playbackSpeed;
    settings.exportFps = counted.exportFps;
    exportFrameCount = timing.frameCount;
    delayMs = timing.delayMs;
    // The count and delay are already stored here, so the method also serves when there is no
    // window.
    if (!GetSafeHwnd()) return;
    CString delay;
    delay.Format(u"%d ms", delayMs);
    SetDlgItemText(IDC_DELAY, delay);
    SetDlgItemText(IDC_EXPORT_FRAMES, IntText(exportFrameCount));
}

void CExportAnimationDlg::UpdateInfo()
{
    // Uses exportFrameCount, so UpdateDelay has to run first when the rate, format or previews
    // have changed. An empty text leaves the line as it was.
    const CString text = AnimExportInfoText(settings, exportFrameCount);
    if (!text.IsEmpty() && GetSafeHwnd()) SetDlgItemText(IDC_INFO, text);
}

// ---- the host of the renderings and writers ----

void CExportAnimationDlg::SetBusy(bool busy)
{
    // Writers that render first nest a rendering's busy spell inside their own.
    m_busy = busy ? m_busy + 1 : std::max(m_busy - 1, 0);
    if (!GetSafeHwnd()) return;
    // What a rendering left waiting is shown before its busy spell ends.
    ShowPending(true);
    // With an export that renders first, the count goes 1, 2, 1, 0. The end of the rendering
    // brings it back to 1, which is still busy, so the button keeps reading "Stop" until the
    // writer ends too.
    const bool idle = m_busy == 0;
    EnableItem(IDOK, idle);
    EnableItem(IDC_RENDER_PREVIEW, idle && frames.previewJpegs.GetSize() == 0);
    EnableItem(IDC_ALL_SCENES, idle);
    EnableItem(IDC_CURRENT_SCENE, idle);
    SetDlgItemText(IDCANCEL, idle ? u"Close" : u"Stop");
    // Runs last, so its rules have the final say on Export and Render Preview. The range radios
    // are set only above.
    UpdateControls();
}

void CExportAnimationDlg::SetProgressRange(int32_t upper)
{
    if (m_progress.GetSafeHwnd()) m_progress.SetRange32(0, upper);
}

void CExportAnimationDlg::SetProgressPos(int32_t position)
{
    // Back at 0 (a loop blend starting, a rendering's end) shows at once.
    if (IsBusy() && position != 0) {
        // Only the newest position is kept; ShowPending puts it on the bar when the next update is
        // due.
        m_pendingPosition = position;
        return;
    }
    // -1 means nothing is waiting. Without this, an older position could be drawn over the one set
    // here.
    m_pendingPosition = -1;
    if (m_progress.GetSafeHwnd()) m_progress.SetPos(position);
}

// Called between frames by the work running on this thread. Dispatching messages here lets a click
// on "Stop" reach OnCancel, which sets the flag the work asks for through IsStopRequested.
void CExportAnimationDlg::PumpMessages()
{
    ShowPending(false);
    PumpDialogMessages(this);
}

void CExportAnimationDlg::ShowPending(bool now)
{
    const auto at = std::chrono::steady_clock::now();
    // Returns before anything is taken, so position, picture and caption stay waiting for a later
    // call.
    if (!now && at - m_lastShown < kAnimPreviewPeriod) return;
    bool changed = false;
    if (m_pendingPosition >= 0) {
        if (m_progress.GetSafeHwnd()) m_progress.SetPos(m_pendingPosition);
        m_pendingPosition = -1;
        changed = true;
    }
    CAnimPreviewPixels pixels;
    if (m_framePreview->Take(pixels) && m_preview.GetSafeHwnd() && !pixels.rgb.empty()) {
        m_preview.SetImage(pixels.rgb.data(), pixels.width, pixels.height, FALSE);
        // A new picture needs the same repaint as a new caption, so both go through the one flag
        // and cause a single repaint.
        m_captionChanged = true;
    }
    if (m_captionChanged) {
        if (m_preview.GetSafeHwnd()) m_preview.Invalidate();
        m_captionChanged = false;
        changed = true;
    }
    // The period restarts only when something was really shown, so the first change after a quiet
    // spell appears without delay.
    if (changed) m_lastShown = at;
}

void CExportAnimationDlg::SetCaption(const CString& text)
{
    m_preview.m_caption = text;
    // The text is stored at once, but while busy its repaint waits for ShowPending, so captions
    // set for every frame do not each cause a repaint.
    if (IsBusy())
        m_captionChanged = true;
    else if (m_preview.GetSafeHwnd())
        m_preview.Invalidate();
}

void CExportAnimationDlg::SetInfoText(const CString& text)
{
    if (GetSafeHwnd()) SetDlgItemText(IDC_INFO, text);
}

CAnimPreviewBox CExportAnimationDlg::PreviewBox()
{
    // Reads the preview window, so it belongs on the UI thread; PreviewOffThread passes the result
    // on by value.
    return CAnimPreviewBox{m_preview.m_maxW, m_preview.m_maxH, WindowPixelScale(m_preview)};
}

void CExportAnimationDlg::ShowPreview(const CDIBSection& frame, int checkerCell)
{
    if (!m_preview.GetSafeHwnd() || frame.IsEmpty()) return;
    // Takes the same route as previews made on other threads, so both share one sequence of order
    // numbers. When idle the picture is shown at once; when busy it waits until an update is due.
    m_framePreview->Offer(m_framePreview->NextOrder(), MakeAnimPreview(frame, checkerCell, PreviewBox(), true));
    ShowPending(!IsBusy());
}

std::function<void(const CDIBSection&)> CExportAnimationDlg::PreviewOffThread(int checkerCell)
{
    // Without a window the frame goes to ShowPreview, which shows nothing.
    if (!m_preview.GetSafeHwnd()) return {};
    // Everything that needs the window is fetched here, on the caller's thread. The returned
    // function touches neither the dialog nor its controls, and its shared pointer keeps the
    // hand-over slot alive for as long as the function exists.
    const CAnimPreviewBox box = PreviewBox();
    std::shared_ptr<CAnimPreviewHandOver> handOver = m_framePreview;
    // The number is drawn when the function is made, not when it runs, so it reflects the order in
    // which frames were requested even if they finish in another.
    const size_t order = handOver->NextOrder();
    return [handOver, box, order, checkerCell](const CDIBSection& frame) {
        // Frames come faster than a screen shows them: a preview nobody
        // would see is not made at all.
        if (handOver->IsDue(order)) handOver->Offer(order, MakeAnimPreview(frame, checkerCell, box, false));
    };
}

void CExportAnimationDlg::ShowPreview(const CISImageEx& frame, int checkerCell)
{
    if (!m_preview.GetSafeHwnd() || frame.IsEmpty()) return;
    // Previews of frames made before this one come too late to be shown.
    m_framePreview->Drop();
    const int w = int(frame.width), h = int(frame.height);
    // 24-bit pixels are passed on as they are, 32-bit ones are first blended over the
    // checkerboard, and pictures of another depth leave the preview unchanged.
    if (frame.bitCount == 24) {
        m_preview.SetImage(frame.GetBits(), w, h, FALSE);
    } else if (frame.bitCount == 32) {
        // The sizes are widened before multiplying, so a large frame does not overflow int. The
        // output rows are packed without padding.
        std::vector<BYTE> rgb(size_t(w) * size_t(h) * 3);
        // The input pointer runs on from row to row, which relies on 32-bit rows having no
        // padding. With a checkerCell of 0 the alpha is replaced by 255, so the picture is drawn
        // as opaque.
        const BYTE* in = frame.GetBits();
        BYTE* out = rgb.data();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x, in += 4, out += 3)
                OverCheckerPixel(out, in[0], in[1], in[2], checkerCell > 0 ? in[3] : 255, x, y, checkerCell);
        m_preview.SetImage(rgb.data(), w, h, FALSE);
    } else {
        return;
    }
    // Paints right away instead of waiting for the message loop to get to it.
    m_preview.UpdateWindow();
}

void CExportAnimationDlg::ShowPicture(const CISImageEx& picture) { ShowPreview(picture, 0); }

void CExportAnimationDlg::SetFrameSlider(int count, int position)
{
    if (!GetSafeHwnd()) return;
    // The slider counts from 0 and the number box from 1: with 24 frames and position 0, the range
    // is 0 to 23 and the box shows 1.
    m_frameSlider.SetRange(0, std::max(count - 1, 0), TRUE);
    m_frameSlider.SetPos(position);
    SetDlgItemText(IDC_FRAME_NUMBER, IntText(position + 1));
}

// ---- handlers ----

void CExportAnimationDlg::OnCancel()
{
    // While busy this runs inside PumpMessages, with the rendering or writing still on the call
    // stack, so the dialog may not close yet. It only leaves a request, which the work picks up
    // between frames.
    if (IsBusy()) {
        m_stopRequest = true;
        return;
    }
    StopPlayer();
    CDialogEx::OnCancel();
}

void CExportAnimationDlg::OnClose()
{
    // Closing the window while busy is ignored and, unlike the button, does not ask the work to
    // stop.
    if (IsBusy()) return;
    OnCancel();
}

void CExportAnimationDlg::OnDestroy()
{
    // The player loads the preview files, so it has to end before they are deleted.
    StopPlayer();
    // The loop frames are work files too: none is left behind.
    for (CStringArray* list : {&frames.megaJpegs, &frames.transparentPngs, &frames.megaPngs, &frames.previewJpegs,
                               &frames.loopFrames})
        CAnimFrameRenderer::DeleteListedFiles(*list);
    // The factors describe the mega lists, so they are reset along with them.
    frames.megaJpegFactor = frames.megaPngFactor = 0;
    CDialogEx::OnDestroy();
}

void CExportAnimationDlg::OnExport()
{
    // Messages are pumped during the work, so a second click could arrive in the middle of an
    // export; the busy check turns it away. A failed exchange, such as a box without a valid
    // number, ends the handler before anything is stored.
    if (IsBusy() || !UpdateData(TRUE)) return;
    StopPlayer();
    settings.formatCode = SelectedFormat();
    // The exchange does not cover the method list, so it is read here.
    settings.resizeMethod = static_cast<CComboBox*>(GetDlgItem(IDC_METHOD))->GetCurSel();
    settings.exportScenes = m_exportRange;
    // The profile gets a copy, because its format may be replaced below while settings.formatCode
    // keeps the -1 that makes the switch do nothing.
    CAnimExportSettings stored = settings;
    // No entry selected: the stored format stays what it was.
    if (stored.formatCode < 0)
        stored.formatCode = int(AfxGetAppProfile().GetProfileInt(u"Settings", u"AniExportType", 0));
    stored.WriteProfile();

    // A request left over from an earlier run would otherwise end this one at its first check.
    m_stopRequest = false;
    SetBusy(true);
    const int code = settings.formatCode;
    // The range test counts on the GIF, sprite and JPG codes being consecutive. Only for these
    // does a new width or height below 2 stop the export with a message; no selection (-1) falls
    // outside.
    const bool resampled = code >= ANIM_EXPORT_GIF && code <= ANIM_EXPORT_JPG_SEQUENCE;
    if (resampled && settings.resize && (settings.newWidth < 2 || settings.newHeight < 2)) {
        AfxMessageBox(u"The frame size is not set correctly");
    } else {
        switch (code) {
        case ANIM_EXPORT_GIF: m_writer->ExportGif(); break;
        case ANIM_EXPORT_CSS_SPRITE: m_writer->ExportCssSprite(); break;
        case ANIM_EXPORT_JPG_SEQUENCE: m_writer->ExportJpgSequence(); break;
        case ANIM_EXPORT_FBF_SOLID: m_writer->ExportFbf(); break;
        case ANIM_EXPORT_FBF_TRANSPARENT: m_writer->ExportFbfTransparent(); break;
        default: break; // no entry selected: nothing to write
        }
    }
    // Idle again whatever spells the writer left open.
    m_busy = 1;
    SetBusy(false);
}

void CExportAnimationDlg::OnRenderPreview()
{
    // Turns away clicks that arrive through the message pump while a rendering or export is still
    // running.
    if (IsBusy() || !UpdateData(TRUE)) return;
    StopPlayer();
    m_stopRequest = false;
    settings.exportScenes = m_exportRange;
    CAnimExportSettings stored = settings;
    if (stored.formatCode < 0)
        stored.formatCode = int(AfxGetAppProfile().GetProfileInt(u"Settings", u"AniExportType", 0));
    stored.WriteProfile();
    // The rendering runs on this thread and returns when it is finished or stopped. The number of
    // previews may have changed by then, so the delay and count are refreshed before the boxes are
    // written.
    m_renderer->RenderPreviewFrames();
    UpdateDelay();
    UpdateData(FALSE);
    UpdateControls();
    UpdateInfo();
}

void CExportAnimationDlg::OnPlay()
{
    if (!UpdateData(TRUE)) return;
    m_playPosition = 0;
    SetCaption(CString());
    // If a player is already running, no second thread is started.
    if (!IsRunning()) StartPlayer(false);
}

void CExportAnimationDlg::OnPreviewExport()
{
    if (!UpdateData(TRUE)) return;
    // A player works on its own copy of the settings, so the running one must end before a new one
    // can use the current values.
    StopPlayer();
    settings.formatCode = SelectedFormat();
    settings.resizeMethod = static_cast<CComboBox*>(GetDlgItem(IDC_METHOD))->GetCurSel();
    // A rate of 0, which an empty box leaves behind, is raised to 1 before the timing is worked
    // out.
    settings.exportFps = std::max(settings.exportFps, 1);
    UpdateDelay();
    settings.UpdateNewHeight();
    UpdateInfo();
    SetCaption(CString());
    StartPlayer(true);
}

void CExportAnimationDlg::OnFpsFull()
{
    // The boxes are read first, so writing them all back below does not undo edits made elsewhere
    // in the dialog.
    if (!UpdateData(TRUE)) return;
    settings.exportFps = settings.documentFps;
    UpdateDelay();
    UpdateData(FALSE);
    UpdateInfo();
}

void CExportAnimationDlg::OnFpsHalf()
{
    if (!UpdateData(TRUE)) return;
    // Whole-number division: 25 gives 12.
    settings.exportFps = settings.documentFps / 2;
    UpdateDelay();
    UpdateData(FALSE);
    UpdateInfo();
}

void CExportAnimationDlg::OnSizeFull()
{
    if (!UpdateData(TRUE)) return;
    settings.newWidth = settings.frameWidth;
    settings.UpdateNewHeight();
    UpdateData(FALSE);
    UpdateInfo();
}

void CExportAnimationDlg::OnSizeHalf()
{
    if (!UpdateData(TRUE)) return;
    // Rounds down, so 641 becomes 320; the height is then derived from the rounded width.
    settings.newWidth = settings.frameWidth / 2;
    settings.UpdateNewHeight();
    UpdateData(FALSE);
    UpdateInfo();
}

void CExportAnimationDlg::OnOptionChanged()
{
    if (!UpdateData(TRUE)) return;
    UpdateControls();
    // The count depends on the format: a sprite sheet counts cells.
    UpdateDelay();
    UpdateInfo();
}

void CExportAnimationDlg::OnMegaRender()
{
    if (!UpdateData(TRUE)) return;
    UpdateInfo();
}

// Discards the rendered work files, because they were made under the option that has just changed.
// Nothing is rendered again here; the user has to ask for it.
void CExportAnimationDlg::OnClearPreview()
{
    if (IsBusy() || !UpdateData(TRUE)) return;
    // Ends the player before the files it reads are deleted.
    StopPlayer();
    settings.frameCount = framesOfAllScenes;
    CAnimFrameRenderer& r = *m_renderer;
    // Remembered now, because the list is empty by the time the caption is chosen.
    const bool hadPreview = frames.previewJpegs.GetSize() > 0;
    if (hadPreview) {
        r.DeleteWorkFiles(u"jpg", u"frame");
        frames.previewJpegs.RemoveAll();
    }
    frames.transparentPngs.RemoveAll();
    r.DeleteWorkFiles(u"png", u"transp");
    // Loop frames are deleted by the paths in their list; the other kinds are found by extension
    // and name.
    CAnimFrameRenderer::DeleteListedFiles(frames.loopFrames);
    frames.megaJpegs.RemoveAll();
    r.DeleteWorkFiles(u"jpg", u"mega");
    frames.megaPngs.RemoveAll();
    r.DeleteWorkFiles(u"png", u"mega");
    frames.megaJpegFactor = frames.megaPngFactor = 0;

    // These calls count the previews and loop frames, so they come after the lists have been dealt
    // with.
    UpdateControls();
    UpdateDelay();
    UpdateInfo();
    m_preview.ClearCanvas();
    if (hadPreview) SetCaption(u"Preview Cleared");
    m_preview.Invalidate();
    SetFrameSlider(0, 0);
    UpdateData(FALSE);
}

void CExportAnimationDlg::OnExportFpsChange()
{
    if (!m_initialised) return;
    CString text;
    // Reads this one box instead of running the whole exchange, which would complain about an
    // entry that is still being typed. UpdateDelay rewrites only the delay and count boxes, so the
    // typing is not disturbed.
    GetDlgItemText(IDC_EXPORT_FPS, text);
    settings.exportFps = LeadingInt(text);
    UpdateDelay();
    UpdateInfo();
}

void CExportAnimationDlg::OnNewWidthChange()
{
    if (!m_initialised) return;
    CString text;
    GetDlgItemText(IDC_NEW_WIDTH, text);
    settings.newWidth = LeadingInt(text);
    settings.UpdateNewHeight();
    // Only the height box is written; rewriting the width would interfere with the user's typing.
    SetDlgItemText(IDC_NEW_HEIGHT, IntText(settings.newHeight));
    UpdateInfo();
}

void CExportAnimationDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar)
{
    const HWND from = bar ? bar->GetSafeHwnd() : nullptr;
    // The position is asked from the slider because the message's own value is meaningful only
    // while the thumb is being dragged.
    if (from && from == m_frameSlider.GetSafeHwnd()) ShowFrame(m_frameSlider.GetPos());
    else if (from && from == m_sharpenSlider.GetSafeHwnd()) settings.sharpenAmount = m_sharpenSlider.GetPos();
    CDialogEx::OnHScroll(code, position, bar);
}

void CExportAnimationDlg::ShowFrame(int index)
{
    // The number is written before the index is checked, so it follows the slider even when there
    // is no picture to show.
    SetDlgItemText(IDC_FRAME_NUMBER, IntText(index + 1));
    if (index < 0 || index >= frames.previewJpegs.GetSize()) return;
    CISImageEx picture;
    // A nonzero result means the file could not be loaded; the picture and frame size then stay as
    // they were.
    if (LoadExportFrame(frames.previewJpegs[index], picture) != 0) return;
    SetCaption(CString());
    // The size of the rendered file replaces the frame size passed in by the caller.
    settings.frameWidth = int(picture.width);
    settings.frameHeight = int(picture.height);
    // The slider shows the sharpening, never the resize.
    CAnimExportSettings shown = settings;
    // Switched off in the copy only, so the user's Resize choice survives.
    shown.resize = 0;
    if (shown.sharpen && shown.sharpenAmount >= 1) ApplyExportSettings(picture, shown);
    ShowPicture(picture);
}

// ---- the document's command ----

void RunExportAnimationDialog(const CAnimationExportValues& values)
{
    // The constructor has already read the stored settings; the assignments below replace those
    // that must come from the document.
    CExportAnimationDlg dialog(AfxGetMainWnd());
    dialog.document = values.document;
    dialog.cropFlag = values.frameFlag;
    CAnimExportSettings& s = dialog.settings;
    s.frameWidth = values.canvasWidth;
    s.frameHeight = values.canvasHeight;
    s.megaRender = values.megaRender;
    s.documentFps = values.fps;
    s.formatCode = values.format;
    s.frameCount = values.frameCount;
    // Becomes the frame count when the dialog opens, and again whenever the preview is cleared.
    dialog.framesOfAllScenes = values.totalFrames;
    // Returns only when the dialog has closed, so the document pointer has to stay valid until
    // then.
    dialog.DoModal();
}
