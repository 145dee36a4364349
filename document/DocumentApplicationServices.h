#pragma once
// What the document reads and keeps in the application object: the capture
// setting it follows, the saved captures, the texture registry's size, and
// two of the application's dialogs. The application object is installed at
// start-up (document/DocumentServices.h); without it captures go to the clipboard (the setting's
// default), the list is the fallback's own, the textures counted are those
// of the program state's registry and the dialogs answer Cancel.

#include "platform/framework/Collections.h"

class CDIBSection;

class IDocumentApplicationServices {
public:
    virtual ~IDocumentApplicationServices() = default;
    // "Send to clipboard" after a capture and after its Quick Note.
    virtual bool SendsCapturesToClipboard() = 0;
    // The saved captures, newest first.
    virtual CStringList& RecentCaptures() = 0;
    virtual int TextureCount() = 0;
    // The image-open dialog into target; true when a picture was loaded.
    virtual bool AskAndLoadImage(CDIBSection& target) = 0;
    // The print size dialog over the rendered drawing of width × height.
    virtual void AskPrintOptions(int width, int height, CDIBSection& drawing) = 0;
};
