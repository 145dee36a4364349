/*
 * Lets GDI-style drawing code print through Qt. A printer context is a plain pixel raster with a
 * Job behind it, found again by its handle: StartDoc opens the painter on the QPrinter, StartPage
 * whitens the raster, EndPage stamps it onto the printer's page, and EndDoc or AbortDoc closes the
 * painter. Deleting the context releases the Job, and a document still open then is aborted.
 * Dialogs, preview and CreateDC share one locked settings store, which Configure writes into a
 * QPrinter and TakeFrom reads back after a dialog.
 */
#include "platform/desktop/Printing.h"

#include "platform/desktop/Monitors.h"
#include "platform/desktop/ScreenSnapshot.h"
#include "platform/framework/MessageBox.h"
#include "platform/framework/Paths.h"
#include "platform/framework/PixelMemory.h"
#include "platform/gdi/GdiApi.h"
#include "platform/gdi/GdiSurface.h"
#include "platform/windowing/WindowCore.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include <unistd.h>

namespace {

// A page at 300 dpi on the largest sheets stays far below this; anything
// larger is a printer that claims a page it cannot have.
constexpr uint64_t kMaxPageBytes = uint64_t(1) << 30;

// One printer context's raster and document state. `printer` is what the code uses; `owned` is
// filled only when the job made the printer itself, and stays empty for a preview's printer.
// Members are destroyed in reverse order, so the painter goes before the printer it draws on.
// `pageOpen` is true only while `started` is, which is why EndPage tests it alone.
struct Job {
    std::unique_ptr<QPrinter> owned;
    QPrinter* printer = nullptr;
    QPainter painter;
    BYTE* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool toPdf = false;
    bool started = false;
    bool pageOpen = false;
    int pages = 0;

