// The parameter panel's items: definition, values on their scales, the
// dependency rules of the switch items, the lists and tags, and the
// notification to the parent.

#include "controls/MultiControl.h"

#include "controls/BlackXYSlider.h"

#include <algorithm>
#include <cmath>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

// Kind-0 sliders centred on zero snap values this close to it.
constexpr double kZeroSnap = 0.01;

// The lower bound wins if the bounds are crossed. With ordered bounds a NaN comes out as hi,
// because v < hi is false inside std::min.
double Clamp(double v, double lo, double hi)
{
    return std::max(lo, std::min(hi, v));
}

// Halves go up, also below zero: 0.125 gives 0.13 and -0.125 gives -0.12.
double RoundTwoDecimals(double s)
{
    return std::floor(s * 100 + 0.5) / 100;
}

} // namespace

int MultiInt(double v)
{
    // Only NaN differs from itself. This and the two range tests must come before the cast, which
    // is undefined for a double that does not fit an int.
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

int MultiCount(double v, int cap)
{
    return std::max(0, std::min(cap, MultiInt(v)));
}

// For a row from 0 to 200 and height 20, a label 60 wide leaves the swatch at 130 to 185 and
// labelRight at 116. A label 150 wide pushes the start to 164; one 200 wide is stopped at 175, and
// labelRight becomes 161.
MultiSwatch MultiColourSwatch(const CRect& row, int labelWidth, int height)
{
    // The gap between the label and the swatch's round end.
    constexpr int kGap = 4;
    const int end = (height + 1) / 2;
    const int right = row.right - 15;
    const int shortest = right - end;
    const int left = std::min(shortest, std::max(row.right - 70, row.left + labelWidth + kGap + end));
    return {left, right, left - end - kGap};
}

// Label "On|Off" with two segments weighs 3 + 2 and 3 + 3, so a row from 0 to 110 gets the edges
// 0, 50 and 110.
std::vector<int> MultiSegmentEdges(const CString& label, int count, int left, int right)
{
    // A mark and the gap after it are as wide as three letters.
    constexpr int kMarkLetters = 3;
    const int n = std::max(1, count);
    // Starting each segment at the mark's weight keeps the total above zero for the division
    // below, even with an empty label. Segments without a caption keep just this weight.
    std::vector<long long> weights(static_cast<size_t>(n), kMarkLetters);
    int part = 0;
    for (int i = 0; i < label.GetLength() && part < n; ++i) {
        if (label[i] == u'|')
            ++part;
        else
            ++weights[static_cast<size_t>(part)];
    }
    long long total = 0;
    for (const long long w : weights)
        total += w;
    // At least one pixel per segment, so a row that is too narrow or reversed still gets rising
    // edges, which may then pass right.
    const long long width = std::max(right - left, n);
    std::vector<int> edges(static_cast<size_t>(n) + 1, left);
    long long sum = 0;
    for (int k = 0; k < n; ++k) {
        sum += weights[static_cast<size_t>(k)];
        // Each edge comes from the running sum, not from the previous edge, so rounding does not
        // add up and the last one lands exactly on left + width.
        edges[static_cast<size_t>(k) + 1] = left + static_cast<int>(width * sum / total);
    }
    return edges;
}

// Kind 14 is logarithmic: on 0 to 100 the value 50 sits at about 85. Kind 13 runs backwards: on 0
// to 10 the value 10 sits at 0, 1 at 5 and 0.1 at 10. Kind 11 follows a square root: on 0 to 100
// the value 25 sits at 50.
double MultiPositionFromValue(int kind, double value, double minimum, double maximum)
{
    double range = maximum - minimum;
    switch (kind) {
    case 14:
        if (range == 0)
            return minimum;
        return minimum + range * (0.5 + 0.5 * std::log10(0.1 + 9.9 * (value - minimum) / range));
    case 13:
        // Zero has no reciprocal, so it takes the place of 1, the middle of the track; negative
        // values go to the far end.
        if (value == 0)
            value = 1;
        if (value <= 0)
            return maximum;
        return minimum + range * (0.5 + 0.5 * std::log10(1 / value));
    case 11:
        if (range == 0)
            range = 1;
        return minimum + range * std::sqrt(std::max(0.0, (value - minimum) / range));
    default:
        return value;
    }
}

// Inverse of MultiPositionFromValue, but kinds 13 and 14 round to two decimals, so a round trip is
// not exact: kind 13 on 0 to 10 turns position 7.5 into 0.32, which maps back to about 7.47.
double MultiValueFromPosition(int kind, double position, double minimum, double maximum)
{
    double range = maximum - minimum;
    switch (kind) {
    case 14: {
        if (range == 0)
            return minimum;
        const double s = RoundTwoDecimals(std::pow(10.0, 2 * (position - minimum) / range - 1));
        return minimum + range * (s - 0.1) / 9.9;
    }
    case 13:
        if (range == 0)
            return 1;
        return RoundTwoDecimals(1 / std::pow(10.0, 2 * (position - minimum) / range - 1));
    case 11: {
        if (range == 0)
            range = 1;
        const double f = (position - minimum) / range;
        return minimum + range * f * f;
    }
    default:
        return position;
    }
}

IMPLEMENT_DYNCREATE(CMultiControl, CWnd)

CMultiControl::CMultiControl()
{
    m_items[0].label = u"Default";
}

CMultiControl::~CMultiControl()
{
    // The window goes while the members still exist; the base destructor runs after they are gone,
    // too late for handlers that use them.
    if (GetSafeHwnd())
        DestroyWindow();
}

BOOL CMultiControl::Create(const RECT& rect, CWnd* parent)
{
    m_nWidth = rect.right - rect.left;
    m_nHeight = rect.bottom - rect.top;
    m_pParent = parent;
    const BOOL made =
        CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, kChildId);
    if (made)
        ShowWindow(SW_SHOW);
    return made;
}

