// libFuzzer target for e-JPG reading: the bytes as a ".jpg" file, tried as
// an e-JPG into a new document through the document's project loader. Reading
// ends with an answer of 0 or 1, or an archive error from damaged project
// data; a document that loaded stores again. Message boxes answer at once.
// Build and run as fuzz/ProjectFileFuzz.cpp describes, with the target
// fuzz_EJpgFuzz.

#include "fuzz/FuzzSupport.h"

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "exchange/ExportDlg.h"
#include "objects/DrawObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Objects render as they load; past a megapixel an input ends as a refused record would.
constexpr long long kMaxRenderPixels = 1 << 20;

void Prepare()
{
    static const bool prepared = [] {
        fuzz::SilenceMessageBoxes();
        CDrawObject::SetRenderObserver([](const CDrawObject& object, int) {
            const CRect box = object.GetOuterRect();
            if (static_cast<long long>(box.Width()) * box.Height() > kMaxRenderPixels) AfxThrowMemoryException();
        });
        GetVistrelApp()->m_bProjectPreview = 0;
        return true;
    }();
    (void)prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Prepare();
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    GetVistrelApp()->m_TextureBank.RemoveAll();
    CVistrelDoc doc;
    CExportDlg dialog;
    dialog.Document = &doc;
    int answer = 0;
    try {
        answer = dialog.ReadEJpg(CString::FromUtf8(input.Path()));
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    if (answer != 0 && answer != 1) std::abort();
    if (answer == 1) (void)fuzz::StoreWith([&](CArchive& ar) { doc.Serialize(ar); });
    return 0;
}
