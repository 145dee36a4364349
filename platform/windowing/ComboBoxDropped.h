#pragma once
// What a combo box tells of its open list: the first item it shows and the
// screen rectangle of the field and the list together. While the list is
// open, CB_GETCURSEL answers the item under the pointer or the keys, as the
// system's list follows them.

#include "platform/windowing/ComboBox.h"

inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
inline constexpr UINT CB_GETTOPINDEX = 0x015B;

// 0 while the list is closed.
inline int VsComboTopIndex(const CComboBox& combo)
{
    return static_cast<int>(combo.SendMessage(CB_GETTOPINDEX));
}

inline CRect VsComboDroppedRect(const CComboBox& combo)
{
    RECT r{};
    combo.SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    return CRect(r);
}
