#pragma once
// The light editor (mode 27): the handles of the edited light of the current
// object, or of the first selected one (1 position, 2 direction, 3 distance,
// 4 elevation, 5 cone, 6 focus), laid out by the view's light overlay. The
// edited lighting is given to every selected object; the release renders
// and keeps one undo step. A press beside the handles picks the object.

#include "view/tools/ObjectEditor.h"

class LightTool final : public ObjectEditor {
public:
    using ObjectEditor::ObjectEditor;
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

private:
    // The handle being dragged; 0 for none.
    int handle = 0;
};
