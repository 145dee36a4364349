/*
 * Compiles a script's source into one library module and runs its main under guards against
 * endless loops and stop requests. A successful Build sets m_built, without which Run refuses; Run
 * then takes a context, prepares main, executes it and lets Finish turn the library's result into
 * a return code and messages. During execution LineCallback decides whether the script may go on,
 * and the image functions work on the pictures the host points to. A lock guards the context
 * pointer, because Abort and IsRunning may come from another thread while Run executes.
 */
#include "engine/script/AngelScriptEngine.h"

#include "engine/RecordCount.h"
#include "engine/imaging/QuickBitmap.h"
#include "engine/script/AngelScriptLibrary.h"
#include "engine/script/ScriptAPI.h"
#include "engine/script/ScriptImage.h"
#include "platform/desktop/Bell.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Time.h"
#include "platform/windowing/WindowApi.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace torvane {

namespace {

const char kModule[] = "module";
const char kSection[] = "Script";
constexpr UINT kTraceMessage = 2042;
// The deadline is compared as a signed difference of ticks, so the time-out
// must stay below 2^31 ms.
constexpr int kMaxTimeout = 2000000;

ScriptVariables g_variables;
std::atomic<HWND> g_traceWindow{nullptr};
thread_local CAngelScriptEngine* t_currentHost = nullptr;
thread_local CString t_lastMessage;

void RealBeep(DWORD frequency, DWORD duration)
{
    Beep(frequency, duration);
}
std::atomic<CAngelScriptEngine::BeepFunction> g_beep{&RealBeep};

void Tone(DWORD frequency, DWORD duration)
{
    g_beep.load()(frequency, duration);
}

CString ControlText(const char16_t* code)
{
    CString text(u"\x0003");
    text += code;
    return text;
}

// What the line callback of one run looks at.
struct RunGuard {
    DWORD deadline = 0;
    bool protectedRun = false;
    // Points at the host's own query, which may be an empty function; LineCallback tests for both.
    const std::function<bool()>* stopQuery = nullptr;
};

// The stop query comes first and counts in every run; the deadline counts only in a protected one.
void LineCallback(asIScriptContext* context, RunGuard* guard)
{
    if (guard->stopQuery && *guard->stopQuery && (*guard->stopQuery)()) {
        context->Abort();
        return;
    }
    // The signed difference survives the wrap of the tick counter: a run started at tick
    // 0xFFFFFF00 with 5 seconds gets the deadline 4744, and at tick 16 the difference is 4728, so
    // the script goes on.
    if (!guard->protectedRun || static_cast<int32_t>(guard->deadline - GetTickCount()) >= 0)
        return;
    context->Abort();
    t_lastMessage = ControlText(u"00,04Infinite Loop Protection Engaged");
}

void TraceInt(const int& value)
{
    // Loaded once, so that the test and the message use the same window even if SetTraceWindow
    // changes it meanwhile.
    const HWND window = g_traceWindow.load();
    if (!window || !::IsWindow(window))
        return;
    t_lastMessage.Format(u"Trace: %d", value);
    ::SendMessage(window, kTraceMessage, 0, 0);
}

void TraceFloat(const float& value)
{
    const HWND window = g_traceWindow.load();
    if (!window || !::IsWindow(window))
        return;
    t_lastMessage.Format(u"Trace: %f", static_cast<double>(value));
    ::SendMessage(window, kTraceMessage, 0, 0);
}

// A copy of an input, or one black pixel for an input without pixels;
// nothing without an input.
template <class Image>
void CopyInput(const CQuickBitmap* input, Image* image)
{
    if (!image || !input)
        return;
    // Either way of filling the image reports failure with false, which becomes a memory exception
    // here.
    if (input->IsValid() ? !image->FromBitmap(*input) : !image->Create(1, 1))
        AfxThrowMemoryException();
}

template <class Image>
void CopyOutput(const Image* image, CQuickBitmap* output)
{
    // An image without pixels leaves the output as it was; a script node has put a copy of its
    // input there beforehand.
    if (output && image && image->m_width && image->m_height)
        image->ToBitmap(*output);
}

} // namespace

CAngelScriptEngine::CAngelScriptEngine() = default;

CAngelScriptEngine::~CAngelScriptEngine()
{
    if (t_currentHost == this)
        t_currentHost = nullptr;
    // The context goes before the engine that made it.
    ReleaseContext();
    if (m_engine)
        m_engine->ShutDownAndRelease();
}

