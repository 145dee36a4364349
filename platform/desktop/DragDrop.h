#pragma once
// Drag and drop between windows and programs (XDND, through Qt), in the
// clipboard's formats (see Clipboard.h for what other programs see).
//   COleDropTarget   a window's handler of drags that pass over it
//   COleDataObject   the data of the drag, read in clipboard formats
//   COleDataSource   data offered by a drag this program starts
//   DragAcceptFiles  files dropped on a window arrive as WM_DROPFILES

#include "platform/framework/GlobalMemory.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/windowing/WindowTypes.h"

#include <memory>
#include <utility>
#include <vector>

class CWnd;
class QMimeData;

typedef DWORD DROPEFFECT;
typedef UINT CLIPFORMAT;
typedef HGLOBAL HDROP;

inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;
inline constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;
// The Alt key in a drag's key state (beside the MK_ bits of mouse messages).
inline constexpr DWORD MK_ALT = 0x20;

class COleDataObject {
public:
    COleDataObject() = default;
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    BOOL IsDataAvailable(CLIPFORMAT format) const;
    // A block of the data in format, or null. The block belongs to the data
    // object and is freed with it: lock and read it, never free it.
    HGLOBAL GetGlobalData(CLIPFORMAT format);

    // The drag's data, for the drop handling of the layer.
    void Attach(const QMimeData* mime);

private:
    const QMimeData* m_mime = nullptr;
    std::vector<HGLOBAL> m_handedOut;
};

class COleDataSource {
public:
    COleDataSource() = default;
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes the block (freed by the source); a format cached again replaces
    // its earlier block.
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL data);
    void Empty();
    // Runs the drag until the user drops or cancels; answers the effect the
    // drop target chose, DROPEFFECT_NONE when nothing took it. Starts from
    // the window holding the mouse capture, else the focus or the active
    // window; without any of them nothing is dragged.
    DROPEFFECT DoDragDrop(DWORD allowedEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT startRect = nullptr);

    // The cached data as MIME data (the caller owns it); null when no block
    // could be converted.
    QMimeData* MakeMimeData() const;

private:
    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> m_cache;
};

class COleDropTarget {
public:
    COleDropTarget();
    virtual ~COleDropTarget();
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    // Drags over wnd's client area come to this object from now on; FALSE
    // when wnd is not a window or already has a target.
    BOOL Register(CWnd* wnd);
    void Revoke();

    // keyState: MK_ bits of the buttons and modifiers; point: client pixels.
    virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
    virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
    virtual void OnDragLeave(CWnd* wnd);
    // A window with scroll bars scrolls one line when the pointer rests
    // within the inset of an edge, and the effect carries DROPEFFECT_SCROLL.
    virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

    static constexpr int kScrollInset = 11;

private:
    HWND m_hwnd = nullptr;
};

// Files dropped on the window are posted to it as WM_DROPFILES, wParam an
// HDROP that the handler reads with DragQueryFile and releases with DragFinish.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of files. file null: the length of file
// index (without the terminator). Else copies at most count - 1 units and a
// terminator and answers the units copied. 0 for a damaged block or a bad index.
UINT DragQueryFile(HDROP drop, UINT index, LPTSTR file, UINT count);
void DragFinish(HDROP drop);

class CDragDrop {
public:
    // Plays a drag of source's data over hwnd at client point, ending in a
    // drop when drop is set (else the drag leaves), through the same events
    // the desktop delivers. Answers the effect the window chose. For tests.
    static DROPEFFECT PlayForTests(HWND hwnd, const COleDataSource& source, CPoint point, DWORD keyState,
                                   bool drop);
};
