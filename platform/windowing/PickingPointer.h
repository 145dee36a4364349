#pragma once
// The pointer of a picking tool, shown the moment a capture that picks is
// asked for, before the program's windows have left the screen and the
// screen is read: the picking shape, with the pointer (and the keyboard,
// where no other client holds it) grabbed on the root window as a picking
// tool holds them. They are held on the toolkit's own connection; when the
// overlay grabs the input (VsGrabInput) the pointer is handed to it. An Esc
// pressed before the overlay shows is remembered: the capture is cancelled,
// or the overlay gets it.

#include "platform/windowing/WindowTypes.h"

class CVsPickingPointer {
public:
    enum class Shape { cross, arrow };

    CVsPickingPointer();
    ~CVsPickingPointer();
    CVsPickingPointer(const CVsPickingPointer&) = delete;
    CVsPickingPointer& operator=(const CVsPickingPointer&) = delete;

    // Grabs the pointer with the shape, and the keyboard; nothing when
    // already held, without an X display, or when another program holds the
    // pointer.
    void Take(Shape shape);
    bool Held() const { return m_held; }
    // True once Esc was pressed while held and no window of ours had the input.
    bool Cancelled() const;
    // Lets go of both grabs (whoever holds them on our connection now: the
    // overlay has ended by then) and forgets the Esc.
    void Release();

private:
    bool m_held = false;
};

// Called by a window of the program that is about to grab the input (the
// overlay): the picking pointer's own grab of the pointer is let go first, as
// the toolkit's grab is refused while a grab of another kind holds the
// pointer, even one of the same program; an Esc pressed before goes to the
// window as if pressed in it.
void VsPickingPointerHandOver(HWND hwnd);