    // A painter still active means that neither EndDoc nor AbortDoc ran, so the half-made document
    // is cancelled before the painter is ended, instead of being sent out.
    ~Job()
    {
        if (painter.isActive()) {
            printer->abort();
            painter.end();
        }
        VsFreePixels(pixels);
    }
    // Sets all four bytes of each pixel to 0xFF, which is white paper with full alpha. The pixels
    // must have been allocated already.
    void Clear() { std::memset(pixels, 0xFF, size_t(width) * height * 4); }
};

// The jobs by context handle. A handle without an entry is not a printer context, and the document
// functions answer SP_ERROR for it.
struct Jobs {
    std::mutex lock;
    std::map<HDC, std::unique_ptr<Job>> byDc;
};

Jobs& TheJobs()
{
    static Jobs jobs;
    return jobs;
}

// The lock covers only the lookup. The pointer returned stays good until the context is deleted,
// so a context must not be deleted on one thread while another is printing on it.
Job* JobOf(HDC dc)
{
    Jobs& jobs = TheJobs();
    std::lock_guard<std::mutex> guard(jobs.lock);
    const auto found = jobs.byDc.find(dc);
    return found == jobs.byDc.end() ? nullptr : found->second.get();
}

// The program-wide settings. While `loaded` is false the default printer has not been looked up
// yet; a `testAnswer` of 0 means that real dialogs are shown.
struct SettingsStore {
    std::mutex lock;
    bool loaded = false;
    VsPrinterSettings settings;
    int testAnswer = 0;
};

SettingsStore& TheSettings()
{
    static SettingsStore store;
    return store;
}

QString ToQ(const CString& s) { return QString::fromUtf16(s.GetString(), s.GetLength()); }
CString FromQ(const QString& s) { return CString(s.toStdU16String()); }

// An empty printer name selects PDF output, and the file name is set only when there is one, so
// that StartDoc can still choose it later. The page range is passed on only when it is a real one:
// 3 to 5 is set, while 0 to 0 or 5 to 3 leaves the printer's range as it was.
void Configure(QPrinter& printer, const VsPrinterSettings& settings)
{
    if (settings.printer.IsEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        if (!settings.pdfPath.IsEmpty()) printer.setOutputFileName(ToQ(settings.pdfPath));
    } else {
        printer.setPrinterName(ToQ(settings.printer));
    }
    printer.setPageOrientation(settings.orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    printer.setCopyCount(std::max(1, settings.copies));
    if (settings.fromPage > 0 && settings.toPage >= settings.fromPage)
        printer.setFromTo(settings.fromPage, settings.toPage);
}

// The reverse of Configure after an accepted dialog. Either the printer name or the PDF path is
// cleared, depending on the output format, so a choice of PDF does not leave an old printer name
// behind to win the next time.
void TakeFrom(const QPrinter& printer, VsPrinterSettings& settings)
{
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    settings.printer = pdf ? CString() : FromQ(printer.printerName());
    settings.pdfPath = pdf ? FromQ(printer.outputFileName()) : CString();
    settings.orientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    settings.copies = std::max(1, printer.copyCount());
    settings.fromPage = printer.fromPage();
    settings.toPage = printer.toPage();
}

HDC AdoptJob(std::unique_ptr<Job> job);

// One inch is 25.4 mm, written as 254/10 to stay in integers and cut off at the end: 2480 pixels
// at 300 dpi give 629920 / 3000 = 209. The 64-bit product cannot overflow for int input.
int Millimetres(int pixels, int dpi) { return dpi > 0 ? int(int64_t(pixels) * 254 / (int64_t(dpi) * 10)) : 0; }

// A context over a copy of one monitor's pixels, taken once here; later changes on the screen do
// not reach it. Null for an unknown monitor name or number.
HDC MonitorDC(LPCTSTR device)
{
    const CString name(device);
    // The prefix \\.\DISPLAY is 11 characters long, so the number starts at index 11: \\.\DISPLAY2
    // gives 2, the second entry of the list. A name without the prefix or without digits gives 0
    // and is refused below.
    const int number = name.Left(11).CompareNoCase(u"\\\\.\\DISPLAY") == 0 ? std::atoi(name.Mid(11).ToUtf8().c_str())
                                                                            : 0;
    const std::vector<CMonitors::Monitor> monitors = CMonitors::List();
    if (number < 1 || size_t(number) > monitors.size()) return nullptr;
    const RECT r = monitors[size_t(number) - 1].rect;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return nullptr;
    BYTE* pixels = static_cast<BYTE*>(VsAllocPixelsZeroed(size_t(width) * height * 4));
    if (!pixels) return nullptr;
    VsDeviceInfo info;
    // The context does not own its raster; this callback frees it when the context is released.
    // When no context could be made, the pixels are freed by hand below.
    info.released = [pixels] { VsFreePixels(pixels); };
    HDC dc = VsCreateDeviceDC(pixels, ptrdiff_t(width) * 4, width, height, std::move(info));
    if (!dc) {
        VsFreePixels(pixels);
        return nullptr;
    }
    // The snapshot refuses a rectangle that is not wholly on the X screen, and fails without an X
    // connection; the screen context is copied from instead.
    if (!CScreenSnapshot::Read(r.left, r.top, width, height, pixels, ptrdiff_t(width) * 4)) {
        HDC screen = GetDC(nullptr); // the virtual screen stands in for the display
        BitBlt(dc, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
    }
    return dc;
}

}  // namespace

CString CPrinting::DefaultPrinter()
{
    VsEnsureToolkit();
    return FromQ(QPrinterInfo::defaultPrinterName());
}

// Returns a copy, so a caller can change it freely and must use SetSettings to make the change
// count.
VsPrinterSettings CPrinting::Settings()
{
    SettingsStore& store = TheSettings();
    {
        std::lock_guard<std::mutex> guard(store.lock);
        if (store.loaded) return store.settings;
    }
    // The print system is asked without holding the lock, as the answer may take time. `loaded` is
    // therefore tested again afterwards: settings stored by another thread in the meantime win
    // over the default printer.
    const CString printer = DefaultPrinter();
    std::lock_guard<std::mutex> guard(store.lock);
    if (!store.loaded) {
        store.settings.printer = printer;
        store.loaded = true;
    }
    return store.settings;
}

void CPrinting::SetSettings(const VsPrinterSettings& settings)
{
    SettingsStore& store = TheSettings();
    std::lock_guard<std::mutex> guard(store.lock);
    store.settings = settings;
    // Marks the store as loaded even if Settings was never called, so that a later call does not
    // replace the printer with the default one.
    store.loaded = true;
}

void CPrinting::AnswerDialogsForTests(int answer)
{
    std::lock_guard<std::mutex> guard(TheSettings().lock);
    TheSettings().testAnswer = answer;
}

// Works on a copy of the settings and stores it only after the dialog was accepted, so cancelling
// changes nothing. A test answer returns at once and leaves the settings alone, even for IDOK.
bool CPrinting::RunDialog(HWND owner, bool setupOnly, int minPage, int maxPage)
{
    {
        std::lock_guard<std::mutex> guard(TheSettings().lock);
        if (TheSettings().testAnswer) return TheSettings().testAnswer == IDOK;
    }
    VsEnsureToolkit();
    // As every modal dialog of the layer: nobody could answer it offscreen.
    if (QGuiApplication::platformName() == "offscreen") return false;

    VsPrinterSettings settings = Settings();
    QPrinter printer(QPrinter::HighResolution);
    if (settings.printer.IsEmpty() && settings.pdfPath.IsEmpty()) settings.pdfPath = PdfPathFor(u"Untitled");
    Configure(printer, settings);
    VsWindow* w = owner ? VsFindWindow(owner) : nullptr;
    QWidget* parent = w && w->outer ? w->outer->window() : nullptr;
    int result = 0;
    if (setupOnly) {
        QPageSetupDialog dialog(&printer, parent);
        result = dialog.exec();
    } else {
        QPrintDialog dialog(&printer, parent);
        if (minPage > 0 && maxPage >= minPage) dialog.setMinMax(minPage, maxPage);
        // A range is offered only when there is more than one page to choose from: 1 to 5 enables
        // it, 1 to 1 does not.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, minPage > 0 && maxPage > minPage);
        result = dialog.exec();
    }
    if (result != QDialog::Accepted) return false;
    TakeFrom(printer, settings);
    SetSettings(settings);
    return true;
}

// Builds a file name from a document title. "Q1/Sales.doc" becomes "Q1_Sales", then
// "Q1_Sales.pdf", or "Q1_Sales (2).pdf" when that file exists. The documents folder is created if
// needed, but the file itself is not.
CString CPrinting::PdfPathFor(const CString& documentName)
{
    CString name = documentName;
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] == u'/' || name[i] == u'\\' || name[i] < 0x20) name.SetAt(i, u'_');
    const int dot = name.ReverseFind(u'.');
    // Only a dot after the first character starts an extension, so ".notes" keeps its name. A
    // title of ".." is cut to "." here and becomes Untitled on the next line.
    if (dot > 0) name = name.Left(dot);
    if (name.IsEmpty() || name == u"." || name == u"..") name = u"Untitled";
    const CString folder = VsUserDocumentsFolder();
    VsCreateFolders(folder);
    CString path = VsJoinPath(folder, name + u".pdf");
    for (int n = 2; VsFileExists(path) && n < 10000; ++n) {
        CString numbered;
        numbered.Format(u"%s (%d).pdf", name.GetString(), n);
        path = VsJoinPath(folder, numbered);
    }
    return path;
}