void CMultiControl::SetCount(int count)
{
    if (count >= kItems)
        return;
    m_nCount = std::max(0, count);
    // Must follow the new count, since the rules cover just the items below m_nCount.
    ApplyDependencies();
    Repaint();
}

void CMultiControl::ResetItems()
{
    // Just the counts drop; the slots keep their contents until SetItem fills them again, and
    // nothing is repainted here.
    m_nCount = 0;
    m_nDefinedCount = 0;
}

void CMultiControl::Repaint()
{
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

int CMultiControl::ShownKind(int index) const
{
    if (!Valid(index))
        return 100;
    int kind = m_items[index].kind;
    // Kind 156 is shown as kind 6, while IsItemEnabled tests the raw kind and answers FALSE for
    // it.
    if (kind >= 150)
        kind -= 150;
#ifdef TORVANE_BUILD
    if (kind >= 25 && kind <= 27)
        return 100;
#endif
    return kind;
}

// Items ---------------------------------------------------------------------------------------------

void CMultiControl::SetItem(int index, const CString& label, double value, double minimum, double maximum, int kind,
                            double extra)
{
    if (!Valid(index))
        return;
    // Drops any text entry, hover and expanded pad of the panel, whichever item they belonged to,
    // as the slot behind those indexes may now mean something else.
    m_nEntryItem = -1;
    m_sEntryText.Empty();
    m_nHovered = -1;
    m_nExpandedXY = -1;
    CMultiItem& item = m_items[index];
#ifndef TORVANE_BUILD
    // This is 2^24 - 1, so SetValue's clamp lets any 24-bit value through, whatever maximum the
    // caller gave.
    if (kind == 4)
        maximum = 16777215;
#endif
    // Equal limits are opened downwards, so 5 and 5 become 4.9 to 5 and later divisions by the
    // range have something to divide by.
    if (minimum == maximum)
        minimum = maximum - 0.1;
    item.minimum = minimum;
    item.maximum = maximum;
    item.extra = extra;
    if (kind == 13) {
        item.minimum = 0;
        item.maximum = 10;
    }
    item.label = label;
    item.kind = kind;
    item.enabled = 1;
    // Needs the limits and the kind already set, because SetValue clamps by the one and picks the
    // scale by the other. For kinds 11, 13 and 14 it also overwrites extra with the slider
    // position.
    SetValue(index, kind == 12 ? 0 : value);
    if (kind == 5) {
        item.value = 0;
        item.maximum = 1;
        item.minimum = 0;
    }
    // The value is an index into the choices, so the caller's number is put back unclamped and
    // checked once the list is filled. With four choices the maximum is 4: index 3 stays, and 4
    // becomes -1.
    if (kind == 23) {
        item.value = value;
        item.extra = extra;
        item.minimum = 0;
        item.maximum = 0;
        m_nStripFirst = 0;
        item.label = FillTextureChoices(label);
        SelectTextureChoice(index);
        item.maximum = static_cast<double>(m_textureChoices.size());
        if (item.value > item.maximum - 1)
            item.value = -1;
    }
#ifndef TORVANE_BUILD
    m_nDefinedCount = std::max(m_nDefinedCount, index + 1);
#endif
}

void CMultiControl::SetValue(int index, double value)
{
    if (!Valid(index))
        return;
    CMultiItem& item = m_items[index];
    if (item.kind == 12) {
        item.value = 0;
        return;
    }
    value = Clamp(value, item.minimum, item.maximum);
    // Kind 13 has a lower limit of 0 but works with reciprocals, so zero is stored as 1.
    if (item.kind == 13 && value == 0)
        value = 1;
    StoreValue(index, value);
    // On these kinds extra holds the slider position, clamped to the limits, and has to follow
    // each new value.
    if (item.kind == 11 || item.kind == 13 || item.kind == 14)
        item.extra = Clamp(MultiPositionFromValue(item.kind, item.value, item.minimum, item.maximum), item.minimum,
                           item.maximum);
}

void CMultiControl::StoreValue(int index, double value)
{
    CMultiItem& item = m_items[index];
    const int kind = item.kind >= 150 ? item.kind - 150 : item.kind;
    // A slider centred on zero holds an exact zero, whatever set the value.
    if (kind == 0 && item.maximum == -item.minimum && std::fabs(value) < kZeroSnap)
        value = 0;
    item.value = value;
    CopyToLinked(index);
}

// The thousands of extra tell how many following items take the same value: 2000 links the next
// two. Those of another kind are passed over but still counted. The value is written directly,
// without the target's own limits or links.
void CMultiControl::CopyToLinked(int index)
{
    const CMultiItem& item = m_items[index];
    if (item.kind != 0 || item.extra < 1000)
        return;
    const int n = MultiInt(std::floor(item.extra / 1000));
    for (int k = index + 1; k <= index + n && k < kItems; ++k) {
        if (m_items[k].kind == 0)
            m_items[k].value = item.value;
    }
}

void CMultiControl::SetSliderPosition(int index, double position)
{
    if (!Valid(index))
        return;
    CMultiItem& item = m_items[index];
    position = Clamp(position, item.minimum, item.maximum);
    if (item.kind == 11 || item.kind == 13 || item.kind == 14) {
        // Keeps the position as given; computing it back from the rounded value would make the
        // slider jump slightly.
        item.extra = position;
        StoreValue(index, MultiValueFromPosition(item.kind, position, item.minimum, item.maximum));
    } else {
        StoreValue(index, position);
    }
}

double CMultiControl::GetValue(int index) const
{
    return Valid(index) ? m_items[index].value : 0.0;
}

BOOL CMultiControl::IsItemEnabled(int index) const
{
    if (!m_bPanelEnabled || !Valid(index))
        return FALSE;
    const CMultiItem& item = m_items[index];
    if (item.kind == 100 || item.kind >= 150 || !item.enabled)
        return FALSE;
    // Before the window exists, the panel's switch and the item's own state decide.
    if (GetSafeHwnd() && !IsWindowEnabled())
        return FALSE;
    return TRUE;
}

void CMultiControl::ApplyDependencies()
{
    const int count = std::min(m_nCount, kItems);
    // Every rule starts from all items enabled, so an earlier EnableItem on an item below the
    // count is undone here. Rules then run in index order, and a later switch overrides what an
    // earlier one set.
    for (int i = 0; i < count; ++i)
        m_items[i].enabled = 1;
    for (int i = 0; i < count; ++i) {
        const CMultiItem& item = m_items[i];
        const bool on = item.value == item.maximum;
        const int k = MultiInt(item.extra);
        // Governs all items after it up to the count. With extra 0 or more they are enabled while
        // the switch is at its maximum, with a negative extra while it is not.
        if (item.kind == 6) {
            if (i >= kItems - 1)
                continue;
            const int enable = (on && item.extra >= 0) || (!on && item.extra < 0);
            for (int j = i + 1; j < count; ++j)
                m_items[j].enabled = enable;
        } else if (item.kind == 18) {
            // Extra is a one-based item number whose sign picks the enabling state. A switch at
            // index 2 with extra 5 governs indexes 3 and 4; a target before the switch leaves the
            // loop empty.
            const int target = std::abs(k) - 1;
            if (k == 0 || target < 0 || target >= kItems || target == i)
                continue;
            const int enable = (on && k > 0) || (!on && k < 0);
            for (int j = i + 1; j <= target; ++j)
                m_items[j].enabled = enable;
        } else if (item.kind == 1
#ifndef TORVANE_BUILD
                   || item.kind == 25
#endif
        ) {
            // Same numbering, but just the one target changes, and it may lie before the switch:
            // extra -4 enables index 3 while this item is off.
            const int target = std::abs(k) - 1;
            if (k == 0 || target < 0 || target >= kItems || target == i)
                continue;
            m_items[target].enabled = (on && k > 0) || (!on && k < 0);
        }
    }
}

bool CMultiControl::HasTag(int index) const
{
    return Valid(index) && m_items[index].tag != 0;
}

#ifdef TORVANE_BUILD

void CMultiControl::SetItemFlag(int index, int flag)
{
    // The flag is cut to a byte, so 256 is stored as 0.
    if (Valid(index))
        m_items[index].tag = static_cast<unsigned char>(flag);
}

double CMultiControl::GetExtra(int index) const
{
    return Valid(index) ? m_items[index].extra : 0.0;
}

CString CMultiControl::GetLabel(int index) const
{
    return Valid(index) ? m_items[index].label : CString();
}

int CMultiControl::GetKind(int index) const
{
    return Valid(index) ? m_items[index].kind : 0;
}

double CMultiControl::GetCurrentValue() const
{
    return Valid(m_nLastTouched) ? m_items[m_nLastTouched].value : 0.0;
}

#else

void CMultiControl::EnableItem(int index, BOOL enable)
{
    if (Valid(index))
        m_items[index].enabled = enable ? 1 : 0;
}

void CMultiControl::SetPanelEnabled(BOOL enable)
{
    m_bPanelEnabled = enable ? 1 : 0;
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

namespace {

// Empty parts are skipped, so "a||b" gives two entries. The loop runs one step past the last
// letter to close the final part.
std::vector<CString> ListParts(const CString& label)
{
    std::vector<CString> parts;
    int start = 0;
    const int length = label.GetLength();
    for (int i = 0; i <= length; ++i) {
        if (i == length || label[i] == u'|') {
            if (i > start)
                parts.push_back(label.Mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

void CMultiControl::AddListEntry(int index, const CString& text, int id)
{
    if (!Valid(index))
        return;
    // A negative id is not stored, so positions in the id list match entry positions only while
    // each entry brings an id.
    if (id >= 0)
        m_listIds.push_back(id);
    CMultiItem& item = m_items[index];
    item.label = item.label.IsEmpty() ? text : item.label + u"|" + text;
    item.maximum += 1;
}

void CMultiControl::ClearList(int index)
{
    if (!Valid(index))
        return;
    // The ids are shared by the whole panel, so clearing one item's list empties them for the
    // others too.
    m_listIds.clear();
    m_items[index].label.Empty();
    m_items[index].maximum = 0;
}

CString CMultiControl::GetListEntry(int index, int n) const
{
    if (!Valid(index))
        return CString();
    const std::vector<CString> parts = ListParts(m_items[index].label);
    return n >= 0 && n < static_cast<int>(parts.size()) ? parts[static_cast<size_t>(n)] : CString();
}

void CMultiControl::ReplaceListEntry(int index, int n, const CString& text)
{
    if (!Valid(index))
        return;
    std::vector<CString> parts = ListParts(m_items[index].label);
    if (n >= 0 && n < static_cast<int>(parts.size()))
        parts[static_cast<size_t>(n)] = text;
    CString joined;
    for (size_t k = 0; k < parts.size(); ++k) {
        // Replacing an entry with empty text removes it: "A|B|C" with entry 1 emptied becomes
        // "A|C".
        if (parts[k].IsEmpty())
            continue;
        if (!joined.IsEmpty())
            joined += u"|";
        joined += parts[k];
    }
    m_items[index].label = joined;
}

int CMultiControl::GetListId(int position) const
{
    return position >= 0 && position < static_cast<int>(m_listIds.size()) ? m_listIds[static_cast<size_t>(position)]
                                                                          : -1;
}

int CMultiControl::FindListId(int id) const
{
    const auto it = std::find(m_listIds.begin(), m_listIds.end(), id);
    return it == m_listIds.end() ? -1 : static_cast<int>(it - m_listIds.begin());
}

void CMultiControl::AddTagStyle(COLORREF colour, const CString& name)
{
    m_tagStyles.push_back(TagStyle{colour, name});
}

void CMultiControl::SetItemTag(int index, int tag)
{
    if (Valid(index))
        m_items[index].tag = tag;
}

void CMultiControl::ClearTags()
{
    for (CMultiItem& item : m_items)
        item.tag = 0;
}

#endif

// Notification -------------------------------------------------------------------------------------------------

void CMultiControl::NotifyParent(int code)
{
    CWnd* parent = m_pParent;
    if (GetSafeHwnd() && !parent)
        parent = GetParent();
    if (!parent || !parent->GetSafeHwnd())
        return;
    // Just 16 bits of the value fit the message: 0.7 arrives as 0 and 70000 as 4464. The full
    // value has to be read with GetValue.
    const int value = Valid(m_nCurrentItem) ? MultiInt(m_items[m_nCurrentItem].value) : 0;
    const WPARAM wParam = (static_cast<WPARAM>(static_cast<WORD>(value)) << 16) | static_cast<WORD>(code);
    // Posted, not sent, so the call returns before the parent reacts, and the item may have
    // changed again by then.
    parent->PostMessage(WM_HSCROLL, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}

CString CMultiControl::FormatValueText(int index) const
{
    CString text;
    if (!Valid(index))
        return text;
    const CMultiItem& item = m_items[index];
    const int kind = item.kind >= 150 ? item.kind - 150 : item.kind;
    const double range = item.maximum - item.minimum;
    // Tested before the range, so a plain slider with a maximum of 100 or an extra of 1 shows a
    // truncated whole number: 12.9 reads 12. Otherwise 0.5 reads 0.500 on a range up to 1 and 0.50
    // on a wider one.
    if (kind == 0 && (item.maximum >= 100 || item.extra == 1))
        text.Format(u"%d", MultiInt(item.value));
    else if (range <= 1)
        text.Format(u"%.3f", item.value);
    else
        text.Format(u"%.2f", item.value);
    return text;
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
