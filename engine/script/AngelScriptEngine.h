#pragma once
// The script host of a script node: one AngelScript engine and one execution
// context, the script's source, the messages of the last build or run, and the
// guards of a run. A script is always compiled from its source: bytecode that
// came with a node record is code from elsewhere, which the library does not
// verify, so it is only kept and written back unchanged while the source stays
// the same.
//
// A run ends early on the deadline of a protected run, on Abort (from any
// thread) and when the graph's stop request, asked through the stop query,
// is raised; the script's stack is bounded, so endless recursion ends in the
// exception "Stack overflow".
//
// The script variables are process-wide and shared by every host; the
// current host (the one the image API asks for inputs and output) and the
// last message belong to the thread that runs the script.

#include "platform/framework/String.h"
#include "platform/framework/Types.h"
#include "platform/gdi/GdiTypes.h"

#include <functional>
#include <mutex>
#include <vector>

class CArchive;
namespace AngelScript {
class asIScriptEngine;
class asIScriptContext;
struct asSMessageInfo;
} // namespace AngelScript

namespace torvane {

using AngelScript::asIScriptContext;
using AngelScript::asIScriptEngine;
using AngelScript::asSMessageInfo;

class CQuickBitmap;
class CByteImage;
class CFloatImage;

// The variables every script sees, registered by address in every engine.
struct ScriptVariables {
    int input = 0;
    int input1 = 1;
    int input2 = 2;
    float zoom = 1.0f;
    int fullWidth = 100;
    int fullHeight = 100;
    float var[6] = {0, 0, 0, 0, 0, 0};
};

class CAngelScriptEngine {
public:
    static constexpr int kDefaultTimeout = 5;
    // Endless recursion must end long before memory or patience does.
    static constexpr int kMaxStackBytes = 4 * 1024 * 1024;
    static constexpr int kMaxNestedCalls = 20000;

    CAngelScriptEngine();
    virtual ~CAngelScriptEngine();
    CAngelScriptEngine(const CAngelScriptEngine&) = delete;
    CAngelScriptEngine& operator=(const CAngelScriptEngine&) = delete;

    // Asks for the engine, with the variables, the trace functions and the
    // image API registered. It is made at the first build, load or run: a
    // graph loads without paying for engines of nodes that never run.
    // Without an engine, Build, Load and Run return 2.
    void CreateEngine() { m_engineWanted = true; }
    // The library's build result (negative on failure).
    int Build(const CString& source);
    // Compiles the stored source (stored bytecode is never loaded); 0.
    int Load();
    // 0 normal end; 2 not built, no "void main()", not prepared or aborted;
    // 3 script exception; else the library's code.
    int Run();
    // Callable from any thread while Run executes.
    void Abort();
    bool IsRunning();
    int IsBuilt() const { return m_built; }
    void Invalidate() { m_built = 0; }
    // The script record: source, bytecode size and bytes, time-out, a reserved int32.
    void Serialize(CArchive& ar);

    // The source; stored bytecode is dropped when it changes.
    const CString& GetSource() const { return m_source; }
    void SetSource(const CString& source);
    bool HasBytecode() const { return !m_bytecode.empty(); }
    const std::vector<BYTE>& GetBytecode() const { return m_bytecode; }
    // Asked at every suspension point of a run: true ends the run as an abort.
    void SetStopQuery(std::function<bool()> query) { m_stopQuery = std::move(query); }

    // For the image API: copies of an input (index 2: the second, else the
    // first), and the node's output replaced by an image.
    void GetInputImage(CByteImage* image, int index) const;
    void GetInputImage(CFloatImage* image, int index) const;
    void SetOutputImage(const CByteImage* image);
    void SetOutputImage(const CFloatImage* image);

    void MessageCallback(const asSMessageInfo* message);

    static CAngelScriptEngine* GetCurrent();
    static ScriptVariables& Variables();
    static void SetTraceWindow(HWND window);
    // The tones of an abort or an exception; tests log them instead.
    using BeepFunction = void (*)(DWORD frequency, DWORD duration);
    static BeepFunction SetBeepFunction(BeepFunction beep);

    std::vector<UINT> m_errorLines;
    std::vector<UINT> m_warningLines;
    const CQuickBitmap* m_inputImage1 = nullptr;
    const CQuickBitmap* m_inputImage2 = nullptr;
    CQuickBitmap* m_outputImage = nullptr;
    int m_timeout = kDefaultTimeout;
    int m_loopProtection = 0;
    std::vector<CString> m_messages;

private:
    // False when there is no engine and none can be made.
    bool MakeEngine();
    void CreateContext();
    void ReleaseContext();
    // What an ended execution gives Run to return, with its messages.
    int Finish(int result);
    void ReportException();
    asIScriptContext* Context();

    std::vector<BYTE> m_bytecode;
    CString m_source;
    asIScriptEngine* m_engine = nullptr;
    asIScriptContext* m_context = nullptr;
    // Abort comes from another thread: the context is made and released under it.
    std::mutex m_contextLock;
    std::function<bool()> m_stopQuery;
    int m_built = 0;
    bool m_engineWanted = false;
};

} // namespace torvane
