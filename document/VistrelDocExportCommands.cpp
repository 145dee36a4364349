// CVistrelDoc: Image Export, Set Print Size, Animation Export, the PSD read
// and the renumbering of the user's library objects.

#include "document/VistrelDoc.h"

#include "animation/LibraryPaths.h"
#include "animation/UserDiffData.h"
#include "document/CaptureSwitchServices.h"
#include "document/DocumentApplicationServices.h"
#include "document/DocumentExportServices.h"
#include "document/DocumentServices.h"
#include "document/DocumentViewServices.h"
#include "exchange/ExportDlg.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Profile.h"
#include "platform/imaging/KitFiles.h"
#include "platform/windowing/FileDialog.h"
#include "platform/windowing/WaitCursor.h"
#include "platform/windowing/Windowing.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// Views repaint after an image export with this hint.
constexpr LPARAM kHintExported = 10;
constexpr COLORREF kWhite = 0xFFFFFF;
// The file titles of library objects: "Object" and four digits.
constexpr int kObjectPrefixLength = 6;

std::filesystem::path LocalPath(const CString& path) { return std::filesystem::path(path.ToUtf8()); }

} // namespace

// Acts only when the document's active view offers IDocumentViewServices. With no such view the
// cast gives null and nothing happens; ClearCurrentObject works the same way.
void CCanvasExportHost::StopPlayback(CVistrelDoc& document)
{
    if (auto* view = dynamic_cast<IDocumentViewServices*>(GetDocumentServices().captureSwitch->ActiveView(document)))
        view->StopPlayback();
}

void CCanvasExportHost::ClearCurrentObject(CVistrelDoc& document, bool afterAnimationExport)
{
    if (auto* view = dynamic_cast<IDocumentViewServices*>(GetDocumentServices().captureSwitch->ActiveView(document)))
        view->ClearCurrentObjectAndRedraw(afterAnimationExport);
}

void CCanvasExportHost::RunAnimationExport(CAnimationExportValues& values) { RunExportAnimationDialog(values); }

// Copies the document's export settings into the dialog, runs it, and copies them back only on OK.
// A setting added to one half needs its line in the other, or the user's choice is lost.
void CVistrelDoc::OnImageExport()
{
    if (!EditMode && !HasOutputImage()) return;
    IDocumentExportServices& host = *GetDocumentServices().exports;
    // Playback is stopped before the canvas is fitted and the dialog opens.
    if (AnimationMode) host.StopPlayback(*this);
    {
        // The block ends the wait cursor before the dialog comes up.
        CWaitCursor wait;
        FitCanvasToObjects();
        GetDocumentServices().captureSwitch->RefitActiveView(*this);
    }

    CExportDlg dialog(AfxGetMainWnd());
    // A reference, not a copy: the values read after DoModal are those the dialog left in its own
    // settings.
    CExportSettings& s = dialog.Settings;
    dialog.Document = this;
    s.BackgroundColour = CanvasColor;
    dialog.LastExportPath = ExportPath;
    s.FormatIndex = ExportType;
    dialog.RedGamma = ExportColorR;
    dialog.GreenGamma = ExportColorG;
    dialog.BlueGamma = ExportColorB;
    dialog.JpegQuality = ExportQuality;
    s.SharpenSlider = ExportSharpen;
    s.Grayscale = ExportGreyscale;
    s.Progressive = ExportProgressive;
    s.ColoursChoice = ExportColors;
    s.DitherChoice = ExportDither;
    s.NumberOfColours = ExportNumColors;
    // Without a remembered resize the dialog keeps its own initial size and aspect values.
    if (ExportResizeOn) {
        s.OutputWidth = ExportResizeWidth;
        s.OutputHeight = ExportResizeHeight;
        s.LockAspect = ExportResizeKeepAspect;
    }

    if (dialog.DoModal() == IDOK) {
        // Has to be worked out before ExportPath is overwritten on the next line. Exporting to the
        // same path again, or leaving it empty, adds no recent capture.
        const bool written = dialog.LastExportPath != ExportPath && !dialog.LastExportPath.IsEmpty();
        ExportPath = dialog.LastExportPath;
        if (written) AddRecentCapture(ExportPath);
        // The document remembers the formats up to "PNG transparent"; a GIF export is not kept.
        ExportType = s.FormatIndex >= 0 && s.FormatIndex <= 3 ? s.FormatIndex : 0;
        ExportColorR = dialog.RedGamma;
        ExportColorG = dialog.GreenGamma;
        ExportColorB = dialog.BlueGamma;
        ExportQuality = dialog.JpegQuality;
        ExportSharpen = s.SharpenSlider;
        ExportGreyscale = s.Grayscale;
        ExportProgressive = s.Progressive;
        ExportColors = s.ColoursChoice;
        ExportDither = s.DitherChoice;
        ExportNumColors = s.NumberOfColours;
        if (dialog.Resized) {
            ExportResizeOn = 1;
            ExportResizeWidth = s.OutputWidth;
            ExportResizeHeight = s.OutputHeight;
            ExportResizeKeepAspect = s.LockAspect;
        } else {
            ExportResizeOn = ExportResizeWidth = ExportResizeHeight = 0;
            ExportResizeKeepAspect = 1;
        }
    }
    // Also runs after Cancel, since the canvas may have been refitted before the dialog opened.
    UpdateAllViews(nullptr, kHintExported);
}

