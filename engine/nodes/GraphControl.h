#pragma once
// What the workspace controls share: they make no picture, remember where the
// pointer went down, and report on button-up whether a drag was under way.
// The knobs, the slider and Switch are control nodes proper: the graph moves
// the parameter they are bound to (GraphBindings); they are never processed.

#include "engine/GraphNode.h"

namespace torvane {

class CGraphControl : public CGraphNode {
public:
    // The value parameter of every knob, slider and switch.
    static constexpr int kValueParam = 2;

    int Process(const CQuickBitmap*) override { return 1; }
    int OnLButtonUp(CPoint point, UINT flags) override;

    // The item parameter 0 selects: the bound parameter's name.
    CString GetBoundItem() const;
    // The integer part of the group-link parameter; 0 without one.
    int GetGroupLink() const;
    // The value parameter's range (0..100 without one) and whether it steps in whole numbers.
    void GetValueRange(double* min, double* max, bool* integerStep) const;

    CPoint m_lastPoint{0, 0};
    int m_dragging = 0;
    double m_dragPosition = 0;

protected:
    // Sets the catalogue row, texts and the control's value parameter.
    void InitControl(int type, const char16_t* description, int groupLinkParam);
    // A pointer inside the band [top + from, top + height - bottomMargin] of the box.
    bool InBand(CPoint point, int from, int bottomMargin) const;
};

} // namespace torvane
