// libFuzzer target for the character map's reader of a font file's 'name'
// table: arbitrary bytes as a font file through CFontMap::ParseNameTable.
// The file always opens, so the answer is 1; each name is made of the file's
// own non-zero bytes, one character each, so none is longer than the file;
// the platform text is one of the five the reader knows.

#include "FuzzSupport.h"
#include "controls/FontMap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    CFontMap map;
    if (map.ParseNameTable(CString::FromUtf8(input.Path())) != 1) fuzz::Finding("a readable file was not read");
    for (const CString& name : map.m_names)
        if (size_t(name.GetLength()) > size) fuzz::Finding("a name longer than the file");
    static const CString platforms[] = {CString(), u"Apple Unicode", u"Macintosh", u"ISO", u"Microsoft", u"unknown"};
    for (const CString& known : platforms)
        if (map.m_platform == known) return 0;
    fuzz::Finding("a platform text the reader does not know");
}
