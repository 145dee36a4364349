/*
 * Binds a tracing library at run time and passes pictures to it. LoadTracer has to succeed before
 * either trace method does any work. Trace leaves its results in the library, to be read with
 * GetDataCount and GetData, while TraceToPoints also copies them into points. A non-null library
 * handle means all four entry points are set, so the other methods test only the handle.
 */
#include "raster/TraceVector.h"

#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "raster/WorkProgressServices.h"

IMPLEMENT_DYNAMIC(CTraceVector, CObject)

namespace {

// The product is taken in 64 bits, where even the largest int sizes times 3 fit. A square picture
// passes up to 26754 pixels a side.
bool TraceableSize(const BYTE* pixels, int width, int height)
{
    return pixels && width > 0 && height > 0 && uint64_t(width) * uint64_t(height) * 3 <= kTraceMaxBytes;
}

void ReportToWindow(void* context, int position) { static_cast<IProgressWindowServices*>(context)->SetPos(position); }

} // namespace

CTraceVector::~CTraceVector()
{
    // CleanUp lives in the library, so it has to run before the library is freed.
    if (library) {
        pCleanUp();
        Unload();
    }
    ClearPoints();
}

BOOL CTraceVector::LoadTracer()
{
    const CString path = VsJoinPath(VsProgramFolder(), CString(QUENLIB_FILE_NAME));
    if (!VsFileExists(path)) {
        AfxMessageBox(u"The file " QUENLIB_FILE_NAME " doesn't exist on the system.\nCan't execute this function");
        return FALSE;
    }
    Load(path);
    if (!library) {
        AfxMessageBox(u"There was a problem loading the plug-in.");
        return FALSE;
    }
    return TRUE;
}

void CTraceVector::Load(const CString& path)
{
    // Keeps a repeated LoadTracer from taking a second reference that the single FreeLibrary would
    // not release.
    if (library) return;
    library = LoadLibrary(path);
    if (!library) {
        AfxMessageBox(CString(u"Can't find") + path);
        return;
    }
    pSetBitmap = reinterpret_cast<QuenSetBitmap>(GetProcAddress(library, "SetBitmap"));
    pGetData = reinterpret_cast<QuenGetData>(GetProcAddress(library, "GetData"));
    pGetDataCount = reinterpret_cast<QuenGetDataCount>(GetProcAddress(library, "GetDataCount"));
    pCleanUp = reinterpret_cast<QuenCleanUp>(GetProcAddress(library, "CleanUp"));
    // A partial set of entry points counts as not loaded; LoadTracer then sees the null handle and
    // reports it.
    if (!pSetBitmap || !pGetData || !pGetDataCount || !pCleanUp) Unload();
}

void CTraceVector::Unload()
{
    FreeLibrary(library);
    library = nullptr;
    pSetBitmap = nullptr;
    pGetData = nullptr;
    pGetDataCount = nullptr;
    pCleanUp = nullptr;
}

BOOL CTraceVector::Trace(const BYTE* pixels, int width, int height, int option1, int option3)
{
    if (!library || !TraceableSize(pixels, width, height)) return FALSE;
    std::unique_ptr<IProgressWindowServices> progress = OpenWorkProgress(u"Working", 0, 255);

    // The library reads top-down rows of red, green, blue; the callers' shapes
    // are light on dark, the library traces dark on light.
    const size_t rowBytes = size_t(width) * 3;
    std::vector<BYTE> buffer(rowBytes * size_t(height));
    for (int r = 0; r < height; ++r) {
        const BYTE* src = pixels + size_t(r) * size_t(width) * 4;
        BYTE* dst = buffer.data() + size_t(height - 1 - r) * rowBytes;
        for (int x = 0; x < width; ++x, src += 4, dst += 3) {
            // Blue 10, green 20, red 30 becomes 225, 235, 245 in red, green, blue order; alpha is
            // dropped.
            dst[0] = BYTE(255 - src[2]);
            dst[1] = BYTE(255 - src[1]);
            dst[2] = BYTE(255 - src[0]);
        }
    }
    // The report and the buffer both end with this method. Without a progress window the library
    // gets a null report.
    QuenProgress report{ReportToWindow, progress.get()};
    pSetBitmap(buffer.data(), width, height, progress ? &report : nullptr, option1, 2.0, option3);
    return TRUE;
}

BOOL CTraceVector::TraceToPoints(const BYTE* pixels, int width, int height, int option1, int option3)
{
    if (!library) return FALSE;
    // Old points go before the size check, so a refused picture leaves none behind; without a
    // library they stay.
    ClearPoints();
    if (!TraceableSize(pixels, width, height)) return FALSE;
    pSetBitmap(pixels, width, height, nullptr, option1, 2.0, option3);
    const int count = pGetDataCount();
    if (count < 1) return TRUE;
    points.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        double x = 0, y = 0;
        const int type = pGetData(i, &x, &y);
        // Skipped items make points shorter than count, and the types kept fit a byte.
        if (type < 0 || type >= QUEN_NO_ITEM) continue;
        // The size check has ruled out a zero divisor; x = 50 in a picture 200 wide is stored as
        // 0.25.
        points.push_back(StrokePoint{x / width, y / height, BYTE(type)});
    }
    return TRUE;
}

int CTraceVector::GetDataCount()
{
    return library ? pGetDataCount() : 0;
}

int CTraceVector::GetData(int index, double* x, double* y)
{
    // Without a library x and y are left unwritten.
    return library ? pGetData(index, x, y) : 0;
}

void CTraceVector::ClearPoints()
{
    points.clear();
    // Clearing alone would keep the capacity; this asks for the memory back.
    points.shrink_to_fit();
}
