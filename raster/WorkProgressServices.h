#pragma once
// A progress window for long work done on the UI thread. The application
// opens its own window; the work only reports positions. Installed with the
// raster floor's other services (raster/RasterServices.h); without it the
// work runs unseen.

#include "platform/framework/String.h"

#include <memory>

class IProgressWindowServices {
public:
    virtual ~IProgressWindowServices() = default;
    virtual void SetPos(int position) = 0;
};

class IWorkProgressServices {
public:
    virtual ~IWorkProgressServices() = default;
    // A window titled caption over the range, closed when the answer goes;
    // null when no window could be made.
    virtual std::unique_ptr<IProgressWindowServices> Open(const CString& caption, int lower, int upper) = 0;
};

// The installed opener's window, or null.
std::unique_ptr<IProgressWindowServices> OpenWorkProgress(const CString& caption, int lower, int upper);
