/*
 * Keeps the Options pane's controls, the attached document's capture settings and the
 * application's capture flags in step. SetDocument attaches a document by its registry number and
 * loads it: values go from document and application into the members, and from there into the
 * controls. ApplyToDocument runs the other way and can then rerun the capture processing through
 * Reprocess. The remembered view and object are looked up in the document's own lists before they
 * are used. The document's edit mode decides which controls show, how tall the dialog is and what
 * a picked colour changes.
 */
#include "app/PropertColor.h"

#include "app/DockPaneWnd.h"
#include "app/MainFrame.h"
#include "app/PaneContents.h"
#include "app/Resource.h"
#include "app/VistrelApp.h"
#include "document/DocumentRegistry.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/PumpDialogMessages.h"
#include "view/OptionsArtwork.h"
#include "view/VistrelView.h"

#include <algorithm>

namespace {

using P = CPropertColor;

// Left edge and width of the pane's rows, in dialog units.
constexpr short kLeft = 6;
// This is the right edge, not a width: a full row spans kRight - kLeft = 101 units.
constexpr short kRight = 107;

VsDialogItem Head(int index, LPCTSTR text, int y)
{
    // The header paints itself: a plain static holds its place and text.
    return VsLText(text, P::IDC_HEAD_FIRST + index, 3, y, 107, 10);
}

VsDialogItem Check(LPCTSTR text, int id, int y, int width = kRight - kLeft)
{
    return VsCheckBox(text, id, kLeft, y, width, 10, WS_TABSTOP);
}

// Takes the y of the check box it stands beside. The button is 13 units tall against the box's 10,
// so it starts 2 higher, and 92 + 15 ends it on the right edge, 107.
VsDialogItem Picture(LPCTSTR tip, int index, int y)
{
    return VsPushButton(tip, P::IDC_PICTURE_FIRST + index, 92, y - 2, 15, 13, BS_BITMAP | WS_TABSTOP);
}

VsDialogItem Dots(int id, int x, int y)
{
    return VsPushButton(u"...", id, x, y - 1, 13, 12, WS_TABSTOP);
}

VsDialogItem Slider(int id, int y)
{
    return VsControl(u"", id, TRACKBAR_CLASS, TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 52, y - 2, 55, 14);
}

VsDialogItem PercentButton(int id, int y)
{
    return VsControl(u"", id, WC_BUTTON, BS_OWNERDRAW | WS_TABSTOP, 99, y - 1, 8, 12);
}

const VsDialogTemplate& OptionsTemplate()
{
    static const VsDialogTemplate t = [] {
        VsDialogTemplate d{P::IDD, DS_CONTROL | DS_SETFONT | WS_CHILD, 0, 0, 0, 113, 359, u"", nullptr, 0, {}};
        d.items = {
            VsPushButton(u"Edit Mode", P::IDC_EDIT_MODE, kLeft, 4, kRight - kLeft, 15, WS_TABSTOP),
            Head(0, u"Vistrel", 23),
            Check(u"Show GUI After Capture", P::IDC_RESTORE, 36),
            Head(1, u"Image", 50),
            Check(u"Auto Send to clipboard", P::IDC_SEND_CLIPBOARD, 63),
            Check(u"Auto Save to disk", P::IDC_SEND_DISK, 76),
            VsEditText(P::IDC_FILENAME, kLeft, 88, 62, 12, ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP),
            Dots(P::IDC_BROWSE_FILE, 70, 89),
            VsPushButton(u"Save Now!", P::IDC_SAVE_NOW, 86, 87, 21, 14, BS_BITMAP | WS_TABSTOP),
            Check(u"Drag&&Drop to Folders", P::IDC_DRAG, 105),
            Head(2, u"Effects", 119),
            Check(u"Add Border", P::IDC_BORDER, 133, 82),
            Picture(u"Add Border", 0, 133),
            Check(u"Drop Shadow", P::IDC_SHADOW, 147, 82),
            Picture(u"Drop Shadow", 1, 147),
            Check(u"Buttonize", P::IDC_BUTTONIZE, 161, 82),
            Picture(u"Buttonize", 2, 161),
            Check(u"Feather", P::IDC_FEATHER, 175, 82),
            Picture(u"Feather", 3, 175),
            Check(u"Auto-Crop", P::IDC_AUTOCROP, 189, 82),
            Picture(u"Auto-Crop", 4, 189),
            Head(3, u"Sharpen", 203),
            Check(u"Sharpen", P::IDC_SHARPEN, 217, 45),
            Slider(P::IDC_SHARPEN_SLIDER, 217),
            Check(u"Crisp", P::IDC_CRISP, 232, 45),
            Slider(P::IDC_CRISP_SLIDER, 232),
            Head(4, u"Resize", 247),
            Check(u"Resize A", P::IDC_RESIZE_A, 261, 76),
            Dots(P::IDC_RESIZE_A_EDIT, 84, 261),
            PercentButton(P::IDC_PERCENT_A, 261),
            Check(u"Resize B", P::IDC_RESIZE_B, 275, 76),
            Dots(P::IDC_RESIZE_B_EDIT, 84, 275),
            PercentButton(P::IDC_PERCENT_B, 275),
            Check(u"Resize C", P::IDC_RESIZE_C, 289, 76),
            Dots(P::IDC_RESIZE_C_EDIT, 84, 289),
            PercentButton(P::IDC_PERCENT_C, 289),
            Head(5, u"Misc", 303),
            Check(u"Photo Filters", P::IDC_PHOTO_FILTERS, 317, 76),
            Dots(P::IDC_PHOTO_FILTERS_EDIT, 84, 317),
            // Wide enough for "--Select Preset--" whole, the two picture buttons beside it.
            VsComboBox(P::IDC_PRESETS, kLeft, 331, 72, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
            VsPushButton(u"Add Preset", P::IDC_ADD_PRESET, 79, 330, 14, 14, BS_BITMAP | WS_TABSTOP),
            VsPushButton(u"Remove Preset", P::IDC_REMOVE_PRESET, 93, 330, 14, 14, BS_BITMAP | WS_TABSTOP),
        };
        return d;
    }();
    return t;
}

// Runs during static initialisation. The template is a local static built on its first call, so it
// is complete here whatever the order in which other files initialise.
const VsDialogTemplateRegistration registration(OptionsTemplate());

// The controls that edit mode hides: everything after "Show GUI After Capture".
bool IsAfterCaptureControl(int id)
{
    // IDC_HEAD_FIRST alone is the "Vistrel" header. The other headers have the ids after it and
    // are hidden together with their groups.
    return id != P::IDC_EDIT_MODE && id != P::IDC_RESTORE && id != P::IDC_HEAD_FIRST;
}

// The pane's window in the docking pane: a scrolling host that keeps the
// tall dialog whole in a short pane.
class COptionsPaneWnd : public CDockPaneWnd<CScrollHost> {
public:
    // Held by value, so the dialog lives exactly as long as its host, and GetOptionsPane can reach
    // it through the host.
    CPropertColor dialog;
};

} // namespace

CPropertColor::CPropertColor() : CDialog(&OptionsTemplate(), nullptr)
{
    m_nIDTemplate = IDD;
}

CPropertColor::~CPropertColor()
{
    CVistrelApp* app = GetVistrelApp();
    // Cleared only while it still points here, so a pane that registered itself later keeps its
    // place. Left uncleared, the pointer would outlive this object.
    if (app && app->m_pPickedColorTarget == this) app->m_pPickedColorTarget = nullptr;
}

BOOL CPropertColor::Create(CWnd* parent)
{
    return CreateIndirect(&OptionsTemplate(), parent);
}

void CPropertColor::DoDataExchange(CDataExchange* dx)
{
    // The first exchange, run by CDialog::OnInitDialog, attaches the wrapper objects to their
    // windows; DDX_Control skips those already attached, so later exchanges just move values. The
    // slider positions and resize percentages are not part of it: LoadFromDocument sets them
    // directly.
    CDialog::DoDataExchange(dx);
    for (int i = 0; i < kHeads; ++i) DDX_Control(dx, IDC_HEAD_FIRST + i, m_heads[i]);
    for (int i = 0; i < kPictures; ++i) DDX_Control(dx, IDC_PICTURE_FIRST + i, m_pictures[i]);
    DDX_Control(dx, IDC_SHARPEN_SLIDER, m_sliderSharpen);
    DDX_Control(dx, IDC_CRISP_SLIDER, m_sliderCrisp);
    DDX_Control(dx, IDC_PERCENT_A, m_percentA);
    DDX_Control(dx, IDC_PERCENT_B, m_percentB);
    DDX_Control(dx, IDC_PERCENT_C, m_percentC);
    DDX_Control(dx, IDC_SAVE_NOW, m_btnSaveNow);
    DDX_Control(dx, IDC_ADD_PRESET, m_btnAddPreset);
    DDX_Control(dx, IDC_REMOVE_PRESET, m_btnRemovePreset);
    DDX_Check(dx, IDC_RESTORE, m_bRestore);
    DDX_Check(dx, IDC_SEND_CLIPBOARD, m_bSendClipboard);
    DDX_Check(dx, IDC_SEND_DISK, m_bSendDisk);
    DDX_Text(dx, IDC_FILENAME, m_strFileName);
    DDX_Check(dx, IDC_DRAG, m_bDrag);
    DDX_Check(dx, IDC_BORDER, m_bBorder);
    DDX_Check(dx, IDC_SHADOW, m_bShadow);
    DDX_Check(dx, IDC_BUTTONIZE, m_bButtonize);
    DDX_Check(dx, IDC_FEATHER, m_bFeather);
    DDX_Check(dx, IDC_AUTOCROP, m_bAutoCrop);
    DDX_Check(dx, IDC_SHARPEN, m_bSharpen);
    DDX_Check(dx, IDC_CRISP, m_bCrisp);
    DDX_Check(dx, IDC_RESIZE_A, m_bResizeA);
    DDX_Check(dx, IDC_RESIZE_B, m_bResizeB);
    DDX_Check(dx, IDC_RESIZE_C, m_bResizeC);
    DDX_Check(dx, IDC_PHOTO_FILTERS, m_bPhotoFilters);
}

BOOL CPropertColor::PreTranslateMessage(MSG* msg)
{
    BOOL result = FALSE;
    // Asked before the base class, whose dialog key handling would otherwise take keys such as Tab
    // and the arrows first. When the view's code has decided about the message, result carries its
    // answer.
    if (CVistrelView::PreTranslatePaneKey(result, msg, CVistrelView::GetActiveVistrelView()))
        return result;
    return CDialog::PreTranslateMessage(msg);
}

BOOL CPropertColor::OnInitDialog()
{
    RegisterOptionsArtwork();
    // Set before CDialog::OnInitDialog, because the data exchange in there attaches the sliders to
    // their windows.
    for (CSliderEx* slider : {&m_sliderSharpen, &m_sliderCrisp}) {
        slider->m_nMin = 0;
        slider->m_nMax = 100;
        slider->m_bShowValue = true;
    }
    CDialog::OnInitDialog();
    // Works only after the base call has attached the headers. Each one gets the text its
    // placeholder static has in the template.
    for (int i = 0; i < kHeads; ++i) GetDlgItemText(IDC_HEAD_FIRST + i, m_heads[i].m_text);
    FillPresetList();
    struct BitmapRow {
        COXBitmapButton* button;
        UINT bitmap;
    };
    const BitmapRow bitmaps[] = {
        {&m_btnSaveNow, IDB_SAVE_NOW},           {&m_btnAddPreset, IDB_ADD_PRESET},
        {&m_btnRemovePreset, IDB_REMOVE_PRESET}, {&m_pictures[0], IDB_EFFECT_BORDER},
        {&m_pictures[1], IDB_EFFECT_SHADOW},     {&m_pictures[2], IDB_EFFECT_BUTTONIZE},
        {&m_pictures[3], IDB_EFFECT_FEATHER},    {&m_pictures[4], IDB_EFFECT_AUTOCROP},
    };
    // The template's places hold: the pictures are drawn to fit them.
    for (const BitmapRow& row : bitmaps) {
        row.button->LoadBitmap(row.bitmap, FALSE, RGB(255, 0, 255));
        row.button->SetToolTip(TRUE);
    }
    for (CSliderControl* button : {&m_percentA, &m_percentB, &m_percentC}) button->SetBuddy(nullptr, 10.0, 100.0, TRUE);
    // No document is needed yet: until SetDocument attaches one, the boxes show the members'
    // initial values.
    UpdateData(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- attachment

CVistrelDoc* CPropertColor::GetAttachedDocument() const
{
    return m_nDocumentId ? CDocumentRegistry::Find(m_nDocumentId) : nullptr;
}

// The remembered pointer is compared with the document's views and not dereferenced, so a view
// that is gone from the list gives null instead of a dangling pointer. Callers must expect null
// even while a document is attached.
CView* CPropertColor::GetAttachedView() const
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc || !m_pView) return nullptr;
    // Only a view the document still lists is used.
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        if (doc->GetNextView(pos) == m_pView) return m_pView;
    }
    return nullptr;
}

