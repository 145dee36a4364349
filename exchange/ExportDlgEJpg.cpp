// Reading e-JPG files: a JPEG picture followed by the project of its drawing,
// compressed, and a trailer ("STANDALONE" and the block's length), so that
// the file is a picture and an editable drawing at once. Read only: the
// program writes none.

#include "exchange/ExportDlg.h"

#include "exchange/ExchangeDocumentServices.h"
#include "platform/framework/Archive.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"
#include "platform/framework/MessageBox.h"

#include <zlib.h>

#include <cstring>
#include <new>

namespace {

constexpr size_t kTrailerBytes = 14;
constexpr size_t kTagProbeBytes = 10;
constexpr char kTrailerMark[] = "STANDALONE";
constexpr char kTag[] = "CMPKV";
// A compressed length above this marks the older layout without a compressed-length field.
constexpr uint32_t kLargestCompressed = 10000000;
// zlib never packs more than 1032 bytes into one: a longer project is damage.
constexpr uint64_t kLargestInflation = 1032;

uint32_t U32(const BYTE* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool BeginsWithTag(const BYTE* bytes)
{
    static const BYTE kWide[kTagProbeBytes] = {0xFF, 0xFE, 0xFF, 0x05, 'C', 0, 'M', 0, 'P', 0};
    if (std::memcmp(bytes, kWide, sizeof kWide) == 0) return true;
    return bytes[0] != 0 && std::memcmp(bytes + 1, kTag, 5) == 0;
}

} // namespace

bool CExportDlg::IsEJpgCandidate(const CString& path)
{
    CString lower = path;
    lower.MakeLower();
    return lower.Right(4) == u".jpg" || lower.Right(4) == u"jpeg";
}

int CExportDlg::ReadEJpg(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
        CString text;
        text.Format(u"Cannot Open %s\n%d", static_cast<LPCTSTR>(path), error.m_cause);
        AfxMessageBox(text, MB_OK);
        return 0;
    }
    std::vector<BYTE> block;
    try {
        const ULONGLONG size = file.GetLength();
        if (size < kTrailerBytes) return 0;
        BYTE trailer[kTrailerBytes];
        file.Seek(LONGLONG(size - kTrailerBytes), CFile::begin);
        if (file.Read(trailer, kTrailerBytes) != kTrailerBytes) return 0;
        if (std::memcmp(trailer, kTrailerMark, 10) != 0) return 0; // an ordinary JPEG
        const uint32_t length = U32(trailer + 10);
        // A length that reaches before the file's start, or leaves no room for the tag, is no e-JPG.
        if (length < kTagProbeBytes || length > size - kTrailerBytes) return 0;
        const ULONGLONG start = size - kTrailerBytes - length;
        BYTE probe[kTagProbeBytes];
        file.Seek(LONGLONG(start), CFile::begin);
        if (file.Read(probe, kTagProbeBytes) != kTagProbeBytes) return 0;
        if (!BeginsWithTag(probe)) {
            AfxMessageBox(u"Corrupted e-JPG file (2)", MB_OK);
            return 0;
        }
        block.resize(length);
        file.Seek(LONGLONG(start), CFile::begin);
        if (file.Read(block.data(), length) != length) return 0;
        file.Close();
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (CFileException* e) {
        e->Delete();
        return 0;
    }
    return CompressedBlock(block.data(), block.size());
}

int CExportDlg::CompressedBlock(const BYTE* bytes, size_t length)
{
    if (!bytes || length > 0xFFFFFFFFu) return 0;
    std::vector<BYTE> project;
    try {
        CMemFile memory(const_cast<BYTE*>(bytes), UINT(length));
        CArchive ar(&memory, CArchive::load);
        CString tag;
        UINT projectLength = 0, compressedLength = 0;
        ar >> tag;
        if (tag != CString(kTag)) return 0;
        ar >> projectLength;
        if (projectLength == 0) return 1;
        ar >> compressedLength;
        const ULONGLONG remaining = ar.BytesRemaining();
        if (compressedLength > kLargestCompressed) {
            // The older layout: the four bytes just read are the project's first four.
            if (projectLength < 4 || projectLength - 4 > remaining) return 0;
            project.resize(projectLength);
            std::memcpy(project.data(), &bytes[length - remaining - 4], 4);
            ar.ReadExact(project.data() + 4, projectLength - 4);
        } else if (compressedLength == 0) {
            if (projectLength > remaining) return 0;
            project.resize(projectLength);
            ar.ReadExact(project.data(), projectLength);
        } else {
            const bool plausible = compressedLength <= remaining &&
                                   projectLength <= uint64_t(compressedLength) * kLargestInflation &&
                                   int32_t(projectLength) >= 0;
            uLongf inflated = projectLength;
            std::vector<BYTE> packed;
            if (plausible) {
                packed.resize(compressedLength);
                ar.ReadExact(packed.data(), compressedLength);
                project.resize(projectLength);
            }
            if (!plausible || uncompress(project.data(), &inflated, packed.data(), compressedLength) != Z_OK ||
                inflated != projectLength) {
                AfxMessageBox(u"Uncompression failed ", MB_OK);
                return 0;
            }
        }
    } catch (const std::bad_alloc&) {
        return 0;
    } catch (CArchiveException* e) {
        // The block's own head ends early: no e-JPG.
        e->Delete();
        return 0;
    }
    LoadProject(project.data(), project.size());
    return 1;
}

void CExportDlg::LoadProject(const BYTE* bytes, size_t length)
{
    if (!Document) return;
    // Errors of damaged project data pass to the open command, as for a project file.
    CMemFile memory(const_cast<BYTE*>(bytes), UINT(length));
    CArchive ar(&memory, CArchive::load);
    Document->LoadProjectFrom(ar);
}
