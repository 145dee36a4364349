#pragma once
// The pop-up helper for widgets of the platform layer (the UI kit's fly-outs
// and colour pop-ups); see Popups.h.

#include <QRect>

#include <functional>

class QWidget;

// Makes popup a pop-up window, places it dropping from anchor (screen
// coordinates) on anchor's monitor and shows it with the keyboard focus.
// closed runs once when it closes, however that happens.
void VsShowPopup(QWidget* popup, const QRect& anchor, std::function<void()> closed = {});
// The screen position VsShowPopup gives a pop-up of the size.
QPoint VsPopupPosition(const QSize& size, const QRect& anchor);
