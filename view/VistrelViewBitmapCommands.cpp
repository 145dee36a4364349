// The view's commands that change the pixels of the current object's bitmap:
// one-shot filters, filters whose dialog previews on the canvas, the bitmap's
// geometry and source, and the bitmap as a project texture. Every command
// that changes the drawing ends with an undo snapshot, which is also what
// marks the document modified.

#include "view/VistrelView.h"

#include "controls/ColorWheelDlg.h"
#include "controls/TranspAdjDlg.h"
#include "document/VistrelDoc.h"
#include "effects/FilterFactoryDlg.h"
#include "effects/GaussianBlurDlg.h"
#include "effects/HueSatDlg.h"
#include "effects/LevelsDlg.h"
#include "effects/PopArt.h"
#include "objects/DrawObject.h"
#include "platform/windowing/WaitCursor.h"
#include "raster/LUTfunc.h"
#include "raster/OctreeQuantizer.h"
#include "raster/OilPaint.h"
#include "raster/WaveletDenoise.h"
#include "view/BitmapCommandFrame.h"
#include "view/BrightContrastRunner.h"
#include "view/ColorCountSettings.h"
#include "view/ViewApplicationServices.h"
#include "view/ViewServices.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Stays empty until SetBrightContrastRunner fills it, and OnBrightnessContrast returns at once
// while it is empty. It is one runner for the whole program, not one per view.
BrightContrastRunner brightContrastRunner;

// The seed that makes Pop Art repeatable from one run to the next.
constexpr unsigned kPopArtSeed = 2342643;

}  // namespace

// Hands back the runner it replaces, so a caller can install its own for a while and put the old
// one back afterwards.
BrightContrastRunner SetBrightContrastRunner(BrightContrastRunner runner)
{
    BrightContrastRunner previous = std::move(brightContrastRunner);
    brightContrastRunner = std::move(runner);
    return previous;
}

// ---- the common frame -----------------------------------------------------------------

void CVistrelView::RerenderCurrentObject()
{
    // Takes no undo snapshot, so a caller that changed pixels must see to that itself.
    if (!currentObject)
        return;
    currentObject->Render();
    SetCurrentObject(currentObject);
}

// ---- one-shot filters -----------------------------------------------------------------

void CVistrelView::OnAutoLevels(UINT id)
{
    // Each BitmapCommandFrame here is a temporary, so the object found by Target has to be passed
    // on to Finish. A null target ends the command with no change and no undo step. Only id 32902
    // gets the 1.6 boost; any other id gets 0.0.
    CDrawObject* object = BitmapCommandFrame(*this).Target(0, true);
    if (!object)
        return;
    // "Enhance Digital Photo" adds the colour boost that "Auto Level" leaves out.
    CLUTfunc().AutoLevels(object->GetBitmapBits(), object->Bitmap.GetWidth(), object->Bitmap.GetHeight(),
                          id == 32902 ? 1.6 : 0.0);
    BitmapCommandFrame(*this).Finish(object);
}

void CVistrelView::OnDesaturate() { BitmapCommandFrame(*this).MapPixels(&CLUTfunc::GreyBGRA); }

void CVistrelView::OnInvertColors() { BitmapCommandFrame(*this).MapPixels(&CLUTfunc::InvertBGRA); }

// Mirrors the alpha of each pixel and leaves the colours alone: 200 becomes 55, 0 becomes 255, and
// a second run restores the first state.
void CVistrelView::OnInvertAlpha()
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(-1, true);
    if (!object)
        return;
    BYTE* p = object->GetBitmapBits();
    // Both sides are widened before the multiplication, so a very large picture does not overflow
    // int.
    const size_t count = size_t(object->Bitmap.GetWidth()) * size_t(object->Bitmap.GetHeight());
    for (size_t i = 0; i < count; ++i)
        p[i * 4 + 3] = BYTE(255 - p[i * 4 + 3]);
    // The finishing is spelled out here instead of going through Finish, and the snapshot comes
    // last so that it holds the new alpha.
    object->Render();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
    SaveUndo();
}

