#include "view/StartPageLayout.h"

#include "platform/gdi/DC.h"
#include "view/ViewArtwork.h"

#include <algorithm>

namespace {

constexpr int kPageMargin = 12;
constexpr int kPageGap = 8;
// A key cap is 31 high; a row keeps a few units between caps.
constexpr int kKeyCapHeight = 31;
constexpr int kMinHotKeyRow = 36;
// Texts wrap before they get too long to read in one sweep.
constexpr int kWidestPageText = 560;
constexpr int kLineSlack = 2;

// A button as tall and wide as its text with the push button's margins.
CSize PageButtonSize(CDC* dc, const char16_t* text)
{
    const CSize extent = dc->GetTextExtent(CString(text));
    return CSize(extent.cx + 24, std::max(24, static_cast<int>(extent.cy) + 10));
}

// The height text takes wrapped to width.
int WrappedTextHeight(CDC* dc, const CString& text, int width)
{
    CRect box(0, 0, std::max(width, 1), 0);
    dc->DrawText(text, &box, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    return box.Height();
}

// A text with its button beside it when both fit on the text's line, else
// the button under the text; returns the bottom of the two.
int PlaceTextAndButton(CDC* dc, const CString& text, const char16_t* button, int left, int top, int width,
                       CRect& textRect, CRect& buttonRect)
{
    const CSize size = PageButtonSize(dc, button);
    CSize line = dc->GetTextExtent(text);
    // The extent is in whole units; drawn at two pixels per unit the line
    // can be a fraction wider and would wrap its last word out of sight.
    line.cx += kLineSlack;
    if (line.cx + kPageGap + size.cx <= width) {
        const int height = std::max(static_cast<int>(line.cy), static_cast<int>(size.cy));
        textRect.SetRect(left, top + (height - line.cy) / 2, left + line.cx, top + (height - line.cy) / 2 + line.cy);
        buttonRect.SetRect(textRect.right + kPageGap, top, textRect.right + kPageGap + size.cx, top + size.cy);
        return top + height;
    }
    textRect.SetRect(left, top, left + width, top + WrappedTextHeight(dc, text, width));
    buttonRect.SetRect(left, textRect.bottom + kPageGap / 2, left + size.cx, textRect.bottom + kPageGap / 2 + size.cy);
    return buttonRect.bottom;
}

}  // namespace

CHotKeyCaps::CHotKeyCaps(const CString& hotKey)
{
    // By substring, so the order on the page is always this one.
    const struct {
        const char16_t* text;
        UINT picture;
        int advance;
    } kinds[] = {{u"Ctrl + ", IDB_KEYCAP_CTRL, 70},
                 {u"Shift + ", IDB_KEYCAP_SHIFT, 70},
                 {u"Alt + ", IDB_KEYCAP_ALT, 53},
                 {u"Super + ", IDB_KEYCAP_WINDOWS, 70}};
    int x = 0;
    for (const auto& kind : kinds) {
        if (hotKey.Find(kind.text) >= 0) {
            modifiers.push_back({kind.picture, x});
            x += kind.advance;
        }
    }
    const int plus = hotKey.ReverseFind(u'+');
    key = plus >= 0 ? hotKey.Mid(plus + 1) : hotKey;
    if (key == u"Not assigned") key = u"None";
    keyCap = key.GetLength() < 4;
    keyBox.SetRect(x, 0, x + (keyCap ? 30 : 100), 30);
    width = keyBox.right;
}

const char16_t* const CStartPageLayout::kRowLabels[kRows] = {u"Region", u"Window", u"Full Screen", u"Repeat Last",
                                                             u"Show Interface"};
const char16_t* const CStartPageLayout::kHotKeyHint =
    u"To customize Hot-Keys, use menu 'Capture - Hot-Keys' or click here:";
const char16_t* const CStartPageLayout::kHotKeyButton = u"Change Hot-Keys";
const char16_t* const CStartPageLayout::kStartupButton = u"Change Start Up Options";

CString CStartPageLayout::ClosingNote(bool closesToTray, const CString& showKey)
{
    if (closesToTray)
        return CString(u"Vistrel is currently set to hide in the system tray and you can open the interface by "
                       u"clicking on the icon or using Show Interface Hot-Key: ") +
               showKey;
    return CString(u"Vistrel is currently set to exit on close instead of hiding in the system tray (Change in menu "
                   u"'Settings-Start Up Settings')");
}

void CStartPageLayout::LayOut(CDC* dc, CFont* small, const CRect& client, const CString (&hotKeys)[kRows],
                              bool closesToTray)
{
    *this = CStartPageLayout();
    const int left = client.left + kPageMargin;
    int top = client.top + kPageMargin;
    const int room = std::max(1, static_cast<int>(client.Width()) - 2 * kPageMargin);

    // The hot-key rows: labels in a column as wide as the widest, caps after it.
    int labelWidth = 0, lineHeight = 0, capsWidth = 0;
    for (int k = 0; k < kRows; ++k) {
        const CSize extent = dc->GetTextExtent(CString(kRowLabels[k]));
        labelWidth = std::max(labelWidth, static_cast<int>(extent.cx));
        lineHeight = std::max(lineHeight, static_cast<int>(extent.cy));
        capsWidth = std::max(capsWidth, CHotKeyCaps(hotKeys[k]).width);
    }
    labelWidth += 2 * kPageGap;
    const int row = std::max(kMinHotKeyRow, lineHeight + kPageGap);
    for (int k = 0; k < kRows; ++k) {
        const int y = top + k * row;
        labels[k].SetRect(left, y, left + labelWidth, y + row);
        const int capTop = y + (row - kKeyCapHeight) / 2;
        caps[k].SetRect(left + labelWidth, capTop, left + labelWidth + CHotKeyCaps(hotKeys[k]).width,
                        capTop + kKeyCapHeight);
    }
    const int rowsWidth = labelWidth + capsWidth;
    top += kRows * row + kPageGap;

    // The capture picture stands right of the texts when they keep a
    // readable width beside it.
    const CSize capture = ViewArtworkSize(IDB_START_CAPTURE);
    int width = std::min(room, kWidestPageText);
    const int beside = room - capture.cx - 2 * kPageMargin;
    const bool pictureBeside = beside >= std::max(rowsWidth, 320);
    if (pictureBeside) width = std::min(beside, kWidestPageText);

    CFont* old = dc->SelectObject(small);
    top = PlaceTextAndButton(dc, kHotKeyHint, kHotKeyButton, left, top, width, hotKeyHint, hotKeyButton) + 2 * kPageGap;

    const CString note = ClosingNote(closesToTray, hotKeys[kRows - 1]);
    const CSize tray = ViewArtworkSize(IDB_START_TRAY);
    const CSize startup = PageButtonSize(dc, kStartupButton);
    const int noteHeight = WrappedTextHeight(dc, note, width);
    // The tray picture only where the note and its button still fit under it.
    if (closesToTray && tray.cx <= width &&
        top + tray.cy + kPageGap + noteHeight + kPageGap + startup.cy + kPageMargin <= client.bottom) {
        trayPicture.SetRect(left, top, left + tray.cx, top + tray.cy);
        top = trayPicture.bottom + kPageGap;
    }
    closingNote.SetRect(left, top, left + width, top + noteHeight);
    top = closingNote.bottom + kPageGap;
    startupButton.SetRect(left, top, left + startup.cx, top + startup.cy);
    dc->SelectObject(old);

    if (pictureBeside) {
        const int x = client.right - kPageMargin - capture.cx;
        capturePicture.SetRect(x, client.top + kPageMargin, x + capture.cx, client.top + kPageMargin + capture.cy);
    } else if (capture.cx <= room && startupButton.bottom + kPageMargin + capture.cy + kPageMargin <= client.bottom) {
        // Under everything, at the right, where a tall window has room.
        const int x = client.right - kPageMargin - capture.cx;
        capturePicture.SetRect(x, client.bottom - kPageMargin - capture.cy, x + capture.cx,
                               client.bottom - kPageMargin);
    }
}

std::vector<CRect> CStartPageLayout::Parts() const
{
    std::vector<CRect> parts;
    const auto add = [&parts](const CRect& r) {
        if (!r.IsRectEmpty()) parts.push_back(r);
    };
    for (int k = 0; k < kRows; ++k) {
        add(labels[k]);
        add(caps[k]);
    }
    for (const CRect& r : {hotKeyHint, hotKeyButton, trayPicture, closingNote, startupButton, capturePicture}) add(r);
    return parts;
}
