/*
 * Ties window handles to the Qt widgets behind them and turns kit text and pictures into Qt
 * values. Registering a class stores a factory; when a window of that class is made, CreateWidget
 * runs it and records the widget on the window, and the lookups from handle to widget read that
 * record back. The icon helpers give a null icon when there is no usable picture.
 */
#include "platform/uikit/KitQt.h"

#include "platform/uikit/KitCommandBars.h"
#include "platform/uikit/KitIconsQt.h"
#include "platform/windowing/Wnd.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <memory>
#include <mutex>

namespace {

class KitWidgetClass : public VsWindowClass {
public:
    KitWidgetClass(const CString& name, KitWidgetFactory factory) : VsWindowClass(name), m_factory(std::move(factory))
    {
        m_classStyle = CS_DBLCLKS;
    }

    QWidget* CreateWidget(VsWindow& window, const CREATESTRUCT& cs, QWidget* parent) const override
    {
        QWidget* widget = m_factory(window, cs, parent);
        // The factory may already have set outer or client when they are two widgets; only an
        // unset one falls back to the returned widget.
        if (!window.outer)
            window.outer = widget;
        if (!window.client)
            window.client = widget;
        return widget;
    }
    bool IsNative() const override { return true; }

private:
    KitWidgetFactory m_factory;
};

}  // namespace

LPCTSTR KitRegisterWidgetClass(const char16_t* name, KitWidgetFactory factory)
{
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    // The lookup hands back a reference, so a miss can't show as null; comparing names, ignoring
    // case, tells a real match. A name already registered keeps its first factory and the new one
    // is dropped.
    const VsWindowClass& found = VsFindWindowClass(name);
    if (found.Name().CompareNoCase(name) == 0)
        return found.Name().GetString();
    auto cls = std::make_unique<KitWidgetClass>(CString(name), std::move(factory));
    // Taken before the move empties cls. The pointer is into the class object's own name, so it is
    // good only while the registered class lives.
    LPCTSTR result = cls->Name().GetString();
    VsRegisterWindowClass(std::move(cls));
    return result;
}

QWidget* KitWidgetOf(HWND hwnd)
{
    VsWindow* w = VsFindWindow(hwnd);
    return w ? w->outer.data() : nullptr;
}

QMainWindow* KitMainWindowOf(HWND hwnd)
{
    return qobject_cast<QMainWindow*>(KitWidgetOf(hwnd));
}

QMainWindow* KitMainWindowOf(const CWnd* frame)
{
    return frame ? KitMainWindowOf(frame->m_hWnd) : nullptr;
}

// Changes the style bit only; the widget itself is neither shown nor hidden, and an unknown handle
// is ignored.
void KitNoteShown(HWND hwnd, bool shown)
{
    if (VsWindow* w = VsFindWindow(hwnd))
        w->style = shown ? (w->style | WS_VISIBLE) : (w->style & ~WS_VISIBLE);
}

QIcon KitIconFromPixels(const std::vector<BYTE>& pixels, int width, int height)
{
    // Four bytes a pixel: 16 by 16 needs at least 1024. Widening to size_t first keeps the product
    // out of int.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height * 4)
        return QIcon();
    // B, G, R, A bytes are what a 32-bit ARGB picture holds on a little-endian machine.
    QImage image(pixels.data(), width, height, width * 4, QImage::Format_ARGB32);
    // The image only borrows the caller's pixels, so copy() gives the pixmap data of its own.
    return QIcon(QPixmap::fromImage(image.copy()));
}

QIcon KitIconForCommand(UINT command, const CKitImageManager* images)
{
    QIcon icon = KitCommandIcon(command);
    if (!icon.isNull() || !images)
        return icon;
    CSize size;
    if (const std::vector<BYTE>* pixels = images->GetIcon(command, &size))
        return KitIconFromPixels(*pixels, size.cx, size.cy);
    return QIcon();
}

QFont KitApplicationFont()
{
    return QApplication::font();
}

QString KitToolkitText(const CString& text)
{
    return QString::fromUtf16(text.GetString(), text.GetLength());
}

QIcon KitGlyphIcon(KitGlyph glyph, const QColor& color)
{
    QIcon icon;
    // Drawn for both pixel ratios so the lines stay one device pixel sharp.
    for (const int ratio : {1, 2}) {
        QPixmap pixmap(16 * ratio, 16 * ratio);
        // Set before the painter starts, so both passes draw in the same 16 by 16 units: at ratio
        // 2 the coordinate 4.5 lands at 9 of 32.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        switch (glyph) {
        case KitGlyph::Close:
            painter.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
            painter.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
            break;
        case KitGlyph::Pin: {
            // A push pin standing in the pane: head, collar and needle.
            painter.drawRect(QRectF(5.5, 2.5, 5, 6));
            painter.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
            painter.drawLine(QPointF(8, 8.5), QPointF(8, 13.5));
            break;
        }
        case KitGlyph::Unpin: {
            // The same pin lying down: the pane slides in and out.
            painter.drawRect(QRectF(7.5, 5.5, 6, 5));
            painter.drawLine(QPointF(7.5, 3.5), QPointF(7.5, 12.5));
            painter.drawLine(QPointF(2.5, 8), QPointF(7.5, 8));
            break;
        }
        }
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
