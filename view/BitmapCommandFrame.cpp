// The common frame of the pixel commands (BitmapCommandFrame.h).

#include "view/BitmapCommandFrame.h"

#include "objects/DrawObject.h"
#include "platform/framework/MessageBox.h"
#include "raster/LUTfunc.h"
#include "view/VistrelView.h"

#include <cstring>
#include <vector>

CDrawObject* BitmapCommandFrame::Target(int rescale, bool needPixels)
{
    CDrawObject* object = view.currentObject;
    if (!object) return nullptr;
    // Rescaling comes before the checks, so they test the bitmap the command will really work on.
    if (rescale >= 0) object->RescaleBitmap(rescale);
    if (needPixels && (!object->GetBitmapBits() || object->Bitmap.GetWidth() <= 0 || object->Bitmap.GetHeight() <= 0))
        return nullptr;
    return object;
}

void BitmapCommandFrame::Finish(CDrawObject* object)
{
    // The snapshot is taken last so that it holds the finished edit.
    object->Render();
    view.SetCurrentObject(object);
    view.SaveUndo();
}

int BitmapCommandFrame::RunPixelPreview(const std::function<int(BYTE*, const BYTE*, int, int)>& run)
{
    // The bitmap is brought to its box before size and pointer are read, so the backup and the
    // dialog share one size.
    CDrawObject* object = Target(0, true);
    if (!object) return IDCANCEL;
    const int width = object->Bitmap.GetWidth();
    const int height = object->Bitmap.GetHeight();
    BYTE* pixels = object->GetBitmapBits();
    // Four bytes per pixel, copied before the dialog runs, so it can start each preview from the
    // untouched pixels.
    const std::vector<BYTE> backup(pixels, pixels + size_t(width) * size_t(height) * 4);
    const int answer = run(pixels, backup.data(), width, height);
    // The dialog may have rendered into another buffer; read the object's again.
    if (answer != IDOK) {
        // The backup fits only a bitmap of the size it was taken from; if the size has changed,
        // the copy is skipped rather than written past the buffer.
        if (BYTE* now = object->GetBitmapBits();
            now && object->Bitmap.GetWidth() == width && object->Bitmap.GetHeight() == height)
            std::memcpy(now, backup.data(), backup.size());
        object->Render();
        view.SetCurrentObject(object);
    } else {
        // A confirmed adjustment is one undo step.
        view.SaveUndo();
    }
    return answer;
}

void BitmapCommandFrame::MapPixels(void (CLUTfunc::*map)(BYTE*, int, int) const)
{
    // The -1 keeps the bitmap at its own size, so the map runs over its existing pixels.
    CDrawObject* object = Target(-1, true);
    if (!object) return;
    (CLUTfunc().*map)(object->GetBitmapBits(), object->Bitmap.GetWidth(), object->Bitmap.GetHeight());
    Finish(object);
}
