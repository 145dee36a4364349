#pragma once
// The live preview of "Animation Frame Size/Rate": the frame's shape fitted
// into the window, and a square that bounces across it once per second of
// frames, coloured from blue to red along the way.

#include "platform/windowing/Windowing.h"

// Where one preview picture puts the frame and the square.
struct AnimSizeScene {
    CRect frame;
    CRect square;
    COLORREF squareColor = 0;
};

class CAnimSizeWnd : public CWnd {
public:
    enum : UINT { kControlId = 1234567 };
    enum : UINT_PTR { kTimer = 0 };
    enum : UINT { kFirstPeriod = 66 };

    CAnimSizeWnd() = default;

    // A visible child over the placeholder, ticking at once.
    BOOL Create(CWnd* parent, CWnd* placeholder);
    void SetFrameSize(int width, int height);
    // The rate's pace: trunc(1000 / rate) x 2 ms; the counter starts again.
    void SetRate(int rate);
    // One timer tick: the counter runs 0 .. rate and starts again.
    void Tick();

    // The bounce ease-out of t in 0..1, scaled by travel and offset by start,
    // in single precision.
    static float BounceEase(float t, float start, float travel);
    // The picture for a client area, frame size, counter and rate.
    static AnimSizeScene Layout(const CRect& client, int width, int height, int counter, int rate);
    // The timer period of a rate.
    static UINT PeriodFor(int rate);

    int m_width = 0;
    int m_height = 0;
    int m_counter = 0;
    int m_rate = 30;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};
