#pragma once
// The program's one road into the effect engine. The engine keeps one global
// graph, one list of published parameters and one parameter panel; a
// wrapper's life spans one effect-graph dialog: making it gives the dialog a
// fresh empty graph, destroying it frees all the engine holds. One wrapper
// drives the engine at a time, on the UI thread.
//
// Results of the engine are passed on as they are; the wrapper shows nothing.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"

class CWnd;

class CNodfxProcess {
public:
    CNodfxProcess();
    virtual ~CNodfxProcess();
    CNodfxProcess(const CNodfxProcess&) = delete;
    CNodfxProcess& operator=(const CNodfxProcess&) = delete;

    // Non-zero when loaded; only then does the path become the loaded path.
    int LoadNodfx(const CString& path);
    CString GetLoadedPath() const { return m_loadedPath; }
    CString GetLoadedFileName() const { return FileNameFromPath(m_loadedPath); }
    // The text after the last backslash; the whole text when there is none.
    static CString FileNameFromPath(const CString& path);

    void SetMessages(unsigned done, unsigned aborted, unsigned progress);
    void CreateMultiControl(CWnd* parent, const RECT& rect, COLORREF background);
    void SetMultiControlLabelColor(COLORREF color1, COLORREF color2);
    void UpdateMultiControl(int flag, CWnd* wnd);
    void MultiControlLock(int flag);

    // Pixels are 32-bit BGRA, bottom row first, packed; the engine copies them.
    static int ProcessQuickImageNoMT(BYTE* bits, int width, int height, CWnd* notify, int mainWidth,
                                     int mainHeight, double scale);
    static int ProcessFullImage(BYTE* bits, int width, int height, CWnd* notify);
    int IsRunning();
    int IsFinalImage();
    void Abort(int wait);

    // Both 0 when there is no output.
    void GetOutputSize(int& width, int& height);
    int GetOutputBuffer(BYTE* dst, int width, int height);
    // "Version 2.00", with "S" appended when the engine carries its own imaging kit.
    CString GetVersionText();

private:
    CString m_loadedPath;
};
