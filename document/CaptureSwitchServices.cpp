#include "document/CaptureSwitchServices.h"

#include "document/ObjectTransfer.h"
#include "document/VistrelDoc.h"

namespace {
ICaptureSwitchServices* g_switch = nullptr;
}

ICaptureSwitchServices& GetCaptureSwitchServices()
{
    static CViewlessCaptureSwitch defaults;
    return g_switch ? *g_switch : defaults;
}

void SetCaptureSwitchServices(ICaptureSwitchServices* captureSwitch) { g_switch = captureSwitch; }

void PasteObjectsWithoutView(CVistrelDoc& document, HGLOBAL records)
{
    if (ReadTransferBlock(document, records, TransferReader::Paste).empty()) return;
    document.FitCanvasToObjects();
    document.SaveUndoState(document.AnimationMode ? CVistrelDoc::UNDO_DRAWING_AND_TIMELINE : CVistrelDoc::UNDO_DRAWING);
}