CAngelScriptEngine* CAngelScriptEngine::GetCurrent()
{
    return t_currentHost;
}

ScriptVariables& CAngelScriptEngine::Variables()
{
    return g_variables;
}

void CAngelScriptEngine::SetTraceWindow(HWND window)
{
    g_traceWindow = window;
}

CAngelScriptEngine::BeepFunction CAngelScriptEngine::SetBeepFunction(BeepFunction beep)
{
    // A null argument brings back the real beep, so Tone has a function to call in any case. The
    // former function is returned so that a caller can restore it.
    return g_beep.exchange(beep ? beep : &RealBeep);
}

bool CAngelScriptEngine::MakeEngine()
{
    // An engine already made is used again; without one, an attempt needs a CreateEngine call
    // since the last attempt.
    if (m_engine || !m_engineWanted)
        return m_engine != nullptr;
    // One attempt: a failure is reported once and leaves the host without an engine.
    m_engineWanted = false;
    m_engine = asCreateScriptEngine(ANGELSCRIPT_VERSION);
    if (!m_engine) {
        VsMessageBox(u"Failed to create script engine.\n", u"Error", MB_OK);
        return false;
    }
    t_currentHost = this;
    // Set before anything is registered, so that the library's complaints about a declaration
    // reach m_messages too.
    m_engine->SetMessageCallback(asMETHOD(CAngelScriptEngine, MessageCallback), this, asCALL_THISCALL);
    m_engine->SetEngineProperty(asEP_MAX_STACK_SIZE, kMaxStackBytes);
    m_engine->SetEngineProperty(asEP_MAX_CALL_STACK_SIZE, kMaxNestedCalls);
    // The library grows its call stack one call at a time, copying it whole:
    // deep recursion would take quadratic time. Its room is made at once.
    m_engine->SetEngineProperty(asEP_INIT_CALL_STACK_SIZE, kMaxNestedCalls);
    ScriptVariables& v = g_variables;
    // The library keeps these addresses and scripts read and write through them. A new value in
    // g_variables is therefore seen without registering again, and the variables must outlive the
    // engine.
    m_engine->RegisterGlobalProperty("int INPUT", &v.input);
    m_engine->RegisterGlobalProperty("int INPUT1", &v.input1);
    m_engine->RegisterGlobalProperty("int INPUT2", &v.input2);
    m_engine->RegisterGlobalProperty("float ZOOM", &v.zoom);
    m_engine->RegisterGlobalProperty("int FULLWIDTH", &v.fullWidth);
    m_engine->RegisterGlobalProperty("int FULLHEIGHT", &v.fullHeight);
    m_engine->RegisterGlobalProperty("float VAR1", &v.var[0]);
    m_engine->RegisterGlobalProperty("float VAR2", &v.var[1]);
    m_engine->RegisterGlobalProperty("float VAR3", &v.var[2]);
    m_engine->RegisterGlobalProperty("float VAR4", &v.var[3]);
    m_engine->RegisterGlobalProperty("float VAR5", &v.var[4]);
    m_engine->RegisterGlobalProperty("float VAR6", &v.var[5]);
    m_engine->RegisterGlobalFunction("void traceint(const int &in)", asFUNCTION(TraceInt), asCALL_CDECL);
    m_engine->RegisterGlobalFunction("void tracefloat(const float &in)", asFUNCTION(TraceFloat), asCALL_CDECL);
    RegisterScriptAPI(m_engine);
    return true;
}

void CAngelScriptEngine::SetSource(const CString& source)
{
    // An unchanged source keeps the stored bytecode. Load relies on this when it hands m_source
    // itself to Build.
    if (source == m_source)
        return;
    // m_built is not touched here: a caller that changes the source outside Build must also call
    // Invalidate, or Run would execute the module of the old source.
    m_source = source;
    m_bytecode.clear();
}

