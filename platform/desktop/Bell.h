#pragma once
// A tone of a given pitch and length, sounded by the X server's keyboard bell.

#include "platform/framework/Types.h"

class CBell {
public:
    // Sounds the bell at frequency (Hz) for duration (ms) and restores the
    // bell's own pitch and length afterwards; false without an X server.
    static bool Ring(DWORD frequency, DWORD duration);
};

// Returns once the tone is over, as callers space their tones by it.
// frequency 37..32767 Hz; anything else is refused (FALSE).
BOOL Beep(DWORD frequency, DWORD duration);
