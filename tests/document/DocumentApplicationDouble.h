#pragma once
// The application as the document meets it, standing in for the program:
// the saved captures and the texture count are the test's own, and the print
// size dialog is whatever the test hands in. It puts back what was installed
// before.

#include "document/DocumentApplicationServices.h"
#include "document/DocumentServices.h"
#include "platform/framework/Collections.h"
#include "tests/document/DocumentServicesDouble.h"

#include <functional>

class DocumentApplicationDouble : public IDocumentApplicationServices {
public:
    DocumentApplicationDouble() : m_previous(SwapDocumentService(&DocumentServices::application, this)) {}
    ~DocumentApplicationDouble() override { SwapDocumentService(&DocumentServices::application, m_previous); }
    DocumentApplicationDouble(const DocumentApplicationDouble&) = delete;
    DocumentApplicationDouble& operator=(const DocumentApplicationDouble&) = delete;

    bool SendsCapturesToClipboard() override { return false; }
    CStringList& RecentCaptures() override { return recent; }
    int TextureCount() override { return textures; }
    bool AskAndLoadImage(CDIBSection&) override { return false; }
    void AskPrintOptions(int width, int height, CDIBSection& drawing) override
    {
        if (printOptions) printOptions(width, height, drawing);
    }

    CStringList recent;
    int textures = 0;
    std::function<void(int, int, CDIBSection&)> printOptions;

private:
    IDocumentApplicationServices* m_previous;
};
