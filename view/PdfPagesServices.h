#pragma once
// The PDF page list dialog as "Manage Pages..." runs it. The dialog lives
// with the printing and exchange dialogs; the program installs a runner over
// it at start (view/ViewServices.h), tests install their own. Without a runner
// nothing opens.

class CVistrelDoc;
class CWnd;

class IPdfPagesServices {
public:
    virtual ~IPdfPagesServices() = default;
    // Runs the page list modally over the document's collected pages.
    virtual int Run(CVistrelDoc& document, CWnd* parent) = 0;
};
