// Construction, defaults and the default behaviour of the virtual operations.

#include "engine/GraphNode.h"

#include <cstring>

namespace torvane {

// Puts a new node into a known state and supplies the fallback behaviour a node class inherits
// when it overrides nothing. Both constructors run AllocateBuffers and then InitDefaults. The
// image fallbacks end in CopyInput, which lets CheckInput vet the source first; they return 1 once
// the output holds a copy, or 0 with the reason left in the status text.
CGraphNode::CGraphNode()
{
    AllocateBuffers();
    InitDefaults();
}

// Delegating first matters: InitDefaults writes placeholder texts, which the three arguments then
// replace.
CGraphNode::CGraphNode(const CString& name, const CString& description, const CString& icon) : CGraphNode()
{
    m_name = name;
    m_description = description;
    m_icon = icon;
}

CGraphNode::~CGraphNode() = default;

// Reserves no pixels: it clears the pointers and sets how each bitmap treats its GDI cache.
void CGraphNode::AllocateBuffers()
{
    m_master = nullptr;
    m_editorWnd = nullptr;
    m_editorHwnd = nullptr;
    m_output.DisableGdiCache();
    m_preview.EnableGdiCache();
}

void CGraphNode::InitDefaults()
{
    m_status.Empty();
    m_id = -1;
    m_typeId = 0;
    m_x = m_y = 0;
    m_width = 100;
    m_height = 50;
    m_showCaption = 1;
    m_name = u"default";
    m_keywords.Empty();
    m_description = u"none";
    m_icon = u"default";
    m_isUtility = 0;
    // A new node starts dirty and without a valid output, the reverse of what SetValid leaves.
    m_dirty = 1;
    m_outputValid = 0;
    m_isControl = 0;
    m_aux = -1;
    m_value = 0.5;
    m_valueParam = 0;
    m_savedValue = 0.5;
    m_state = 0;
    m_storedOption = 0;
    m_visits = 0;
    m_numInputs = 1;
    m_numOutputs = 1;
    m_collapsedWidth = m_collapsedHeight = 50;
    std::memset(m_curveX, 0, sizeof m_curveX);
    std::memset(m_curveY, 0, sizeof m_curveY);
    // Identity curve: entry 128 holds 128, so a lookup changes nothing until a curve is set.
    for (int i = 0; i < 256; ++i)
        m_curveTable[i] = static_cast<BYTE>(i);
    m_curveCount = 0;
    m_input1 = m_input2 = 0;
    // COLORREF keeps red in the low byte, so this is red 56, green 61, blue 72.
    m_color = 0x483D38;
    m_color2 = 0x828282;
    m_useCount = 0;
    // With both counts at 0 the master's last-use test compares 1 with 0 and fails, so no picture
    // is handed over.
    m_useTotal = 0;
    m_number = 0;
    m_groupId = 0;
    m_collapsed = 0;
    m_hidden = 0;
    m_pinSide = 0;
    m_noHighlight = 0;
    m_ws1 = m_ws2 = 0;
    m_deviceItem = 0;
    m_ws3 = m_ws4 = 0;
    m_previewOnly = 0;
    m_isPin = 0;
    m_notProcessed = 0;
    m_collapsedSide = 0;
    m_category = 0;
    m_keepPreview = 0;
    m_showInDevices = 0;
    m_histLow = 0;
    m_histHigh = 255;
    m_histMid = 0;
    m_histMode = 0;
    m_maskChannel = 0;
    m_timeMs = 0;
    m_isSlow = 0;
    m_isMemoryHeavy = 0;
    m_keepOutput = 0;
    m_noAutoResize = 0;
    m_snapshot = 0;
    m_settingShown = 0;
    m_isSetting = 0;
    m_order = 0;
    m_bypass = 0;
    m_wasBypassed = 0;
    m_syncParam = -1;
    m_hasPublished = 0;
    m_linkStyle = 0;
}

// Success leaves m_status alone, so an earlier message stays until something else clears it.
int CGraphNode::CheckInput(const CQuickBitmap* in)
{
    if (!in) {
        m_status = u"Serious Error";
        return 0;
    }
    if (!in->IsValid()) {
        m_status = u"No Valid Input";
        return 0;
    }
    return 1;
}

// Stops at the first failure, so the status describes a even when b is bad too.
int CGraphNode::CheckInputs(const CQuickBitmap* a, const CQuickBitmap* b)
{
    return CheckInput(a) && CheckInput(b);
}

// On failure m_output keeps its former picture; callers must go by the result.
int CGraphNode::CopyInput(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    m_output.CopyFrom(*in);
    return 1;
}

// Default behaviour of the virtual operations ----------------------------------

void CGraphNode::SerializeExtra(CArchive&, int) {}
void CGraphNode::ExportParam(int, CGraphParamItem*) {}
void CGraphNode::GetParamSaveText(int, CString*) {}

int CGraphNode::ProcessPair(const CQuickBitmap*, const CQuickBitmap*)
{
    return 0;
}

// The type is tested before the input, so another type fails even with a good picture.
int CGraphNode::Process(const CQuickBitmap* in)
{
    if (m_typeId != 0 && m_typeId != 1) {
        m_status = u"Serious Error";
        return 0;
    }
    return CopyInput(in);
}

// The first image is ignored and may be null.
int CGraphNode::QuickProcessPair(const CQuickBitmap*, const CQuickBitmap* b)
{
    return CopyInput(b);
}

int CGraphNode::QuickProcess(const CQuickBitmap* in)
{
    return CopyInput(in);
}

int CGraphNode::OnLButtonUp(CPoint, UINT) { return 0; }
int CGraphNode::OnMouseMove(CPoint, UINT) { return 0; }
int CGraphNode::OnLButtonDown(CPoint, UINT) { return 0; }
int CGraphNode::OnDoubleClick(CPoint, UINT) { return 0; }
int CGraphNode::OnMouseWheel(CPoint, UINT, int) { return 0; }
int CGraphNode::OnButton(int, int) { return 0; }
int CGraphNode::OnButtonNotify(int, int, CWnd*) { return 0; }
int CGraphNode::OnParamChanged(int) { return 0; }

int CGraphNode::SetViewContext(int, int, int, int, double, double, double, double, double)
{
    return 0;
}

int CGraphNode::ReadEditorWindow(CWnd*) { return 0; }
void CGraphNode::LoadFromPath(const CString&) {}

} // namespace torvane