void CVistrelView::OnSharpenStep(UINT id)
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(0, true);
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;
    // Id 32890 gives the one negative step, -10; 32888 gives 10 and any other id 20.
    const int amount = id == 32890 ? -10 : id == 32888 ? 10 : 20;
    doc->SharpenObjectBitmap(object, amount);
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnOilPainting()
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(0, true);
    if (!object)
        return;
    CWaitCursor wait;
    OilPaintBGRA(object->GetBitmapBits(), object->Bitmap.GetWidth(), object->Bitmap.GetHeight());
    BitmapCommandFrame(*this).Finish(object);
}

void CVistrelView::OnPopArt()
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(0, true);
    if (!object)
        return;
    CWaitCursor wait;
    CPopArt().Run(object->GetBitmapBits(), object->Bitmap.GetWidth(), object->Bitmap.GetHeight(), kPopArtSeed);
    BitmapCommandFrame(*this).Finish(object);
}

// ---- colour count -----------------------------------------------------------------------

void CVistrelView::OnReduceColors()
{
    ColorCountSettings s;
    // Asked before Target is called, so a cancelled dialog leaves the object alone. The wait
    // cursor is created only after the dialog has closed.
    if (!s.Ask(this, false)) return;
    CDrawObject* object = BitmapCommandFrame(*this).Target(0, true);
    if (!object)
        return;
    CWaitCursor wait;
    // Both steps work in place on this buffer. Denoising goes first so that the palette is not
    // spent on noise, and its last argument is the 4 bytes of a pixel.
    BYTE* pixels = object->GetBitmapBits();
    const int width = object->Bitmap.GetWidth();
    const int height = object->Bitmap.GetHeight();
    if (s.wavelet)
        WaveletDenoise(pixels, width, height, s.waveletWindow, 4);
    OctreeQuantize(pixels, width, height, s.colors);
    BitmapCommandFrame(*this).Finish(object);
}

// ---- filters with a preview dialog --------------------------------------------------

void CVistrelView::OnBrightnessContrast()
{
    if (!brightContrastRunner)
        return;
    // Remembered because the current object may be another one, or none, when the preview returns;
    // the comparison below then skips the re-render.
    CDrawObject* object = currentObject;
    BitmapCommandFrame(*this).RunPixelPreview([&](BYTE* pixels, const BYTE* backup, int width, int height) {
        return brightContrastRunner(pixels, backup, width, height, this);
    });
    // Re-rendered and current whatever the end.
    if (object && currentObject == object)
        RerenderCurrentObject();
}

void CVistrelView::OnHueSaturation()
{
    // The dialog gets pixels to write to, while backup is read-only. All fields are filled before
    // DoModal, because that call returns only once the dialog has closed, and its answer goes back
    // to RunPixelPreview.
    BitmapCommandFrame(*this).RunPixelPreview([&](BYTE* pixels, const BYTE* backup, int width, int height) {
        CHueSatDlg dialog(this);
        dialog.m_pTarget = pixels;
        dialog.m_pBackup = backup;
        dialog.m_width = width;
        dialog.m_height = height;
        dialog.m_pView = this;
        return int(dialog.DoModal());
    });
}

void CVistrelView::OnGaussianFilter(UINT id)
{
    BitmapCommandFrame(*this).RunPixelPreview([&](BYTE* pixels, const BYTE* backup, int width, int height) {
        CGaussianBlurDlg dialog(this);
        dialog.m_pDest = pixels;
        // Reading from the backup lets each preview start from the original pixels instead of
        // blurring a blurred picture.
        dialog.m_pSource = backup;
        dialog.m_width = width;
        dialog.m_height = height;
        // Id 32950 opens the same dialog as an unsharp mask; any other id opens it as a blur.
        dialog.m_mode = id == 32950 ? CGaussianBlurDlg::MODE_UNSHARP : CGaussianBlurDlg::MODE_BLUR;
        dialog.m_pView = this;
        return int(dialog.DoModal());
    });
}

