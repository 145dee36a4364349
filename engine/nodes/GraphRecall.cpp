/*
 * Turns the parameters of the linked node into one string of tagged tokens and back. A store
 * button runs the entries through TokenOf and joins the results into a bank text; a recall button
 * takes the tokens off again with NextToken while walking the node's parameters in the same order.
 * GroupOfKind and TagOf serve both directions, so a kind moved to another group no longer matches
 * tokens it wrote before. As an image step the node passes on a grey copy of its input.
 */
#include "engine/nodes/GraphRecall.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "engine/nodes/NodeRowLoops.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace torvane {

namespace {

enum class TokenGroup { none, slider, onOff, whole, pad, text };

// Which token a parameter kind writes and reads.
TokenGroup GroupOfKind(int kind)
{
    switch (kind) {
    case kParamSlider:
    case kParamSqrtSlider:
    case kParamGammaSlider:
    case kParamLogSlider: return TokenGroup::slider;
    case kParamOnOff:
    case kParamOnOffRest:
    case kParamSectionSwitch: return TokenGroup::onOff;
    case kParamSelector:
    case kParamColor:
    case kParamFont:
    case kParamInteger: return TokenGroup::whole;
    case kParamTwoValueSlider:
    case kParamPadA:
    case kParamPadB: return TokenGroup::pad;
    case kParamFile:
    case kParamEdit:
    case kParamMultiLineEdit:
    case kParamTexture: return TokenGroup::text;
    // Labels, buttons, spaces and placeholders land here and take no token in either direction.
    // Bank texts are placeholders themselves, so a Recall node linked to another one does not
    // store that node's banks inside its own.
    default: return TokenGroup::none;
    }
}

const char16_t* TagOf(TokenGroup group)
{
    switch (group) {
    case TokenGroup::slider: return u"##D";
    case TokenGroup::onOff: return u"##C";
    case TokenGroup::whole: return u"##I";
    case TokenGroup::pad: return u"##P";
    case TokenGroup::text: return u"##S";
    default: return u"";
    }
}

const char16_t kEscapedTextTag[] = u"##E";

CString Fixed(double v, int decimals)
{
    // The largest double has 309 digits before the point; with a sign, the point and three
    // decimals it still fits.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
    return end.ec == std::errc() ? CString::FromUtf8(std::string_view(buffer, end.ptr - buffer)) : CString(u"0");
}

// The leading number of text, as the C run time reads it: blanks skipped, a
// "+" allowed, 0 when there is none.
double ReadNumber(const CString& text)
{
    std::string narrow = text.ToUtf8();
    size_t start = narrow.find_first_not_of(" \t\n\r\f\v");
    if (start == std::string::npos)
        return 0;
    if (narrow[start] == '+')
        ++start;
    double v = 0;
    // from_chars accepts neither leading blanks nor "+", hence the steps above. It stops at the
    // first character that does not fit, so "12abc" gives 12; a number beyond the range of double
    // gives 0.
    const auto read = std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), v);
    return read.ec == std::errc() ? v : 0;
}

// Toward zero, held within an int; NaN gives 0.
int TruncatedInt(double v)
{
    if (!(v == v))
        return 0;
    // Clamped before the cast, because converting a double outside int's range is undefined: 3e9
    // becomes 2147483647, while -2.9 simply truncates to -2.
    const double lo = std::numeric_limits<int>::min();
    const double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::min(std::max(v, lo), hi)));
}

int ReadWhole(const CString& text)
{
    return TruncatedInt(ReadNumber(text));
}

CString EscapeText(const CString& text)
{
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        // "%" has to be escaped as well, or a text that already holds "%23" would come back as
        // "#"; it is written as "%2523" instead.
        if (c == u'%')
            escaped += u"%25";
        else if (c == u'#')
            escaped += u"%23";
        else
            escaped += c;
    }
    return escaped;
}