HDC CPrinting::CreatePrinterDC(const VsPrinterSettings& settings)
{
    VsEnsureToolkit();
    auto job = std::make_unique<Job>();
    job->owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job->printer = job->owned.get();
    Configure(*job->printer, settings);
    job->toPdf = settings.printer.IsEmpty();
    // Only a named printer can turn out to be invalid here; PDF output needs no installed printer.
    if (!job->toPdf && !job->printer->isValid()) return nullptr;
    return AdoptJob(std::move(job));
}

// The job only borrows the printer, so the printer has to outlive the context. `toPdf` stays
// false, which keeps StartDoc from choosing an output file for a printer the caller has set up.
HDC CPrinting::CreateDCOn(QPrinter* printer)
{
    if (!printer) return nullptr;
    auto job = std::make_unique<Job>();
    job->printer = printer;
    return AdoptJob(std::move(job));
}

// The callback gets a fresh context for each run and may get null when the raster cannot be made.
// It has to finish with the context before it returns, because the printer behind it belongs to
// the preview. With a test answer the pages are painted for IDCANCEL too; only the result differs.
bool CPrinting::RunPreview(HWND owner, const std::function<void(HDC)>& paint)
{
    VsEnsureToolkit();
    int answer = 0;
    {
        std::lock_guard<std::mutex> guard(TheSettings().lock);
        answer = TheSettings().testAnswer;
    }
    if (answer) {
        // Pages are made as for the screen, into a file nobody keeps.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        std::string file = (VsTempFolder() + u"/vistrel-preview-XXXXXX").ToUtf8();
        // Creates the file to reserve a unique name; the descriptor is closed at once because the
        // printer opens the file by name.
        const int fd = mkstemp(&file[0]);
        if (fd < 0) return false;
        close(fd);
        printer.setOutputFileName(QString::fromStdString(file));
        Configure(printer, Settings());
        // Configure may just have put in the settings' real printer or PDF path. Format and file
        // name are set again so that the test run prints to neither.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        paint(CreateDCOn(&printer));
        unlink(file.c_str());
        return answer == IDOK;
    }
    if (QGuiApplication::platformName() == "offscreen") return false;
    QPrinter printer(QPrinter::HighResolution);
    VsPrinterSettings settings = Settings();
    if (settings.printer.IsEmpty() && settings.pdfPath.IsEmpty()) settings.pdfPath = PdfPathFor(u"Untitled");
    Configure(printer, settings);
    VsWindow* w = owner ? VsFindWindow(owner) : nullptr;
    QPrintPreviewDialog dialog(&printer, w && w->outer ? w->outer->window() : nullptr);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
        paint(CreateDCOn(target));
    });
    return dialog.exec() == QDialog::Accepted;
}

