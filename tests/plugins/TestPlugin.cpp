// A node plug-in built as plug-in authors build theirs, against
// engine/TorvanePlugin.h alone. Its flags, width and parameter count come
// from the build; it logs every call it receives, which the engine tests
// read through TestPlugin_Log.

#include "engine/TorvanePlugin.h"

#include <algorithm>
#include <cstdio>
#include <string>

#ifndef PLUGIN_FLAGS
// The three defaults apply when the build defines nothing, so one source can yield plug-ins that
// differ in what they report.
#define PLUGIN_FLAGS 0
#endif
#ifndef PLUGIN_WIDTH
#define PLUGIN_WIDTH 80
#endif
#ifndef PLUGIN_PARAMS
#define PLUGIN_PARAMS 3
#endif

namespace {

// Shared by every plug-in object made from this library and outliving each of them, so the entry
// for a release can still be read after the object is gone. It grows until TestPlugin_ClearLog
// empties it.
std::string g_log;

// Ends each entry with a semicolon, so a press, a move and a release read "Down;Move;Up;".
void Log(const char* what)
{
    g_log += what;
    g_log += ';';
}

// Final: Release_Plugin deletes it by its own type, and the interface has no virtual destructor.
class CTestPlugin final : public IGraphPlugin {
public:
    const char* GetName() override { return "Tester"; }
    const char* GetDescription() override { return "Logs its calls"; }
    int GetNumInputs() override { return 1; }
    int GetNumOutputs() override { return 1; }
    std::uint32_t GetColor() override { return 0x112233; }
    std::uint32_t GetCaptionColor() override { return 0x445566; }
    int GetWidth() override { return PLUGIN_WIDTH; }
    std::uint16_t GetFlags() override { return PLUGIN_FLAGS; }
    int GetParams(PluginParam* table) override
    {
        // Never past the table, whatever count it then claims.
        for (int i = 0; i < std::min(PLUGIN_PARAMS, kPluginParamCount); ++i) {
            PluginParam& p = table[i];
            // The kinds repeat every three entries: 0 has kind 0 and value 0.25, 1 is a note of
            // kind 7, 2 has kind 1. The default count gives "Amount 0", "Note 1" and "Amount 2".
            const bool text = i % 3 == 1;
            std::snprintf(p.name, sizeof p.name, text ? "Note %d" : "Amount %d", i);
            p.kind = text ? 7 : (i % 3 == 2 ? 1 : 0);
            p.value = p.kind == 0 ? 0.25 : 0;
            p.min = 0;
            p.max = 1;
            p.extra = 0;
        }
        // The configured count goes back unreduced, so a build with more than kPluginParamCount
        // claims more entries than the loop filled.
        return PLUGIN_PARAMS;
    }
    int GetDrawMode() override { return 1; }
    void Draw(void*, int, int, int, int, float, int, PluginParam*) override { Log("Draw"); }
    int OnParamChanged(PluginParam* table, int index) override
    {
        // The name is read from the table the host passes in, not from this object, so the log
        // also shows what that table held: "Param1=Note 1;" for entry 1.
        g_log += "Param" + std::to_string(index) + "=" + table[index].name + ";";
        return 1;
    }
    void SetViewContext(int, int, int, int, double, double, double, double, double) override { Log("View"); }
    void Process(unsigned char* dst, const unsigned char* src, int width, int height, PluginParam*) override
    {
        Log("Process");
        // Steps by whole four-byte pixels and writes just the first byte of each, so 10 becomes
        // 245. The other three bytes of dst keep what the host put there.
        for (int i = 0; i < width * height * 4; i += 4)
            dst[i] = static_cast<unsigned char>(255 - src[i]);
    }
    void ProcessPair(unsigned char*, const unsigned char*, const unsigned char*, int, int, PluginParam*) override
    {
        Log("Pair");
    }
    int OnMouseDown(int, int, int, int, PluginParam* table) override
    {
        Log("Down");
        // Writes into the host's table and returns 1, where moving and releasing return 0 and
        // change nothing. The table must have at least two entries.
        table[1].value = 0.75;
        return 1;
    }
    int OnMouseMove(int, int, int, int, PluginParam*) override
    {
        Log("Move");
        return 0;
    }
    int OnMouseUp(int, int, int, int, PluginParam*) override
    {
        Log("Up");
        return 0;
    }
    int OnButton(int, int, PluginParam* table) override
    {
        Log("Button");
        // 2.5 lies above the maximum of 1 that GetParams sets for this entry.
        table[1].value = 2.5;
        return 1;
    }
};

} // namespace

extern "C" {

// C linkage keeps the exported name unmangled, and default visibility keeps it findable in a
// library built with hidden symbols. The host owns the returned object until it passes it to
// Release_Plugin.
__attribute__((visibility("default"))) IGraphPlugin* Create_Plugin()
{
    return new CTestPlugin();
}

#ifndef WITHOUT_RELEASE
__attribute__((visibility("default"))) void Release_Plugin(IGraphPlugin* plugin)
{
    Log("Release");
    delete static_cast<CTestPlugin*>(plugin);
}
#endif

__attribute__((visibility("default"))) const char* GetPluginID()
{
    return "TestPlugin";
}

__attribute__((visibility("default"))) const char* TestPlugin_Log()
{
    // The pointer goes into the live string, so the next logged call or a clear may invalidate it;
    // a caller that needs the text longer must copy it.
    return g_log.c_str();
}

__attribute__((visibility("default"))) void TestPlugin_ClearLog()
{
    g_log.clear();
}
}
