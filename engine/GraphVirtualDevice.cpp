/*
 * Runs a whole inner graph as one node. Loading, from a record or from a chosen file, fills
 * m_graph and m_params, which belong together because the published entries are bound to nodes of
 * that graph. Process puts the input pixels into the inner main-image node, picks a full or quick
 * run from the size last given to SetViewContext, runs the graph and copies the inner output
 * node's image out. Button presses and parameter changes are handed on to the inner graph through
 * m_params.
 */
#include "engine/GraphVirtualDevice.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodfxFile.h"
#include "engine/UserData.h"
#include "platform/framework/Archive.h"
#include "platform/framework/File.h"
#include "platform/windowing/FileDialog.h"

#include <algorithm>

namespace torvane {

namespace {

// Depth of the effect records being read on this thread.
thread_local int t_readingDepth = 0;

// Counts one level while reading; stored effects were read or built here.
class NestingGuard {
public:
    explicit NestingGuard(bool reading) : m_reading(reading)
    {
        if (!m_reading)
            return;
        // The throw comes before the increment, and a constructor that throws gets no destructor
        // call, so the count stays balanced. Eight levels may be open at once; the ninth is
        // refused.
        if (t_readingDepth >= CGraphVirtualDevice::kMaxNesting)
            AfxThrowArchiveException(CArchiveException::badSchema);
        ++t_readingDepth;
    }
    ~NestingGuard()
    {
        if (m_reading)
            --t_readingDepth;
    }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    bool m_reading;
};

} // namespace

// m_graph is set from the start and only ever replaced by another graph, so the methods here use
// it without a null test.
CGraphVirtualDevice::CGraphVirtualDevice() : m_graph(std::make_unique<CGraphMaster>())
{
    m_name = u"Virtual Effect";
    m_description = u"Load and encapsulate Virtual Effect file (*.nodfx) as a single object. A Virtual Effect is a "
                    u"previously Exported Full Torvaan project, that will then behave as any other single object.";
    m_icon = u"virtual";
    m_keywords = u"nodfx";
    SetOptionFlag(1);
    SetNumInputs(1);
    SetNumOutputs(1);
    m_width = 100;
    m_height = 100;
    m_color = 0x483D38;
    m_color2 = 0x828282;
    m_keepPreview = 1;
    AddParameter(u"Load Virtual Effect (.nodfx)", 0, 0, 1, kParamButton, 0);
}

CGraphVirtualDevice::~CGraphVirtualDevice() = default;

void CGraphVirtualDevice::SerializeExtra(CArchive& ar, int mode)
{
    // The guard has to live until m_graph->Serialize returns, because an effect inside the inner
    // graph comes back into this method from there.
    NestingGuard guard(ar.IsLoading());
    SerializeHelpText(ar, m_helpText);
    m_params.SerializePublished(ar);
    m_graph->Serialize(ar, mode);
}

void CGraphVirtualDevice::OnGraphLoaded()
{
    ExportPublishedParams(*m_graph, m_params);
}

int CGraphVirtualDevice::ProcessPair(const CQuickBitmap*, const CQuickBitmap*)
{
    return 0;
}

int CGraphVirtualDevice::Process(const CQuickBitmap* in)
{
    // An abort from now on reaches the inner run; one before belongs to an earlier run.
    m_graph->ClearStop();
    if (!in) {
        m_status = u"Serious Error";
        return 0;
    }
    const int width = in->GetWidth();
    const int height = in->GetHeight();
    if (!in->IsValid() || width == 0 || height == 0) {
        m_status = u"No Valid Input";
        return 0;
    }
    // The input is the fallback result: a later return of 0, or an inner graph without its output
    // node, leaves this copy in m_output.
    m_output.CopyFrom(*in);
    if (m_graph->GetNodeCount() == 0)
        return 0;

    // The input goes in as the host's image would, without a preview picture.
    CGraphNode* main = m_graph->FindNode(m_graph->m_mainImageId);
    if (main) {
        main->SetOutputPixels(in->GetBits(), width, height);
        main->m_outputValid = 1;
        main->m_dirty = 0;
        main->m_state = 0;
    }
    // With a full size of 1920 by 1080, an input of 960 by 540 makes a quick run. Before the first
    // SetViewContext the full size is 0 by 0, which no input accepted above can match, so that is
    // a quick run too.
    m_graph->m_finalRun = width == m_fullWidth && height == m_fullHeight ? 1 : 0;
    // A damaged effect without its main-image node gives the input back.
    if (!main || !main->HasValidOutput())
        return 0;
    if (m_graph->m_finalRun)
        m_graph->PrepareFullRun();
    else
        m_graph->PrepareQuickRun();

    // What stays when the inner run never reaches its Output node.
    m_graph->ShowOutputPlaceholder();
    m_graph->Run();
    if (m_graph->RunFailed()) {
        // The inner node that threw says why; the effect has no result.
        for (int i = 0; i < m_graph->GetNodeCount(); ++i) {
            // The loop doesn't stop at the first hit: with several failed nodes, the last one in
            // list order gives the message.
            const CGraphNode* node = m_graph->GetNodeAt(i);
            if (node && node->m_state == 1 && !node->m_status.IsEmpty())
                m_status = node->m_status;
        }
        return 0;
    }
    for (int i = 0; i < m_graph->GetNodeCount(); ++i) {
        const CGraphNode* node = m_graph->GetNodeAt(i);
        if (node && node->m_state > 0) {
            // An inner node's state above 0 marks this node as well, but the image is still
            // delivered and the result stays 1.
            m_state = 1;
            break;
        }
    }
    if (const CGraphNode* output = m_graph->FindNode(m_graph->m_outputId))
        m_output.CopyFrom(output->m_output);
    return 1;
}

void CGraphVirtualDevice::Abort()
{
    m_graph->RequestStop();
    m_graph->AbortNodes();
}

int CGraphVirtualDevice::OnButton(int index, int value)
{
    // A fresh node holds the two default nodes: its one button loads an effect.
    if (m_graph->GetNodeCount() == 2) {
        if (index == 0)
            LoadEffectDialog();
        return 1;
    }
    m_graph->PressPublishedButton(m_params, index, value, nullptr);
    return 1;
}

int CGraphVirtualDevice::OnButtonNotify(int, int, CWnd*)
{
    return 0;
}

int CGraphVirtualDevice::OnParamChanged(int index)
{
    m_graph->ApplyPublishedEntry(m_params, index);
    return 0;
}

int CGraphVirtualDevice::SetViewContext(int viewWidth, int viewHeight, int mainWidth, int mainHeight, double left,
                                        double top, double f3, double f4, double scale)
{
    // A zero dimension is refused before anything is stored, so the last usable full size stays in
    // force.
    if (viewWidth == 0 || viewHeight == 0 || mainWidth == 0 || mainHeight == 0)
        return 0;
    m_fullWidth = viewWidth;
    m_fullHeight = viewHeight;
    for (int i = 0; i < m_graph->GetNodeCount(); ++i) {
        CGraphNode* node = m_graph->GetNodeAt(i);
        if (!node)
            continue;
        node->SetViewContext(viewWidth, viewHeight, mainWidth, mainHeight, left, top, f3, f4, scale);
        // This test must follow the node's own SetViewContext: an effect nested inside raises its
        // m_isSlow during that call. Bypassed nodes don't count, and the flag is only raised here,
        // never cleared.
        if (node->m_isSlow && node->m_bypass == 0)
            m_isSlow = 1;
    }
    return 1;
}

int CGraphVirtualDevice::ReadEditorWindow(CWnd*)
{
    return 0;
}

void CGraphVirtualDevice::LoadEffectDialog()
{
    // The folder needs a named variable: lpstrInitialDir holds just a pointer to its text, which
    // must stay valid until DoModal returns.
    const CString folder = CUserData(u"Torvane", 0).GetSubFolder(u"NODFX");
    CFileDialog dialog(TRUE, u"*.nodfx", u"*.nodfx", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                       u"Torvane Zazovur Izuvuz|*.nodfx||");
    dialog.m_ofn.lpstrTitle = u"Load Nodfx file";
    dialog.m_ofn.lpstrInitialDir = folder.GetString();
    if (dialog.DoModal() == IDOK)
        LoadEffectFile(dialog.GetPathName());
}

int CGraphVirtualDevice::LoadEffectFile(const CString& path)
{
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead))
        return 0;
    // Read beside the node's own effect: a refused or damaged file loses nothing.
    auto graph = std::make_unique<CGraphMaster>();
    CGraphParameter published;
    NodfxHeader header;
    if (LoadNodfxFile(file, *graph, published, header) != NodfxLoad::loaded)
        return 0;
    // This destroys the old inner graph, so a pointer got earlier from GetEmbeddedGraph is no
    // longer valid. The parameters follow at once, since their bindings refer to nodes of the new
    // graph.
    m_graph = std::move(graph);
    m_params.CopyFrom(published);
    m_name = header.m_name;
    m_description = header.m_description;
    m_color = static_cast<COLORREF>(header.m_color1);
    m_color2 = static_cast<COLORREF>(header.m_color2);
    // The size in the file is limited to 50 to 150 units: a width of 400 becomes 150, and 0
    // becomes 50.
    m_width = std::clamp(header.m_boxWidth, kMinBox, kMaxBox);
    m_height = std::clamp(header.m_boxHeight, kMinBox, kMaxBox);
    // A file without a valid thumbnail leaves the node's present preview in place.
    if (header.m_thumbnail.IsValid())
        m_preview.CopyFrom(header.m_thumbnail);
    m_helpText = header.m_helpText;
    m_graph->ResetMainImageResize();
    return 1;
}

} // namespace torvane
