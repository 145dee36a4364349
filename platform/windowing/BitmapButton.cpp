/*
 * Puts a bitmap resource on a push button by turning its pixels into a Qt icon with one key colour
 * made transparent. LoadBitmap records the bitmap's id, and WindowProc uses that id to tell a
 * picture button from a plain one: a new window text is taken off the face again and SetToolTip
 * brings the tip up to date. The widget is found through the window handle at each use, so the
 * picture appears only if the window exists when LoadBitmap runs.
 */
#include "platform/windowing/BitmapButton.h"

#include "platform/windowing/ControlCore.h"
#include "platform/windowing/Resources.h"
#include "platform/windowing/WindowCore.h"

#include <QBitmap>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

IMPLEMENT_DYNAMIC(COXBitmapButton, CButton)

namespace {

// Null when the window is unknown or its widget is not a QPushButton, so callers test the result
// first.
QPushButton* PushButtonOf(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    return w ? qobject_cast<QPushButton*>(w->outer.data()) : nullptr;
}

// Room the button's frame takes round its picture.
constexpr int kFrame = 6;

} // namespace

COXBitmapButton::~COXBitmapButton() = default;

BOOL COXBitmapButton::LoadBitmap(UINT bitmapId, BOOL resize, COLORREF transparent)
{
    const VsBitmapResource* bitmap = VsFindBitmap(bitmapId);
    // The loop below reads width * height entries, so a shorter pixel array is refused. Failing
    // here leaves the earlier id, size and picture as they were.
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->pixels.size() < size_t(bitmap->width) * size_t(bitmap->height))
        return FALSE;
    m_bitmapId = bitmapId;
    m_size = CSize(bitmap->width, bitmap->height);
    // A COLORREF keeps red in its low byte, the pixels keep it in the third, so the bytes are
    // swapped: RGB(255, 128, 0) is 0x0080FF and gives the key 0xFF8000.
    const DWORD key = (DWORD(GetRValue(transparent)) << 16) | (DWORD(GetGValue(transparent)) << 8) | GetBValue(transparent);
    QImage image(bitmap->width, bitmap->height, QImage::Format_ARGB32);
    for (int y = 0; y < bitmap->height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < bitmap->width; ++x) {
            const DWORD p = bitmap->pixels[size_t(y) * bitmap->width + x];
            // The top byte is masked off so that it has no part in the match. A bitmap without
            // alpha gets 0xFF there, or its pixels would be see-through.
            if ((p & 0xFFFFFF) == key)
                row[x] = 0;
            else if (bitmap->hasAlpha)
                row[x] = p;
            else
                row[x] = p | 0xFF000000u;
        }
    }
    if (QPushButton* button = PushButtonOf(m_hWnd)) {
        QPixmap pixmap = QPixmap::fromImage(image);
        // A picture drawn at twice the size is shown at the logical size, sharp on a 2x screen.
        if (const VsBitmapResource* sharp = VsFindSharpBitmap(bitmapId)) {
            QImage big(sharp->width, sharp->height, QImage::Format_ARGB32);
            for (int y = 0; y < sharp->height; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(big.scanLine(y));
                for (int x = 0; x < sharp->width; ++x) {
                    const DWORD p = sharp->pixels[size_t(y) * sharp->width + x];
                    row[x] = (p & 0xFFFFFF) == key ? 0 : (sharp->hasAlpha ? p : (p | 0xFF000000u));
                }
            }
            QIcon icon(pixmap);
            QPixmap bigPixmap = QPixmap::fromImage(big);
            icon.addPixmap(bigPixmap);
            button->setIcon(icon);
        } else {
            button->setIcon(QIcon(pixmap));
        }
        // The size comes from the normal bitmap even when the icon also holds the sharp one, so
        // the picture takes the same room either way.
        button->setIconSize(pixmap.size());
        // The picture stands for the text, which becomes the tip.
        button->setText(QString());
    }
    if (resize) {
        CRect rect;
        GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates, but a child is placed in its parent's client
        // coordinates; unconverted, the button would jump. A 32 x 32 bitmap makes it 38 x 38.
        if (CWnd* parent = GetParent()) parent->ScreenToClient(&rect);
        SetWindowPos(nullptr, rect.left, rect.top, m_size.cx + kFrame, m_size.cy + kFrame,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

void COXBitmapButton::SetToolTip(BOOL on)
{
    // Kept even without a widget, since WindowProc passes it back in after each change of text.
    m_tip = on != FALSE;
    QPushButton* button = PushButtonOf(m_hWnd);
    if (!button) return;
    CString text;
    GetWindowText(text);
    button->setToolTip(m_tip ? VsQ(text) : QString());
}

LRESULT COXBitmapButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class runs first because it may put the new text on the button, which is then
    // cleared. With no bitmap loaded the id is 0 and the text stays.
    const LRESULT result = CButton::WindowProc(message, wParam, lParam);
    if (message == WM_SETTEXT && m_bitmapId) {
        // A new text changes the tip; the picture stays.
        if (QPushButton* button = PushButtonOf(m_hWnd)) button->setText(QString());
        SetToolTip(m_tip);
    }
    return result;
}