// Follows the same scheme as GetAttachedView: the pointer counts only if the attached document
// still owns an object at that address. An object deleted by an edit therefore reads as no current
// object.
CDrawObject* CPropertColor::GetCurrentObject() const
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc || !m_pObject) return nullptr;
    for (const auto& object : doc->Objects) {
        if (object.get() == m_pObject) return m_pObject;
    }
    return nullptr;
}

void CPropertColor::SetDocument(CView* view, CVistrelDoc* document)
{
    m_pView = view;
    // Without a document the pane's settings would go nowhere: it takes no clicks.
    if (m_hWnd && IsWindowEnabled() != (document != nullptr))
        EnableWindow(document != nullptr);
    if (!document) {
        m_nDocumentId = 0;
        m_pObject = nullptr;
        return;
    }
    // Switching between two views of the same document ends here: the view stored above is new,
    // while the controls and the current object stay as they are.
    if (document == GetAttachedDocument()) return;
    // The number has to be stored before the two calls below, since both find the document through
    // it.
    m_nDocumentId = document->GetRegistryId();
    m_pObject = nullptr;
    LoadFromDocument();
    UpdateResizeLabels();
}

void CPropertColor::SetCurrentObject(CDrawObject* object)
{
    m_pObject = object;
}

void CPropertColor::ForgetView(CView* view)
{
    // The document stays attached, so the settings can still be changed; Reprocess then runs
    // without a view until SetDocument brings another.
    if (view && view == m_pView) {
        m_pView = nullptr;
        m_pObject = nullptr;
    }
}

