#pragma once
// Benchmarks dispatch what is queued for the window system and the toolkit
// between and after the steps they time.

#include "platform/windowing/Windowing.h"

inline void Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
