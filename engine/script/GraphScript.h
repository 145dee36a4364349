#pragma once
// The script node (type 102): runs its script on the input image and gives
// the image the script hands over, or the input when the script hands over
// nothing. Six hidden parameters feed the script's VAR1 to VAR6. A preview
// on a reduced image is protected by the host's time-out; a full-size or
// final run is not, and ends only with the script or the graph's stop. A run
// that ends any other way than normally shows a red notice on black.

#include "engine/GraphNode.h"
#include "engine/script/AngelScriptEngine.h"

namespace torvane {

class CGraphScript : public CGraphNode {
public:
    static constexpr int kTypeId = 102;
    static constexpr int kVariables = 6;
    // A run longer than this marks the node as slow.
    static constexpr DWORD kSlowRunMs = 3000;

    CGraphScript();

    void OnCreate() override { m_script.CreateEngine(); }
    // From any thread: ends a running script at its next suspension point.
    void Abort() override { m_script.Abort(); }
    void SerializeExtra(CArchive& ar, int) override { m_script.Serialize(ar); }
    void ResetParams() override;
    int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b) override;
    int Process(const CQuickBitmap* in) override;
    int OnDoubleClick(CPoint point, UINT flags) override;
    // The "Edit Script" button has no editor to open.
    int OnButton(int, int) override { return 1; }
    int SetViewContext(int fullWidth, int fullHeight, int mainWidth, int mainHeight, double left, double top,
                       double right, double bottom, double scale) override;

    // Replaces the source by a UTF-16LE file (a leading byte-order mark is
    // dropped). 1 for an empty path or a file read, 0 when it cannot be
    // opened (source kept) or is too large to hold (source emptied).
    int LoadScriptFile(const CString& path);
    // A black picture of width × height with text centred in red.
    void DrawAbortMessage(int width, int height, const CString& text);
    // "Modules/default.tvscript" beside the program, found ignoring case.
    static CString DefaultScriptPath();

    CAngelScriptEngine m_script;
    double m_zoom = 1.0;
    int m_fullWidth = 1;
    int m_fullHeight = 1;

private:
    void SetScriptVariables();
    // Loads when not built, runs when built; the host's result, 0 when nothing ran.
    int RunScript(const CQuickBitmap* a, const CQuickBitmap* b, int protectedRun);
    // The abort picture for a failed run, state 4; returns 0.
    int Failed(const CQuickBitmap& in);
};

} // namespace torvane
