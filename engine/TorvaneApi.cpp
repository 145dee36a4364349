// The exported functions: graph life, loading an effect, messages and runs.

#include "engine/TorvaneApi.h"

#include "engine/NodfxFile.h"
#include "engine/TorvaneGlobals.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <cstring>
#include <exception>
#include <vector>

using namespace torvane;

namespace {

constexpr int kInterfaceVersion = 200;
// Side in pixels of the square white image that torvane_TestProcessNoMT runs the graph on.
constexpr int kTestSide = 10;

// Every run prepares the graph the same way: the host's image in, then the
// view context every node receives.
void PrepareRun(CGraphMaster& graph, unsigned char* bits, int width, int height, int viewWidth, int viewHeight,
                double left, double top, double right, double bottom, double scale)
{
    graph.SetMainInput(bits, width, height);
    graph.SetViewContext(viewWidth, viewHeight, left, top, right, bottom, scale);
}

// A run export answers 0 when the work threw (out of memory while taking the
// host's image in, or a node's failure ending a run in the caller's thread):
// nothing escapes into the host.
template <class Work>
int Guarded(CGraphMaster& graph, Work work)
{
    try {
        return work();
    } catch (CException* e) {
        e->Delete();
    } catch (const std::exception&) {
    }
    // An exception skips the line in the work that clears m_starting. Left at 1, it would make
    // torvane_ProcessQuickImage refuse further calls.
    graph.m_starting = 0;
    return 0;
}

// Shared body of the two quick exports that run in the caller's thread. The image is width by
// height, while the view context gets the full size: a 400 x 300 preview of a 4000 x 3000 picture
// passes 4000 and 3000 there, with the scale that GetPreviewScale works out from them.
int QuickNoMT(unsigned char* bits, int width, int height, CWnd* notify, int fullWidth, int fullHeight, double left,
              double top, double right, double bottom, double scale)
{
    CGraphMaster* graph = CurrentGraph();
    if (!graph || width == 0 || height == 0)
        return 0;
    return Guarded(*graph, [&] {
        graph->SetMainInput(bits, width, height);
        const double s = graph->GetPreviewScale(scale, fullWidth, fullHeight);
        graph->SetViewContext(fullWidth, fullHeight, left, top, right, bottom, s);
        graph->RunQuickNow(notify);
        return graph->RunFailed() ? 0 : 1;
    });
}

} // namespace

// Graph life ---------------------------------------------------------------------------------

void torvane_ReInitGraph()
{
    TorvaneGlobals& g = Globals();
    // The old graph is destroyed before the new one is built, so the two never exist together. The
    // published list is emptied too, because its entries are bound to nodes of the graph that just
    // went.
    g.graph.reset();
    g.graph = std::make_unique<CGraphMaster>();
    g.published.RemoveAll();
    g.GiveMessages(*g.graph);
}

void torvane_CleanMemory()
{
    // Afterwards there is no graph, and the exports that look one up return their no-graph answer
    // until torvane_ReInitGraph or torvane_LoadNodfx makes another.
    Globals().graph.reset();
    DeletePanel();
}

void torvane_DeInitializeIS6()
{
    // The imaging layer holds no library-wide state to shut down here.
    torvane_CleanMemory();
}