void CPropertColor::ForgetDocument(CVistrelDoc* document)
{
    // The comparison goes through the registry, so this has to be called while the document is
    // still registered. Later the lookup gives null and nothing happens here.
    if (document && document == GetAttachedDocument()) SetDocument(nullptr, nullptr);
}

// ---------------------------------------------------------------- the mode

void CPropertColor::ShowAfterCaptureControls(bool show)
{
    if (!m_hWnd) return;
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        // Showing is wholesale and also brings back controls that a resize type or automatic
        // saving keeps hidden. After a call with true, UpdateEnabling and ShowAutoSaveControls
        // must run to hide those again.
        if (IsAfterCaptureControl(child->GetDlgCtrlID())) child->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
    SetDlgItemText(IDC_EDIT_MODE, show ? u"Edit Mode" : u"Finish Editing");
    FitHeightToShownControls(show);
}

void CPropertColor::FitHeightToShownControls(bool afterCaptureShown)
{
    CRect window;
    GetWindowRect(&window);
    if (m_nFullHeight == 0) m_nFullHeight = window.Height();
    int height = m_nFullHeight;
    if (!afterCaptureShown) {
        int bottom = 0;
        for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
            // Goes by id and not by visibility, since the children of a hidden pane all count as
            // invisible and would give a height of zero.
            if (IsAfterCaptureControl(child->GetDlgCtrlID())) continue;
            CRect r;
            child->GetWindowRect(&r);
            ScreenToClient(&r);
            bottom = std::max(bottom, int(r.bottom));
        }
        // Four dialog units of margin, turned into pixels by MapDialogRect. The lowest control
        // left in edit mode is "Show GUI After Capture", at 36 + 10 = 46 units, so the dialog
        // shrinks from 359 units to about 50.
        CRect margin(0, 0, 0, 4);
        MapDialogRect(&margin);
        height = std::min(m_nFullHeight, bottom + margin.bottom);
    }
    if (height != window.Height())
        SetWindowPos(nullptr, 0, 0, window.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Returning to the full list leaves the pane's height alone; the scrolling host reaches
    // whatever does not fit.
    if (!afterCaptureShown) FitPaneToContent();
}

