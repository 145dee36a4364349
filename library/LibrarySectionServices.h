#pragma once
// The object library pane's section ("Objects\\Arrows", "Objects\\User",
// "Objects\\Misc"): the folder the view's library commands write to. The
// application object keeps it and installs itself; without it the holder
// keeps its own, starting at "Objects\\Arrows".

#include "platform/framework/String.h"

class ILibrarySectionServices {
public:
    virtual ~ILibrarySectionServices() = default;
    virtual CString& ObjectLibrarySection() = 0;
};

// The installed holder, or the default one; null restores that one.
ILibrarySectionServices& GetLibrarySectionServices();
void SetLibrarySectionServices(ILibrarySectionServices* holder);