void CVistrelView::OnLevels()
{
    BitmapCommandFrame(*this).RunPixelPreview([&](BYTE* pixels, const BYTE* backup, int width, int height) {
        CLevelsDlg dialog(this);
        dialog.m_pTarget = pixels;
        dialog.m_pBackup = backup;
        dialog.m_width = width;
        dialog.m_height = height;
        dialog.m_pView = this;
        return int(dialog.DoModal());
    });
}

// ---- other dialogs -----------------------------------------------------------------------

void CVistrelView::OnTweak()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    const int answer = RunFilterFactoryDialog(object);
    // Repainted whatever the answer, since the dialog may have changed the object's look; only OK
    // adds an undo step.
    InvalidateObject(object);
    if (answer == IDOK)
        SaveUndo();
}

void CVistrelView::OnAdjustTransparency()
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(0, false);
    if (!object)
        return;
    // Remembered so that a wheel the user had already hidden does not appear after the dialog.
    const bool wheelShown = colorWheel && colorWheel->GetSafeHwnd() && colorWheel->IsWindowVisible();
    if (wheelShown)
        colorWheel->ShowWindow(SW_HIDE);
    // Taken before the dialog opens, so the undo list holds the object as it was before the
    // adjustment.
    SaveUndo();
    CTranspAdjDlg dialog(this);
    dialog.m_pObject = object;
    dialog.m_pView = this;
    dialog.DoModal();
    // Tested again because the wheel's window may have gone while the modal dialog ran.
    // SW_SHOWNOACTIVATE brings it back without taking the focus.
    if (wheelShown && colorWheel && colorWheel->GetSafeHwnd())
        colorWheel->ShowWindow(SW_SHOWNOACTIVATE);
}

// ---- bitmap geometry and source ----------------------------------------------------------

void CVistrelView::OnApplyBitmapChanges()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    if (AfxMessageBox(u"This command will apply the Size and Rotation changes to the bitmap.\nThe size will be updated "
                      u"only if the current size is smaller than the original.\nContinue Now?",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // The rotation is applied before the size, and OnTraceBitmapChanges keeps the same order
    // without asking first.
    object->ApplyBitmapRotation();
    object->RescaleBitmap(0);
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnTraceBitmapChanges()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->ApplyBitmapRotation();
    object->RescaleBitmap(0);
    SaveUndo();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

void CVistrelView::OnResetBitmapTransformation()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->ResetBitmapTransformation();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
    SaveUndo();
}

void CVistrelView::OnMakeCropPermanent()
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(-1, true);
    if (!object)
        return;
    object->MakeCropPermanent();
    BitmapCommandFrame(*this).Finish(object);
    ResetTool();
}

void CVistrelView::OnUpdateFromOriginal()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->ReloadOriginalImage(1);
    SetCurrentObject(object);
    SaveUndo();
}

void CVistrelView::OnRandomTexture()
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->RandomizeGeneratedTexture();
    InvalidateObject(object);
    RecordKeyframes(3, 0);
    SaveUndo();
}

void CVistrelView::OnMakeTexture()
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(-1, true);
    CVistrelDoc* doc = GetDocument();
    if (!object || !doc)
        return;
    const CString name = GetViewServices().application->AddPastedTexture(
        object->GetBitmapBits(), object->Bitmap.GetWidth(), object->Bitmap.GetHeight());
    // An empty name means no texture was added, so neither the flag nor the message follows. No
    // snapshot is taken, as the drawing itself has not changed.
    if (name.IsEmpty())
        return;
    doc->SaveTexturesInProject = 1;
    AfxMessageBox(u"A new Project Specific texture '" + name +
                  u"'\nwas added.\nThis is a temporary texture - it exist only in this project.");
}