void CPropertColor::FitPaneToContent()
{
    CMainFrame* frame = GetMainFrame();
    CWnd* host = m_hWnd ? GetParent() : nullptr;
    // CreateOptionsContent attaches a document before it has returned the host, so this can be
    // reached while the frame does not yet know the host as the pane's content. Nothing is fitted
    // then.
    if (!frame || !host || frame->GetPaneContent(ID_PANE_OPTIONS) != host) return;
    // The pane gives what the edit look leaves of the pane to the pane
    // under it. The host has no frame, and its client area is this dialog
    // (not the part of it shown), so the dialog's height is the content's.
    CRect window;
    GetWindowRect(&window);
    frame->GetPaneManager()->FitPaneHeight(ID_PANE_OPTIONS, window.Height());
}

void CPropertColor::SyncEditMode()
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc) return;
    if (doc->EditMode) {
        ShowAfterCaptureControls(false);
        LoadFromDocument();
    } else {
        // Coming back to capture mode restores visibility and enabling alone; the values in the
        // controls are not reloaded, unlike in the branch above.
        ShowAfterCaptureControls(true);
        // What showing them all undid: the slider buttons of other resize
        // types and "Save Now!" beside automatic saving.
        UpdateEnabling(*doc);
        ShowAutoSaveControls();
    }
    // The document's views repaint before the pane returns.
    PumpDialogMessages(nullptr);
}

