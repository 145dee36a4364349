// libFuzzer target for the sprite page's template: any bytes as the template
// text (the user may edit it), filled with names taken from the input too.
// Build with clang: cmake -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
//   -DVISTREL_FUZZ=ON -DVISTREL_TESTS=OFF; run build/fuzz/bin/fuzz_SpritePageFuzz corpus/ -max_total_time=300

#include "animation/AnimExportWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The template is refused above 1 MB before it is read.
    if (size > (1u << 20)) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString text = TemplateText(bytes);
    CSpritePageValues values;
    values.frameWidth = 320;
    values.frameHeight = 240;
    values.totalWidth = 3520;
    values.durationTenths = 3;
    values.steps = 9;
    // The first line of the input, if any, names the page and the sheet.
    const std::string name = bytes.substr(0, bytes.find('\n'));
    values.imageName = TemplateText(name) + u".jpg";
    values.animationName = CAnimExportWriter::AnimationName(CString(u"/out/") + TemplateText(name) + u".html");
    const CString page = FillSpritePage(text, values);
    // Escaped names bring no markup of their own: no more '<' than the template had.
    int before = 0, after = 0;
    for (int i = 0; i < text.GetLength(); ++i) before += text[i] == u'<';
    for (int i = 0; i < page.GetLength(); ++i) after += page[i] == u'<';
    if (after > before) __builtin_trap();
    return 0;
}