namespace {

HDC AdoptJob(std::unique_ptr<Job> job)
{
    // The raster's resolution is held between 72 and 300 dpi: a 1200 dpi printer gets a 300 dpi
    // raster, and EndPage scales it up to the printer's own pixels.
    const int dpi = std::clamp(job->printer->resolution(), 72, CPrinting::kMaxRasterDpi);
    const QPageLayout layout = job->printer->pageLayout();
    const QRect paint = layout.paintRectPixels(dpi);
    const QRect full = layout.fullRectPixels(dpi);
    job->width = paint.width();
    job->height = paint.height();
    // Computed in 64 bits with negative sizes taken as 0, so the limit is tested on the true size.
    // A raster of 2480 by 3508 pixels needs 34,799,360 bytes.
    const uint64_t bytes = uint64_t(std::max(job->width, 0)) * uint64_t(std::max(job->height, 0)) * 4;
    if (job->width <= 0 || job->height <= 0 || bytes > kMaxPageBytes) return nullptr;
    job->pixels = static_cast<BYTE*>(VsAllocPixels(size_t(bytes)));
    if (!job->pixels) return nullptr;
    job->Clear();

    VsDeviceInfo info;
    info.logPixelsX = info.logPixelsY = dpi;
    info.physicalWidth = full.width();
    info.physicalHeight = full.height();
    // The printable area starts inside the sheet; the offset is the left and top margin in raster
    // pixels.
    info.physicalOffsetX = paint.left() - full.left();
    info.physicalOffsetY = paint.top() - full.top();
    info.sizeMillimetresX = Millimetres(job->width, dpi);
    info.sizeMillimetresY = Millimetres(job->height, dpi);
    info.technology = DT_RASPRINTER;
    // The release callback must know the handle, which exists only after the context is made. It
    // therefore holds this small box, which is filled in afterwards and deleted by the callback,
    // or below when no context was made.
    HDC* self = new HDC(nullptr);
    info.released = [self] {
        // Declared outside the locked block so that the Job is destroyed, and its document
        // possibly aborted, after the lock on the table is dropped.
        std::unique_ptr<Job> gone;
        {
            Jobs& jobs = TheJobs();
            std::lock_guard<std::mutex> guard(jobs.lock);
            const auto found = jobs.byDc.find(*self);
            if (found != jobs.byDc.end()) {
                gone = std::move(found->second);
                jobs.byDc.erase(found);
            }
        }
        delete self;
    };
    HDC dc = VsCreateDeviceDC(job->pixels, ptrdiff_t(job->width) * 4, job->width, job->height, std::move(info));
    if (!dc) {
        delete self;
        return nullptr;
    }
    *self = dc;
    Jobs& jobs = TheJobs();
    std::lock_guard<std::mutex> guard(jobs.lock);
    jobs.byDc[dc] = std::move(job);
    return dc;
}

}  // namespace