// ---------------------------------------------------------------- load and apply

CString CPropertColor::FileNamePart(const CString& path) { return VsNameOf(path); }

void CPropertColor::ReadAutoSaveName()
{
    CVistrelApp* app = GetVistrelApp();
    // An automatic save advances the name in the settings, where the
    // document reads it: the application and the box follow it.
    app->m_strDiskFilename = AfxGetAppProfile().GetProfileString(u"Disk", u"Filename", app->m_strDiskFilename);
    // The box gets the bare name while the application keeps the whole path. GiveToDocument does
    // not write the name back, so the member is for display.
    m_strFileName = FileNamePart(app->m_strDiskFilename);
}

// The counterpart of GiveToDocument: a setting added to one has to be added to the other, or it is
// lost on load or overwritten on apply. Restore, clipboard, disk and drag belong to the
// application and so are shared by all documents; the effects belong to this document.
void CPropertColor::TakeFromDocument(const CVistrelDoc& doc)
{
    CVistrelApp* app = GetVistrelApp();
    m_bRestore = app->m_bAutoRestore;
    m_bSendClipboard = app->m_bSendClipboard;
    m_bSendDisk = app->m_bSendDisk;
    m_bDrag = app->m_bDrag;
    ReadAutoSaveName();
    m_bBorder = doc.CaptureBorder;
    m_bShadow = doc.CaptureShadow;
    m_bButtonize = doc.CaptureButtonize;
    m_bFeather = doc.CaptureFeather;
    m_bAutoCrop = doc.CaptureTightCrop;
    m_bSharpen = doc.CaptureSharpen;
    m_bCrisp = doc.CaptureDetail;
    m_bResizeA = doc.CaptureResize;
    m_bResizeB = doc.Resize2On;
    m_bResizeC = doc.Resize3On;
    m_bPhotoFilters = doc.CapturePhotoFilter;
}

