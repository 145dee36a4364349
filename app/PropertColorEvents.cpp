// CPropertColor: what each control of the pane does.

#include "app/PhotoFiltersDlg.h"
#include "app/PropertColor.h"
#include "app/VistrelApp.h"
#include "controls/ResizeDlg.h"
#include "document/VistrelDoc.h"
#include "platform/framework/Profile.h"
#include "view/VistrelView.h"

// The effect boxes share one handler, since the pane's state is applied as a whole and not box by
// box. The range entries need consecutive ids in the order A, B, C: the handlers subtract the
// first id of the range to get a variant from 0 to 2.
BEGIN_MESSAGE_MAP(CPropertColor, CDialog)
    ON_BN_CLICKED(IDC_BORDER, &CPropertColor::OnEffect)
    ON_BN_CLICKED(IDC_SHADOW, &CPropertColor::OnEffect)
    ON_BN_CLICKED(IDC_BUTTONIZE, &CPropertColor::OnEffect)
    ON_BN_CLICKED(IDC_FEATHER, &CPropertColor::OnEffect)
    ON_BN_CLICKED(IDC_SHARPEN, &CPropertColor::OnEffect)
    ON_BN_CLICKED(IDC_PHOTO_FILTERS, &CPropertColor::OnEffect)
    ON_BN_CLICKED(IDC_CRISP, &CPropertColor::OnEffect)
    ON_BN_CLICKED(IDC_AUTOCROP, &CPropertColor::OnEffect)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PICTURE_FIRST, IDC_PICTURE_FIRST + kPictures - 1, &CPropertColor::OnPicture)
    ON_BN_CLICKED(IDC_RESTORE, &CPropertColor::OnApplicationFlag)
    ON_BN_CLICKED(IDC_SEND_CLIPBOARD, &CPropertColor::OnApplicationFlag)
    ON_BN_CLICKED(IDC_DRAG, &CPropertColor::OnApplicationFlag)
    ON_BN_CLICKED(IDC_SEND_DISK, &CPropertColor::OnSendDisk)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_RESIZE_A, IDC_RESIZE_C, &CPropertColor::OnResize)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_RESIZE_A_EDIT, IDC_RESIZE_C_EDIT, &CPropertColor::OnResizeSettings)
    ON_MESSAGE(WM_SLIDER_POPUP_END, &CPropertColor::OnSliderPopupEnd)
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_PHOTO_FILTERS_EDIT, &CPropertColor::OnPhotoFilterSettings)
    ON_BN_CLICKED(IDC_BROWSE_FILE, &CPropertColor::OnBrowseFile)
    ON_BN_CLICKED(IDC_SAVE_NOW, &CPropertColor::OnSaveNow)
    ON_BN_CLICKED(IDC_EDIT_MODE, &CPropertColor::OnEditMode)
    ON_BN_CLICKED(IDC_ADD_PRESET, &CPropertColor::OnAddPreset)
    ON_BN_CLICKED(IDC_REMOVE_PRESET, &CPropertColor::OnRemovePreset)
    ON_CBN_SELCHANGE(IDC_PRESETS, &CPropertColor::OnPresetChosen)
END_MESSAGE_MAP()

namespace {

// The five values of a resize variant inside the document.
struct VariantFields {
    // These point into the document itself, so they hold only as long as that document lives.
    // Fetch them again after anything that runs a message loop.
    int* type;
    int* percent;
    int* width;
    int* height;
    int* filter;
};

// Variant 0 has the fields without a number, 1 the Resize2 fields. Any other value, even a
// negative one, gets the Resize3 fields, so the caller has to check the range first.
VariantFields FieldsOf(CVistrelDoc& doc, int variant)
{
    switch (variant) {
    case 0:
        return {&doc.ResizeType, &doc.ResizePercent, &doc.ResizeWidth, &doc.ResizeHeight, &doc.ResizeFilter};
    case 1:
        return {&doc.Resize2Type, &doc.Resize2Percent, &doc.Resize2Width, &doc.Resize2Height, &doc.Resize2Filter};
    default:
        return {&doc.Resize3Type, &doc.Resize3Percent, &doc.Resize3Width, &doc.Resize3Height, &doc.Resize3Filter};
    }
}

} // namespace

