#pragma once
// What the controls take from the application: the font table that every
// font list of a run shares, and its hook for a button's bitmaps from
// outside the program. The application object is installed with the floor's
// other services (controls/MiddleServices.h).

#include "controls/FontObj.h"
#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

#include <map>
#include <memory>

class IControlResourceServices {
public:
    // Face name to its kind, filled once by the first list that needs it.
    using FontTable = std::map<CString, std::unique_ptr<CFontObj>>;

    virtual ~IControlResourceServices() = default;
    virtual FontTable& SharedFontTable() = 0;
    // A bitmap by name in place of a button's own, or null.
    virtual HBITMAP LoadExternalBitmap(const CString& name) const = 0;
};
