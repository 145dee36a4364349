#pragma once
// What the document keeps in the program between documents: the one texture
// registry every open document draws with, what a project file starts with,
// the running values of the settings dialogs, and the hand-over to the next
// new document. The application object is installed at start-up
// (document/DocumentServices.h); without it the registry and the hand-over are the fallback's own and the
// values hold their defaults.

#include "platform/framework/String.h"

#include <cstdint>

class CDIBSection;
class CDrawObject;
class CTextureBank;
class CView;

// What the next new or opened document takes from the program: the window
// and package id of the program that asked for it, a package object to edit
// with the view it came from, and a picture to start with. The document
// clears each part it takes.
struct DocumentHandOver {
    int64_t& callerWindow;
    int32_t& packageId;
    CView*& packageParentView;
    CDrawObject*& packageObject;
    CDIBSection& firstPicture;
};

class IProgramStateServices {
public:
    virtual ~IProgramStateServices() = default;
    // Project files can carry it.
    virtual CTextureBank& TextureBank() = 0;
    // The first text of every project file written, and whether it carries its preview.
    virtual CString ProjectHeader() = 0;
    virtual bool ProjectCarriesPreview() = 0;
    // Freehand input, pen pressure and the captured-text window, as the
    // settings dialogs show and set them.
    virtual int& FreeformInput() = 0;
    virtual int& TabletPressure() = 0;
    virtual int& ShowsCapturedText() = 0;
    virtual DocumentHandOver NextDocument() = 0;
};
