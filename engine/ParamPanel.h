#pragma once
// What a parameter list needs of the parameter panel: its 30 item slots, the
// items' values and texts, and which item the user changed last. The panel
// window plugs in behind this; tests use a plain double.

#include "platform/framework/String.h"

namespace torvane {

class IParamPanel {
public:
    static constexpr int kSlots = 30;

    virtual ~IParamPanel() = default;

    // Counts of kSlots or more are ignored.
    virtual void SetCount(int count) = 0;
    virtual int GetCount() const = 0;
    // Positions outside 0..kSlots - 1 are ignored or give 0, an empty text.
    virtual void SetItem(int i, const CString& label, double value, double min, double max, int kind,
                         double extra) = 0;
    virtual void SetValue(int i, double value) = 0;
    virtual void SetItemMark(int i, int mark) = 0;
    virtual double GetValue(int i) const = 0;
    virtual CString GetText(int i) const = 0;
    virtual double GetExtra(int i) const = 0;
    virtual int GetKind(int i) const = 0;
    virtual int GetLastChangedItem() const = 0;
    virtual double GetLastChangedValue() const = 0;
};

} // namespace torvane
