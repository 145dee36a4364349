#pragma once
// The perspective tool: the four corner handles of the current object's
// perspective (handles 1 to 4: top left, top right, bottom left, bottom
// right) as fractions of its outer box. A release whose corners make no
// valid perspective puts back the corners of the press.

#include "view/tools/ObjectEditor.h"

class PerspectiveEditor final : public ObjectEditor {
public:
    using ObjectEditor::ObjectEditor;
    void Press(const ToolInput& in) override;
    void Move(const ToolInput& in) override;
    void Release(const ToolInput& in) override;

private:
    // The corner being dragged; 0 for none.
    int corner = 0;
    // The corners as the press found them.
    float cornersAtPress[8]{};
};
