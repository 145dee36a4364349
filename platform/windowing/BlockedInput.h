#pragma once
// A disabled top-level window takes no input, yet keeps its look: a person
// still reads the window a modal dialog was opened over, as the desktop's own
// modal windows leave their owners. Its child windows are disabled the usual
// way, greyed.

class QWidget;

// Turns the input of the top-level widget off or on again.
void VsBlockWindowInput(QWidget* top, bool blocked);
bool VsIsWindowInputBlocked(const QWidget* top);
