#pragma once
// The page of the program's printer, read from a printer context each time
// a print dialog opens. Without an installed printer the print system's PDF
// file stands in, measured at the printing layer's resolution.

#include "exchange/PrintSizeMath.h"

#include <functional>

// False, with the page left at 0, when no printer context can be made.
bool ReadPrinterPage(PrinterPage& page);

// Tests hand in a printer of their own; an empty source restores the real one.
using PrinterPageSource = std::function<bool(PrinterPage&)>;
void SetPrinterPageSource(PrinterPageSource source);