// Writes every member, changed or not, so the members must be current first. ApplyToDocument sees
// to that with UpdateData(TRUE); stale members would overwrite newer settings.
void CPropertColor::GiveToDocument(CVistrelDoc& doc) const
{
    doc.CaptureBorder = m_bBorder;
    doc.CaptureShadow = m_bShadow;
    doc.CaptureSharpen = m_bSharpen;
    doc.CaptureDetail = m_bCrisp;
    doc.CaptureResize = m_bResizeA;
    doc.Resize2On = m_bResizeB;
    doc.Resize3On = m_bResizeC;
    doc.CapturePhotoFilter = m_bPhotoFilters;
    doc.CaptureFeather = m_bFeather;
    doc.CaptureTightCrop = m_bAutoCrop;
    doc.CaptureButtonize = m_bButtonize;
    CVistrelApp* app = GetVistrelApp();
    app->m_bAutoRestore = m_bRestore;
    app->m_bSendClipboard = m_bSendClipboard;
    app->m_bSendDisk = m_bSendDisk;
    app->m_bDrag = m_bDrag;
}

CSliderControl* CPropertColor::PercentButton(int variant)
{
    CSliderControl* buttons[] = {&m_percentA, &m_percentB, &m_percentC};
    // The index is not checked: variant has to be 0, 1 or 2, for A, B and C.
    return buttons[variant];
}

// The on/off states come from the members and not from doc, which supplies just the mode and the
// resize types. TakeFromDocument or UpdateData(TRUE) therefore has to come first.
void CPropertColor::UpdateEnabling(const CVistrelDoc& doc)
{
    if (!m_hWnd) return;
    const int types[] = {doc.ResizeType, doc.Resize2Type, doc.Resize3Type};
    const int on[] = {m_bResizeA, m_bResizeB, m_bResizeC};
    for (int v = 0; v < 3; ++v) {
        CSliderControl* button = PercentButton(v);
        if (!button->m_hWnd) continue;
        // Type 0 is the percentage resize, the one kind the slider button can adjust. With types
        // 0, 1 and 0, the buttons of A and C show and that of B is hidden. In edit mode visibility
        // is left alone, or the hidden buttons would reappear.
        if (!doc.EditMode) button->ShowWindow(types[v] == 0 ? SW_SHOW : SW_HIDE);
        button->EnableWindow(on[v]);
    }
    const struct {
        int id;
        int on;
    } dots[] = {{IDC_PHOTO_FILTERS_EDIT, m_bPhotoFilters},
                {IDC_RESIZE_A_EDIT, m_bResizeA},
                {IDC_RESIZE_B_EDIT, m_bResizeB},
                {IDC_RESIZE_C_EDIT, m_bResizeC}};
    for (const auto& d : dots) {
        if (CWnd* w = GetDlgItem(d.id)) w->EnableWindow(d.on);
    }
    if (m_sliderSharpen.m_hWnd) m_sliderSharpen.EnableWindow(m_bSharpen);
    if (m_sliderCrisp.m_hWnd) m_sliderCrisp.EnableWindow(m_bCrisp);
    // Feather takes the edge the shadow and the button's bevel would use:
    // the chain skips both while it is on.
    if (CWnd* w = GetDlgItem(IDC_BUTTONIZE)) w->EnableWindow(!m_bFeather);
    if (CWnd* w = GetDlgItem(IDC_SHADOW)) w->EnableWindow(!m_bFeather);
}

void CPropertColor::ShowAutoSaveControls()
{
    if (!m_hWnd) return;
    const CVistrelDoc* doc = GetAttachedDocument();
    // In edit mode "Save Now!" is hidden with the rest, and the ShowWindow below would bring it
    // back.
    if (doc && doc->EditMode) return;
    if (CWnd* box = GetDlgItem(IDC_FILENAME)) box->EnableWindow(m_bSendDisk);
    m_btnSaveNow.ShowWindow(m_bSendDisk ? SW_HIDE : SW_SHOW);
}

