// libFuzzer target for the file preview's reading of a project file's head:
// arbitrary bytes as a ".pnv" file through CImageStatic::LoadPreview. Every
// input ends in a thumbnail of 120 × 120 or one of the preview's messages;
// a header whose length runs past the file is "Not valid file".

#include "FuzzSupport.h"
#include "controls/ImageStatic.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    // The preview goes by the name's last three letters: a ".pnv" name for the input.
    static const std::string path = [] {
        const std::string link = "/tmp/fuzz-preview-" + std::to_string(getpid()) + ".pnv";
        unlink(link.c_str());
        if (symlink(input.Path().c_str(), link.c_str()) != 0) std::abort();
        return link;
    }();
    if (!input.Write(data, size)) return 0;
    CImageStatic preview;
    const int result = preview.LoadPreview(CString(path));
    if (result) {
        if (preview.m_dib.GetWidth() != CImageStatic::kThumbSide || !preview.m_message.IsEmpty()) std::abort();
        return 0;
    }
    if (!preview.m_dib.IsEmpty()) std::abort();
    static const CString messages[] = {u"Not valid file", u"Pentavo file\nNo Preview saved.", u"Pentavo file\nWithout Preview"};
    for (const CString& m : messages)
        if (preview.m_message == m) return 0;
    std::abort();
}
