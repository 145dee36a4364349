#pragma once
// The exports of the engine library that the program uses, as one table.
// The program links the library at load time and the table starts out as the
// linked exports; tests put a table of their own in its place to stand in
// for the engine.

#include "platform/framework/Types.h"

class CWnd;

struct TorvaneImports {
    void (*ReInitGraph)();
    void (*CleanMemory)();
    int (*IsIS6Static)();
    void (*DeInitializeIS6)();
    int (*LoadNodfx)(const wchar_t* path);
    void (*SetMessages)(unsigned done, unsigned aborted, unsigned progress);
    // The parameter panel's exports.
    void (*CreateMultiControl)(CWnd* parent, RECT rect, COLORREF background);
    void (*SetMultiControlLabelColor)(COLORREF color1, COLORREF color2);
    void (*UpdateMultiControl)(int flag, CWnd* wnd);
    void (*MultiControlLock)(int flag);
    int (*ProcessQuickImageNoMT)(unsigned char* bits, int width, int height, CWnd* notify, int mainWidth,
                                 int mainHeight, double scale);
    int (*ProcessFullImage)(unsigned char* bits, int width, int height, CWnd* notify);
    int (*IsRunning)();
    int (*IsFinalImage)();
    void (*Abort)(int wait);
    void (*GetOutputSize)(int& width, int& height);
    int (*GetOutputBuffer)(unsigned char* dst, int width, int height);
    int (*GetVersion)();
};

// The library's own exports.
const TorvaneImports& LinkedTorvaneImports();
// The table the program calls through.
const TorvaneImports& Torvane();
// Puts a table in place of the linked one (not owned); nullptr restores it.
void SetTorvaneImports(const TorvaneImports* imports);
