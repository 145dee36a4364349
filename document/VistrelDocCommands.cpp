// CVistrelDoc: the commands that act on the document as a whole (the two
// settings dialogs, the canvas and document properties, the capture cursor
// options) and the check marks and enabling of its menu items.

#include "document/VistrelDoc.h"

#include "controls/CommandIds.h"
#include "controls/GenSettingsDlg.h"
#include "controls/MainFrameServices.h"
#include "controls/MiddleServices.h"
#include "controls/SettingsDlg.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocProperties.h"
#include "document/DocumentServices.h"
#include "document/ProgramStateServices.h"
#include "platform/framework/Profile.h"
#include "platform/windowing/CmdUI.h"

#include <algorithm>
#include <climits>

namespace {

// What a document applies when the profile holds no value: the dialogs show
// these too, so a plain OK changes nothing.
constexpr int kDefaultWidth = 600;
constexpr int kDefaultHeight = 400;
constexpr int kDefaultUndoLevels = 10;
constexpr int kDefaultPadding = 15;
constexpr int kDefaultBackupMinutes = 5;
constexpr int kDefaultKeepTrack = 100;

// The runner lives in a function-local static, built at the first call, so it can be set from
// other start-up code whatever the order of initialization. It is returned by reference because
// SetDocPropertiesRunner assigns through it; until then it is empty.
DocPropertiesRunner& PropertiesRunner()
{
    static DocPropertiesRunner runner;
    return runner;
}

// The cast brings a negative number back from its unsigned pattern: 0xFFFFFFFF becomes -1, which
// ShownUnsigned then raises to 0.
int ProfileInt(LPCTSTR section, LPCTSTR key, int defaultValue)
{
    return static_cast<int>(AfxGetAppProfile().GetProfileInt(section, key, defaultValue));
}

// An unsigned field's value as the profile's signed number; beyond it, the largest.
int StoredUnsigned(UINT value) { return static_cast<int>(std::min<UINT>(value, INT_MAX)); }

// The numbers a dialog shows come back from a profile as their 32-bit pattern.
UINT ShownUnsigned(int value) { return static_cast<UINT>(std::max(value, 0)); }

} // namespace

// Replaces the runner held before. With an empty one, OnCanvasColor returns without changing the
// document.
void SetDocPropertiesRunner(DocPropertiesRunner runner) { PropertiesRunner() = std::move(runner); }

