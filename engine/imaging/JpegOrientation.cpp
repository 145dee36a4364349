/*
 * Finds the orientation number of a JPEG by reading from the file's first bytes to its first TIFF
 * directory. ReadOrientation opens the file, ParseOpenFile takes the header, the segment length
 * and the TIFF block in strict sequence through Read, and the file is closed again whether or not
 * a value was found. A mismatch on the way gives 0.
 */
#include "engine/imaging/JpegOrientation.h"

#include <cstring>

namespace torvane {

namespace {

constexpr size_t kBufferBytes = 65536;
constexpr int kOrientationTag = 0x0112;
constexpr int kEntryBytes = 12;

} // namespace

CJpegOrientation::CJpegOrientation() : m_buffer(new BYTE[kBufferBytes]) {}

CJpegOrientation::~CJpegOrientation()
{
    Close();
    delete[] m_buffer;
}

void CJpegOrientation::Close()
{
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

size_t CJpegOrientation::Read(void* target, size_t bytes)
{
    const size_t read = std::fread(target, 1, bytes, m_file);
    if (read < bytes) m_endOfFile = 1;
    return read;
}

int CJpegOrientation::ReadOrientation(const CString& path)
{
    Close();
    m_endOfFile = 0;
    m_file = std::fopen(path.ToUtf8().c_str(), "rb");
    if (!m_file) {
        m_endOfFile = 1;
        return 0;
    }
    const int orientation = ParseOpenFile();
    Close();
    return orientation;
}

int CJpegOrientation::ParseOpenFile()
{
    BYTE head[4];
    if (Read(head, 4) != 4 || std::memcmp(head, "\xFF\xD8\xFF\xE1", 4) != 0) return 0;
    BYTE lengthField[2];
    if (Read(lengthField, 2) != 2) return 0;
    const int segmentLength = lengthField[0] << 8 | lengthField[1];
    // The length counts its own 2 bytes and the 6 of the Exif mark, so 8 are taken off below; a
    // smaller value would wrap round as size_t.
    if (segmentLength <= 7) return 0;
    BYTE exif[6];
    if (Read(exif, 6) != 6 || std::memcmp(exif, "Exif\0\0", 6) != 0) return 0;
    // The directory is bounded by what was read: a segment cut short by the
    // end of the file must not expose bytes of an earlier call.
    const size_t tiffBytes = Read(m_buffer, size_t(segmentLength) - 8);
    if (tiffBytes < 12) return 0;
    // Counted like the segment length, 8 above the bytes in the buffer. With 100 bytes read it is
    // 108, so the last entry may start at 108 - 20 = 88 and ends exactly at 100.
    const int length = int(tiffBytes) + 8;
    const BYTE* b = m_buffer;
    bool littleEndian;
    int directory;
    // The two high bytes of the directory offset must be 0, so the 16 bits kept hold the whole
    // offset.
    if (b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0 && b[6] == 0 && b[7] == 0) {
        littleEndian = true;
        directory = b[4] | b[5] << 8;
    } else if (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42 && b[4] == 0 && b[5] == 0) {
        littleEndian = false;
        directory = b[6] << 8 | b[7];
    } else {
        return 0;
    }
    auto u16 = [b, littleEndian](int at) { return littleEndian ? b[at] | b[at + 1] << 8 : b[at] << 8 | b[at + 1]; };
    if (directory > length - 10) return 0;
    const int count = u16(directory);
    int entry = directory + 2;
    if (count == 0 || entry > length - 20) return 0;
    for (int i = 0; i < count && entry <= length - 20; ++i, entry += kEntryBytes) {
        if (u16(entry) != kOrientationTag) continue;
        const int value = u16(entry + 8);
        return value <= 8 ? value : 0;
    }
    return 0;
}

} // namespace torvane
