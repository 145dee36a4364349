/*
 * Keeps in memory what is written through IParamPanel, so that a test can read it back or change
 * it through At and the public members. Reads outside the slots give zero or an empty text and
 * writes there are dropped, but marks set there are also counted in m_badMarks.
 */
#pragma once
// A parameter panel of 30 plain slots, as the list sees one.

#include "engine/ParamPanel.h"

#include <array>

namespace torvane {

class FakeParamPanel : public IParamPanel {
public:
    struct Item {
        CString label;
        double value = 0, min = 0, max = 0, extra = 0;
        int kind = 0;
        int mark = 0;
        bool defined = false;
    };

    void SetCount(int count) override
    {
        // A count of kSlots or more is ignored and the earlier count stays.
        if (count < kSlots)
            m_count = count;
    }
    int GetCount() const override { return m_count; }
    void SetItem(int i, const CString& label, double value, double min, double max, int kind,
                 double extra) override
    {
        if (!Valid(i))
            return;
        // The old mark is carried over, so filling a slot again does not clear it.
        m_items[i] = Item{label, value, min, max, extra, kind, m_items[i].mark, true};
    }
    void SetValue(int i, double value) override
    {
        if (Valid(i))
            m_items[i].value = value;
    }
    void SetItemMark(int i, int mark) override
    {
        // The real panel does not check: a call past the last slot is a fault.
        if (!Valid(i))
            ++m_badMarks;
        else
            m_items[i].mark = mark;
    }
    double GetValue(int i) const override { return Valid(i) ? m_items[i].value : 0; }
    CString GetText(int i) const override { return Valid(i) ? m_items[i].label : CString(); }
    double GetExtra(int i) const override { return Valid(i) ? m_items[i].extra : 0; }
    int GetKind(int i) const override { return Valid(i) ? m_items[i].kind : 0; }
    int GetLastChangedItem() const override { return m_lastChanged; }
    double GetLastChangedValue() const override { return GetValue(m_lastChanged); }

    // Unlike the getters, this does not check the index: it must lie from 0 to kSlots - 1.
    Item& At(int i) { return m_items[static_cast<size_t>(i)]; }
    int DefinedCount() const
    {
        int n = 0;
        for (const Item& item : m_items)
            n += item.defined ? 1 : 0;
        return n;
    }
    int m_badMarks = 0;
    // Nothing in the class changes this; a test sets it to choose the slot GetLastChangedValue
    // reads.
    int m_lastChanged = 0;

private:
    static bool Valid(int i) { return i >= 0 && i < kSlots; }
    std::array<Item, kSlots> m_items;
    int m_count = 1;
};

} // namespace torvane