HDC CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR, const void*)
{
    const bool display = driver && CString(driver).CompareNoCase(u"DISPLAY") == 0;
    if (display && (!device || !*device || CString(device).CompareNoCase(u"DISPLAY") == 0)) return GetDC(nullptr);
    if (display || (device && CString(device).Left(4) == u"\\\\.\\")) return MonitorDC(device);
    if (!device || !*device) return nullptr;
    VsPrinterSettings settings = CPrinting::Settings();
    settings.printer = device;
    return CPrinting::CreatePrinterDC(settings);
}

// One document at a time per context. The output file has to be settled before the painter begins,
// as that opens the printer's output. An explicit lpszOutput turns even a real printer's job into
// a PDF; otherwise a path from the settings is kept, and only a missing one is made from the
// document name.
int StartDoc(HDC dc, const DOCINFO* info)
{
    Job* job = JobOf(dc);
    if (!job || job->started) return SP_ERROR;
    const CString name = info && info->lpszDocName ? CString(info->lpszDocName) : CString(u"Untitled");
    job->printer->setDocName(ToQ(name));
    if (info && info->lpszOutput && *info->lpszOutput) {
        job->printer->setOutputFormat(QPrinter::PdfFormat);
        job->printer->setOutputFileName(ToQ(info->lpszOutput));
    } else if (job->toPdf && job->printer->outputFileName().isEmpty()) {
        job->printer->setOutputFileName(ToQ(CPrinting::PdfPathFor(name)));
    }
    if (!job->painter.begin(job->printer)) return SP_ERROR;
    job->started = true;
    job->pages = 0;
    static int lastJob = 0;
    return ++lastJob > 0 ? lastJob : (lastJob = 1);
}

int StartPage(HDC dc)
{
    Job* job = JobOf(dc);
    if (!job || !job->started || job->pageOpen) return SP_ERROR;
    // Beginning the painter already opened the first sheet, so a new one is asked for only from
    // the second page on; otherwise the document would start with a blank page.
    if (job->pages > 0 && !job->printer->newPage()) return SP_ERROR;
    job->Clear();
    job->pageOpen = true;
    return 1;
}

int EndPage(HDC dc)
{
    Job* job = JobOf(dc);
    if (!job || !job->pageOpen) return SP_ERROR;
    // A copy of its own: a preview records the page and draws it long after
    // the next page (or the end of the job) has reused or freed these pixels.
    QImage page = QImage(job->pixels, job->width, job->height, job->width * 4, QImage::Format_RGB32).copy();
    for (int y = 0; y < page.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(page.scanLine(y));
        // GDI-style drawing may leave the alpha byte at any value, while Format_RGB32 expects it
        // to be 0xFF.
        for (int x = 0; x < page.width(); ++x) row[x] |= 0xFF000000u;
    }
    // The painter's unit is the printer's device pixel over the printable area.
    const QRect target(0, 0, job->printer->width(), job->printer->height());
    job->painter.drawImage(target, page);
    job->pageOpen = false;
    ++job->pages;
    return 1;
}

int EndDoc(HDC dc)
{
    Job* job = JobOf(dc);
    if (!job || !job->started) return SP_ERROR;
    // A page left open is finished first, so its drawing is not lost. The context stays usable
    // afterwards, and StartDoc can begin another document on it.
    if (job->pageOpen) EndPage(dc);
    const bool ended = job->painter.end();
    job->started = false;
    return ended ? 1 : SP_ERROR;
}

int AbortDoc(HDC dc)
{
    Job* job = JobOf(dc);
    if (!job || !job->started) return SP_ERROR;
    // The abort comes before the painter's end, which would otherwise complete the document
    // normally. An open page is dropped without being drawn.
    job->printer->abort();
    job->painter.end();
    job->started = job->pageOpen = false;
    return 1;
}
