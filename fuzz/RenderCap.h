#pragma once
// For the targets whose readers render the objects they read: a render past
// a megapixel, counting the drop image's margin on every side, ends the input
// as if the data were damaged (the target is about the reader), and message
// boxes answer silently.

#include "objects/DrawObject.h"
#include "objects/StageKernels.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"

namespace fuzz {

constexpr long long kMaxRenderPixels = 1 << 20;

inline void LimitRenderSize()
{
    static const bool installed = [] {
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            const long long margin = object.DropType ? DropImageMarginOf(object.DropImageMargin) : 0;
            const long long width = box.Width() + 2 * margin, height = box.Height() + 2 * margin;
            if (width * height > kMaxRenderPixels) AfxThrowMemoryException();
        });
        return true;
    }();
    (void)installed;
}

inline void CapRendersAndSilenceMessages()
{
    LimitRenderSize();
    static const bool silenced = [] {
        VsSetMessageBoxHandler([](const CString&, const CString&, UINT type) { return VsDefaultMessageBoxAnswer(type); });
        return true;
    }();
    (void)silenced;
}

} // namespace fuzz
