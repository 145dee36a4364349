#pragma once
// Switch: a control node bound to an on/off parameter of the node linked to
// its input (minimum when off, maximum when on). Switch Bypass: an ordinary
// node that switches the bypass of the node linked to its input, or of that
// node's whole group; Switch Bypass nodes of one bypass group (B1..B4) switch
// together.

#include "engine/nodes/GraphControl.h"

namespace torvane {

class CGraphSwitch : public CGraphControl {
public:
    static constexpr int kTypeId = 25;
    static constexpr int kColourParam = 1;
    static constexpr int kCaptionParam = 4;

    CGraphSwitch();

    void ResetParams() override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;
    int OnMouseWheel(CPoint point, UINT flags, int delta) override;

    // On only at exactly 1: the base default 0.5 shows as off.
    bool IsOn() const { return GetValue() == 1; }
    // The custom caption, else the bound item without its on/off mark.
    CString GetCaption() const;
};

class CGraphSwitchBypass : public CGraphControl {
public:
    static constexpr int kTypeId = 51;
    static constexpr int kStateParam = 1;
    static constexpr int kColourParam = 2;
    static constexpr int kWholeGroupParam = 3;
    static constexpr int kCaptionParam = 4;
    static constexpr int kInvertParam = 5;
    static constexpr int kBypassGroupParam = 7;

    CGraphSwitchBypass();

    int Process(const CQuickBitmap* in) override;
    void OnGraphLoaded() override;
    int OnParamChanged(int index) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;

    // The linked node (a pin linked there is itself switched) takes the
    // state; with "All objects in the Group" its whole group does.
    void ApplyBypass();
    // ApplyBypass, then every other Switch Bypass of the same bypass group
    // takes this state and applies it to its own link.
    void ApplyBypassAndGroup();
    // What the face shows as on: the state, inverted by parameter 5.
    bool IsShownOn() const;
    // 1..4 for B1..B4, 0 for none.
    int GetBypassGroup() const;
};

} // namespace torvane
