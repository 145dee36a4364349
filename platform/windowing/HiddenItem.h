#pragma once
// "NOT WS_VISIBLE" of a resource script: a dialog item that starts hidden,
// for one the dialog shows in place of another.

#include "platform/windowing/DialogTemplate.h"

inline VsDialogItem VsHidden(VsDialogItem item)
{
    item.style &= ~WS_VISIBLE;
    return item;
}
