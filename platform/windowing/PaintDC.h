#pragma once
// Device contexts of windows. Drawing goes into the window's back image,
// which the toolkit shows: CPaintDC answers WM_PAINT (clipped to the update
// region, erasing the background first when asked); CClientDC and CWindowDC
// draw at any time.

#include "platform/gdi/DC.h"
#include "platform/windowing/WindowTypes.h"

class CWnd;

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

// The system's brush of a system colour (never deleted).
HBRUSH GetSysColorBrush(int index);