int torvane_LoadNodfx(const wchar_t* path)
{
    TorvaneGlobals& g = Globals();
    if (!g.graph)
        g.graph = std::make_unique<CGraphMaster>();
    CGraphMaster& graph = *g.graph;
    g.GiveMessages(graph);
    // Clearing comes before the path is looked at, so a 0 for an empty name or a file that cannot
    // be opened also means that the previous effect's graph is gone.
    graph.ClearGraph();

    const CString name = FromHostText(path);
    CFile file;
    if (name.IsEmpty() || !file.Open(name, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
        return 0;
    NodfxHeader header;
    // LoadNodfxFile leaves the list alone when it refuses a file, so it has to be emptied here for
    // a refusal to end with no entries.
    g.published.RemoveAll();
    // A file that is not an effect file is refused before anything is read,
    // a damaged one is undone: either way the graph is the default graph and
    // the list empty, and the host, which stops on 0, is told so.
    const NodfxLoad result = LoadNodfxFile(file, graph, g.published, header);
    file.Close();
    if (result != NodfxLoad::loaded) {
        // The panel shows the empty list, not the sliders of the effect before.
        if (g.panel)
            FillPanel(*g.panel);
        return 0;
    }
    graph.ResetMainImageResize();
    if (g.panel)
        FillPanel(*g.panel);
    // The path is recorded only after a successful load; torvane_GetCurrentNODFXCHAR hands it back
    // to the host.
    graph.m_filePath = name;
    return 1;
}

const wchar_t* torvane_GetCurrentNODFXCHAR()
{
    const CGraphMaster* graph = CurrentGraph();
    return ToHostText(graph ? graph->m_filePath : CString());
}

int torvane_GetNumObjects()
{
    const CGraphMaster* graph = CurrentGraph();
    return graph ? graph->GetNodeCount() : 0;
}

int torvane_GetVersion()
{
    return kInterfaceVersion;
}

int torvane_IsIS6Static()
{
    return 1;
}

void torvane_standalone(unsigned char*, int, int, unsigned char*, int, int, int) {}

// Messages -------------------------------------------------------------------------------------

void torvane_SetMessages(unsigned done, unsigned aborted, unsigned progress)
{
    // The three message numbers stay in the globals, so they can be set before a graph exists; a
    // graph that is already there gets them at once.
    TorvaneGlobals& g = Globals();
    g.done = done;
    g.aborted = aborted;
    g.progress = progress;
    if (g.graph)
        g.graph->SetMessages(done, aborted, progress);
}

// Runs -------------------------------------------------------------------------------------------

int torvane_ProcessFullImage(unsigned char* bits, int width, int height, CWnd* notify)
{
    CGraphMaster* graph = CurrentGraph();
    // The check for a startable run comes before the outputs are freed, so a refused call leaves
    // the results of the earlier run in place.
    if (!graph || width == 0 || height == 0 || !graph->CanStartRun())
        return 0;
    graph->FreeAllOutputs();
    return Guarded(*graph, [&] {
        // While this is 1, torvane_ProcessQuickImage refuses to start, which keeps a second run
        // out while the input and view are still being prepared.
        graph->m_starting = 1;
        // A full run views the whole picture at its own size: the view equals the image size, the
        // part runs from 0, 0 to 1, 1 and the scale is 1.
        PrepareRun(*graph, bits, width, height, width, height, 0, 0, 1, 1, 1.0);
        graph->StartFullRun(notify);
        graph->m_starting = 0;
        // 1 says that the start was made, not that the image is ready.
        return 1;
    });
}

int torvane_ProcessFullImageNoMT(unsigned char* bits, int width, int height, CWnd* notify)
{
    CGraphMaster* graph = CurrentGraph();
    if (!graph || width == 0 || height == 0)
        return 0;
    graph->FreeAllOutputs();
    return Guarded(*graph, [&] {
        PrepareRun(*graph, bits, width, height, width, height, 0, 0, 1, 1, 1.0);
        // The run happens within this call, so the return value can report its outcome, unlike the
        // one from torvane_ProcessFullImage.
        graph->RunFullNow(notify);
        return graph->RunFailed() ? 0 : 1;
    });
}

int torvane_ProcessQuickImage(unsigned char* bits, int width, int height, CWnd* notify, int fullWidth,
                              int fullHeight, double scale)
{
    CGraphMaster* graph = CurrentGraph();
    // Besides a run in progress, a start still being prepared also refuses the call. Unlike the
    // full run, a quick run does not free the node outputs first.
    if (!graph || width == 0 || height == 0 || !graph->CanStartRun() || graph->m_starting)
        return 0;
    return Guarded(*graph, [&] {
        graph->m_starting = 1;
        graph->SetMainInput(bits, width, height);
        const double s = graph->GetPreviewScale(scale, fullWidth, fullHeight);
        graph->SetViewContext(fullWidth, fullHeight, 0, 0, 1, 1, s);
        graph->StartQuickRun(notify);
        graph->m_starting = 0;
        return 1;
    });
}

int torvane_ProcessQuickImageNoMT(unsigned char* bits, int width, int height, CWnd* notify, int fullWidth,
                                  int fullHeight, double scale)
{
    // The fixed 0, 0, 1, 1 selects the whole picture; the Ex form lets the host pass the part in
    // view instead.
    return QuickNoMT(bits, width, height, notify, fullWidth, fullHeight, 0, 0, 1, 1, scale);
}

int torvane_ProcessQuickImageNoMTEx(unsigned char* bits, int width, int height, CWnd* notify, int fullWidth,
                                    int fullHeight, double left, double top, double right, double bottom,
                                    double scale)
{
    return QuickNoMT(bits, width, height, notify, fullWidth, fullHeight, left, top, right, bottom, scale);
}

int torvane_TestProcessNoMT()
{
    CGraphMaster* graph = CurrentGraph();
    if (!graph)
        return 0;
    return Guarded(*graph, [&] {
        // 10 x 10 pixels at four bytes each make 400 bytes, all 0xFF. The buffer lives until the
        // work returns, so it outlasts RunTest.
        std::vector<unsigned char> white(static_cast<size_t>(kTestSide) * kTestSide * 4, 0xFF);
        PrepareRun(*graph, white.data(), kTestSide, kTestSide, kTestSide, kTestSide, 0, 0, 1, 1, 1.0);
        graph->RunTest();
        return graph->RunFailed() ? 0 : 1;
    });
}

void torvane_Abort(int wait)
{
    CGraphMaster* graph = CurrentGraph();
    if (!graph)
        return;
    // A nonzero wait goes through AbortAndWait, and 0 uses the graph's ordinary Stop. Without a
    // graph there is nothing to end.
    if (wait)
        graph->AbortAndWait();
    else
        graph->Stop();
}

int torvane_IsRunning()
{
    const CGraphMaster* graph = CurrentGraph();
    return graph && graph->IsRunning() ? 1 : 0;
}

int torvane_IsFinalImage()
{
    const CGraphMaster* graph = CurrentGraph();
    return graph ? graph->IsFinalRun() : 0;
}

int torvane_HasErrors()
{
    const CGraphMaster* graph = CurrentGraph();
    // -1 means that there is no graph, which the host can tell apart from 0, a graph without
    // errors.
    return graph ? graph->CountErrors() : -1;
}

void torvane_ProcessCleanUpMemory()
{
    // Frees the node outputs but keeps the graph itself, so the loaded effect can be run again.
    if (CGraphMaster* graph = CurrentGraph())
        graph->FreeAllOutputs();
}
