#pragma once
// Label and Text Note: text on the workspace, never processed. A label's
// box follows its text as measured at a zoom above 1; a note's box is
// resized by dragging its grip.

#include "engine/GraphNode.h"
#include "platform/gdi/GdiTypes.h"

namespace torvane {

class CGraphLabel : public CGraphNode {
public:
    static constexpr int kTypeId = 9;
    enum Param { kText = 0, kColor = 1, kSize = 2, kItalic = 3, kBold = 4, kFace = 5 };
    CGraphLabel();
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;

    // The text shown: parameter 0, or "empty label".
    CString DisplayText() const;
    // The menu font at TextSize × zoom, italic and bold as chosen, in the
    // family of parameter 5 unless that is "Default" (cut to the 31 units a
    // face name holds).
    LOGFONT MakeFont(float zoom) const;

    // The text's size in workspace units from the last drawing at a zoom
    // above 1; 0 × 0 before.
    int m_textWidth = 0;
    int m_textHeight = 0;
};

class CGraphTextNote : public CGraphNode {
public:
    static constexpr int kTypeId = 35;
    enum Param { kText = 0, kEditable = 1 };
    CGraphTextNote();
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int ReadEditorWindow(CWnd* wnd) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;
    int OnLButtonUp(CPoint point, UINT flags) override;

    // The text shown: parameter 0, or "empty note".
    CString DisplayText() const;

    // Workspace units; empty while no grip is shown.
    RECT m_grip{0, 0, 0, 0};
    CPoint m_dragStart{0, 0};
    int m_dragging = 0;
};

} // namespace torvane
