// The panel's layout pass: rows from top to bottom in index order, each of a
// height given by its kind, the rectangles hit testing uses, the content
// height and the lowest scroll offset. Painting and hit testing both read it.

#include "controls/MultiControl.h"

#include <algorithm>
#include <cmath>

#ifdef TORVANE_BUILD
namespace torvane {
#endif

namespace {

// Whether a button row's label asks for a double-height row: its first "&"
// is its last character.
bool DoubleHeightRow(const CString& label)
{
    const int amp = label.Find(u'&');
    return amp >= 0 && amp == label.GetLength() - 1;
}

} // namespace

CMultiLayout CMultiControl::Layout(int width, int height, int scrollOffset,
                                   const std::function<int(const CString&, int)>& measure) const
{
    CMultiLayout out;
    const int W = width;
    // A slider's caption band starts 10 pixels above its reference line: the
    // first line lies low enough for that band to be whole in the panel (at
    // 7 the caption of a first slider lost its top pixels).
    const int top = 12;
    int Y = top + scrollOffset;
    const int count = std::min(m_nCount, kItems);
    for (int i = 0; i < count; ++i) {
        CMultiLayout::Row& row = out.rows[i];
        const CMultiItem& item = m_items[i];
        const int kind = ShownKind(i);
        row.margin = HasTag(i) ? 35 : 15;
        const int right = W - row.margin;
        row.y = Y;
        CRect r;
        int h = 0;
        bool shown = true;
        switch (kind) {
        case 0:
        case 11:
        case 13:
        case 14:
            if (kind == 0 && item.extra == 10) {
                r.SetRect(0, Y + 6, right, Y + 17);
                h = 32;
            } else {
                r.SetRect(0, Y + 7, right, Y + 22);
                h = m_nRowHeight;
            }
            break;
        case 1:
        case 6:
        case 18: {
            r.SetRect(0, Y - 5, right, Y + 15);
            const int next = i + 1 < kItems ? m_items[i + 1].kind : -1;
            h = (next == 1 || next == 151) ? 20 : 25;
            break;
        }
        case 25:
        case 26:
        case 27:
            r.SetRect(0, Y - 5, right, Y + 15);
            h = 20;
            break;
        case 19:
            h = MultiCount(item.maximum, 4096);
            r.SetRect(0, Y - 5, right, Y - 5 + h);
            break;
        case 12:
            if (DoubleHeightRow(item.label)) {
                r.SetRect(0, Y - 5, right, Y + 35);
                h = 50;
            } else {
                r.SetRect(0, Y - 5, right, Y + 15);
                h = 30;
            }
            break;
        case 2:
        case 4:
        case 5:
            r.SetRect(0, Y - 5, right, Y + 10);
            h = 25;
            break;
        case 10: {
            CString text = item.label;
            text.Replace(u"|", u"\n");
            const int th = measure ? measure(text, std::max(1, right)) : 0;
            r.SetRect(0, Y - 5, right, Y + 10 + th);
            h = th + 25;
            break;
        }
        case 15:
        case 20:
        case 21: {
            const int S = right;
            r.SetRect(0, Y - 5, S, Y - 5 + S);
            h = S + 10;
            break;
        }
        case 22:
            r.SetRect(0, Y - 5, right, Y + 15);
            h = 30;
            break;
        case 3: {
            const int entries = MultiCount(item.maximum + 1, 256);
            r.SetRect(0, Y - 5, right, Y - 5 + 17 * entries);
            h = 17 * entries + 10;
            break;
        }
        case 24:
            r.SetRect(0, Y - 5, right, Y + 12);
            h = 22;
            break;
        case 23: {
            const int R = MultiCount(m_nTextureRowHeight * item.extra, 4096);
            r.SetRect(0, Y - 5, right, Y - 5 + R + 20);
            h = R + 30;
            break;
        }
        case 8:
            r.SetRect(0, Y - 5, right, Y + 15);
            h = 26;
            break;
        case 9:
            r.SetRect(0, Y - 5, right, Y + 15);
            h = 25;
            break;
        case 7: {
            const int L = item.extra == 10 ? 0 : 60;
            r.SetRect(L, Y - 5, right, Y + 10);
            h = 25;
            break;
        }
        case 16:
            r.SetRect(100, Y - 5, right, Y + 10);
            h = 25;
            break;
        case 17: {
            const int th = measure ? measure(item.label, std::max(1, right - 10)) : 0;
            const int boxHeight = std::max(40, th);
            r.SetRect(0, Y - 5, right, Y - 5 + boxHeight);
            h = boxHeight + 8;
            break;
        }
        default:
            // Hidden items and kinds this build does not know take no row.
            shown = false;
            break;
        }
        row.shown = shown;
        if (!shown) {
            row.rect.SetRectEmpty();
            row.height = 0;
            continue;
        }
#ifndef TORVANE_BUILD
        // A tag style's mark belongs to the item's hit area.
        if (item.tag >= 2)
            r.right += row.margin;
#endif
        row.rect = r;
        row.height = h;
        Y += h;
    }
    out.contentHeight = Y - scrollOffset;
    out.lowestOffset = std::min(0, height - out.contentHeight);
    out.scrollBar = out.contentHeight > height;
    return out;
}

#ifdef TORVANE_BUILD
}  // namespace torvane
#endif
