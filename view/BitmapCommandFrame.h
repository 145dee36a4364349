#pragma once
// The common frame of the view's commands on the current bitmap object's
// pixels: the object brought to its box and checked, the edit finished with
// a render and one undo step, and a dialog's preview over a backup that
// anything but OK puts back. Made on the spot for one view.

#include "platform/framework/Rect.h"

#include <functional>

class CDrawObject;
class CLUTfunc;
class CVistrelView;

class BitmapCommandFrame {
public:
    explicit BitmapCommandFrame(CVistrelView& view) : view(view) {}

    // The current object when it can take a pixel command (with pixels when
    // asked), after bringing its bitmap to its box (RescaleBitmap(rescale);
    // -1 leaves it); null otherwise.
    CDrawObject* Target(int rescale, bool needPixels);
    // Render, make current and take the snapshot that ends an edit.
    void Finish(CDrawObject* object);
    // The current bitmap object's pixels through one of the table's maps, as one edit.
    void MapPixels(void (CLUTfunc::*map)(BYTE*, int, int) const);
    // Runs a preview dialog over a backup of the current object's pixels;
    // anything but OK puts the backup back. run gets pixels, backup, width
    // and height and answers the dialog's end.
    int RunPixelPreview(const std::function<int(BYTE*, const BYTE*, int, int)>& run);

private:
    CVistrelView& view;
};
