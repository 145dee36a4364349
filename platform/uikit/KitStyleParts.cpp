#include "platform/uikit/KitStyleParts.h"

#include "platform/gdi/GdiSurface.h"
#include "platform/uikit/KitQt.h"

#include <QApplication>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// The option's range: fine enough that the handle lands on the unit asked
// for on any slider a screen holds.
constexpr int kTravelSteps = 100000;

// The style draws through the toolkit, made first where nothing made it yet
// (a picture drawn before any window was).
bool HaveStyle()
{
    VsEnsureToolkit();
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The palette and state the widget's own control takes (the application's
// without one), disabled unless enabled, over a rectangle of size at (0, 0).
void TakeLook(QStyleOption& option, const QWidget* widget, bool enabled, const QSize& size)
{
    if (widget) {
        option.initFrom(widget);
    } else {
        option.palette = QApplication::palette();
        option.state = QStyle::State_Active;
    }
    if (enabled) {
        option.state |= QStyle::State_Enabled;
    } else {
        option.state &= ~QStyle::State_Enabled;
        option.palette.setCurrentColorGroup(QPalette::Disabled);
    }
    option.rect = QRect(QPoint(0, 0), size);
}

bool Enabled(HWND window) { return !window || IsWindowEnabled(window); }

// The option the style's own slider would give itself, for a slider of the
// window's palette and state, without marks.
QStyleOptionSlider OptionFor(HWND window, QWidget* widget, const QSize& size, const KitSliderFace& face)
{
    QStyleOptionSlider option;
    TakeLook(option, widget, face.enabled && Enabled(window), size);
    option.direction = Qt::LeftToRight;
    option.orientation = face.vertical ? Qt::Vertical : Qt::Horizontal;
    if (!face.vertical) option.state |= QStyle::State_Horizontal;
    option.tickPosition = QSlider::NoTicks;
    option.minimum = 0;
    option.maximum = kTravelSteps;
    option.singleStep = 1;
    option.pageStep = kTravelSteps / 10;
    // As the style's vertical slider stands: its minimum at the bottom.
    option.upsideDown = face.vertical;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    option.activeSubControls = QStyle::SC_None;
    if (face.pressed) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    }
    return option;
}

// Sets the option's position so that the style puts the handle's centre at
// `centre` along the travel, or as near as the ends let it.
void PlaceHandle(QStyleOptionSlider& option, const QStyle* style, const QWidget* widget, int centre)
{
    auto handleAt = [&](int position) {
        option.sliderPosition = option.sliderValue = position;
        return style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, widget);
    };
    const bool vertical = option.orientation == Qt::Vertical;
    const QRect low = handleAt(0);
    const QRect high = handleAt(kTravelSteps);
    const int length = vertical ? low.height() : low.width();
    const int from = vertical ? low.top() : low.left();
    const int to = vertical ? high.top() : high.left();
    int position = 0;
    if (to != from) {
        const double steps = double(centre - length / 2 - from) * kTravelSteps / double(to - from);
        position = static_cast<int>(std::clamp(std::lround(steps), 0L, static_cast<long>(kTravelSteps)));
    }
    option.sliderPosition = option.sliderValue = position;
}

// Lets draw paint over rect of the context at the context's pixels, over
// what lies below (the style's shapes have rounded, smoothed edges).
void PaintOver(HDC dc, const RECT& rect, const std::function<void(QPainter&)>& draw)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int scale = std::clamp(VsGetDCScale(dc), 1, 4);
    QImage image(width * scale, height * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    BYTE* pixels = image.bits();
    HDC memory = VsCreateDCOnPixels(pixels, image.bytesPerLine(), image.width(), image.height(), scale);
    if (!memory) return;
    BitBlt(memory, 0, 0, width, height, dc, rect.left, rect.top, SRCCOPY);
    // The toolkit takes this format's fourth byte as opaque; the context's
    // own fourth bytes go back as they were.
    std::vector<BYTE> alpha(static_cast<size_t>(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            alpha[static_cast<size_t>(y) * image.width() + x] = static_cast<BYTE>(row[x] >> 24);
            row[x] |= 0xFF000000u;
        }
    }
    {
        QPainter painter(&image);
        draw(painter);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = (row[x] & 0x00FFFFFFu) | (QRgb(alpha[static_cast<size_t>(y) * image.width() + x]) << 24);
    }
    BitBlt(dc, rect.left, rect.top, width, height, memory, 0, 0, SRCCOPY);
    DeleteDC(memory);
}

bool Drawable(HDC dc, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    return HaveStyle() && dc && width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

}  // namespace

int KitSliderThickness(bool vertical)
{
    if (!HaveStyle()) return 16;
    // As the style's own slider asks for its size without marks.
    const QStyle* style = QApplication::style();
    KitSliderFace face;
    face.vertical = vertical;
    const QStyleOptionSlider option = OptionFor(nullptr, nullptr, QSize(84, 84), face);
    const int thickness = style->pixelMetric(QStyle::PM_SliderThickness, &option);
    const QSize inside = vertical ? QSize(thickness, 84) : QSize(84, thickness);
    const QSize size = style->sizeFromContents(QStyle::CT_Slider, &option, inside);
    return std::max(1, vertical ? size.width() : size.height());
}

void KitDrawSlider(HWND window, HDC dc, const RECT& rect, int centre, const KitSliderFace& face)
{
    if (!Drawable(dc, rect)) return;
    QWidget* widget = window ? KitWidgetOf(window) : nullptr;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QSize size(rect.right - rect.left, rect.bottom - rect.top);
    QStyleOptionSlider option = OptionFor(window, widget, size, face);
    PlaceHandle(option, style, widget, centre - (face.vertical ? rect.top : rect.left));
    PaintOver(dc, rect,
              [&](QPainter& painter) { style->drawComplexControl(QStyle::CC_Slider, &option, &painter, widget); });
}

void KitDrawSliderButton(HWND window, HDC dc, const RECT& rect, bool pressed)
{
    if (!Drawable(dc, rect)) return;
    QWidget* widget = window ? KitWidgetOf(window) : nullptr;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionButton button;
    TakeLook(button, widget, Enabled(window), QSize(rect.right - rect.left, rect.bottom - rect.top));
    button.state |= pressed ? QStyle::State_Sunken : QStyle::State_Raised;
    PaintOver(dc, rect, [&](QPainter& painter) {
        style->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, widget);
        QStyleOption arrow = button;
        const int side = std::min({button.rect.width() - 2, button.rect.height() - 2, 9});
        arrow.rect = QRect(0, 0, side, side);
        arrow.rect.moveCenter(button.rect.center());
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, widget);
    });
}

void KitDrawDropList(HWND window, HDC dc, const RECT& rect, bool enabled, RECT* field)
{
    if (field) *field = rect;
    if (!Drawable(dc, rect)) return;
    QWidget* widget = window ? KitWidgetOf(window) : nullptr;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionComboBox option;
    TakeLook(option, widget, enabled, QSize(rect.right - rect.left, rect.bottom - rect.top));
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.editable = false;
    option.frame = true;
    option.subControls = QStyle::SC_All;
    PaintOver(dc, rect,
              [&](QPainter& painter) { style->drawComplexControl(QStyle::CC_ComboBox, &option, &painter, widget); });
    if (field) {
        const QRect inside = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, widget);
        *field = RECT{rect.left + inside.left(), rect.top + inside.top(), rect.left + inside.right() + 1,
                      rect.top + inside.bottom() + 1};
    }
}