// ON_COMMAND entries carry out a menu item; ON_UPDATE_COMMAND_UI entries set its check mark and
// enabling. Commands with the same condition share one update handler, so a change to
// OnUpdateEditModeCommand or OnUpdateCopyAll reaches several items. An entry without an update
// handler stays enabled in both modes.
BEGIN_MESSAGE_MAP(CVistrelDoc, CDocument)
    ON_COMMAND(ID_CANVAS_COLOR, &CVistrelDoc::OnCanvasColor)
    ON_COMMAND(ID_FILE_SAVE, &CVistrelDoc::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CVistrelDoc::OnFileSaveAs)
    ON_COMMAND(ID_GENERAL_SETTINGS, &CVistrelDoc::OnGeneralSettings)
    ON_COMMAND(ID_CAPTURE_SETTINGS, &CVistrelDoc::OnCaptureSettings)
    ON_COMMAND(ID_SNAP_TO_GUIDELINES, &CVistrelDoc::ToggleSnapToGuidelines)
    ON_UPDATE_COMMAND_UI(ID_SNAP_TO_GUIDELINES, &CVistrelDoc::OnUpdateSnapToGuidelines)
    ON_COMMAND(ID_EDIT_GUIDELINES, &CVistrelDoc::EditGuidelines)
    ON_UPDATE_COMMAND_UI(ID_EDIT_GUIDELINES, &CVistrelDoc::OnUpdateEditModeCommand)
    ON_COMMAND(ID_PRODUCTION_NOTES, &CVistrelDoc::OnProductionNotes)
    ON_COMMAND(ID_PURE_VECTOR_EXPORT, &CVistrelDoc::OnPureVectorExport)
    ON_COMMAND(ID_INCLUDE_CURSOR, &CVistrelDoc::OnIncludeCursor)
    ON_UPDATE_COMMAND_UI(ID_INCLUDE_CURSOR, &CVistrelDoc::OnUpdateIncludeCursor)
    ON_COMMAND(ID_CURSOR_SHADOW, &CVistrelDoc::OnAddCursorShadow)
    ON_UPDATE_COMMAND_UI(ID_CURSOR_SHADOW, &CVistrelDoc::OnUpdateCursorShadow)
    ON_COMMAND(ID_CURSOR_RED_GLOW, &CVistrelDoc::OnAddRedGlow)
    ON_UPDATE_COMMAND_UI(ID_CURSOR_RED_GLOW, &CVistrelDoc::OnUpdateRedGlow)
    ON_COMMAND(ID_EXPORT_ILLUSTRATOR, &CVistrelDoc::OnExportIllustrator)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_ILLUSTRATOR, &CVistrelDoc::OnUpdateEditModeCommand)
    ON_COMMAND(ID_COPY_ALL_PNG, &CVistrelDoc::OnCopyAllAsPng)
    ON_UPDATE_COMMAND_UI(ID_COPY_ALL_PNG, &CVistrelDoc::OnUpdateCopyAll)
    ON_COMMAND(ID_COPY_ALL_DIB, &CVistrelDoc::OnCopyAllAsDib)
    ON_UPDATE_COMMAND_UI(ID_COPY_ALL_DIB, &CVistrelDoc::OnUpdateCopyAll)
    ON_COMMAND(ID_COPY_ALL_FILE_HANDLE, &CVistrelDoc::OnCopyAllAsFileHandle)
    ON_UPDATE_COMMAND_UI(ID_COPY_ALL_FILE_HANDLE, &CVistrelDoc::OnUpdateCopyAll)
    ON_COMMAND(ID_STATIC_CANVAS_SIZE, &CVistrelDoc::OnStaticCanvasSize)
    ON_UPDATE_COMMAND_UI(ID_STATIC_CANVAS_SIZE, &CVistrelDoc::OnUpdateStaticCanvasSize)
    ON_COMMAND(ID_LOCK_GUIDELINES, &CVistrelDoc::ToggleLockGuidelines)
    ON_UPDATE_COMMAND_UI(ID_LOCK_GUIDELINES, &CVistrelDoc::OnUpdateLockGuidelines)
    ON_COMMAND(ID_EXPORT_PATHS_SVG, &CVistrelDoc::OnExportPathsSvg)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_PATHS_SVG, &CVistrelDoc::OnUpdateEditModeCommand)
    ON_COMMAND(ID_SHOW_DYNAMIC_FRAME, &CVistrelDoc::ToggleShowDynamicFrame)
    ON_UPDATE_COMMAND_UI(ID_SHOW_DYNAMIC_FRAME, &CVistrelDoc::OnUpdateShowDynamicFrame)
    ON_COMMAND(ID_STARTUP_SETTINGS, &CVistrelDoc::OnStartUpSettings)
    ON_COMMAND(ID_IMAGE_EXPORT, &CVistrelDoc::OnImageExport)
    ON_COMMAND(ID_SET_PRINT_SIZE, &CVistrelDoc::OnSetPrintSize)
    ON_COMMAND(ID_ANIMATION_EXPORT, &CVistrelDoc::OnAnimationExport)
    ON_UPDATE_COMMAND_UI(ID_ANIMATION_EXPORT, &CVistrelDoc::OnUpdateAnimationExport)
    ON_COMMAND(ID_LOAD_PSD, &CVistrelDoc::OnLoadPsd)
    ON_COMMAND(ID_RESAVE_STYLES, &CVistrelDoc::OnResaveStyles)
