#pragma once
// The screen as a Wayland desktop shows it. An X client there sees only the
// windows of other X clients, so the whole screen is asked of the desktop
// portal's Screenshot service, one picture per request, without the
// desktop's interactive chooser where it allows that. The first request may
// show the desktop's own permission question; the desktop, not the program,
// remembers the answer.

#include "platform/framework/String.h"

#include <cstdint>
#include <vector>

class CScreenPortal {
public:
    // True in a Wayland session: WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
    // "wayland".
    static bool IsWaylandSession();

    // The whole screen in the desktop's pixels: 32-bit words B, G, R, A
    // (alpha 255), rows top first, width words a row. False when the portal
    // is missing, refuses or gives nothing readable; *reason then says why,
    // in words to follow "No screenshot was taken: ". A request made while
    // another waits for its answer is refused.
    static bool Take(std::vector<uint32_t>* pixels, int* width, int* height, CString* reason);

    // The picture file the portal wrote, as Take gives it. False when the
    // file is no picture the toolkit reads, or larger than any screen.
    static bool ReadPicture(const CString& path, std::vector<uint32_t>* pixels, int* width, int* height);

    // Removes the picture file the portal wrote once it is read, so no copy
    // of the screen stays readable by others: only a regular file (no link)
    // owned by this user, in or below a temporary folder ($TMPDIR, /tmp,
    // /var/tmp). A portal that saves into the user's own folders keeps its
    // file. True when the file was removed.
    static bool RemovePictureFile(const CString& path);
};
