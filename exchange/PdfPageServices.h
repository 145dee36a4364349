#pragma once
// The pages collected for one PDF while the program runs: the page files in
// page order and the number the next page file takes. The application object
// keeps them and installs itself; without it the store keeps its own.

#include "platform/framework/Collections.h"

class IPdfPageServices {
public:
    virtual ~IPdfPageServices() = default;
    virtual CStringArray& PdfPages() = 0;
    virtual int& PdfPageCounter() = 0;
};

// The installed store, or the default one; null restores that one.
IPdfPageServices& GetPdfPageServices();
void SetPdfPageServices(IPdfPageServices* store);
