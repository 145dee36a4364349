// The view's "Torvane..." command: an effect file run on the current bitmap
// object's rendered picture through the effect-graph dialog.

#include "view/VistrelView.h"

#include "effects/TorvaneDlg.h"
#include "objects/DrawObject.h"
#include "view/BitmapCommandFrame.h"

void CVistrelView::OnTorvane()
{
    CDrawObject* object = BitmapCommandFrame(*this).Target(1, false);
    if (!object)
        return;
    if (object->RenderedImage.IsEmpty())
        object->Render();
    const int width = object->RenderedImage.GetWidth();
    const int height = object->RenderedImage.GetHeight();
    if (object->RenderedImage.IsEmpty() || width <= 0 || height <= 0)
        return;
    CQuickBitmap output;
    if (CTorvaneDlg::Run(object->RenderedImage.GetBits(), width, height, 0, output, this) != IDOK)
        return;
    object->SetBitmap(output.GetBits(), output.GetWidth(), output.GetHeight(), 1);
    SetCurrentObject(object);
    // Without a snapshot the document would stay unmodified and closing it
    // would drop the new pixels; it is also what Undo takes back.
    SaveUndo();
}