void CPropertColor::LoadFromDocument()
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc || !m_hWnd) return;
    // Comes first because it shows or hides everything at once; UpdateEnabling and
    // ShowAutoSaveControls further down then hide the exceptions.
    ShowAfterCaptureControls(!doc->EditMode);
    m_percentA.m_nPercent = doc->ResizePercent;
    m_percentB.m_nPercent = doc->Resize2Percent;
    m_percentC.m_nPercent = doc->Resize3Percent;
    TakeFromDocument(*doc);
    // Needs the members that TakeFromDocument has just filled.
    UpdateEnabling(*doc);
    for (CSliderEx* slider : {&m_sliderSharpen, &m_sliderCrisp}) {
        slider->m_nMin = 0;
        slider->m_nMax = 100;
    }
    m_sliderSharpen.SetPos(doc->SharpenValue);
    m_sliderCrisp.SetPos(doc->DetailValue);
    ShowAutoSaveControls();
    for (CSliderControl* button : {&m_percentA, &m_percentB, &m_percentC}) {
        if (button->m_hWnd) button->Invalidate(FALSE);
    }
    // Moves the members into the boxes and the file name. The captions of the resize boxes are not
    // refreshed here; SetDocument calls UpdateResizeLabels for that.
    UpdateData(FALSE);
}

void CPropertColor::Reprocess(CVistrelDoc& doc)
{
    CView* view = GetAttachedView();
    // The chain runs even when view is null. The cast below then gives null too, and there is
    // nothing to refresh.
    doc.ProcessCaptureImage(view);
    if (auto* canvas = dynamic_cast<CVistrelView*>(view)) {
        // Cropping and resizing can change the picture's size, so the scroll range is renewed
        // before the repaint.
        canvas->UpdateScrollSizes();
        canvas->Invalidate(FALSE);
    }
}

// Takes values from the controls into the members and from there into the document and the
// application. With reprocess false the settings are stored but the picture stays as it is until
// the chain next runs. Resetting the preset list sends no selection message, because CB_SETCURSEL
// does not notify the parent, so it does not come back as a chosen preset.
void CPropertColor::ApplyToDocument(BOOL reprocess)
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc || !m_hWnd) return;
    UpdateData(TRUE);
    m_sliderSharpen.EnableWindow(m_bSharpen);
    m_sliderCrisp.EnableWindow(m_bCrisp);
    // Any change leaves the chosen preset.
    if (CComboBox* list = static_cast<CComboBox*>(GetDlgItem(IDC_PRESETS))) list->SetCurSel(0);
    GiveToDocument(*doc);
    UpdateEnabling(*doc);
    // The sliders are outside the data exchange, so their positions are read straight from the
    // controls.
    doc->SharpenValue = m_sliderSharpen.m_nPos;
    doc->DetailValue = m_sliderCrisp.m_nPos;
    if (reprocess) Reprocess(*doc);
}

// ---------------------------------------------------------------- resize captions

CString CPropertColor::ResizeCaption(int type, int percent, int width, int height)
{
    // Stays empty for an unknown type, which UpdateResizeLabels takes as a sign to leave the box
    // alone. For 800 by 600, type 1 gives "Max Width: 800", type 3 "Fit to (800,600)" and type 4
    // "Resize (800x600)".
    CString text;
    switch (type) {
    case 0:
        text.Format(u"Percent: %d", percent);
        // Appended separately, since a lone percent sign in the format string would start a
        // conversion.
        text += u"%";
        break;
    case 1:
        text.Format(u"Max Width: %d", width);
        break;
    case 2:
        text.Format(u"Max Height: %d", height);
        break;
    case 3:
        text.Format(u"Fit to (%d,%d)", width, height);
        break;
    case 4:
        text.Format(u"Resize (%dx%d)", width, height);
        break;
    default:
        break;
    }
    return text;
}

void CPropertColor::UpdateResizeLabels()
{
    const CVistrelDoc* doc = GetAttachedDocument();
    if (!doc || !m_hWnd) return;
    const struct {
        int id;
        int type, percent, width, height;
    } rows[] = {
        {IDC_RESIZE_A, doc->ResizeType, doc->ResizePercent, doc->ResizeWidth, doc->ResizeHeight},
        {IDC_RESIZE_B, doc->Resize2Type, doc->Resize2Percent, doc->Resize2Width, doc->Resize2Height},
        {IDC_RESIZE_C, doc->Resize3Type, doc->Resize3Percent, doc->Resize3Width, doc->Resize3Height},
    };
    for (const auto& r : rows) {
        const CString caption = ResizeCaption(r.type, r.percent, r.width, r.height);
        // A type no resize has keeps the box's text.
        if (!caption.IsEmpty()) SetDlgItemText(r.id, caption);
    }
}

