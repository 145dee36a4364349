#pragma once
// CAnimateCtrl: plays a clip of the program's resources (Resources.h) frame by
// frame in a child window, once, a number of times or in a loop.

#include "platform/windowing/Wnd.h"

#define ANIMATE_CLASS u"SysAnimate32"

inline constexpr DWORD ACS_CENTER = 0x0001;
inline constexpr DWORD ACS_TRANSPARENT = 0x0002;
inline constexpr DWORD ACS_AUTOPLAY = 0x0004;
inline constexpr UINT ACM_PLAY = WM_USER + 101;
inline constexpr UINT ACM_STOP = WM_USER + 102;
inline constexpr UINT ACM_OPEN = WM_USER + 103;
inline constexpr UINT ACM_ISPLAYING = WM_USER + 104;

class CAnimateCtrl : public CWnd {
    DECLARE_DYNAMIC(CAnimateCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT nID);
    // Opens the clip resource; FALSE when there is none. With ACS_AUTOPLAY it starts playing.
    BOOL Open(UINT clipId);
    BOOL Open(LPCTSTR name);
    BOOL Close();
    // Frames from..to (to -1: the last), repeat times (-1: for ever).
    BOOL Play(UINT from, UINT to, UINT repeat);
    BOOL Stop();
    BOOL Seek(UINT frame);
    BOOL IsPlaying() const;
    // The frame shown now; -1 without a clip.
    int VsCurrentFrame() const;
};
