#include "platform/imaging/ImagingKit.h"

namespace {

// Each thread sees the result of its own latest call, so threads that run
// image work side by side never read each other's errors.
thread_local UINT t_lastError = IS_ERR_OK;

} // namespace

UINT _is6_GetLastError() { return t_lastError; }

UINT _is6_SetLastError(UINT code)
{
    t_lastError = code;
    return code;
}
