#include "view/ShapeTorvaneDialog.h"

#include "effects/TorvaneDlg.h"
#include "raster/DIBSection.h"
#include "view/ShapeTorvaneServices.h"
#include "view/VistrelView.h"

#include <vector>

namespace {

class CShapeTorvaneDialogRunner : public IShapeTorvaneServices {
public:
    // The shape-mode dialog always lists the "TorvaneShape" effects, so the
    // folder the view names is the one it shows.
    int Run(const CString&, const CDIBSection& image, CDIBSection& output, CVistrelView* view) override
    {
        const int width = image.GetWidth(), height = image.GetHeight();
        if (!image.GetBits() || width <= 0 || height <= 0)
            return IDCANCEL;
        // The dialog reads its source through a writable pointer; the view's
        // scratch picture stays as it was.
        std::vector<BYTE> pixels(image.GetBits(), image.GetBits() + size_t(width) * size_t(height) * 4);
        CQuickBitmap result;
        const INT_PTR answer = CTorvaneDlg::Run(pixels.data(), width, height, 1, result, view);
        if (answer != IDOK || !result.GetBits())
            return answer == IDOK ? IDCANCEL : int(answer);
        output.CreateFromBGRA(result.GetBits(), result.GetWidth(), result.GetHeight());
        return IDOK;
    }
};

}  // namespace

IShapeTorvaneServices& ShapeTorvaneDialog()
{
    static CShapeTorvaneDialogRunner runner;
    return runner;
}
