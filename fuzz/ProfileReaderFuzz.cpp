// libFuzzer target for the settings profile reader: the bytes as a profile
// file, read and asked for entries; then the same file changed by one write,
// which rewrites every section it read, and read again: it must answer as
// before. Last, the text of the input as a section, entry and value must
// come back unchanged from a written profile. Build and run as
// fuzz/KitReadersFuzz.cpp describes, with the target fuzz_ProfileReaderFuzz.

#include "platform/framework/Profile.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Names a hand-edited profile might hold; the fuzzer learns others from the comparisons.
const char16_t* const kSections[] = {u"Settings", u"a", u"Recent File List", u"x y"};
const char16_t* const kEntries[] = {u"File1", u"b", u"Width", u"=", u"\\"};

struct Answers {
    std::vector<UINT> numbers;
    std::vector<CString> texts;
    std::vector<std::vector<BYTE>> blobs;
    bool operator==(const Answers& o) const { return numbers == o.numbers && texts == o.texts && blobs == o.blobs; }
};

Answers Ask(const CProfile& profile)
{
    Answers a;
    for (LPCTSTR section : kSections) {
        for (LPCTSTR entry : kEntries) {
            a.numbers.push_back(profile.GetProfileInt(section, entry, -7));
            a.texts.push_back(profile.GetProfileString(section, entry, u"none"));
            std::vector<BYTE> blob;
            if (profile.GetProfileBinary(section, entry, blob)) a.blobs.push_back(blob);
        }
    }
    return a;
}

// A folder of our own in memory, for the profiles this target writes.
const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        std::string name = "/dev/shm/profile-fuzz-XXXXXX";
        if (!mkdtemp(&name[0])) std::abort();
        return name;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input;
    if (!input.Write(data, size)) return 0;
    const CProfile read(CString::FromUtf8(input.Path()));
    const Answers first = Ask(read);

    const std::string path = ScratchFolder() + "/settings.conf";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    {
        CProfile changed(CString::FromUtf8(path));
        if (!changed.WriteProfileInt(u"Fuzz Added", u"Entry", 1)) std::abort();
    }
    if (!(Ask(CProfile(CString::FromUtf8(path))) == first)) std::abort();

    // Names and values cross the interface as zero-terminated text: a zero ends them.
    const CString text = CString::FromUtf8(std::string(reinterpret_cast<const char*>(data), size).c_str());
    if (text.IsEmpty()) return 0;
    std::remove(path.c_str());
    {
        CProfile written(CString::FromUtf8(path));
        if (!written.WriteProfileString(text, text, text)) std::abort();
    }
    if (CProfile(CString::FromUtf8(path)).GetProfileString(text, text) != text) std::abort();
    return 0;
}
