// libFuzzer target for e-JPG reading: the bytes as a ".jpg" file, tried as
// an e-JPG into a new document through the document's project loader. Reading
// ends with an answer of 0 or 1, or an archive error from damaged project
// data; a document that loaded stores again. Message boxes answer at once.
// Build and run as fuzz/ProjectFileFuzz.cpp describes, with the target
// fuzz_EJpgFuzz.

#include "fuzz/ProjectLoading.h"

#include "app/VistrelApp.h"
#include "document/VistrelDoc.h"
#include "exchange/ExportDlg.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::PrepareProjectLoading();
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
