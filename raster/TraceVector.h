#pragma once
// The wrapper of the tracing library: finds it beside the program, hands it a
// prepared 24-bit picture and gives access to what it traced. One wrapper
// serves one tracing operation; the library is unloaded when it is destroyed.

#include "platform/framework/Library.h"
#include "platform/framework/Object.h"
#include "platform/tracer/Quenlib.h"
#include "raster/StrokePoint.h"

#include <vector>

class CTraceVector : public CObject {
    DECLARE_DYNAMIC(CTraceVector)
public:
    CTraceVector() = default;
    ~CTraceVector() override;
    CTraceVector(const CTraceVector&) = delete;
    CTraceVector& operator=(const CTraceVector&) = delete;

    // 1 when the library is loaded with its four entry points; else 0 after a message.
    BOOL LoadTracer();
    // pixels: the caller's 32-bit picture (blue, green, red, alpha; bottom row
    // first), traced upright with every channel inverted, behind the "Working"
    // progress window. 0 when no library is loaded or there is nothing to trace.
    BOOL Trace(const BYTE* pixels, int width, int height, int option1, int option3);
    // pixels: a 24-bit top-down picture already in the library's form; fills
    // points with the items below type 8, in fractions of the picture's size.
    BOOL TraceToPoints(const BYTE* pixels, int width, int height, int option1, int option3);
    int GetDataCount();
    // The item's type (QUEN_NO_ITEM for an index outside the results), its
    // position in pixels through x and y; 0 when no library is loaded.
    int GetData(int index, double* x, double* y);
    void ClearPoints();

    std::vector<StrokePoint> points;

private:
    void Load(const CString& path);
    void Unload();

    HMODULE library = nullptr;
    QuenSetBitmap pSetBitmap = nullptr;
    QuenGetData pGetData = nullptr;
    QuenGetDataCount pGetDataCount = nullptr;
    QuenCleanUp pCleanUp = nullptr;
};

// A picture larger than this many bytes of 24-bit pixels is never traced.
inline constexpr uint64_t kTraceMaxBytes = uint64_t(1) << 31;
