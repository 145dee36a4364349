#pragma once
// The exported functions of the engine library, shared by the library and
// every host. A host drives the engine only through these: one current graph,
// one list of published parameters and three message numbers live behind
// them. Texts cross as zero-terminated wchar_t strings; the engine counts
// their limits in UTF-16 units, as its files do.
//
// Image buffers are 4 bytes a pixel (B, G, R, A), rows packed, first row the
// bottom row. The engine copies them and keeps no host pointer.
//
// Every export runs in the caller's thread. ProcessFullImage and
// ProcessQuickImage start the worker and return; the worker then sends the
// progress message and the done or aborted command to the notify window.

#include "platform/gdi/GdiTypes.h"

class CDC;
class CRect;
class CWnd;

// Nodes ask the host for an editor or a new run by this message, sent to the
// notify window of the graph's runs (never to the host's main window): wParam
// the node, lParam what is asked.
constexpr unsigned kTorvaneNodeRequestMessage = 2039;
enum TorvaneNodeRequest {
    kTorvaneRequestEditMask = 0,
    kTorvaneRequestEditCrop = 3,
    kTorvaneRequestFileChanged = 4,
};

// Graph life
void torvane_ReInitGraph();
void torvane_CleanMemory();
void torvane_DeInitializeIS6();
// 1 when the file was read; 0 when it could not be opened, is not an effect
// file or is damaged (the graph is then the default graph).
int torvane_LoadNodfx(const wchar_t* path);
const wchar_t* torvane_GetCurrentNODFXCHAR();
int torvane_GetNumObjects();
int torvane_GetVersion();
int torvane_IsIS6Static();
void torvane_standalone(unsigned char* a, int aw, int ah, unsigned char* b, int bw, int bh, int flags);

// Messages: done and aborted are WM_COMMAND ids, progress a message number.
void torvane_SetMessages(unsigned done, unsigned aborted, unsigned progress);

// Runs
int torvane_ProcessFullImage(unsigned char* bits, int width, int height, CWnd* notify);
int torvane_ProcessFullImageNoMT(unsigned char* bits, int width, int height, CWnd* notify);
int torvane_ProcessQuickImage(unsigned char* bits, int width, int height, CWnd* notify, int fullWidth,
                              int fullHeight, double scale);
int torvane_ProcessQuickImageNoMT(unsigned char* bits, int width, int height, CWnd* notify, int fullWidth,
                                  int fullHeight, double scale);
int torvane_ProcessQuickImageNoMTEx(unsigned char* bits, int width, int height, CWnd* notify, int fullWidth,
                                    int fullHeight, double left, double top, double right, double bottom,
                                    double scale);
int torvane_TestProcessNoMT();
void torvane_Abort(int wait);
int torvane_IsRunning();
int torvane_IsFinalImage();
int torvane_HasErrors();
void torvane_ProcessCleanUpMemory();

// Output
void torvane_GetOutputSize(int& width, int& height);
int torvane_GetOutputBuffer(unsigned char* dst, int width, int height);
void torvane_GetStepPreviewSize(int& width, int& height);
void torvane_GetStepPreview(unsigned char* dst, int width, int height);

// Drawing the graph as a node workspace (TorvaneApiDraw.cpp). Origins are in
// workspace units, clip in view units (workspace units plus the origin);
// colours 0x00BBGGRR. Draw, GetDrawFlow and GrabCurrentNode paint nothing
// without a graph or while a threaded run is going; GetDrawSize gives 0 × 0
// without a graph.
void torvane_Draw(CDC* dc, int x, int y, CRect clip, float zoom, int plain);
void torvane_GetDrawSize(int& width, int& height);
// The whole graph at its extent's size: for rows and columns inside both
// picture and buffer, the colour bytes; alpha and the rest stay as they were.
void torvane_GetDrawFlow(unsigned char* dst, int width, int height);
// Node 0 is the main-image node; the card's node box has its bottom-left
// corner at (x, y) of the width × height picture.
void torvane_GrabCurrentNode(CDC* dc, unsigned char* dst, int width, int height, unsigned nodeId,
                             unsigned long background, int x, int y);
// Needs no graph.
void torvane_DrawMessageCHAR(CDC* dc, const wchar_t* text, int x, int y, unsigned long fill,
                             unsigned long textColour);

// Published parameters (i is the place in the published list)
int torvane_GetNumParams();
double torvane_GetParams(int i);
double torvane_GetParam01(int i);
void torvane_GetAllParams(int i, int& kind, double& value, double& min, double& max, double& extra);
const wchar_t* torvane_GetParamLabelCHAR(int i);
void torvane_SetParams(int i, double value);
void torvane_SetParam01(int i, double t);

// The parameter panel (TorvaneApiPanel.cpp). Background 0 is the desktop's
// button colour, 1 the panel's own, 2 and more that colour (0x00BBGGRR).
// After every notification of the panel (WM_HSCROLL to parent) the host
// calls torvane_UpdateMultiControl(1, ...) to move the values into the graph.
void torvane_CreateMultiControl(CWnd* parent, RECT rect, COLORREF background);
void torvane_DeleteMultiControl();
HWND torvane_GetMultiControlHWND();
void torvane_ResizeMultiControl(CWnd* parent, RECT rect);
void torvane_SetMultiControlLabelColor(COLORREF face, COLORREF text);
void torvane_MultiControlLock(int lock);
void torvane_UpdateMultiControl(int apply, CWnd* notify);
// The same for a panel the host made; anything but the engine's panel class is ignored.
void torvane_UpdateExtMultiControl(CWnd* panel, int apply, CWnd* notify);

// Inputs: the n-th image-input node (from 0, in list order) reads path.
void torvane_ReplaceInputCHAR(int n, const wchar_t* path);
