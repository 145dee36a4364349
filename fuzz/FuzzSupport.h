#pragma once
// What the fuzz targets share: a record read from the input bytes, a record
// stored into bytes, the input as a file for readers that take a path, and
// message boxes that answer silently.

#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace fuzz {

using Bytes = std::vector<BYTE>;

// Runs read(ar) on an archive over the bytes; false when it raised a
// framework exception, the only way a damaged record may end.
template <class Read>
bool LoadFrom(const uint8_t* data, size_t size, Read read)
{
    CMemFile file(const_cast<BYTE*>(data), static_cast<UINT>(size));
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        return true;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// What write(ar) stores.
template <class Write>
Bytes StoreWith(Write write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
    }
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// Ends the run as a finding, saying which promise broke.
[[noreturn]] inline void Finding(const char* what)
{
    std::fprintf(stderr, "FINDING: %s\n", what);
    std::abort();
}

// Renders a target refuses for their cost (RenderCap.h) count here. A record
// can render only once stored (loading settles its box), so a reload that
// meets a refused render is too slow to check, not a finding.
inline unsigned& CappedRenders()
{
    static unsigned count = 0;
    return count;
}

// A record we stored must load again: any exception is a finding. False when
// the reload stopped at a refused render.
template <class Read>
bool MustLoad(const Bytes& bytes, Read read)
{
    const unsigned capped = CappedRenders();
    if (LoadFrom(bytes.data(), bytes.size(), read)) return true;
    if (CappedRenders() != capped) return false;
    Finding("what was stored did not load again");
}

// Stored twice, a record gives the same bytes.
inline void MustMatch(const Bytes& again, const Bytes& stored)
{
    if (again == stored) return;
    size_t at = 0;
    while (at < again.size() && at < stored.size() && again[at] == stored[at]) ++at;
    std::fprintf(stderr, "FINDING: stored again, %zu bytes differ from the first %zu from byte %zu\n", again.size(),
                 stored.size(), at);
    std::abort();
}

// Reads a record of the kind that has Serialize; false when it is damaged. A
// record that loads stores again, and what it stores loads and stores to the
// same bytes.
template <class Record>
bool LoadAndStoreAgain(Record& record, const uint8_t* data, size_t size)
{
    if (!LoadFrom(data, size, [&](CArchive& ar) { record.Serialize(ar); })) return false;
    const Bytes stored = StoreWith([&](CArchive& ar) { record.Serialize(ar); });
    Record again;
    if (!MustLoad(stored, [&](CArchive& ar) { again.Serialize(ar); })) return true;
    MustMatch(StoreWith([&](CArchive& ar) { again.Serialize(ar); }), stored);
    return true;
}

// The readers report damage in message boxes; in a fuzz run nobody reads them.
inline void SilenceMessageBoxes()
{
    static const bool silenced = (VsSetMessageBoxHandler([](const CString&, const CString&, UINT type) {
                                      return VsDefaultMessageBoxAnswer(type);
                                  }),
                                  true);
    (void)silenced;
}

// One in-memory file, rewritten for each input and opened by its /proc path.
class InputFile {
public:
    InputFile() : m_fd(memfd_create("fuzz-input", 0)) {}
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool Write(const uint8_t* data, size_t size)
    {
        if (m_fd < 0 || ftruncate(m_fd, 0) != 0) return false;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(m_fd, data + done, size - done, off_t(done));
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    std::string Path() const { return "/proc/self/fd/" + std::to_string(m_fd); }

private:
    int m_fd;
};

} // namespace fuzz
