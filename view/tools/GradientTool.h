#pragma once
// The transparency gradient editor (mode 28): the start (14), end (15) and
// middle (16) handles of the current object's transparency gradient, laid
// out by the view's gradient overlay. A press beside them picks the object
// under the pointer and, for another object, goes back to the selector.

#include "view/tools/ObjectEditor.h"

#include "platform/framework/Rect.h"

class CVistrelView;

class GradientTool final : public ObjectEditor {
public:
    using ObjectEditor::ObjectEditor;
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    // One step of a drag of a gradient handle of the current object from the
    // view's drag anchor to the point; the selector's gradient page drags the
    // same handles.
    static void DragHandle(CVistrelView& view, int handle, CPoint point);

private:
    // The handle being dragged; 0 for none.
    int handle = 0;
};
