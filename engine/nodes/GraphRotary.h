#pragma once
// Knob and Knob (log): a dial in the workspace that steers one parameter of
// the node linked to its input. The control value maps linearly onto the bound
// parameter for both; the log knob's dial shows and takes that value on a
// logarithmic scale, so half a turn is a tenth of the range.

#include "engine/nodes/GraphControl.h"

namespace torvane {

class CGraphRotary : public CGraphControl {
public:
    static constexpr int kTypeId = 6;
    static constexpr int kCaptionParam = 1;
    static constexpr int kGroupLinkParam = 5;

    CGraphRotary();

    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;
    int OnMouseWheel(CPoint point, UINT flags, int delta) override;

    // Where the dial stands, 0..1.
    virtual double GetDialPosition() const { return GetValue(); }
    // The log knob's dial has colours of its own and no group letter.
    virtual bool IsLogDial() const { return false; }
    // The text under the dial and the bound parameter's tag.
    virtual CString GetValueText() const;
    CString GetTagText() const;

protected:
    CGraphRotary(int type, const char16_t* description, int groupLinkParam);
    virtual void SetDialPosition(double p) { SetValue(p); }
};

class CGraphRotaryLog : public CGraphRotary {
public:
    static constexpr int kTypeId = 19;

    CGraphRotaryLog();

    double GetDialPosition() const override { return GetLogValue(); }
    bool IsLogDial() const override { return true; }
    CString GetValueText() const override;

protected:
    void SetDialPosition(double p) override { SetLogValue(p); }
};

} // namespace torvane
