#pragma once
// The frame's menu bar as the keyboard uses it: Alt alone or F10 shows which
// title has the keyboard, and Esc in an open menu closes it and gives the
// keys back to the window at once, so shortcuts work again.

class QMenuBar;
class QWidget;

QMenuBar* KitNewMenuBar(QWidget* parent);
