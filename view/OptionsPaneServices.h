#pragma once
// What the canvas view tells the main window's Options pane, the
// after-capture settings: the view and document it follows and their
// current object, the document's mode, the resize percentages the wheel
// stepped, and a view that goes away. The view finds the pane through its
// frame link (view/ViewFrameServices.h) while the main window has one.

class CDrawObject;
class CView;
class CVistrelDoc;

class IOptionsPaneServices {
public:
    virtual ~IOptionsPaneServices() = default;
    // Follows the view and its document (a new one reloads the controls).
    virtual void SetDocument(CView* view, CVistrelDoc* document) = 0;
    virtual void SetCurrentObject(CDrawObject* object) = 0;
    // Shows or hides the after-capture controls after the document's mode.
    virtual void SyncEditMode() = 0;
    // Shows the resize percentages as the document now holds them.
    virtual void SyncResizePercents() = 0;
    // Lets go of the view when it is the one followed.
    virtual void ForgetView(CView* view) = 0;
};