void CVistrelDoc::OnSetPrintSize()
{
    // As before a whole-drawing copy: the canvas fitted, or the capture made the drawing that prints.
    PrepareDrawingForCopy();
    CDIBSection drawing;
    RenderToBitmap(drawing, FALSE, kWhite);
    // Read after PrepareDrawingForCopy, which may have changed the canvas, so that the size
    // matches the rendered drawing.
    const CSize canvas = GetCanvasSize();
    GetDocumentServices().application->AskPrintOptions(canvas.cx, canvas.cy, drawing);
}

// Clears the current object, gathers the values, runs the dialog and clears again with the flag
// set to true. The values live on the stack here and are passed by reference, so they last only as
// long as the dialog call.
void CVistrelDoc::OnAnimationExport()
{
    IDocumentExportServices& host = *GetDocumentServices().exports;
    host.ClearCurrentObject(*this, false);
    CAnimationExportValues values;
    values.document = this;
    values.frameFlag = AnimationFrameFlag;
    const CSize canvas = GetCanvasSize();
    values.canvasWidth = canvas.cx;
    values.canvasHeight = canvas.cy;
    values.megaRender = MegaRender;
    values.fps = Timeline.GetFPS();
    values.format = int(AfxGetAppProfile().GetProfileInt(u"Settings", u"AniExportType", 0));
    // Every scene holds its latest state, and its length, before the dialog
    // counts and reads them: a scene stored only now would count 0 frames.
    StoreCurrentScene();
    // Frames count from 0, so a last frame of 59 gives 60 frames, and the range end starts at that
    // same number.
    values.frameCount = values.rangeEnd = Timeline.GetLastFrame() + 1;
    values.totalFrames = Scenes.GetTotalRenderedFrames();
    values.currentScene = Scenes.currentScene;
    host.RunAnimationExport(values);
    host.ClearCurrentObject(*this, true);
}

void CVistrelDoc::OnLoadPsd()
{
    CFileDialog dialog(TRUE, u"*.psd", u"*.psd", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, u"Adobe PhotoShop (*.psd)|*.psd||");
    dialog.m_ofn.lpstrTitle = u"Load PSD";
    if (dialog.DoModal() != IDOK) return;
    // Read and let go: nothing of the file comes into the document, and a
    // file that cannot be read shows nothing.
    HISSRC source = _is6_OpenFileSourceW(dialog.GetPathName());
    if (!source) return;
    UINT width = 0, height = 0;
    RGBQUAD palette[256] = {};
    // The pixel block is a global memory handle that has to be freed here. The source is closed
    // afterwards whether or not any pixels came back.
    if (HGLOBAL pixels = _is6_ReadPSD(source, &width, &height, 24, palette, 0)) GlobalFree(pixels);
    _is6_CloseSource(source);
}

// Gives the user's library files uniform names with four-digit numbers. "Object12.obj" has the
// title "Object12"; the part after the first 6 characters is "12", so the new name is
// "Object0012.obj". The matching .tmb file gets the same number, which keeps the pair together.
void CVistrelDoc::OnResaveStyles()
{
    CUserDiffData store(u"Vistrel5", u"Objects\\User");
    const CString folder = store.GetUserFolder();
    CStringArray files;
    store.FindFiles(folder, u"obj;tmb", files, u"", TRUE, FALSE);
    CString refused;
    for (INT_PTR i = 0; i < files.GetSize(); ++i) {
        const CString& path = files[i];
        const CString name = GetPathFileName(path);
        const int dot = name.ReverseFind(u'.');
        const CString title = dot >= 0 ? name.Left(dot) : name;
        const CString extension = dot >= 0 ? name.Mid(dot + 1) : CString();
        const std::string digits = title.Mid(kObjectPrefixLength).ToUtf8();
        // Reading stops at the first character that is not a digit, and a title without a number
        // gives 0. "Object7b" and "Object7" therefore both ask for 0007, and the second one is
        // refused.
        const int n = int(std::strtol(digits.c_str(), nullptr, 10));
        CString newName;
        // The width of 4 only pads: 12345 keeps all five digits.
        newName.Format(u"%s%04d.%s", u"Object", n, extension.GetString());
        const CString target = VsJoinPath(GetPathFolder(path), newName);
        // A name that is already right is passed over; copying a file onto itself would fail and
        // list it as refused.
        if (target == path) continue;
        // The source goes only once its copy stands; a file already holding the new name is never replaced.
        std::error_code error;
        // The error_code form reports a failed copy as false instead of throwing, so one refused
        // file does not stop the rest. With copy_options::none an existing target counts as a
        // failure.
        const bool copied =
            std::filesystem::copy_file(LocalPath(path), LocalPath(target), std::filesystem::copy_options::none, error);
        if (copied) {
            std::filesystem::remove(LocalPath(path), error);
        } else {
            refused += u"\n" + name + u" -> " + newName;
        }
    }
    // Refusals are collected into a single message after the loop; when there are none, the
    // command ends silently.
    if (!refused.IsEmpty())
        AfxMessageBox(u"These objects were not renumbered, since a file of the new name exists or the copy failed; "
                      u"both files were kept:" + refused,
                      MB_OK | MB_ICONEXCLAMATION);
}