int CAngelScriptEngine::Build(const CString& source)
{
    // Cleared first, so that each early return below leaves a script that Run refuses.
    m_built = 0;
    SetSource(source);
    m_errorLines.clear();
    m_warningLines.clear();
    m_messages.clear();
    if (!MakeEngine())
        return 2;
    // Without line cues the compiled script has fewer suspension points, so LineCallback is asked
    // less often than once per statement.
    m_engine->SetEngineProperty(asEP_BUILD_WITHOUT_LINE_CUES, 1);
    m_engine->SetEngineProperty(asEP_DISALLOW_VALUE_ASSIGN_FOR_REF_TYPE, 0);
    m_engine->SetEngineProperty(asEP_ALLOW_UNSAFE_REFERENCES, 1);
    // Replaces the module of the previous build, so no function of an older source can be found in
    // it.
    asIScriptModule* module = m_engine->GetModule(kModule, asGM_ALWAYS_CREATE);
    const std::string text = source.ToUtf8();
    module->AddScriptSection(kSection, text.data(), text.size(), 0);
    const int result = module->Build();
    if (result < 0) {
        m_messages.push_back(u"Build Failed");
        return result;
    }
    // The result is not negative on this path although m_built stays 0, so success has to be read
    // from IsBuilt.
    if (!module->GetFunctionByName("main")) {
        m_messages.push_back(u"Missing correct declaration of main must be \"void main()");
        return result;
    }
    m_built = 1;
    m_messages.push_back(u"Build OK");
    return result;
}

int CAngelScriptEngine::Load()
{
    m_built = 0;
    m_errorLines.clear();
    m_warningLines.clear();
    m_messages.clear();
    ReleaseContext();
    if (!MakeEngine())
        return 2;
    // Build clears the messages, so this one remains only when the source is empty.
    m_messages.push_back(u"Bytecode Not loaded");
    if (!m_source.IsEmpty())
        Build(m_source);
    return 0;
}

asIScriptContext* CAngelScriptEngine::Context()
{
    std::lock_guard<std::mutex> lock(m_contextLock);
    return m_context;
}

void CAngelScriptEngine::CreateContext()
{
    // A context left by a normal run is used again; one is made only when there is none.
    std::lock_guard<std::mutex> lock(m_contextLock);
    if (!m_context)
        m_context = m_engine->CreateContext();
    if (!m_context)
        return;
    // Prepare refuses a context that is active or suspended, so whatever it still holds is aborted
    // first.
    const asEContextState state = m_context->GetState();
    if (state == asEXECUTION_ACTIVE || state == asEXECUTION_SUSPENDED)
        m_context->Abort();
}

void CAngelScriptEngine::ReleaseContext()
{
    // Released and cleared under one lock, so that Abort and IsRunning find either a live context
    // or none.
    std::lock_guard<std::mutex> lock(m_contextLock);
    if (m_context)
        m_context->Release();
    m_context = nullptr;
}

void CAngelScriptEngine::Abort()
{
    std::lock_guard<std::mutex> lock(m_contextLock);
    // This only raises a request: the script ends at its next suspension point, and Execute then
    // returns asEXECUTION_ABORTED to Run. Without a context nothing happens, and the stop query
    // has to catch the stop.
    if (m_context)
        m_context->Abort();
}

bool CAngelScriptEngine::IsRunning()
{
    std::lock_guard<std::mutex> lock(m_contextLock);
    if (!m_context)
        return false;
    const asEContextState state = m_context->GetState();
    return state == asEXECUTION_ACTIVE || state == asEXECUTION_SUSPENDED;
}

int CAngelScriptEngine::Run()
{
    if (!m_built || !m_engine)
        return 2;
    t_currentHost = this;
    m_messages.clear();
    CreateContext();
    asIScriptContext* context = Context();
    if (!context)
        return 2;
    asIScriptModule* module = m_engine->GetModule(kModule, asGM_ONLY_IF_EXISTS);
    // Build looks for the name alone; here the whole declaration must match, so int main() builds
    // but is turned away with a message.
    asIScriptFunction* main = module ? module->GetFunctionByDecl("void main()") : nullptr;
    if (!main) {
        m_messages.push_back(u"Cannot find void main()");
        return 2;
    }
    // Pixels the script's images let go of stay mapped until the run is over.
    CScriptPixelKeeper keeper;
    RunGuard guard;
    guard.protectedRun = m_loopProtection != 0;
    guard.stopQuery = &m_stopQuery;
    // Set again for each run, since the guard is a local of this call.
    context->SetLineCallback(asFUNCTION(LineCallback), &guard, asCALL_CDECL);
    const int prepared = context->Prepare(main);
    if (prepared != 0) {
        // The context is still busy; letting go of it makes the next Run create a new one.
        if (prepared == asCONTEXT_ACTIVE)
            ReleaseContext();
        return 2;
    }
    const int timeout = std::clamp(m_timeout, 0, kMaxTimeout);
    // The largest time-out gives 2,000,000,000 ms, still below 2^31; a negative one counts as 0.
    // The clock starts after Prepare, so only the execution is timed.
    guard.deadline = GetTickCount() + static_cast<DWORD>(timeout) * 1000u;
    // m_contextLock is not held during the execution, or Abort would have to wait until the script
    // had ended by itself.
    const int executed = context->Execute();
    // The guard lives on this stack only.
    context->ClearLineCallback();
    const int code = Finish(executed);
    // The library keeps data for each thread that ran a script; a thread
    // that ends without handing it back would leak it.
    asThreadCleanup();
    return code;
}

