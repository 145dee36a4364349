#pragma once
// Printing through the desktop's print system (CUPS, through Qt): printer
// device contexts that pages are drawn into (StartDoc ... EndDoc), the
// print and page-setup dialogs, and CreateDC of a printer or of one monitor.
// Where no printer is installed, a document goes to a PDF file instead.

#include "platform/framework/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/windowing/WindowTypes.h"

#include <functional>

class QPrinter;

inline constexpr short DMORIENT_PORTRAIT = 1;
inline constexpr short DMORIENT_LANDSCAPE = 2;
inline constexpr int SP_ERROR = -1;

struct DOCINFO {
    int cbSize;
    LPCTSTR lpszDocName;
    // A file to print into (a PDF file here); null: the printer.
    LPCTSTR lpszOutput;
    LPCTSTR lpszDatatype;
    DWORD fwType;
};

// The printer and page the program prints with, as the dialogs leave them.
struct VsPrinterSettings {
    CString printer; // empty: the PDF file
    short orientation = DMORIENT_PORTRAIT;
    int copies = 1;
    int fromPage = 0; // 0: all pages
    int toPage = 0;
    CString pdfPath; // where a PDF goes when there is no printer
};

class CPrinting {
public:
    // The print system's default printer; empty when none is installed.
    static CString DefaultPrinter();
    // The program's settings (the default printer, portrait, until a dialog
    // changes them).
    static VsPrinterSettings Settings();
    static void SetSettings(const VsPrinterSettings& settings);

    // The print dialog (setupOnly: the page setup); true on OK, when the
    // settings take the user's choice. minPage/maxPage bound the page range.
    static bool RunDialog(HWND owner, bool setupOnly, int minPage, int maxPage);

    // A printer context for settings: its pages are drawn at the printer's
    // resolution (at most 300 dpi) and go to the printer, or to the PDF file
    // of the settings when no printer is named.
    static HDC CreatePrinterDC(const VsPrinterSettings& settings);
    // A printer context drawing into printer (the caller keeps it), for
    // the layer's own preview.
    static HDC CreateDCOn(QPrinter* printer);
    // The print preview: paint is handed a printer context (its document not
    // yet started) whenever the preview needs the pages; true when the user
    // printed from it.
    static bool RunPreview(HWND owner, const std::function<void(HDC)>& paint);

    // The PDF file a document goes to when there is no printer: the name in
    // the user's documents folder, made unique.
    static CString PdfPathFor(const CString& documentName);

    // Tests answer the dialogs (IDOK or IDCANCEL) instead of a person.
    static void AnswerDialogsForTests(int answer);

    static constexpr int kMaxRasterDpi = 300;
};

// driver "DISPLAY": device null or "DISPLAY" is the whole screen, a monitor's
// name from GetMonitorInfo ("\\.\DISPLAY2") that monitor alone, read when the
// context is made. Any other device names a printer (null devMode: the
// program's settings for orientation).
HDC CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* devMode);
// A job id above 0, or SP_ERROR.
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
