#pragma once
// The object library pane's section ("Objects\\Arrows", "Objects\\User",
// "Objects\\Misc"): the folder the view's library commands write to. The
// application object keeps it, installed with the middle floor's other
// services (controls/MiddleServices.h); without it the floor keeps its own,
// starting at "Objects\\Arrows".

#include "platform/framework/String.h"

class ILibrarySectionServices {
public:
    virtual ~ILibrarySectionServices() = default;
    virtual CString& ObjectLibrarySection() = 0;
};
