// The canvas commands' dialogs as the program shows them.

#include "document/CanvasDialogServices.h"

#include "animation/AnimationSizeDlg.h"
#include "controls/ForceCanvasSize.h"
#include "controls/GuidelineDlg.h"
#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"

namespace {

// Connects the canvas commands to the real dialogs. The three dialog methods work alike: the
// caller's values are copied into the dialog's members, it runs modally over the main window, and
// the members are copied back only after IDOK. A caller can therefore pass its live values, which
// a cancelled dialog leaves untouched.
class CProgramCanvasDialogs : public ICanvasDialogServices {
public:
    bool EditGuidelines(CString& verticalText, CString& horizontalText, int& gridDistance, int& locked) override
    {
        CGuidelineDlg dialog(AfxGetMainWnd());
        dialog.m_vertical = verticalText;
        dialog.m_horizontal = horizontalText;
        dialog.m_grid = gridDistance;
        dialog.m_lock = locked;
        if (dialog.DoModal() != IDOK) return false;
        verticalText = dialog.m_vertical;
        horizontalText = dialog.m_horizontal;
        gridDistance = dialog.m_grid;
        locked = dialog.m_lock;
        return true;
    }
    StaticCanvasAnswer SetStaticCanvasSize(CSize& size) override
    {
        CForceCanvasSize dialog(AfxGetMainWnd());
        dialog.m_width = size.cx;
        dialog.m_height = size.cy;
        if (dialog.DoModal() != IDOK) return CANVAS_CANCEL;
        // The reset flag counts only after IDOK and is tested before the size is taken, so a reset
        // leaves the caller's size as it was.
        if (dialog.m_reset) return CANVAS_RESET_DYNAMIC;
        size = CSize(dialog.m_width, dialog.m_height);
        return CANVAS_SET_STATIC;
    }
    bool AnimationSize(int& megaRender, int& framesPerSecond, CSize& size) override
    {
        CAnimationSizeDlg dialog(AfxGetMainWnd());
        dialog.m_megaRender = megaRender;
        dialog.m_frameRate = framesPerSecond;
        // A size of 400 x 300 is what the dialog starts from; confirming 800 x 600 replaces it,
        // cancelling keeps 400 x 300.
        dialog.m_width = size.cx;
        dialog.m_height = size.cy;
        if (dialog.DoModal() != IDOK) return false;
        megaRender = dialog.m_megaRender;
        framesPerSecond = dialog.m_frameRate;
        size = CSize(dialog.m_width, dialog.m_height);
        return true;
    }
    bool LoadImageFile(CDIBSection& target) override
    {
        // No dialog is made here: the application service asks and loads, and its result is passed
        // on. The service must be in place before this call, as the pointer is used directly.
        return GetDocumentServices().application->AskAndLoadImage(target);
    }
};

}  // namespace

ICanvasDialogServices& ProgramCanvasDialogs()
{
    // Built on the first call and kept until the program ends, so the reference stays valid; the
    // object holds no data, and one serves all callers.
    static CProgramCanvasDialogs dialogs;
    return dialogs;
}
