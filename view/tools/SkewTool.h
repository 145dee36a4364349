#pragma once
// The skew tool (mode 15): four handles at the middles of the current
// object's outer edges (1 top, 2 right, 3 bottom, 4 left); dragging one
// shifts that edge along itself, and the release skews the path by the
// four offsets.

#include "view/tools/ObjectEditor.h"

#include "platform/framework/Rect.h"

class SkewTool final : public ObjectEditor {
public:
    using ObjectEditor::ObjectEditor;
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    void DrawOverlay(CDC* dc, CDrawObject* object) override;

private:
    // The four handles of an object into the view's handleRects 1 to 4; none for no object.
    void LayOutHandles(CDrawObject* object);

    // The handle being dragged; 0 for none.
    int handle = 0;
    // The shifts of the top, right, bottom and left edges, in that order.
    CRect offsets{0, 0, 0, 0};
};
