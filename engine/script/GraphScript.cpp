/*
 * Runs a user's script as a graph node on one input picture or on a pair of equal size. Process
 * and ProcessPair first copy the input to the output, then publish the node's parameters and view
 * size as script variables, and RunScript compiles the script if needed and runs it. A script that
 * sets no output, or that does not compile, therefore passes its input through, while a failed run
 * ends in Failed. SetViewContext supplies the full size that decides whether a run is protected by
 * the time-out.
 */
#include "engine/script/GraphScript.h"

#include "engine/GraphMaster.h"
#include "engine/GraphParamKinds.h"
#include "engine/NodeTypes.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/Paths.h"
#include "platform/framework/Time.h"

#include <algorithm>
#include <vector>

namespace torvane {

namespace {

// A script file is text someone wrote; anything larger is not one.
constexpr ULONGLONG kMaxScriptFileBytes = 16 * 1024 * 1024;
constexpr char16_t kByteOrderMark = 0xFEFF;

} // namespace

CGraphScript::CGraphScript()
{
    ApplyNodeRow(*this, kTypeId);
    m_description = u"This is a torvane script object that uses c++ compiler";
    // The variables come before the button, because parameter i feeds element i of the script
    // variables; kVariables must not exceed the size of that array.
    for (int i = 0; i < kVariables; ++i) {
        CString name;
        name.Format(u"Variable %d", i + 1);
        AddParameter(name, 0, 0, 100, kParamSlider, 0);
    }
    AddParameter(u"Edit Script", 0, 0, 1, kParamButton, 0);
    for (int i = 0; i < kVariables; ++i)
        m_params.ShowEntry(i, 0);
    // A run ends when the graph is stopped, even if the stop came before the
    // script started and so missed the context.
    m_script.SetStopQuery([this] { return m_master && m_master->StopRequested(); });
}

void CGraphScript::ResetParams()
{
    for (int i = 0; i < kVariables; ++i)
        SetParamValue(i, 0);
}

void CGraphScript::SetScriptVariables()
{
    ScriptVariables& v = CAngelScriptEngine::Variables();
    for (int i = 0; i < kVariables; ++i)
        v.var[i] = static_cast<float>(GetParamValue(i));
    v.fullWidth = m_fullWidth;
    v.fullHeight = m_fullHeight;
    v.zoom = static_cast<float>(m_zoom);
    // Without a window the trace functions return at once, so traces in a node's script do
    // nothing.
    CAngelScriptEngine::SetTraceWindow(nullptr);
}

int CGraphScript::RunScript(const CQuickBitmap* a, const CQuickBitmap* b, int protectedRun)
{
    m_script.m_loopProtection = protectedRun;
    if (!m_script.IsBuilt())
        m_script.Load();
    // Reported as 0 like a normal end, so the callers keep the copied input as a valid output.
    if (!m_script.IsBuilt())
        return 0;
    m_script.m_inputImage1 = a;
    m_script.m_inputImage2 = b;
    m_script.m_outputImage = &m_output;
    const int result = m_script.Run();
    // The pictures are only borrowed for the run, so no pointer to them is kept.
    m_script.m_inputImage1 = m_script.m_inputImage2 = nullptr;
    m_script.m_outputImage = nullptr;
    return result;
}

int CGraphScript::Failed(const CQuickBitmap& in)
{
    DrawAbortMessage(in.GetWidth(), in.GetHeight(), u"'" + m_name + u"' was Aborted");
    m_state = 4;
    ClearDirty();
    return 0;
}

int CGraphScript::Process(const CQuickBitmap* in)
{
    if (!CheckInput(in))
        return 0;
    m_output.CopyFrom(*in);
    const DWORD start = GetTickCount();
    SetScriptVariables();
    // With a full size of 4000 x 3000, a preview of 1000 x 750 runs protected unless this is the
    // final run.
    const bool fullSize = in->GetWidth() >= m_fullWidth && in->GetHeight() >= m_fullHeight;
    const bool finalRun = m_master && m_master->IsFinalRun();
    if (m_script.GetSource().IsEmpty() && !m_script.HasBytecode()) {
        LoadScriptFile(DefaultScriptPath());
        // Makes RunScript compile the source just loaded. A node with bytecode but no source does
        // not come here and passes its input through.
        m_script.Invalidate();
    }
    const int result = RunScript(in, nullptr, fullSize || finalRun ? 0 : 1);
    // The time includes loading and compiling. The unsigned difference stays right when the tick
    // counter wraps.
    m_isSlow = GetTickCount() - start > kSlowRunMs ? 1 : 0;
    return result == 0 ? 1 : Failed(*in);
}

int CGraphScript::ProcessPair(const CQuickBitmap* a, const CQuickBitmap* b)
{
    if (!CheckInput(a) || !CheckInput(b))
        return 0;
    if (a->GetWidth() != b->GetWidth() || a->GetHeight() != b->GetHeight())
        return 0;
    m_output.CopyFrom(*a);
    const DWORD start = GetTickCount();
    SetScriptVariables();
    const bool fullSize = a->GetWidth() == m_fullWidth && a->GetHeight() == m_fullHeight;
    const int result = RunScript(a, b, fullSize ? 0 : 1);
    m_isSlow = GetTickCount() - start > kSlowRunMs ? 1 : 0;
    return result == 0 ? 1 : Failed(*a);
}

int CGraphScript::OnDoubleClick(CPoint, UINT)
{
    if (!m_script.IsRunning())
        return 1;
    if (m_master)
        m_master->StopAll();
    return 0;
}

int CGraphScript::SetViewContext(int fullWidth, int fullHeight, int mainWidth, int mainHeight, double, double,
                                 double, double, double scale)
{
    // One zero size rejects the whole call, and the earlier values stay in force.
    if (fullWidth == 0 || fullHeight == 0 || mainWidth == 0 || mainHeight == 0)
        return 0;
    m_fullWidth = fullWidth;
    m_fullHeight = fullHeight;
    m_zoom = scale;
    return 1;
}

CString CGraphScript::DefaultScriptPath()
{
    const CString modules = VsFindFileNoCase(VsProgramFolder(), u"Modules");
    return modules.IsEmpty() ? CString() : VsFindFileNoCase(modules, u"default.tvscript");
}

int CGraphScript::LoadScriptFile(const CString& path)
{
    if (path.IsEmpty())
        return 1;
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeRead))
        return 0;
    std::vector<BYTE> bytes;
    try {
        const ULONGLONG length = file.GetLength();
        if (length > kMaxScriptFileBytes) {
            // A file that is too large empties the source, whereas one that cannot be opened or
            // read leaves it alone.
            m_script.SetSource(CString());
            return 0;
        }
        bytes.resize(static_cast<size_t>(length));
        // The second resize cuts the buffer to the bytes actually read.
        bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // Joins byte pairs as little-endian UTF-16: FF FE becomes 0xFEFF, the mark removed below. An
    // odd last byte is dropped, so 5 bytes give 2 characters.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    if (!text.empty() && text.front() == kByteOrderMark)
        text.erase(0, 1);
    m_script.SetSource(CString(std::move(text)));
    return 1;
}

} // namespace torvane