END_MESSAGE_MAP()

void CVistrelDoc::OnCanvasColor()
{
    // The dialog works on this copy of the settings, and the document's own fields are assigned
    // after it is confirmed, so cancelling needs no undoing.
    CDocPropertiesValues values;
    values.document = this;
    values.canvasColor = CanvasColor;
    const CSize canvas = GetCanvasSize();
    values.canvasWidth = canvas.cx;
    values.canvasHeight = canvas.cy;
    values.objectCount = static_cast<int>(Objects.size());
    values.textureCount = GetTextureCount();
    values.groupCount = static_cast<int>(Groups.size());
    values.vectorCount = CountPathPoints();
    // The dialog words the two package flags the other way round from the document:
    // PackageFixedSize 0 is shown as dynamic, PackageOpaque 0 as transparent. Both are negated
    // again after OK, so the two places must change together.
    values.dynamicPackageSize = PackageFixedSize == 0;
    values.transparentPackage = PackageOpaque == 0;
    values.packageEditing = PackageEditing;
    const DocPropertiesRunner& run = PropertiesRunner();
    // A missing runner counts as a cancel.
    if (!run || !run(values)) return;

    // A canvas needs area: a side below 1 keeps the size it had.
    if (values.canvasWidth > 0 && values.canvasHeight > 0)
        CanvasSize = CSize(values.canvasWidth, values.canvasHeight);
    // Colour and package flags are taken even when the size was refused: 0 x 300 leaves CanvasSize
    // alone but still applies the new colour.
    CanvasColor = values.canvasColor;
    PackageFixedSize = !values.dynamicPackageSize;
    PackageOpaque = !values.transparentPackage;
    CenterBlueprint();
    // Capture mode processes the capture again and then refits the view, in the same order as
    // SetCaptureImage and ToggleEditMode. Edit mode needs just the view update below.
    if (!EditMode) {
        ProcessCaptureImage(GetDocumentServices().captureSwitch->ActiveView(*this));
        GetDocumentServices().captureSwitch->RefitActiveView(*this);
    }
    UpdateAllViews(nullptr, 100);
}

