#pragma once
// The texture size and rotation tool: four handles around the current
// object's texture origin (origin, main size and angle, X-Y size and angle,
// perspective); a press elsewhere picks the object under the pointer.

#include "view/tools/ObjectEditor.h"

#include "platform/framework/Rect.h"

class TextureTool final : public ObjectEditor {
public:
    using ObjectEditor::ObjectEditor;
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;
    void DrawOverlay(CDC* dc, CDrawObject* object) override;

private:
    // The last of the handles 1 to 4 that holds the point; 0 for none.
    int HandleAt(CPoint p) const;

    // The handle being dragged and the pointer's last point of the drag.
    int dragHandle = 0;
    CPoint anchor{0, 0};
    // The handle the pointer rests on without a button, whose tip shows.
    int hoverHandle = 0;
};
