/*
 * Keeps an ordered list of parameter entries behind one mutex. Most single-entry getters and
 * setters pass a small function to Read or Change, which lock, find the entry through At and skip
 * a bad index. Operations on two lists hold both mutexes through PairLock. The mutex is not
 * recursive, so code that holds it must not call another member that locks it; At, ClampInto and
 * Assign take no lock for that reason.
 */
#include "engine/GraphParameter.h"

#include "engine/GraphParamKinds.h"

#include <algorithm>

namespace torvane {

namespace {

const CString& NopText()
{
    static const CString nop(u"Nop");
    return nop;
}

// Locks one list, or two in a fixed order without deadlock; a list compared
// with itself is locked once.
class PairLock {
public:
    PairLock(std::mutex& a, std::mutex& b) : m_a(a), m_b(b)
    {
        // Locking one std::mutex twice from the same thread is undefined, and Equals has no self
        // test of its own, so it relies on this branch. For two lists, std::lock prevents a
        // deadlock when one thread takes A and B while another takes B and A.
        if (&a == &b)
            a.lock();
        else
            std::lock(a, b);
    }
    ~PairLock()
    {
        m_a.unlock();
        if (&m_a != &m_b)
            m_b.unlock();
    }
    PairLock(const PairLock&) = delete;
    PairLock& operator=(const PairLock&) = delete;

private:
    std::mutex& m_a;
    std::mutex& m_b;
};

} // namespace

CGraphParameter::~CGraphParameter() = default;

// The caller must hold m_lock and must expect null.
CGraphParamItem* CGraphParameter::At(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_entries.size()))
        return nullptr;
    return m_entries[static_cast<size_t>(i)].get();
}

void CGraphParameter::ClampInto(CGraphParamItem& entry, double v)
{
    // Negated because comparisons with NaN are false: a plain v < min would let NaN through. The
    // max test runs last and wins if the bounds are reversed: min 5, max 3 and v 4 give 5, then 3.
    if (!(v >= entry.min))
        v = entry.min;
    if (v > entry.max)
        v = entry.max;
    entry.value = v;
}

// The value is stored as given, without ClampInto, so an entry can start outside its range and
// stay there until a setter clamps it.
void CGraphParameter::Assign(CGraphParamItem& entry, const CString& text, double value, double min, double max,
                             int kind, int boundNode, int boundIndex)
{
    entry.text = text;
    entry.value = value;
    entry.min = min;
    entry.max = max;
    entry.kind = kind;
    entry.boundNode = boundNode;
    entry.boundIndex = boundIndex;
}

// Building and copying -----------------------------------------------------------

void CGraphParameter::AddEntry(const CString& text, double value, double min, double max, int kind, double extra,
                               int boundNode, int boundIndex)
{
    // Built before the lock is taken, so the allocation and the text copy don't hold up other
    // threads.
    auto entry = std::make_unique<CGraphParamItem>();
    Assign(*entry, text, value, min, max, kind, boundNode, boundIndex);
    entry->extra = extra;
    std::lock_guard<std::mutex> hold(m_lock);
    m_entries.push_back(std::move(entry));
}

void CGraphParameter::RemoveAll()
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Destroys the entries, so pointers obtained from GetEntry dangle afterwards.
    m_entries.clear();
}

void CGraphParameter::CopyFrom(const CGraphParameter& other)
{
    // Without this return, a self copy would clear its own source before reading it.
    if (&other == this)
        return;
    PairLock hold(m_lock, other.m_lock);
    m_entries.clear();
    m_entries.reserve(other.m_entries.size());
    for (const auto& source : other.m_entries) {
        if (!source)
            continue;
        auto entry = std::make_unique<CGraphParamItem>(*source);
        entry->published = 0;
        m_entries.push_back(std::move(entry));
    }
}

void CGraphParameter::CopyValuesFrom(const CGraphParameter& other)
{
    if (&other == this)
        return;
    PairLock hold(m_lock, other.m_lock);
    // Lists may differ in length; the surplus entries of the longer one are left out.
    const size_t count = std::min(m_entries.size(), other.m_entries.size());
    for (size_t i = 0; i < count; ++i) {
        CGraphParamItem* mine = m_entries[i].get();
        const CGraphParamItem* theirs = other.m_entries[i].get();
        if (!mine || !theirs || mine->kind != theirs->kind)
            continue;
        // Copied raw: this entry keeps its own min and max, and they are not applied to the new
        // value.
        mine->value = theirs->value;
        if (ParamKindIs(mine->kind, kKindText))
            mine->text = theirs->text;
        // Narrower than kKindExtraTravels on purpose of the list's contract: gamma and log sliders
        // are in that group too, yet keep their own extra here.
        if (mine->kind == kParamTwoValueSlider || mine->kind == kParamPadA || mine->kind == kParamPadB)
            mine->extra = theirs->extra;
    }
}