void CPropertColor::OnEffect()
{
    ApplyToDocument(TRUE);
}

void CPropertColor::OnPicture(UINT id)
{
    // The order must match the ids of the pictures: a click on IDC_PICTURE_FIRST + 4 gives index 4
    // and flips m_bAutoCrop. The table needs at least kPictures entries, because the check below
    // goes by that constant.
    int* flags[] = {&m_bBorder, &m_bShadow, &m_bButtonize, &m_bFeather, &m_bAutoCrop};
    const int index = static_cast<int>(id) - IDC_PICTURE_FIRST;
    if (index < 0 || index >= kPictures) return;
    // The other boxes keep what the user set in them.
    UpdateData(TRUE);
    *flags[index] = !*flags[index];
    // A click on a picture does not change the box that belongs to it, so the flipped flag is
    // shown there by hand.
    UpdateData(FALSE);
    ApplyToDocument(TRUE);
}

void CPropertColor::OnApplicationFlag()
{
    ApplyToDocument(FALSE);
}

void CPropertColor::OnSendDisk()
{
    ApplyToDocument(FALSE);
    UpdateData(TRUE);
    ShowAutoSaveControls();
}

void CPropertColor::OnResize(UINT id)
{
    UpdateData(TRUE);
    // UpdateData has already read the new tick, so a nonzero flag means the box was just switched
    // on. With A ticked and B clicked the flags read 1, 1, 0, and the loop leaves 0, 1, 0.
    // Unticking a box skips the loop, which may leave no variant on.
    int* on[] = {&m_bResizeA, &m_bResizeB, &m_bResizeC};
    const int clicked = static_cast<int>(id) - IDC_RESIZE_A;
    if (clicked >= 0 && clicked < 3 && *on[clicked]) {
        // At most one variant resizes.
        for (int v = 0; v < 3; ++v) {
            if (v != clicked) *on[v] = 0;
        }
        UpdateData(FALSE);
    }
    ApplyToDocument(TRUE);
}

// The dialog works on copies of the variant's five values, and the document is written only after
// OK. Cancel therefore needs no undo here, unlike in OnPhotoFilterSettings.
void CPropertColor::OnResizeSettings(UINT id)
{
    UpdateData(TRUE);
    CVistrelDoc* doc = GetAttachedDocument();
    const int variant = static_cast<int>(id) - IDC_RESIZE_A_EDIT;
    if (!doc || variant < 0 || variant >= 3) return;
    const VariantFields f = FieldsOf(*doc, variant);
    CResizeDlg dialog(this);
    dialog.m_nMode = *f.type;
    dialog.m_nPercent = *f.percent;
    dialog.m_nWidth = *f.width;
    dialog.m_nHeight = *f.height;
    dialog.m_nFilter = *f.filter;
    if (dialog.DoModal() != IDOK) return;
    // The dialog may have been closed with the document: nothing to store into then.
    doc = GetAttachedDocument();
    if (!doc) return;
    // The pointers in f belong to the document from before the dialog. They are taken anew because
    // another document may be attached by now.
    const VariantFields g = FieldsOf(*doc, variant);
    *g.type = dialog.m_nMode;
    *g.percent = dialog.m_nPercent;
    *g.width = dialog.m_nWidth;
    *g.height = dialog.m_nHeight;
    // A filter left unchosen is the first one.
    *g.filter = dialog.m_nFilter < 0 ? 0 : dialog.m_nFilter;
    // OnSliderPopupEnd copies the percentages held by the buttons into the document, so a button
    // left at its old value could bring that value back.
    PercentButton(variant)->m_nPercent = *g.percent;
    PercentButton(variant)->Invalidate(FALSE);
    ApplyToDocument(TRUE);
    UpdateResizeLabels();
}

// The message parameters are not used to tell which slider closed, so all three percentages are
// copied; a slider that did not move writes the value it already held. The document is then up to
// date and is reprocessed directly.
LRESULT CPropertColor::OnSliderPopupEnd(WPARAM, LPARAM)
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc) return 0;
    doc->ResizePercent = m_percentA.m_nPercent;
    doc->Resize2Percent = m_percentB.m_nPercent;
    doc->Resize3Percent = m_percentC.m_nPercent;
    Reprocess(*doc);
    UpdateResizeLabels();
    return 0;
}

