#pragma once
// Whether a menu or another pop-up is open and has the pointer and the keys:
// what is shown behind it should not change under the user's hand.

#include "platform/windowing/WindowTypes.h"

BOOL VsIsPopupOpen();