int CGraphParameter::Equals(const CGraphParameter& other, int skipIndex) const
{
    PairLock hold(m_lock, other.m_lock);
    if (m_entries.size() != other.m_entries.size())
        return 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (static_cast<int>(i) == skipIndex || !m_entries[i] || !other.m_entries[i])
            continue;
        // Compares values exactly and nothing else, so differing texts, kinds or ranges still
        // count as equal. A NaN makes even a list unequal to itself.
        if (m_entries[i]->value != other.m_entries[i]->value)
            return 0;
    }
    return 1;
}

// Reading ------------------------------------------------------------------------

CGraphParamItem* CGraphParameter::GetEntry(int i)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // The lock ends with this return and does not cover later use of the pointer. Adding entries
    // leaves the pointer valid, since the vector holds unique_ptrs; removing the entry does not.
    return At(i);
}

const CGraphParamItem* CGraphParameter::GetEntry(int i) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return At(i);
}

bool CGraphParameter::GetEntryCopy(int i, CGraphParamItem* out) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const CGraphParamItem* entry = At(i);
    if (!entry || !out)
        return false;
    *out = *entry;
    return true;
}

CString CGraphParameter::GetLabel(int i) const
{
    return Read<CString>(i, NopText(), [](const CGraphParamItem& e) { return e.text; });
}

double CGraphParameter::GetValue(int i) const
{
    return Read<double>(i, 0.0, [](const CGraphParamItem& e) { return e.value; });
}

double CGraphParameter::GetValue01(int i) const
{
    return Read<double>(i, 0.0, [](const CGraphParamItem& e) {
        return e.max == e.min ? 0.0 : (e.value - e.min) / (e.max - e.min);
    });
}

double CGraphParameter::GetExtra(int i) const
{
    return Read<double>(i, 0.0, [](const CGraphParamItem& e) { return e.extra; });
}

int CGraphParameter::GetKind(int i) const
{
    return Read<int>(i, -1, [](const CGraphParamItem& e) { return e.kind; });
}

int CGraphParameter::GetBoundNode(int i) const
{
    return Read<int>(i, 0, [](const CGraphParamItem& e) { return e.boundNode; });
}

int CGraphParameter::GetBoundIndex(int i) const
{
    return Read<int>(i, 0, [](const CGraphParamItem& e) { return e.boundIndex; });
}

int CGraphParameter::IsPublished(int i) const
{
    return Read<int>(i, 0, [](const CGraphParamItem& e) { return e.published; });
}

void CGraphParameter::GetRange(int i, double* min, double* max) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    const CGraphParamItem* entry = At(i);
    if (!entry)
        return;
    if (min)
        *min = entry->min;
    if (max)
        *max = entry->max == entry->min ? entry->min + 1.0 : entry->max;
}

int CGraphParameter::IsOn(int i) const
{
    // Exact comparison, with no look at the kind: a slider standing at its max also reads as on.
    return Read<int>(i, 0, [](const CGraphParamItem& e) { return e.value == e.max ? 1 : 0; });
}

int CGraphParameter::IsIntegerValued(int i) const
{
    return Read<int>(i, 0, [](const CGraphParamItem& e) {
        if (e.kind == kParamSlider)
            return e.extra == 1.0 ? 1 : 0;
        // An entry hidden by ShowEntry has a kind outside the table, so it reads as 0 here even if
        // its visible kind is integer valued.
        return ParamKindIs(e.kind, kKindIntegerValued) ? 1 : 0;
    });
}

CString GetBarListItem(const CString& text, int n)
{
    if (n < 0)
        return CString();
    int start = 0;
    for (int item = 0;; ++item) {
        // Tested before the search so that an empty item ends the list. In "a|b||c", items 0 and 1
        // are "a" and "b", item 2 is the whole rest "|c", and item 3 is empty.
        if (start < text.GetLength() && text[start] == u'|')
            return item == n ? text.Mid(start) : CString();
        const int bar = text.Find(u'|', start);
        if (bar < 0)
            return item == n ? text.Mid(start) : CString();
        if (item == n)
            return text.Mid(start, bar - start);
        start = bar + 1;
    }
}

CString CGraphParameter::GetListItem(int i, int n) const
{
    return Read<CString>(i, CString(), [n](const CGraphParamItem& e) { return GetBarListItem(e.text, n); });
}

