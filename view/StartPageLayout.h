#pragma once
// Where the parts of the start page lie in the window it fills: the five
// capture hot-keys as rows of a label and key caps, the hint under them with
// its "Change Hot-Keys" button, the note on closing with the tray picture and
// its "Change Start Up Options" button, and the picture of a capture. Texts
// wrap to the width there is, a button goes under its text when it does not
// fit beside it, and a picture is left out where it would not fit beside or
// below the texts, so no part lies on another at any size. The drawing and
// the buttons' hit test both read the rectangles from here.

#include "platform/framework/Rect.h"
#include "platform/framework/String.h"

#include <vector>

class CDC;
class CFont;

// The key caps a hot-key text shows, left to right: a picture per modifier
// the text names, then the key name, on a cap of its own when it is short.
struct CHotKeyCaps {
    struct Picture {
        UINT id;
        int x;  // from the left of the run
    };
    std::vector<Picture> modifiers;
    // After the last "+", or the whole text; "Not assigned" reads "None".
    CString key;
    // The key name's box, from the left of the run, 30 high.
    CRect keyBox;
    bool keyCap = false;
    int width = 0;

    explicit CHotKeyCaps(const CString& hotKey);
};

struct CStartPageLayout {
    static constexpr int kRows = 5;
    static const char16_t* const kRowLabels[kRows];
    static const char16_t* const kHotKeyHint;
    static const char16_t* const kHotKeyButton;
    static const char16_t* const kStartupButton;

    CRect labels[kRows];
    // Where each row's key caps start; the run is CHotKeyCaps::width wide.
    CRect caps[kRows];
    CRect hotKeyHint, hotKeyButton;
    CRect trayPicture, closingNote, startupButton;
    CRect capturePicture;

    // The note on what closing the main window does, with the key that
    // brings it back when it hides in the tray.
    static CString ClosingNote(bool closesToTray, const CString& showKey);

    // Lays the page out in client: labels measured in dc's current font,
    // hints and buttons in small; the last hot-key is the one that shows
    // the interface.
    void LayOut(CDC* dc, CFont* small, const CRect& client, const CString (&hotKeys)[kRows], bool closesToTray);

    // Every part that is shown, for the checks that none lies on another.
    std::vector<CRect> Parts() const;
};