// The dialog is filled from three places: the profile, this document (SaveTexturesInProject) and
// the running program (freeform and pressure). After OK each value must go back to where it was
// read, or the next opening shows the old one.
void CVistrelDoc::OnGeneralSettings()
{
    IProgramStateServices& app = *GetDocumentServices().programState;
    CProfile& profile = AfxGetAppProfile();
    CGenSettingsDlg dialog(AfxGetMainWnd());
    // A negative number in the profile is shown as 0, and OK then stores that 0.
    dialog.m_padding = ShownUnsigned(ProfileInt(u"Settings", u"Padding", kDefaultPadding));
    dialog.m_alwaysSaveTextures = ProfileInt(u"Settings", u"STexture", 0);
    dialog.m_saveProjectTextures = SaveTexturesInProject;
    dialog.m_defWidth = ShownUnsigned(ProfileInt(u"Settings", u"DefWidth", kDefaultWidth));
    dialog.m_defHeight = ShownUnsigned(ProfileInt(u"Settings", u"DefHeight", kDefaultHeight));
    dialog.m_backupMinutes = ShownUnsigned(ProfileInt(u"Settings", u"Backup", kDefaultBackupMinutes));
    // Read from the profile rather than from UndoLevels; the OK path below writes both, which
    // keeps them equal.
    dialog.m_undoLevels = ShownUnsigned(ProfileInt(u"Settings", u"Undo", kDefaultUndoLevels));
    dialog.m_freeform = app.FreeformInput();
    dialog.m_resetToolbars = ProfileInt(u"Settings", u"ResetToolbars", 0);
    dialog.m_pressure = app.TabletPressure();
    dialog.m_skin = profile.GetProfileString(u"GSettings", u"Skin", u"");
    if (dialog.DoModal() != IDOK) return;

    profile.WriteProfileInt(u"Settings", u"ResetToolbars", dialog.m_resetToolbars);
    // StoredUnsigned caps the entry so that it cannot be read back as negative: 3000000000 is
    // stored as 2147483647.
    profile.WriteProfileInt(u"Settings", u"Padding", StoredUnsigned(dialog.m_padding));
    profile.WriteProfileInt(u"Settings", u"STexture", dialog.m_alwaysSaveTextures);
    // Kept in the document, with no profile write here, unlike the texture setting above it.
    SaveTexturesInProject = dialog.m_saveProjectTextures;
    profile.WriteProfileInt(u"Settings", u"DefWidth", StoredUnsigned(dialog.m_defWidth));
    profile.WriteProfileInt(u"Settings", u"DefHeight", StoredUnsigned(dialog.m_defHeight));
    profile.WriteProfileInt(u"Settings", u"Backup", StoredUnsigned(dialog.m_backupMinutes));
    // The limit is applied while the value is still unsigned; casting first could turn a huge
    // entry into a negative one that passes the comparison. The limited number goes to both the
    // profile and the document.
    const int undo = static_cast<int>(std::min<UINT>(dialog.m_undoLevels, kMaxUndoLevels));
    profile.WriteProfileInt(u"Settings", u"Undo", undo);
    UndoLevels = undo;
    profile.WriteProfileString(u"GSettings", u"Skin", dialog.m_skin);
    // These accessors return references, so the assignments change the running program at once;
    // the profile writes below store the same values.
    app.FreeformInput() = dialog.m_freeform;
    app.TabletPressure() = dialog.m_pressure;
    profile.WriteProfileInt(u"GSettings", u"Freeform", dialog.m_freeform);
    profile.WriteProfileInt(u"GSettings", u"Tablet", dialog.m_pressure);
}

// Most fields come straight from the document's members. Nothing is assigned or written before OK.
void CVistrelDoc::OnCaptureSettings()
{
    IProgramStateServices& app = *GetDocumentServices().programState;
    CProfile& profile = AfxGetAppProfile();
    CSettingsDlg dialog(AfxGetMainWnd());
    dialog.m_nJpegQuality = JpegQuality;
    dialog.m_nDragFormat = DragType;
    // As start-up reads it: on fresh settings the program starts visible.
    dialog.m_bStartInTray = ProfileInt(u"Settings", u"StartTray", 0);
    dialog.m_nWaitMs = CaptureDelay;
    dialog.m_bMaskWindow = MaskWindowCapture;
    dialog.m_bClipboardDib = ClipboardAsDib;
    dialog.m_bCaptureText = app.ShowsCapturedText();
    // The key must be spelled the same here and in the write below. Changing it would leave values
    // already stored unread, and the dialog would fall back to 100.
    dialog.m_nKeepTrack = ProfileInt(u"Settings", u"KeppTrack", kDefaultKeepTrack);
    if (dialog.DoModal() != IDOK) return;

    JpegQuality = dialog.m_nJpegQuality;
    ClipboardAsDib = dialog.m_bClipboardDib;
    DragType = dialog.m_nDragFormat;
    CaptureDelay = dialog.m_nWaitMs;
    MaskWindowCapture = dialog.m_bMaskWindow;
    profile.WriteProfileInt(u"Settings", u"KeppTrack", dialog.m_nKeepTrack);
    // Takes no arguments, so the document's members must hold the new values before this call.
    WriteCaptureSettings();
    app.ShowsCapturedText() = dialog.m_bCaptureText;
    profile.WriteProfileInt(u"Settings", u"SHowText", dialog.m_bCaptureText);
    profile.WriteProfileInt(u"Settings", u"StartTray", dialog.m_bStartInTray);
    // Comes after the assignments so that the capture is processed with the new settings in place.
    ProcessCaptureImage(GetDocumentServices().captureSwitch->ActiveView(*this));
    GetDocumentServices().captureSwitch->RefitActiveView(*this);
}