CString CGraphParameter::GetNames() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    CString names;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        // The separator comes before the null test, so a skipped entry still takes up a position
        // and later parts keep their index.
        if (i > 0)
            names += u'|';
        const CGraphParamItem* entry = m_entries[i].get();
        if (!entry)
            continue;
        // Selector texts are "|"-separated themselves and would shift the later parts, so a fixed
        // word stands in. A slider "Gain", a selector "A|B" and a switch "Mute" give
        // "Gain|Selector|(On/Off) Mute".
        switch (entry->kind) {
        case kParamLabel: names += u"*Label"; break;
        case kParamEdit:
        case kParamMultiLineEdit: names += u"*EditBox"; break;
        case kParamInfoText: names += u"*Text"; break;
        case kParamFile:
        case kParamTexture: names += u"*File"; break;
        case kParamSelector:
        case kParamDropDown: names += u"Selector"; break;
        default:
            if (ParamKindIs(entry->kind, kKindOnOff))
                names += u"(On/Off) " + entry->text;
            else
                names += entry->text;
        }
    }
    return names;
}

// The count can be outdated once the lock is released. An index that has gone bad meanwhile is
// harmless to Read and Change, which check it again.
int CGraphParameter::GetCount() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return static_cast<int>(m_entries.size());
}

int CGraphParameter::GetLastShown() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lastShown;
}

// Changing -----------------------------------------------------------------------

void CGraphParameter::SetValue(int i, double v)
{
    Change(i, [v](CGraphParamItem& e) { ClampInto(e, v); });
}

void CGraphParameter::SetValue01(int i, double f)
{
    // Reverses GetValue01: in a range of 10 to 20, f 0.25 gives 12.5. An f of 1.5 gives 25, which
    // is clamped to 20.
    Change(i, [f](CGraphParamItem& e) { ClampInto(e, e.min + (e.max - e.min) * f); });
}

void CGraphParameter::SetRange(int i, double min, double max)
{
    // The value is not clamped to the new bounds; follow with SetValue when it must fit, as
    // HoldToDeclaredRanges does.
    Change(i, [min, max](CGraphParamItem& e) {
        e.min = min;
        e.max = max;
    });
}

void CGraphParameter::SetExtra(int i, double extra)
{
    Change(i, [extra](CGraphParamItem& e) { e.extra = extra; });
}

void CGraphParameter::SetText(int i, const CString& text)
{
    Change(i, [&text](CGraphParamItem& e) { e.text = text; });
}

void CGraphParameter::SetType(int i, int kind)
{
    Change(i, [kind](CGraphParamItem& e) { e.kind = kind; });
}

void CGraphParameter::SetIntegerFlag(int i, int on)
{
    Change(i, [on](CGraphParamItem& e) {
        if (e.kind == kParamSlider)
            e.extra = on ? 1.0 : 0.0;
    });
}

int CGraphParameter::ShowEntry(int i, int show)
{
    std::lock_guard<std::mutex> hold(m_lock);
    CGraphParamItem* entry = At(i);
    if (!entry)
        return -1;
    // The threshold tests make repeated calls harmless: hiding kind 4 gives 154, hiding it again
    // leaves 154, and showing it gives 4 back.
    if (show && entry->kind >= kParamHiddenOffset)
        entry->kind -= kParamHiddenOffset;
    else if (!show && entry->kind < kParamHiddenOffset)
        entry->kind += kParamHiddenOffset;
    return entry->kind;
}

void CGraphParameter::AppendText(int i, const CString& text)
{
    Change(i, [&text](CGraphParamItem& e) { e.text += text; });
}

void CGraphParameter::SetEntry(int i, const CString& text, double value, double min, double max, int kind,
                               int boundNode, int boundIndex)
{
    // Capturing by reference is sound because Change runs the function before it returns.
    Change(i, [&](CGraphParamItem& e) { Assign(e, text, value, min, max, kind, boundNode, boundIndex); });
}

// Reads and clears the press under one lock, so a press written by another thread cannot fall
// between the two steps and be lost. FireButtons relies on the lock being released again before it
// calls OnButton. A hidden button has another kind and keeps its press.
double CGraphParameter::TakeButtonPress(int i)
{
    std::lock_guard<std::mutex> hold(m_lock);
    CGraphParamItem* entry = At(i);
    if (!entry || entry->kind != kParamButton || !(entry->value > 0))
        return 0;
    const double press = entry->value;
    entry->value = 0;
    return press;
}

void CGraphParameter::MarkPublished(int i)
{
    Change(i, [](CGraphParamItem& e) { e.published = 1; });
}

void CGraphParameter::ClearPublished()
{
    std::lock_guard<std::mutex> hold(m_lock);
    for (auto& entry : m_entries)
        if (entry)
            entry->published = 0;
}

void CGraphParameter::SetLastShown(int n)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Stored without a check against the list's size, so readers must allow for an n beyond the
    // last entry.
    m_lastShown = n;
}

} // namespace torvane
