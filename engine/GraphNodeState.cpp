// Status and evaluation support, the editor window and plug-in reloading.

#include "engine/GraphNode.h"

#include "engine/PluginRegistry.h"
#include "platform/windowing/Wnd.h"
#include "platform/windowing/WindowApi.h"

namespace torvane {

void CGraphNode::SetTypeId(int type)
{
    m_typeId = type;
    if (type == 0)
        m_color = 0x25285A;
    else if (type == 1)
        m_color = 0x5F3221;
}

int CGraphNode::HasValidOutput()
{
    if (m_outputValid && !m_output.IsValid())
        m_outputValid = 0;
    return m_outputValid;
}

int CGraphNode::NoteOutputUsed(int finalRun)
{
    ++m_useCount;
    if (finalRun && m_useCount == m_useTotal) {
        m_output.Free();
        m_outputValid = 0;
    }
    return m_useCount;
}

BYTE* CGraphNode::GetOutputBits(int* width, int* height)
{
    if (width)
        *width = m_output.GetWidth();
    if (height)
        *height = m_output.GetHeight();
    return m_output.IsValid() ? m_output.GetBits() : nullptr;
}

void CGraphNode::SetOutputPixels(const void* bgra, int width, int height)
{
    m_output.FromBGRA(static_cast<const BYTE*>(bgra), width, height);
}

CWnd* CGraphNode::GetEditorWindow()
{
    // The object may have been deleted with its window: only a handle that is
    // still a window and still belongs to the same object is trusted.
    if (m_editorWnd && m_editorHwnd && IsWindow(m_editorHwnd) &&
        CWnd::FromHandlePermanent(m_editorHwnd) == m_editorWnd)
        return m_editorWnd;
    m_editorWnd = nullptr;
    m_editorHwnd = nullptr;
    return nullptr;
}

void CGraphNode::SetEditorWindow(CWnd* wnd)
{
    m_editorWnd = wnd;
    m_editorHwnd = wnd ? wnd->GetSafeHwnd() : nullptr;
}

void CGraphNode::ReloadPlugin()
{
    if (m_typeId != kPluginTypeId)
        return;
    CString id = m_icon;
    id.MakeLower();
    CPluginRegistry::Instance().ScanOnce();
    const CString path = CPluginRegistry::Instance().FindPath(id);
    if (!path.IsEmpty())
        LoadFromPath(path);
}

} // namespace torvane