// Carries changed percentages to the slider buttons without the full reload of LoadFromDocument,
// so the check boxes and sliders keep their state.
void CPropertColor::SyncResizePercents()
{
    const CVistrelDoc* doc = GetAttachedDocument();
    if (!doc || doc->EditMode || !m_hWnd) return;
    const struct {
        int on, type, percent;
    } variants[] = {
        {doc->CaptureResize, doc->ResizeType, doc->ResizePercent},
        {doc->Resize2On, doc->Resize2Type, doc->Resize2Percent},
        {doc->Resize3On, doc->Resize3Type, doc->Resize3Percent},
    };
    for (int v = 0; v < 3; ++v) {
        // A variant that is off or of another type keeps the number its button had. The captions
        // are still refreshed for all three below.
        if (!variants[v].on || variants[v].type != 0) continue;
        PercentButton(v)->m_nPercent = variants[v].percent;
        PercentButton(v)->Invalidate(FALSE);
    }
    UpdateResizeLabels();
}

// ---------------------------------------------------------------- the picked colour

void CPropertColor::ApplyPickedColor(COLORREF colour)
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc) return;
    // Can be null, for instance after ForgetView; each path below allows for that.
    auto* view = dynamic_cast<CVistrelView*>(GetAttachedView());
    if (!doc->EditMode) {
        // The colour the border, the shadow and the feathered edge meet.
        doc->CanvasColor = colour;
        Reprocess(*doc);
        return;
    }
    auto recolour = [colour](CDrawObject* object) {
        object->SetFillColor(colour);
        object->MakeColorSwatch();
        object->Render();
    };
    // The current object takes precedence: when there is one, the colour goes to it alone and the
    // selection is not looked at.
    if (CDrawObject* object = GetCurrentObject()) {
        recolour(object);
        // Undo, repainting and the other views are all reached through the view, so without one
        // the work ends with the object itself.
        if (!view) return;
        // The snapshot holds the new colour: undo goes back to before it.
        view->SaveUndo();
        view->RerenderPushBackIfLenses();
        view->InvalidateObject(object);
        view->SyncOtherViews();
        return;
    }
    if (!view || !view->HasSelection()) return;
    for (int i = 0; i < view->GetSelectedCount(); ++i) recolour(view->GetSelectedAt(i));
    view->RerenderPushBackIfLenses();
    // One snapshot after the loop makes the recolouring of the whole selection a single undo step.
    view->SaveUndo();
    view->Invalidate(FALSE);
    view->SyncOtherViews();
}

// ---------------------------------------------------------------- the pane's window

std::unique_ptr<CWnd> CreateOptionsContent(CWnd* pane)
{
    auto content = std::make_unique<COptionsPaneWnd>();
    CRect rect;
    pane->GetClientRect(&rect);
    // Each window needs its parent to exist: first the host in the pane, then the dialog in the
    // host. On either failure the unique_ptr destroys what was made so far.
    if (!content->Create(COptionsPaneWnd::kStyle, rect, pane, AFX_IDW_PANE_FIRST)) return nullptr;
    if (!content->dialog.Create(content.get())) return nullptr;
    // The template has no WS_VISIBLE style, so the dialog stays hidden until it is shown here.
    content->dialog.ShowWindow(SW_SHOW);
    content->SetContent(&content->dialog);
    // Color Pick hands its colour to the Options pane.
    GetVistrelApp()->m_pPickedColorTarget = &content->dialog;
    // Made while a document is open, the pane follows it at once.
    if (CMainFrame* frame = GetMainFrame()) {
        if (auto* view = dynamic_cast<CVistrelView*>(frame->GetActiveEditView()))
            content->dialog.SetDocument(view, view->GetDocument());
    }
    return content;
}

CPropertColor* GetOptionsPane()
{
    CMainFrame* frame = GetMainFrame();
    auto* content = frame ? dynamic_cast<COptionsPaneWnd*>(frame->GetPaneContent(ID_PANE_OPTIONS)) : nullptr;
    // The dialog object can outlive its window, so the handle is checked too. Null also covers a
    // missing frame and a pane with other content.
    return content && content->dialog.m_hWnd ? &content->dialog : nullptr;
}
