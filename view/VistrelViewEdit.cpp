// Edits of the drawing's objects that come from the view's floating tools.
#include "view/VistrelView.h"

#include "controls/ColorWheelDlg.h"
#include "document/VistrelDoc.h"
#include "objects/DrawObject.h"
#include "view/ColorCorrectionRunner.h"

#include <vector>

void CVistrelView::ApplyColorWheelColor()
{
    if (!colorWheel)
        return;
    const COLORREF colour = colorWheel->GetColor();
    if (currentObject) {
        currentObject->SetFillColor(colour);
        if (currentObject->IsColorSwatch())
            currentObject->MakeColorSwatch();
        currentObject->Render();
    } else {
        for (CDrawObject* object : selectedObjects) {
            object->SetFillColor(colour);
            object->MakeColorSwatch();
            object->Render();
        }
    }
    SaveEditSnapshot();
    if (m_hWnd)
        Invalidate(FALSE);
    ShowColorStatus();
    RecordKeyframes(3, 0);
}

// ---- lens kind -----------------------------------------------------------------------------

namespace {

// The lens defaults: drop offset, magnification, intensity, angle.
constexpr int kLensOffset = 9;
constexpr double kLensMagnification = 2.0;
constexpr int kLensIntensity = 255;
constexpr int kLensAngle = 45;

struct LensName {
    int kind;
    const char16_t* name;
};
constexpr LensName kLensNames[] = {{20, u"Flare"}, {10, u"Rays"}, {14, u"Ripple"}};

IColorCorrectionRunner* colorCorrectionRunner = nullptr;

}  // namespace

IColorCorrectionRunner* SetColorCorrectionRunner(IColorCorrectionRunner* runner)
{
    IColorCorrectionRunner* previous = colorCorrectionRunner;
    colorCorrectionRunner = runner;
    return previous;
}

IColorCorrectionRunner* GetColorCorrectionRunner()
{
    return colorCorrectionRunner;
}

void CVistrelView::SetLensKind(int kind)
{
    CDrawObject* object = currentObject;
    if (!object)
        return;
    object->DropType = kind;
    object->Bitmap.MakeEmpty();
    object->BitmapWidth = 0;
    object->BitmapHeight = 0;
    object->DropOffset = kLensOffset;
    object->DropWidthD = kLensMagnification;
    object->DropIntensity = kLensIntensity;
    object->DropAngle = kLensAngle;
    object->ObjectName = u"Lens";
    for (const LensName& row : kLensNames) {
        if (row.kind == kind)
            object->ObjectName = row.name;
    }
    SaveUndo();
    object->Render();
    RerenderPushBackIfLenses();
    DropBackBuffer();
    if (m_hWnd)
        Invalidate(TRUE);
}

// ---- colour correction ---------------------------------------------------------------------

void CVistrelView::ColorCorrectObject(CDrawObject* object)
{
    if (!object || !colorCorrectionRunner)
        return;
    double before[3] = {object->ColorCorrection[0], object->ColorCorrection[1], object->ColorCorrection[2]};
    const bool corrected = object->HasColorCorrection();
    for (double& value : object->ColorCorrection)
        value = 1.0;
    // The dialog works on the uncorrected picture.
    if (corrected)
        object->Render();
    CDIBSection& image = object->RenderedImage;
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<BYTE> original(image.GetBits(), image.GetBits() + (image.GetBits() ? bytes : 0));
    double values[3] = {before[0], before[1], before[2]};
    const int answer = colorCorrectionRunner->Run(u"Object Color Correction", values, image.GetBits(),
                                                  original.data(), width, height, this);
    bool changed = false;
    if (answer == IDOK) {
        for (int i = 0; i < 3; ++i) {
            object->ColorCorrection[i] = values[i];
            // A value that is not a number counts as a change.
            if (!(values[i] == 1.0))
                changed = true;
        }
    } else {
        for (int i = 0; i < 3; ++i)
            object->ColorCorrection[i] = before[i];
    }
    // After OK with a change the preview already shows the result.
    if (!(answer == IDOK && changed))
        object->Render();
    InvalidateObject(object);
    // A confirmed correction is one undo step.
    if (answer == IDOK)
        SaveUndo();
}

void CVistrelView::OnColorCorrection()
{
    ColorCorrectObject(currentObject);
}
