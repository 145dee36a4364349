#pragma once
// The pages collected for one PDF while the program runs: the page files in
// page order and the number the next page file takes. The application object
// keeps them, installed with the middle floor's other services
// (controls/MiddleServices.h); without it the floor keeps its own.

#include "platform/framework/Collections.h"

class IPdfPageServices {
public:
    virtual ~IPdfPageServices() = default;
    virtual CStringArray& PdfPages() = 0;
    virtual int& PdfPageCounter() = 0;
};