int CAngelScriptEngine::Finish(int result)
{
    switch (result) {
    case asEXECUTION_FINISHED:
        return 0;
    case asEXECUTION_ABORTED:
        m_messages.push_back(t_lastMessage);
        m_messages.push_back(u"Script aborted");
        Tone(392, 200);
        Tone(392, 200);
        // The next run gets a fresh context instead of the aborted one.
        ReleaseContext();
        return 2;
    case asEXECUTION_EXCEPTION:
        m_messages.push_back(ControlText(u"00,04Exception"));
        Tone(892, 200);
        Tone(392, 200);
        // The details of the exception are read from the context, so it must not be released
        // before this.
        ReportException();
        return 3;
    case asCONTEXT_NOT_PREPARED:
        ReleaseContext();
        return result;
    default: {
        CString text;
        text.Format(u"unhandled error: %d", result);
        m_messages.push_back(text);
        return result;
    }
    }
}

void CAngelScriptEngine::ReportException()
{
    asIScriptContext* context = Context();
    const asIScriptFunction* function = context->GetExceptionFunction();
    const int line = context->GetExceptionLineNumber();
    const char* description = context->GetExceptionString();
    CString text;
    text.Format(u"line: %d", line);
    m_messages.push_back(text);
    m_messages.push_back(u"func: " + CString(function ? function->GetDeclaration(true, false) : ""));
    m_messages.push_back(u"desc: " + CString(description ? description : ""));
    // Joins the lines of build errors, so both kinds are found in one list.
    m_errorLines.push_back(static_cast<UINT>(line));
}

void CAngelScriptEngine::MessageCallback(const asSMessageInfo* message)
{
    const char16_t* code = u"14,00";
    const char16_t* word = u"INFO";
    if (message->type == asMSGTYPE_WARNING) {
        code = u"02,00>";
        word = u"WARNING";
        m_warningLines.push_back(static_cast<UINT>(message->row));
    } else if (message->type == asMSGTYPE_ERROR) {
        code = u"00,04>";
        word = u"ERROR";
        m_errorLines.push_back(static_cast<UINT>(message->row));
    }
    CString text = ControlText(code);
    text.AppendFormat(u"line %d : %s : %s\n", message->row, word, CString(message->message ? message->message : ""));
    m_messages.push_back(text);
}

void CAngelScriptEngine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_source << static_cast<int>(m_bytecode.size());
        if (!m_bytecode.empty())
            ar.Write(m_bytecode.data(), static_cast<UINT>(m_bytecode.size()));
        // The final 0 fills the reserved field, which loading reads and drops.
        ar << m_timeout << 0;
        return;
    }
    // Everything is read into locals first, so a read that throws leaves the host as it was.
    CString source;
    ar >> source;
    const int size = ReadRecordCount(ar, 1);
    std::vector<BYTE> bytes(static_cast<size_t>(size));
    if (size > 0)
        ar.ReadExact(bytes.data(), bytes.size());
    int timeout = 0;
    int reserved = 0;
    ar >> timeout >> reserved;
    // Assigned directly, because SetSource would drop the bytecode that belongs to this source.
    // With m_built at 0 the script is compiled before it can run.
    m_source = source;
    m_bytecode.swap(bytes);
    m_timeout = timeout;
    m_built = 0;
}

void CAngelScriptEngine::GetInputImage(CByteImage* image, int index) const
{
    // An index other than 2 means the first input. When that input is missing, the image stays
    // unchanged.
    CopyInput(index == 2 ? m_inputImage2 : m_inputImage1, image);
}

void CAngelScriptEngine::GetInputImage(CFloatImage* image, int index) const
{
    CopyInput(index == 2 ? m_inputImage2 : m_inputImage1, image);
}

void CAngelScriptEngine::SetOutputImage(const CByteImage* image)
{
    CopyOutput(image, m_outputImage);
}

void CAngelScriptEngine::SetOutputImage(const CFloatImage* image)
{
    CopyOutput(image, m_outputImage);
}

} // namespace torvane