void CPropertColor::OnHScroll(UINT code, UINT, CScrollBar*)
{
    // Only the end of a change reruns the chain: a drag would rerun it at every step.
    if (code == TB_ENDTRACK) ApplyToDocument(TRUE);
}

void CPropertColor::OnPhotoFilterSettings()
{
    UpdateData(TRUE);
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc) return;
    CPhotoFiltersDlg dialog(this);
    dialog.TakeFrom(*doc);
    // This second dialog is never shown. It serves as a snapshot of the filter values, because the
    // visible one gets the live document through m_pDoc and may change it while open.
    CPhotoFiltersDlg before(this);
    before.TakeFrom(*doc);
    dialog.m_pDoc = doc;
    const INT_PTR result = dialog.DoModal();
    doc = GetAttachedDocument();
    if (!doc) return;
    if (result == IDOK)
        doc->WriteCaptureSettings();
    else
        before.GiveTo(*doc);
    // Runs after Cancel too, so that the restored values are applied just as confirmed ones are.
    ApplyToDocument(TRUE);
}

// A known ending is rewritten in lower case: for "shot.JPG" three characters are cut, the dot
// stays, and known + 1 skips the dot of ".jpg", giving "shot.jpg". "shot.gif" becomes
// "shot.gif.bmp". For "shot.jpeg" the last four characters are "jpeg", without a dot, so it
// becomes "shot.jpeg.bmp".
CString CPropertColor::AutoSavePathFor(const CString& chosen)
{
    CString ending = chosen.Right(4);
    ending.MakeLower();
    if (!ending.IsEmpty() && ending[0] == u'.') {
        for (const char16_t* known : {u".jpg", u".bmp", u".png"}) {
            if (ending == known) return chosen.Left(chosen.GetLength() - 3) + (known + 1);
        }
    }
    // Any other ending, ".gif" and ".tiff" alike, gets a format the automatic save writes.
    return chosen + u".bmp";
}

void CPropertColor::OnBrowseFile()
{
    UpdateData(TRUE);
    CVistrelApp* app = GetVistrelApp();
    CFileDialog dialog(FALSE, u"*.jpg", u"*.jpg", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                       u"JPG File (*.jpg)|*.jpg|PNG File (*.png)|*.png|BMP (*.bmp)|*.bmp||", this);
    dialog.m_ofn.lpstrTitle = u"Increment Save files as";
    const CString& current = app->m_strDiskFilename;
    // What remains after cutting the file name off the end is the folder. It is kept in a local
    // string because lpstrInitialDir stores only a pointer, which must stay valid until DoModal
    // returns.
    const CString folder = current.Left(current.GetLength() - FileNamePart(current).GetLength());
    if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;
    if (dialog.DoModal() != IDOK) return;
    // The document's automatic save reads the path from the settings.
    AfxGetAppProfile().WriteProfileString(u"Disk", u"Filename", AutoSavePathFor(dialog.GetPathName()));
    ReadAutoSaveName();
    UpdateData(FALSE);
}

void CPropertColor::OnSaveNow()
{
    UpdateData(TRUE);
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc) return;
    doc->SaveImageAs(CString(), TRUE);
    // The save advanced the numbered name; the document may have reattached the pane meanwhile.
    if (!m_hWnd) return;
    ReadAutoSaveName();
    // Only the name is refreshed. UpdateData(FALSE) would write the other exchanged controls as
    // well.
    SetDlgItemText(IDC_FILENAME, m_strFileName);
}

void CPropertColor::OnEditMode()
{
    CVistrelDoc* doc = GetAttachedDocument();
    if (!doc) return;
    if (auto* view = dynamic_cast<CVistrelView*>(GetAttachedView())) view->OpenRecentCapture();
    doc->ToggleEditMode();
    // Called after the toggle, so that the pane shows the mode the document ended up in.
    SyncEditMode();
}