// CursorSetup copies the cursor flags when an overlay starts, so a change counts from the next
// region, window or preset capture. QuickCrop does not use them.
void CVistrelDoc::OnIncludeCursor() { IncludeCursor = !IncludeCursor; }

// Shadow and red glow exclude each other, so the other flag is cleared first. With the glow on,
// the first call gives shadow 1 and glow 0; a second call leaves both at 0.
void CVistrelDoc::OnAddCursorShadow()
{
    CursorRedGlow = 0;
    CursorShadow = !CursorShadow;
}

// Mirrors OnAddCursorShadow; a new cursor effect would have to be cleared in both.
void CVistrelDoc::OnAddRedGlow()
{
    CursorShadow = 0;
    CursorRedGlow = !CursorRedGlow;
}

void CVistrelDoc::OnStaticCanvasSize() { SetStaticCanvasSize(); }

void CVistrelDoc::OnStartUpSettings() { GetMiddleServices().mainFrame->ShowStartupSettings(); }

// CopyAllAsPngFile returns an empty path on failure, and CopyFileToClipboard stops at that before
// opening the clipboard, so its content survives. On success the clipboard holds the file's bytes.
void CVistrelDoc::OnCopyAllAsPng() { CopyFileToClipboard(CopyAllAsPngFile()); }

void CVistrelDoc::OnCopyAllAsDib() { CopyAllAsDib(); }

// Here the clipboard gets the path and not the picture, so the file must stay on disk until it is
// pasted. A later PNG or file copy writes to the same clipboard.png.
void CVistrelDoc::OnCopyAllAsFileHandle() { CopyFileHandleToClipboard(CopyAllAsPngFile()); }

// The check mark shows the setting even while the item is greyed in capture mode.
void CVistrelDoc::OnUpdateSnapToGuidelines(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(SnapToGuidelines ? 1 : 0);
    cmdUI->Enable(EditMode == 1);
}

void CVistrelDoc::OnUpdateLockGuidelines(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(LockGuidelines ? 1 : 0);
    cmdUI->Enable(EditMode == 1);
}

void CVistrelDoc::OnUpdateEditModeCommand(CCmdUI* cmdUI) { cmdUI->Enable(EditMode == 1); }

// Copying from the menu therefore takes the refitting branch of PrepareDrawingForCopy, not the one
// that switches modes.
void CVistrelDoc::OnUpdateCopyAll(CCmdUI* cmdUI) { cmdUI->Enable(EditMode == 1); }

void CVistrelDoc::OnUpdateIncludeCursor(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(IncludeCursor ? 1 : 0);
    cmdUI->Enable(TRUE);
}

// Without a captured cursor the effect has nothing to act on, so the item is greyed; the flag and
// its check mark are kept for when the cursor is included again.
void CVistrelDoc::OnUpdateCursorShadow(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(CursorShadow ? 1 : 0);
    cmdUI->Enable(IncludeCursor != 0);
}

void CVistrelDoc::OnUpdateRedGlow(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(CursorRedGlow ? 1 : 0);
    cmdUI->Enable(IncludeCursor != 0);
}

// Enabled in capture mode too, because ToggleEditMode reads the setting on entering edit mode,
// when it may take the fixed frame's size for the canvas.
void CVistrelDoc::OnUpdateStaticCanvasSize(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(StaticCanvasSize ? 1 : 0);
    cmdUI->Enable(TRUE);
}

void CVistrelDoc::OnUpdateShowDynamicFrame(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(ShowDynamicFrame ? 1 : 0);
    cmdUI->Enable(TRUE);
}

// Needs both edit mode and animation mode; either one alone leaves the item greyed.
void CVistrelDoc::OnUpdateAnimationExport(CCmdUI* cmdUI) { cmdUI->Enable(EditMode == 1 && AnimationMode != 0); }
