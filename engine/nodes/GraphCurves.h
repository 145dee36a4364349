#pragma once
// Curves: maps red, green and blue (all or one) through the node's
// 256-entry curve table, which the in-place curve editor makes from the
// control points of the node's curve record.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphCurves : public CGraphNode {
public:
    static constexpr int kTypeId = 16;
    enum Param { kChannel = 0, kResetCurve = 1, kShowInDevices = 2, kDoubleClickEdit = 3 };
    // How far the editor reaches beyond the node's box on every side.
    static constexpr int kEditorMargin = 80;

    CGraphCurves();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    int OnDoubleClick(CPoint point, UINT flags) override;
    int ReadEditorWindow(CWnd* wnd) override;

private:
    int m_colorSpace = 0;
    int m_viewX = 0;
    int m_viewY = 0;
    float m_viewZoom = 1;
};

} // namespace torvane
