#pragma once
// The interface of node plug-ins: shared libraries, built with g++ for Linux
// x86-64, that the engine loads from its "Plugins" folder beside the program.
// A plug-in library exports, with C linkage:
//
//   IGraphPlugin* Create_Plugin();               required
//   void Release_Plugin(IGraphPlugin* plugin);   required; frees what Create_Plugin made
//   const char* GetPluginID();                   optional; the id effect files store
//
// The engine and the plug-in exchange one table of kPluginParamCount
// PluginParam records, the same table on every call. Narrow texts are UTF-8.
// This header is all a plug-in needs; it includes nothing of the engine.

#include <cstdint>
#include <cstring>

struct PluginParam {
    // The label, or items separated by '|'; for text kinds (5, 7, 9, 17, 23)
    // the engine writes the current text here. NUL-terminated.
    char name[256];
    double value;
    double min;
    double max;
    double extra;
    int kind;
    int reserved;
};
static_assert(sizeof(PluginParam) == 296, "the plug-in record is 296 bytes");

inline constexpr int kPluginParamCount = 30;
// In window mode record 29 is named "window" and carries the main window's
// handle in its kind field and the padding after it (8 bytes).
inline constexpr int kPluginWindowRecord = 29;
inline void* PluginWindowHandle(const PluginParam& record)
{
    void* handle = nullptr;
    static_assert(sizeof handle == 8, "the handle fills kind and its padding");
    std::memcpy(&handle, &record.kind, sizeof handle);
    return handle;
}

// GetFlags bits.
enum PluginFlag : std::uint16_t {
    kPluginStoredOption = 0x001,
    kPluginUtility = 0x002,       // receives OnParamChanged
    kPluginControl = 0x004,       // a control node: two leading parameters, "<no link>" and "Value"
    kPluginNotProcessed = 0x008,
    kPluginPreviewOnly = 0x010,
    kPluginSlow = 0x020,
    kPluginViewContext = 0x040,   // receives SetViewContext
    kPluginMouse = 0x080,         // receives the mouse operations
    kPluginWindowMode = 0x100,    // works on the main image file itself
};

// The plug-in object. The engine calls these slots in this order of
// declaration; there is no virtual destructor (Release_Plugin frees the
// object). Pixels are 4 bytes a pixel (B, G, R, A), rows bottom first,
// width × 4 bytes a row, except in window mode (top-down R, G, B, A).
class IGraphPlugin {
public:
    virtual const char* GetName() = 0;
    virtual const char* GetDescription() = 0;
    virtual int GetNumInputs() = 0;
    virtual int GetNumOutputs() = 0;
    virtual std::uint32_t GetColor() = 0;        // COLORREF 0x00BBGGRR: box fill
    virtual std::uint32_t GetCaptionColor() = 0; // caption text
    virtual int GetWidth() = 0;                  // used within 50..100
    virtual std::uint16_t GetFlags() = 0;
    // Fills records from 0 on; returns how many (at most 30, or 28 for a control).
    virtual int GetParams(PluginParam* table) = 0;
    // 0 standard box, 1 box with caption drawn into, 2 box without caption
    // drawn into, 3 drawn by the plug-in alone.
    virtual int GetDrawMode() = 0;
    // dc is the engine's device-context handle.
    virtual void Draw(void* dc, int x, int y, int width, int height, float zoom, int current, PluginParam* table) = 0;
    virtual int OnParamChanged(PluginParam* table, int index) = 0;
    virtual void SetViewContext(int fullWidth, int fullHeight, int imageWidth, int imageHeight, double left,
                                double top, double right, double bottom, double scale) = 0;
    // dst already holds a copy of the (first) source.
    virtual void Process(unsigned char* dst, const unsigned char* src, int width, int height, PluginParam* table) = 0;
    virtual void ProcessPair(unsigned char* dst, const unsigned char* a, const unsigned char* b, int width,
                             int height, PluginParam* table) = 0;
    // Points relative to the box; non-zero when something changed.
    virtual int OnMouseDown(int x, int y, int width, int height, PluginParam* table) = 0;
    virtual int OnMouseMove(int x, int y, int width, int height, PluginParam* table) = 0;
    virtual int OnMouseUp(int x, int y, int width, int height, PluginParam* table) = 0;
    virtual int OnButton(int index, int button, PluginParam* table) = 0;

protected:
    ~IGraphPlugin() = default;
};


typedef IGraphPlugin* (*CreatePluginProc)();
typedef void (*ReleasePluginProc)(IGraphPlugin*);
typedef const char* (*GetPluginIdProc)();