CString UnescapeText(const CString& text)
{
    CString plain;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Near the end Mid returns fewer than three characters, which match neither code and are
        // copied singly. A "%" just produced is not looked at again, so "%2523" becomes "%23" and
        // stays so.
        const CString next = text.Mid(i, 3);
        if (next == u"%23" || next == u"%25") {
            plain += next == u"%23" ? u'#' : u'%';
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

} // namespace

CGraphRecall::CGraphRecall()
{
    InitControl(kTypeId, u"This object can store all parameters of attached object and recall it. There are 6 banks",
                -1);
    // The order of these calls must agree with the header's indices: store rows 1 and 2, recall
    // rows 4 and 5, the hide switch 7, banks 8 to 13.
    AddParameter(u"Store Parameters", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"1|2|3", 0, 0, 3, kParamButton, 0);
    AddParameter(u"4|5|6", 0, 0, 3, kParamButton, 0);
    AddParameter(u"Recall Parameters", 0, 0, 1, kParamLabel, 0);
    AddParameter(u"1|2|3", 0, 0, 3, kParamButton, 0);
    AddParameter(u"4|5|6", 0, 0, 3, kParamButton, 0);
    AddParameter(u"Notes:", 0, 0, 1, kParamMultiLineEdit, 0);
    AddParameter(u"Hide Store Buttons", 0, 0, 1, kParamOnOff, 0);
    // A bank that was never stored still reads "Dummy 1" or the like; that holds no "##", so
    // recalling it changes nothing.
    for (int n = 1; n <= kBanks; ++n) {
        CString dummy;
        dummy.Format(u"Dummy %d", n);
        AddParameter(dummy, 0, 0, 1, kParamPlaceholder, 0);
    }
}

CString CGraphRecall::TokenOf(const CGraphParamItem& entry)
{
    const TokenGroup group = GroupOfKind(entry.kind);
    const CString tag = TagOf(group);
    switch (group) {
    case TokenGroup::slider: return tag + Fixed(entry.value, 3);
    // Only the end of the range is recorded, and recall writes the entry's own max or min. A value
    // between the two counts as off.
    case TokenGroup::onOff: return tag + (entry.value == entry.max ? u"1" : u"0");
    case TokenGroup::whole: {
        CString whole;
        whole.Format(u"%d", TruncatedInt(entry.value));
        return tag + whole;
    }
    case TokenGroup::pad: return tag + Fixed(entry.value, 2) + u"|" + Fixed(entry.extra, 2);
    case TokenGroup::text:
        if (entry.text.Find(u'#') >= 0)
            return kEscapedTextTag + EscapeText(entry.text);
        return tag + entry.text;
    default: return CString();
    }
}

void CGraphRecall::NextToken(CString& rest, CString* tag, CString* value)
{
    tag->Empty();
    value->Empty();
    // Text ahead of the first "##" is dropped. "##D1.500##C1" yields the tag "##D" and the value
    // "1.500", and rest keeps "##C1" with its marker for the next call.
    const int start = rest.Find(u"##");
    if (rest.IsEmpty() || start < 0)
        return;
    *tag = rest.Mid(start, 3);
    rest = rest.Mid(start + 3);
    const int end = rest.Find(u"##");
    *value = end < 0 ? rest : rest.Left(end);
    rest = end < 0 ? CString() : rest.Mid(end);
}

void CGraphRecall::StoreBank(int bank)
{
    if (bank < 0 || bank >= kBanks)
        return;
    // With no link the bank keeps its old text; an id that finds no node leaves the bank empty.
    const int id = GetInputId(1);
    if (id == 0)
        return;
    CString text;
    if (CGraphNode* linked = m_master ? m_master->FindNode(id) : nullptr) {
        for (int i = 0; i < linked->GetParamCount(); ++i) {
            CGraphParamItem entry;
            if (linked->GetParams().GetEntryCopy(i, &entry))
                text += TokenOf(entry);
        }
    }
    GetParams().SetText(kFirstBankParam + bank, text);
}

void CGraphRecall::RecallBank(int bank)
{
    const int id = GetInputId(1);
    CGraphNode* linked = m_master && id && bank >= 0 && bank < kBanks ? m_master->FindNode(id) : nullptr;
    if (!linked)
        return;
    CString rest = GetParamText(kFirstBankParam + bank);
    // For a label, a slider and a switch, "##D1.500##C1" skips the label without using a token,
    // sets the slider to 1.5 and the switch to its max. Parameters past the last token keep their
    // values.
    for (int i = 0; i < linked->GetParamCount() && !rest.IsEmpty(); ++i) {
        CGraphParamItem* entry = linked->GetParamEntry(i);
        const TokenGroup group = entry ? GroupOfKind(entry->kind) : TokenGroup::none;
        if (group == TokenGroup::none)
            continue;
        CString tag, value;
        NextToken(rest, &tag, &value);
        if (tag.IsEmpty())
            break;
        const bool escaped = group == TokenGroup::text && tag == kEscapedTextTag;
        // The token is already used up, so a mismatch leaves this parameter as it is and the next
        // one still meets the token of its own place.
        if (tag != TagOf(group) && !escaped)
            continue;
        // Straight into the entry: a stored value beyond today's range comes back as it was.
        switch (group) {
        case TokenGroup::slider: entry->value = ReadNumber(value); break;
        case TokenGroup::onOff: entry->value = value == u"1" ? entry->max : entry->min; break;
        case TokenGroup::whole: entry->value = ReadWhole(value); break;
        case TokenGroup::pad: {
            const int bar = value.Find(u'|');
            // Both coordinates change or neither does: without a "|", or with nothing before it,
            // the pad stays put.
            if (bar >= 1) {
                entry->value = ReadNumber(value.Left(bar));
                entry->extra = ReadNumber(value.Mid(bar + 1));
            }
            break;
        }
        case TokenGroup::text: entry->text = escaped ? UnescapeText(value) : value; break;
        default: break;
        }
    }
}

void CGraphRecall::MarkButton(int index, int item, const CString& mark)
{
    const CString list = GetParamText(index);
    CString rebuilt;
    int start = 0;
    for (int n = 1;; ++n) {
        const int bar = list.Find(u'|', start);
        CString part = bar < 0 ? list.Mid(start) : list.Mid(start, bar - start);
        // Item 2 of "1|2|3" with the mark "*" gives "1|2*|3"; an item number past the end of the
        // list changes nothing.
        if (n == item && part.Find(mark) < 0)
            part += mark;
        rebuilt += part;
        if (bar < 0)
            break;
        rebuilt += u'|';
        start = bar + 1;
    }
    GetParams().SetText(index, rebuilt);
}

int CGraphRecall::OnButton(int index, int value)
{
    if (value < 1 || value > 3)
        return 1;
    switch (index) {
    case kStoreRow1:
    case kStoreRow2: {
        const int row = index == kStoreRow1 ? 0 : 3;
        // Buttons count from 1, banks from 0: button 2 of the second row is 3 + 2 - 1 = bank 4,
        // the same bank the second recall row reaches with value + 2.
        StoreBank(row + value - 1);
        MarkButton(index == kStoreRow1 ? kRecallRow1 : kRecallRow2, value, u"~");
        MarkButton(index, value, u"*");
        break;
    }
    case kRecallRow1: RecallBank(value - 1); break;
    case kRecallRow2: RecallBank(value + 2); break;
    default: break;
    }
    return 1;
}

int CGraphRecall::OnParamChanged(int)
{
    // Hidden store rows keep their texts and marks, shown as 3-pixel gaps.
    const int kind = IsParamOn(kHideStoreParam) ? kParamSpace : kParamButton;
    // Only the kind changes, and neither kind has a token, so hiding the rows does not shift the
    // bank of a Recall node linked to this one.
    GetParams().SetType(kStoreRow1, kind);
    GetParams().SetType(kStoreRow2, kind);
    return 0;
}

int CGraphRecall::Process(const CQuickBitmap* in)
{
    if (!CopyInput(in))
        return 0;
    BYTE* bits = m_output.GetBits();
    const size_t rowBytes = static_cast<size_t>(m_output.GetWidth()) * 4;
    ForEachStoredRow(m_output.GetHeight(), rowBytes, [&](int y) {
        BYTE* row = bits + static_cast<size_t>(y) * rowBytes;
        // The sum is taken as int, so three bytes cannot overflow: 10, 20 and 40 give 70 / 3 = 23.
        // The fourth byte is left alone.
        for (size_t x = 0; x < rowBytes; x += 4)
            row[x] = row[x + 1] = row[x + 2] = static_cast<BYTE>((row[x] + row[x + 1] + row[x + 2]) / 3);
    });
    return 1;
}

int CGraphRecall::OnLButtonDown(CPoint point, UINT)
{
    m_lastPoint = CPoint(point.x - m_x, point.y - m_y);
    return 0;
}

int CGraphRecall::OnMouseMove(CPoint point, UINT)
{
    m_lastPoint = CPoint(point.x - m_x, point.y - m_y);
    return m_dragging ? 1 : 0;
}

int CGraphRecall::OnDoubleClick(CPoint, UINT)
{
    // The flag is 1 while the box is 70 by 50 and 0 while it is 140 by 100.
    if (m_largeBox) {
        m_width = 140;
        m_height = 100;
        m_largeBox = 0;
    } else {
        m_width = 70;
        m_height = 50;
        m_largeBox = 1;
    }
    return 0;
}

} // namespace torvane
