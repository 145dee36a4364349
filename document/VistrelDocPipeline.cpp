// The after-capture chain: the output image rebuilt from the raw capture.

#include "document/CaptureSwitch.h"
#include "document/VistrelDoc.h"

void CVistrelDoc::ProcessCaptureImage(CView* view)
{
    (void)view;
    if (CaptureImage.empty()) return;
    GetCaptureSwitch().ProcessCaptureImage(*this);
    UpdateAllViews(nullptr);
}

void CVistrelDoc::AddQuickNote(CView* view) { (void)view; }

void CVistrelDoc::ApplyBumpLighting(BYTE* image, const BYTE* heightMap, int width, int height, double azimuth,
                                    double elevation, int depth, int strength, BOOL squared)
{
    (void)image, (void)heightMap, (void)width, (void)height, (void)azimuth, (void)elevation, (void)depth,
        (void)strength, (void)squared;
}
