#pragma once
// The base of every node of an effect graph. It carries what the graph needs
// to know of a node without knowing its class: identity and box in the
// workspace, display texts, the parameter list, the ids of at most two source
// nodes, the output image, the evaluation state and behaviour flags, and the
// virtual operations a node class overrides.
//
// A node class sets its texts, box, colours, input and output counts and flags
// in its constructor and appends its parameters with AddParameter in display
// order (files store parameters by that index).
//
// The fields are the node record: the graph master, the evaluation and the
// record routines read and write them directly. Parameters go through the
// list, whose lock makes them safe to read while the worker writes them.

#include "engine/GraphParameter.h"
#include "engine/imaging/QuickBitmap.h"
#include "platform/framework/Rect.h"
#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"

#include <functional>

class CArchive;
class CDC;
class CWnd;

namespace torvane {

class CGraphMaster;

class CGraphNode {
public:
    static constexpr int kPluginTypeId = 0xFFFFFF;
    static constexpr int kCurvePoints = 10;

    CGraphNode();
    CGraphNode(const CString& name, const CString& description, const CString& icon);
    virtual ~CGraphNode();
    CGraphNode(const CGraphNode&) = delete;
    CGraphNode& operator=(const CGraphNode&) = delete;

    // Virtual operations, in the order of the node contract -------------------
    virtual void OnCreate() {}
    // Called from the stopping thread while the worker may be inside Process:
    // an override only sets a flag its process polls.
    virtual void Abort() {}
    virtual void ApplySetting() {}
    virtual void OnBypassed() { m_wasBypassed = 1; }
    virtual void SerializeExtra(CArchive& ar, int flag);
    virtual void OnGraphLoaded() {}
    virtual void ExportParam(int index, CGraphParamItem* entry);
    virtual void GetParamSaveText(int index, CString* text);
    virtual void ResetParams() {}
    virtual int ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b);
    // Types 0 and 1 copy their input; any other type fails ("Serious Error").
    virtual int Process(const CQuickBitmap* in);
    // Preview stand-ins: copy the input-2 image, or the one input.
    virtual int QuickProcessPair(const CQuickBitmap* a, const CQuickBitmap* b);
    virtual int QuickProcess(const CQuickBitmap* in);
    // The default look (GraphNodeDraw.cpp): types 0 and 1 a box with their
    // preview above zoom 1, every other type the box with its icon.
    virtual int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom);
    // Fills width × height RGB pixels with the node's icon; grey 64 without one.
    virtual int GetIcon(BYTE* rgb, int width, int height);
    // Editor-side mouse handling, in workspace units; the engine never calls these.
    virtual int OnLButtonUp(CPoint point, UINT flags);
    virtual int OnMouseMove(CPoint point, UINT flags);
    virtual int OnLButtonDown(CPoint point, UINT flags);
    virtual int OnDoubleClick(CPoint point, UINT flags);
    virtual int OnMouseWheel(CPoint point, UINT flags, int delta);
    virtual int OnButton(int index, int value);
    virtual int OnButtonNotify(int index, int value, CWnd* wnd);
    virtual int OnParamChanged(int index);
    virtual POINT GetOutputPinPos();
    virtual POINT GetInputPinPos(int which);
    virtual int SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left,
                               double top, double right, double bottom, double scale);
    virtual int ReadEditorWindow(CWnd* wnd);
    virtual void LoadFromPath(const CString& path);
    // The range a loaded value of parameter index may take, given the range
    // the class declared: a class whose ranges move at run time (a range
    // selector, a list that grows) widens it to every range it can set.
    virtual void WidenDeclaredRange(int index, double* min, double* max) const;

    // The node record of effect-graph files, both directions (GraphNodeRecord.cpp).
    // Storing writes the id, the inputs and the position less the offsets (an
    // input dropped or below 0 as 0); loading adds them back. The mode is
    // stored; a record of mode 0 carries the kept preview picture.
    void Serialize(CArchive& ar, int idOffset, int xOffset, int yOffset, int dropInput1, int dropInput2, int mode);

    // The process frame: a missing input sets "Serious Error", one without
    // pixels or size "No Valid Input"; 0 then, else 1. Pairs check A, then B.
    int CheckInput(const CQuickBitmap* in);
    int CheckInputs(const CQuickBitmap* a, const CQuickBitmap* b);
    // The frame's check, then the output becomes a copy of the input (pixels and tags).
    int CopyInput(const CQuickBitmap* in);

    // Box drawing blocks (GraphNodeDraw.cpp, GraphNodeDrawStatus.cpp) ------------
    // A node at origin (ox, oy) and zoom z has the pixel box GetScreenRect;
    // lengths n × z are truncated when they become pixels.
    int DrawWithIcon(CDC* dc, int ox, int oy, int currentId, float z);
    int DrawStandard(CDC* dc, int ox, int oy, int currentId, float z);
    // The box with the node's preview picture below the caption in place of the icon.
    int DrawWithPreview(CDC* dc, int ox, int oy, int currentId, float z);
    // The usual look, with `inside` drawing into the box given the fill
    // (lightened when current) before the selection frame, the pins and the
    // status badges.
    int DrawBoxedLook(CDC* dc, int ox, int oy, int currentId, float z, const std::function<void(COLORREF fill)>& inside);
    // The usual look on a box without the caption band's divider: `inside`
    // draws into the box given the fill (lightened when current) before the
    // selection frame, the pins and the status badges.
    int DrawUndividedLook(CDC* dc, int ox, int oy, int currentId, float z,
                          const std::function<void(COLORREF fill)>& inside);
    void DrawBox(CDC* dc, int ox, int oy, COLORREF fill, COLORREF captionColour, float z);
    void DrawBoxNoDivider(CDC* dc, int ox, int oy, COLORREF fill, COLORREF captionColour, float z);
    void DrawIcon(CDC* dc, int ox, int oy, COLORREF tint, float z);
    void DrawPreview(CDC* dc, int ox, int oy, float z);
    void DrawPins(CDC* dc, int ox, int oy, float z);
    void DrawStatus(CDC* dc, int ox, int oy, float z);
    void DrawBypassed(CDC* dc, int ox, int oy, int currentId, float z);
    void DrawDottedFrame(CDC* dc, int ox, int oy, COLORREF colour, float z);
    void DrawMonitorPanel(CDC* dc, int ox, int oy, COLORREF colour, float z);
    void DrawTag(CDC* dc, const CString& text, int ox, int oy, COLORREF fill, COLORREF textColour, float z);
    // The tag of DrawTag for a box given in pixels: centred on its middle,
    // from 10 z above its bottom edge to 6 z below it.
    static void DrawTagAt(CDC* dc, const CString& text, const RECT& box, COLORREF fill, COLORREF textColour, float z);
    void DrawErrorTag(CDC* dc, const CString& text, int ox, int oy, float z);
    void DrawCenteredText(CDC* dc, const CString& text, int ox, int oy, COLORREF colour, float z);
    RECT GetScreenRect(int ox, int oy, float z) const;
    static RECT ScaleRect(const RECT& rect, int ox, int oy, float z);
    static COLORREF LightenColor(COLORREF colour);
    static COLORREF GetPaletteColor(int index);
    // The icon file for a name: "Modules/<name>.png" beside the program. Empty
    // for an empty name or one that is not a plain file name (a separator,
    // "..", a drive), so that a name from a file never reaches another folder.
    static CString GetIconPath(const CString& name);
    // The histogram picture of image (every fourth pixel of every fourth row)
    // as width × height into m_preview; runs inside Process.
    void RenderHistogramPreview(const CQuickBitmap* image, int width, int height);
    // Reads the icon into m_preview once: a failed read empties m_icon so
    // that the file is never tried again.
    void LoadIconPicture();

    // Status and evaluation support --------------------------------------------
    void SetTypeId(int type);
    void SetValid() { m_outputValid = 1; m_dirty = 0; }
    void ClearDirty() { m_dirty = 0; }
    void SetError() { m_state = 1; m_outputValid = 0; }
    void SetGaveUp() { m_state = 2; m_outputValid = 0; }
    void SetSizeMismatch() { m_state = 3; }
    // Clears the valid mark of an output without pixels.
    int HasValidOutput();
    // Counts one use; in a final run the last use of the previous run's count
    // frees the output.
    int NoteOutputUsed(int finalRun);
    int GetUseCount() const { return m_useCount; }
    CQuickBitmap* GetOutput() { return &m_output; }
    const CQuickBitmap* GetOutput() const { return &m_output; }
    // Null without pixels; width and height may be null.
    BYTE* GetOutputBits(int* width, int* height);
    void SetOutputPixels(const void* bgra, int width, int height);
    int GetOutputColorSpace() const { return m_output.GetColorSpaceTag(); }
    void SetOutputColorSpace(int space) { m_output.SetColorSpaceTag(space); }

    // Identity, box and links ------------------------------------------------------
    int GetID() const { return m_id; }
    CGraphMaster* GetMaster() const { return m_master; }
    int GetNumInputs() const { return m_numInputs; }
    void SetNumInputs(int n) { m_numInputs = n; }
    void SetNumOutputs(int n) { m_numOutputs = n; }
    POINT GetCenter() const;
    int GetInputId(int which) const;
    // Returns the id it replaced.
    int SetInputId(int id, int which);
    int IsSecondInputAtBottom();
    // Null once the window is gone.
    CWnd* GetEditorWindow();
    void SetEditorWindow(CWnd* wnd);

    // Flags ---------------------------------------------------------------------------
    void SetUtilityFlag() { m_isUtility = 1; }
    void SetControlFlag() { m_isControl = 1; }
    void SetValueParamIndex(int index) { m_valueParam = index; }
    void SetPinFlag() { m_isPin = 1; }
    void SetNotProcessedFlag() { m_notProcessed = 1; }
    void SetPreviewOnlyFlag() { m_previewOnly = 1; }
    void SetSlowFlag() { m_isSlow = 1; }
    void SetMemoryFlag() { m_isMemoryHeavy = 1; }
    void SetPersistentOutputFlag() { m_keepOutput = 1; }
    void SetNoAutoResizeFlag() { m_noAutoResize = 1; }
    void SetStoredOption() { m_storedOption = 1; }
    void SetOptionFlag(int category) { m_category = static_cast<BYTE>(category); }
    void HideCaption() { m_showCaption = 0; }
    int IsUtility() const { return m_isUtility; }
    int IsControl() const { return m_isControl; }
    int IsShownInDevice() const { return m_isUtility || m_showInDevices; }

    // Control value -------------------------------------------------------------------
    double GetValue() const { return m_value; }
    // Clamped to [0, 1]; NaN gives 0.
    void SetValue(double v);
    void SaveValue() { m_savedValue = m_value; }
    // The value on a logarithmic knob; setting it lands on a grid of 1/990.
    double GetLogValue() const;
    double SetLogValue(double x);

    // Parameters --------------------------------------------------------------------
    void AddParameter(const CString& text, double value, double min, double max, int kind, double extra);
    void AppendParamText(int index, const CString& text);
    // Clears the binding; the extra value stays.
    void SetParameter(int index, const CString& text, double value, double min, double max, int kind);
    void SetParamValue(int index, double v);
    void SetParamValue01(int index, double f);
    double GetParamValue(int index) const;
    double GetParamValue01(int index) const;
    double GetParamExtra(int index) const;
    int GetParamKind(int index) const;
    CString GetParamText(int index) const;
    CString GetParamListItem(int index, int n) const;
    CGraphParamItem* GetParamEntry(int index);
    int GetParamCount() const;
    int IsParamOn(int index) const;
    CString GetParamNames() const;
    // Delivers pending button presses: a button entry with a value above 0 is
    // reset and the node gets OnButton(index, value). 1 when one was delivered.
    int FireButtons();
    // Bridge pins keep their entries' marks.
    void ClearPublishedMarks();
    void MarkParamPublished(int index);
    CGraphParameter& GetParams() { return m_params; }
    const CGraphParameter& GetParams() const { return m_params; }

    // Curve data ------------------------------------------------------------------------
    // (0, 0) outside 0..9.
    POINT GetCurvePoint(int i) const;
    // Low bytes stored; nothing outside 0..9.
    void SetCurvePoint(int i, int x, int y);
    void SetCurveTable(const BYTE table[256]);

    // Utilities for node classes ----------------------------------------------------------
    static CString GetChannelList(int space, int withComposite, int withExtra);
    static CString GetColorSpaceName(int space, int channel);
    static COLORREF GetCategoryColor(int space, int selected);
    static RECT RectAroundPoint(POINT p, int halfWidth, int halfHeight);
    // Plug-in nodes: loads the library registered under the plug-in id.
    void ReloadPlugin();

    // Fields (the node record stores those marked saved) ----------------------------------
    CQuickBitmap m_preview;
    CQuickBitmap m_output;
    CString m_status;
    int m_id;             // saved
    int m_typeId;         // saved
    int m_x, m_y;         // saved
    int m_width, m_height; // saved
    int m_showCaption;    // saved
    CString m_name;       // saved
    CString m_keywords;
    CString m_description; // saved; "<br>" breaks lines
    CString m_icon;       // saved; a plug-in node keeps its plug-in id here
    int m_isUtility;      // saved
    int m_dirty;
    int m_outputValid;
    int m_isControl;      // saved
    int m_aux;            // saved, not read by the engine
    double m_value;       // saved
    int m_valueParam;
    double m_savedValue;
    int m_state;          // 0 ok, 1 error, 2 given up, 3 size mismatch, 4 aborted
    int m_storedOption;   // saved
    int m_visits;
    int m_numInputs;      // saved
    int m_numOutputs;     // saved
    int m_collapsedWidth, m_collapsedHeight;
    BYTE m_curveX[kCurvePoints];  // saved when m_curveCount > 0
    BYTE m_curveY[kCurvePoints];  // saved when m_curveCount > 0
    BYTE m_curveTable[256];       // saved when m_curveCount > 0
    int m_curveCount;     // saved
    int m_input1, m_input2; // saved
    CGraphParameter m_params; // saved
    COLORREF m_color, m_color2; // saved
    int m_useCount;
    int m_useTotal;       // saved
    int m_number;         // saved
    int m_groupId;        // saved
    int m_collapsed;      // saved
    int m_hidden;         // saved
    int m_pinSide;        // saved: 0 all pins, 1 no input pins, 2 no output pin, 3 neither
    int m_noHighlight;    // saved
    int m_ws1, m_ws2;     // saved, not read by the engine
    int m_deviceItem;     // saved
    int m_ws3, m_ws4;     // saved, not read by the engine
    int m_previewOnly;    // saved
    int m_isPin;          // saved
    int m_notProcessed;   // saved
    int m_collapsedSide;  // saved
    BYTE m_category;
    CWnd* m_editorWnd;
    int m_keepPreview;    // saved
    int m_showInDevices;  // saved
    int m_histLow, m_histHigh, m_histMid, m_histMode;
    BYTE m_maskChannel;
    int m_timeMs;
    BYTE m_isSlow;
    BYTE m_isMemoryHeavy;
    BYTE m_keepOutput;
    BYTE m_noAutoResize;
    BYTE m_snapshot;
    BYTE m_settingShown;
    BYTE m_isSetting;
    int m_order;
    int m_bypass;         // saved
    int m_wasBypassed;
    CGraphMaster* m_master;
    int m_syncParam;
    BYTE m_hasPublished;
    int m_linkStyle;      // saved

private:
    void AllocateBuffers();
    void InitDefaults();

    // The editor window's handle, so that a window destroyed since is never used.
    HWND m_editorHwnd = nullptr;
};

} // namespace torvane
