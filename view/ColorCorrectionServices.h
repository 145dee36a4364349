#pragma once
// The object colour correction dialog as the canvas view runs it. The dialog
// lives with the export dialogs; the program installs a runner over it at
// start (view/ViewServices.h), tests install their own. Without a runner the
// dialog answers Cancel, so the object is left as it was.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

class CVistrelView;

class IColorCorrectionServices {
public:
    virtual ~IColorCorrectionServices() = default;
    // Runs the dialog modally. values holds the object's three correction
    // values and receives the dialog's on OK; preview is the rendered image
    // (width x height x 4 bytes) that the dialog's preview changes in place,
    // original a private copy of it. Answers IDOK or another end.
    virtual int Run(const CString& title, double values[3], BYTE* preview, const BYTE* original, int width, int height,
                    CVistrelView* view) = 0;
};
