#pragma once
// The ordered parameter list of a node or a group, and the effect's list of
// published parameters. An index addresses an entry by position; an index
// outside the list changes nothing and reads as a neutral value.
//
// Node classes write values and texts from the graph's worker while the
// interface thread reads them, so every getter and setter of values and texts
// takes the list's lock, and texts come back as copies. GetEntry hands out the
// entry itself, for code that owns the list at the time (building, records).

#include "engine/GraphParamItem.h"

#include <memory>
#include <mutex>
#include <vector>

class CArchive;

namespace torvane {

class IParamPanel;

class CGraphParameter {
public:
    CGraphParameter() = default;
    virtual ~CGraphParameter();
    CGraphParameter(const CGraphParameter&) = delete;
    CGraphParameter& operator=(const CGraphParameter&) = delete;

    // Building and copying ---------------------------------------------------
    void AddEntry(const CString& text, double value, double min, double max, int kind, double extra,
                  int boundNode, int boundIndex);
    // lastShown stays.
    void RemoveAll();
    // Entries copied unpublished; lastShown not copied.
    void CopyFrom(const CGraphParameter& other);
    // Where both lists hold an entry of the same kind: the value, the text of
    // text kinds, the extra of kinds 15, 20 and 21.
    void CopyValuesFrom(const CGraphParameter& other);
    // 1 when both have as many entries and every value is equal, position
    // skipIndex aside (-1 skips none).
    int Equals(const CGraphParameter& other, int skipIndex) const;

    // Reading ------------------------------------------------------------------
    CGraphParamItem* GetEntry(int i);
    const CGraphParamItem* GetEntry(int i) const;
    // A consistent copy of entry i taken under the lock; false for a bad index.
    bool GetEntryCopy(int i, CGraphParamItem* out) const;
    CString GetLabel(int i) const; // "Nop"
    double GetValue(int i) const;
    double GetValue01(int i) const; // (value - min) / (max - min); 0 when max equals min
    double GetExtra(int i) const;
    int GetKind(int i) const; // -1
    int GetBoundNode(int i) const;
    int GetBoundIndex(int i) const;
    int IsPublished(int i) const;
    // Equal bounds come back as [min, min + 1]; nothing written for a bad index.
    void GetRange(int i, double* min, double* max) const;
    int IsOn(int i) const;
    int IsIntegerValued(int i) const;
    CString GetListItem(int i, int n) const;
    // The text of a binding selector: one "|"-separated part per entry, so that
    // a part's position is the index of the parameter it names.
    CString GetNames() const;
    int GetCount() const;
    int GetLastShown() const;

    // Changing -----------------------------------------------------------------
    // Raised to min when not at least min (NaN too), then lowered to max.
    void SetValue(int i, double v);
    void SetValue01(int i, double f);
    void SetRange(int i, double min, double max);
    void SetExtra(int i, double extra);
    void SetText(int i, const CString& text);
    void SetType(int i, int kind);
    // Kind 0 only: extra 1.0 (whole steps) or 0.
    void SetIntegerFlag(int i, int on);
    // Moves the entry between its kind and the kind + 150; returns the new kind
    // (-1 for a bad index).
    int ShowEntry(int i, int show);
    void AppendText(int i, const CString& text);
    // Extra and published stay.
    void SetEntry(int i, const CString& text, double value, double min, double max, int kind, int boundNode,
                  int boundIndex);
    // A pressed button (kind 12, value above 0) is released (value 0) and its
    // value returned; anything else returns 0 and stays.
    double TakeButtonPress(int i);
    void MarkPublished(int i);
    void ClearPublished();
    // 0: every entry goes to the panel; n > 0: entries 0..n.
    void SetLastShown(int n);

    // Records of effect-graph files, both directions (GraphParameterRecord.cpp).
    // Loading replaces the whole list; the entries read are unpublished.
    // The parameter list record: no bindings (entries read are unbound).
    void Serialize(CArchive& ar);
    // The published parameter record: with each entry's bound node and parameter.
    void SerializePublished(CArchive& ar);

    // The parameter panel --------------------------------------------------------
    void FillControl(IParamPanel* panel);
    // Every entry the panel shows (kind 100 aside) takes the panel item's value,
    // and by the item's kind its text (cut to 511 units) or its extra; a
    // pressed button is released on the panel.
    void UpdateFromControl(IParamPanel* panel);

    static constexpr int kMaxTextLength = 511;

private:
    CGraphParamItem* At(int i) const;
    // field(entry i) under the lock, or neutral for a bad index.
    template <class T, class Field>
    T Read(int i, T neutral, Field field) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const CGraphParamItem* entry = At(i);
        return entry ? field(*entry) : neutral;
    }
    // change(entry i) under the lock; nothing for a bad index.
    template <class Edit>
    void Change(int i, Edit change)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (CGraphParamItem* entry = At(i))
            change(*entry);
    }
    static void ClampInto(CGraphParamItem& entry, double v);
    void SerializeEntries(CArchive& ar, bool withBindings);
    // Every field but extra and published.
    static void Assign(CGraphParamItem& entry, const CString& text, double value, double min, double max, int kind,
                       int boundNode, int boundIndex);

    mutable std::mutex m_lock;
    std::vector<std::unique_ptr<CGraphParamItem>> m_entries;
    int m_lastShown = 0;
};

// Item n (from 0) of a "|"-separated list. An empty item ends the list: when
// the rest begins with "|", that rest, "|" included, is the next item and
// nothing follows it.
CString GetBarListItem(const CString& text, int n);

} // namespace torvane
