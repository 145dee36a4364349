#pragma once
// CCaptureDlg: the full-screen overlay on which every screen capture and
// Quick Crop pick their rectangle. It freezes the monitor under the pointer
// (or lays out the document's capture on a grey field), covers that monitor
// with an unmanaged window that holds pointer and keyboard while it runs, and
// hands back the chosen part of the frozen picture. A preset rectangle is cut
// at once, without showing anything.
//
// Sources by concern: CaptureDlg.cpp (life cycle, picking, finishing),
// CaptureDlgFreeze.cpp (the frozen picture and the pointer drawn into it),
// CaptureDlgPaint.cpp (painting the marks, the loupe and the size label).

#include "platform/gdi/Gdi.h"
#include "platform/windowing/Windowing.h"

#include <functional>
#include <vector>

// The screen as the overlay reads it; tests put a fake one in its place.
class ICaptureScreenServices {
public:
    virtual ~ICaptureScreenServices() = default;
    // The monitors in the screen's own pixels, primary first; never empty.
    virtual std::vector<CRect> Monitors() = 0;
    virtual CPoint PointerPosition() = 0;
    // Copies area (inside the screen) as 32-bit B, G, R, A words, rows from
    // topRow on, pitch bytes apart.
    virtual bool Read(const CRect& area, BYTE* topRow, std::ptrdiff_t pitch) = 0;
    // After a Read that failed because the desktop refused the screen: why,
    // in words to follow "No screenshot was taken: "; empty otherwise.
    virtual CString Refusal() = 0;
    // The pointer's picture and where its hot spot is; null when unknown.
    virtual HICON Cursor(CPoint* position) = 0;
};

// The desktop's own screen, used while no other is installed.
class CDesktopCaptureScreen : public ICaptureScreenServices {
public:
    std::vector<CRect> Monitors() override;
    CPoint PointerPosition() override;
    bool Read(const CRect& area, BYTE* topRow, std::ptrdiff_t pitch) override;
    CString Refusal() override;
    HICON Cursor(CPoint* position) override;
};

ICaptureScreenServices& GetCaptureScreenServices();
// Tells the user the desktop refused its screen, with the refusal's reason.
void TellScreenRefused(const CString& reason);
// Null restores the real screen.
void SetCaptureScreenServices(ICaptureScreenServices* screen);

class CCaptureDlg : public CDialog {
public:
    enum : UINT { IDD = 185 };
    // Cursor resources: cross-hair with a tail to the lower right, to the
    // upper left, and the plain cross-hair of the loupe.
    enum : UINT { IDC_CROSS_FIRST = 132, IDC_CROSS_SECOND = 133, IDC_CROSS_ZOOM = 277 };
    static constexpr int kCursorSquare = 40;

    explicit CCaptureDlg(CWnd* parent = nullptr);
    ~CCaptureDlg() override;
    CCaptureDlg(const CCaptureDlg&) = delete;
    CCaptureDlg& operator=(const CCaptureDlg&) = delete;

    // ---- inputs ----
    int m_bWindowMode = 0;
    int m_bZoom = 0;
    int m_nZoomSize = 40;
    int m_bShadeOutside = 0;
    int m_bCaptureCursor = 0;
    int m_bCursorShadow = 0;
    int m_bCursorGlow = 0;
    // A line along the bottom of the overlay telling what to do, when set.
    CString m_strStatus;
    // A rectangle whose right differs from its left is cut at once; on
    // return the chosen rectangle, normalised, not clipped.
    CRect m_rcPreset{0, 0, 0, 0};
    // Shown instead of the screen: 24-bit R, G, B rows top-down.
    const BYTE* m_pImageRGB = nullptr;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;

    // ---- outputs ----
    // The chosen part of the frozen picture, 24-bit R, G, B rows top-down
    // (empty when confirmed without a pick).
    std::vector<BYTE> m_resultRGB;
    int m_nResultWidth = 0;
    int m_nResultHeight = 0;
    CString m_strWindowText;
    // Why the screen could not be read (the run then ends as cancelled).
    CString m_strRefusal;

    // ---- state ----
    // The frozen picture: 32-bit, rows top-down, in the screen's own pixels.
    CBitmap m_bmpScreen;
    BYTE* m_pScreenBits = nullptr;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    CRect m_rcMonitor{0, 0, 0, 0};
    CString m_strDevice;
    int m_rcSel[4] = {-1, -1, -1, -1};
    int m_bStarted = 0;
    int m_bImageShown = 0;
    CRect m_rcImage{0, 0, 0, 0};
    // Screen pixels per window unit (2 at a device pixel ratio of 2): the
    // picture, the selection, the marks and the label are in the screen's
    // pixels, the window and the mouse's client points in units.
    int m_nScale = 1;

    // Steps of the run, callable alone by tests.
    void FreezeScreen();
    void LayOutImage();
    // Draws the pointer into the frozen picture as the cursor options say.
    void DrawPointer();
    // Cuts the current selection; FALSE when it is empty after clipping.
    BOOL Finish();
    // Everything the overlay shows, into dc (client coordinates).
    void PaintOverlay(CDC* dc);
    // Region mode: the corner that moves follows client point p.
    void TrackPoint(CPoint p);
    // Window mode: the window under client point p becomes the selection.
    void PickWindowAt(CPoint p);
    // The label " w x h " and the box behind it, or an empty box when none shows.
    CString SizeLabel(CRect* box) const;
    // Blends the 40 x 40 square at corner as the shadow (glow FALSE) or the red glow.
    void BlendPointerHalo(CPoint corner, const std::vector<BYTE>& saved, BOOL glow);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void MakeScreenBitmap(int width, int height);
    void ShowOverlay();
    void ToggleZoom();
    void EndRun(int result);
    // The area the marks of the current state cover, client coordinates.
    CRect MarksArea() const;
    void RepaintMarks(const CRect& before);
    CPoint AnchorPoint() const { return CPoint(m_rcSel[0], m_rcSel[1]); }
    CPoint MovingPoint() const { return CPoint(m_rcSel[2], m_rcSel[3]); }
    CRect NormalSelection() const;
    CPoint ToPixels(CPoint client) const { return CPoint(client.x * m_nScale, client.y * m_nScale); }
    void PaintWindowMode(CDC* dc);
    void PaintRegion(CDC* dc);
    void PaintLoupe(CDC* dc);
    void PaintSizeLabel(CDC* dc);
    void VeilBand(CDC* dc, const CRect& band);

    CPen m_penThin;
    CPen m_penThick;
    CBitmap m_bmpPattern;
    CBrush m_brushPattern;
    CFont m_font;
    HCURSOR m_cursorFirst = nullptr;
    HCURSOR m_cursorSecond = nullptr;
    HCURSOR m_cursorZoom = nullptr;
    bool m_grabbed = false;
};

// Registers the overlay's cursors 132, 133 and 277 from our own pictures
// (the picker's 135 and 21800 are the Options pane artwork's); safe to call
// more than once.
void RegisterCaptureCursors();
// The picture of one of those cursors at scale 1 or 2: B, G, R, A rows
// top-down, with its hot spot; false for another id.
bool CaptureCursorPicture(UINT id, int scale, std::vector<BYTE>& bgra, int& side, CPoint& hotSpot);

class ICaptureOverlayServices;

// This overlay as the document's captures run it; the start installs it.
ICaptureOverlayServices& CaptureDlgOverlay();
