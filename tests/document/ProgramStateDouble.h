#pragma once
// The program state a document reads and clears, standing in for the
// application: the texture registry, the preview switch and the hand-over to
// the next new document are the test's own. It puts back what was installed
// before.

#include "document/DocumentServices.h"
#include "document/ProgramStateServices.h"
#include "library/TextureBank.h"
#include "raster/DIBSection.h"
#include "tests/document/DocumentServicesDouble.h"

#include <cstdint>

class ProgramStateDouble : public IProgramStateServices {
public:
    ProgramStateDouble() : m_previous(SwapDocumentService(&DocumentServices::programState, this)) {}
    ~ProgramStateDouble() override { SwapDocumentService(&DocumentServices::programState, m_previous); }
    ProgramStateDouble(const ProgramStateDouble&) = delete;
    ProgramStateDouble& operator=(const ProgramStateDouble&) = delete;

    CTextureBank& TextureBank() override { return textures; }
    CString ProjectHeader() override { return u"VUREVOZ5"; }
    bool ProjectCarriesPreview() override { return preview; }
    int& FreeformInput() override { return freeform; }
    int& TabletPressure() override { return tablet; }
    int& ShowsCapturedText() override { return showText; }
    DocumentHandOver NextDocument() override
    {
        return {callerWindow, packageId, packageParentView, packageObject, firstPicture};
    }

    CTextureBank textures;
    bool preview = false;
    int freeform = 0, tablet = 0, showText = 1;
    int64_t callerWindow = 0;
    int32_t packageId = 0;
    CView* packageParentView = nullptr;
    CDrawObject* packageObject = nullptr;
    CDIBSection firstPicture;

private:
    IProgramStateServices* m_previous;
};
