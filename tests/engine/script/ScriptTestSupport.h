#pragma once
// Running scripts in tests: a host with its engine, a picture to run on, the
// tones of aborts logged instead of sounded, and a clock the test drives.

#include "engine/imaging/QuickBitmap.h"
#include "engine/script/AngelScriptEngine.h"
#include "platform/framework/Time.h"

#include <atomic>
#include <utility>
#include <vector>

namespace scripttest {

using namespace torvane;

// The tones played while it lives.
class ToneLog {
public:
    ToneLog() : m_saved(CAngelScriptEngine::SetBeepFunction(&Record)) { Tones().clear(); }
    ~ToneLog() { CAngelScriptEngine::SetBeepFunction(m_saved); }
    static std::vector<std::pair<DWORD, DWORD>>& Tones()
    {
        static std::vector<std::pair<DWORD, DWORD>> tones;
        return tones;
    }

private:
    static void Record(DWORD frequency, DWORD duration) { Tones().push_back({frequency, duration}); }
    CAngelScriptEngine::BeepFunction m_saved;
};

// A clock that moves on by step milliseconds at every reading.
class SteppingClock {
public:
    explicit SteppingClock(DWORD step)
    {
        Step() = step;
        Now() = 1000;
        VsSetTickCountHook(&Read);
    }
    ~SteppingClock() { VsSetTickCountHook(nullptr); }

private:
    static std::atomic<DWORD>& Now()
    {
        static std::atomic<DWORD> now{0};
        return now;
    }
    static DWORD& Step()
    {
        static DWORD step = 0;
        return step;
    }
    static DWORD Read() { return Now() += Step(); }
};

// width × height pixels whose bytes tell where they are: blue x, green y
// counted from the top, red 100 + x, alpha 200.
inline void MakePicture(CQuickBitmap& image, int width, int height)
{
    image.Create(width, height);
    for (int y = 0; y < height; ++y) {
        BYTE* row = image.GetBits() + static_cast<size_t>(height - 1 - y) * width * 4;
        for (int x = 0; x < width; ++x) {
            row[x * 4] = static_cast<BYTE>(x);
            row[x * 4 + 1] = static_cast<BYTE>(y);
            row[x * 4 + 2] = static_cast<BYTE>(100 + x);
            row[x * 4 + 3] = 200;
        }
    }
}

// The pixel x columns from the left and y rows from the top.
inline const BYTE* PixelFromTop(const CQuickBitmap& image, int x, int y)
{
    return image.GetBits() + (static_cast<size_t>(image.GetHeight() - 1 - y) * image.GetWidth() + x) * 4;
}

inline bool Contains(const std::vector<CString>& messages, const CString& text)
{
    for (const CString& m : messages) {
        if (m.Find(text.GetString()) >= 0)
            return true;
    }
    return false;
}

// A host that builds source and runs it on in, the output going to out.
struct ScriptRun {
    ScriptRun() { host.CreateEngine(); }
    int Run(const CString& source, const CQuickBitmap* in, CQuickBitmap* out, const CQuickBitmap* in2 = nullptr)
    {
        host.Build(source);
        host.m_inputImage1 = in;
        host.m_inputImage2 = in2;
        host.m_outputImage = out;
        return host.Run();
    }
    CAngelScriptEngine host;
};

} // namespace scripttest
