#pragma once
// The pop-up helpers for widgets of the platform layer (the UI kit's fly-outs
// and colour pop-ups, the menus); see Popups.h.

#include <QRect>

#include <functional>

class QMenu;
class QWidget;

// Makes popup a pop-up window, places it dropping from anchor (screen
// coordinates) on anchor's monitor and shows it with the keyboard focus.
// closed runs once when it closes, however that happens.
void VsShowPopup(QWidget* popup, const QRect& anchor, std::function<void()> closed = {});
// The screen position VsShowPopup gives a pop-up of the size.
QPoint VsPopupPosition(const QSize& size, const QRect& anchor);
// Gives each entry of the filled menu that has no access key a letter of
// its own (VsWithAccessKeys), so a letter typed in the open menu runs it.
void VsGiveAccessKeys(QMenu* menu);
