/*
 * Has the toolkit draw a window's widget into an image and copies that image into the caller's
 * vector.
 */
#include "platform/windowing/WindowImage.h"

#include "platform/windowing/WindowCore.h"

#include <QImage>
#include <QPixmap>

BOOL VsGrabWindowImage(HWND hwnd, std::vector<DWORD>& pixels, int& width, int& height)
{
    VsWindow* w = VsFindWindow(hwnd);
    // The outer widget, where there is one, is preferred over the client.
    QWidget* widget = w ? (w->outer ? w->outer.data() : w->client.data()) : nullptr;
    if (!widget)
        return FALSE;
    // Format_ARGB32 stores a pixel as one 32-bit value, so the rows can be read as QRgb.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    width = image.width();
    height = image.height();
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        std::copy(row, row + width, pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    }
    return TRUE;
}
