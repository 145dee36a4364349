// The character map's reader of a font file's 'name' table. Offsets and
// lengths come from the file, so every seek and read is checked against the
// file's size: a record that points past the end stops the reading with what
// was read so far.

#include "controls/FontMap.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/File.h"

#include <map>
#include <string>
#include <vector>

namespace {

// Indexed by the encoding number of a Macintosh record, so the order is fixed: 0 is Roman and 32
// the last entry.
const char16_t* const kMacScripts[] = {
    u"Roman",     u"Japanese", u"Chinese",   u"Korean",   u"Arabic",   u"Hebrew",   u"Greek",
    u"Russian",   u"RSymbol",  u"Devanagari", u"Gurmukhi", u"Gujarati", u"Oriya",    u"Bengali",
    u"Tamil",     u"Telugu",   u"Kannada",   u"Malayalam", u"Sinhalese", u"Burmese", u"Khmer",
    u"Thai",      u"Laotian",  u"Georgian",  u"Armenian", u"Maldivian", u"Tibetan", u"Mongolian",
    u"Geez",      u"Slavic",   u"Vietnamese", u"Sindhi",  u"Uninterp",
};

// Indexed by the language number of a Macintosh record, from 0 for English to 22 for Thai; a new
// name may only go at the position of its number.
const char16_t* const kMacLanguages[] = {
    u"English", u"French",  u"German",    u"Italian", u"Dutch",  u"Swedish",   u"Spanish", u"Danish",
    u"Portuguese", u"Norwegian", u"Hebrew", u"Japanese", u"Arabic", u"Finnish", u"Greek", u"Icelandic",
    u"Maltese", u"Turkish", u"Yugoslavian", u"Chinese", u"Urdu", u"Hindi", u"Thai",
};

// Keyed by Windows language identifiers, which are too sparse for an array. The low ten bits name
// the language and the rest the variant: 1033 (0x0409) and 2057 (0x0809) are both English. An
// identifier missing here is reported as unknown by ParseNameTable.
const std::map<int, const char16_t*>& WindowsLanguages()
{
    static const std::map<int, const char16_t*> table = {
        {1026, u"Bulgaria"},
        {1027, u"Catalan"},
        {1029, u"Czech"},
        {1030, u"Danish"},
        {1031, u"German (Standard)"},
        {1032, u"Greek"},
        {1033, u"American English"},
        {1035, u"Finnish"},
        {1036, u"French (Standard)"},
        {1038, u"Hungarian"},
        {1039, u"Icelandic"},
        {1040, u"Italian (Standard)"},
        {1043, u"Dutch (Standard)"},
        {1044, u"Norwegian (Bokmal)"},
        {1045, u"Polish"},
        {1046, u"Portuguese (Brazilian)"},
        {1048, u"Romania"},
        {1049, u"Russian"},
        {1050, u"Croatian"},
        {1051, u"Slovak"},
        {1052, u"Albania"},
        {1053, u"Swedish"},
        {1055, u"Turkish"},
        {1058, u"Ukrainian"},
        {1059, u"Byelorussia"},
        {1060, u"Slovenian (0424, SLV)"},
        {1061, u"Estonian"},
        {1062, u"Latvian"},
        {1063, u"Lithuanian"},
        {1069, u"Basque"},
        {1071, u"Macedonian"},
        {2055, u"Swiss German"},
        {2057, u"British English"},
        {2058, u"Mexican Spanish"},
        {2060, u"Belgian French"},
        {2064, u"Swiss Italian"},
        {2067, u"Belgian (Flemish)"},
        {2068, u"Norwegian (Nynorsk)"},
        {2070, u"Portuguese (Standard)"},
        {3079, u"Austrian German"},
        {3081, u"Australian English"},
        {3082, u"Spanish (Modern Sort)"},
        {3084, u"Canadian French"},
        {4103, u"Luxembourg German"},
        {4105, u"Canadian English"},
        {4108, u"Swiss French"},
        {5127, u"Liechtenstein German"},
        {5129, u"New Zealand English"},
        {5132, u"Luxembourg French"},
        {6153, u"Ireland English"},
    };
    return table;
}

template <size_t N>
CString FromTable(const char16_t* const (&table)[N], unsigned code)
{
    // N is deduced from the array, so the limit follows the table when entries are added; the
    // unsigned code needs no test for negative values.
    return code < N ? CString(table[code]) : CString(u"unknown");
}

CString PlatformText(unsigned platform)
{
    static const char16_t* const names[] = {u"Apple Unicode", u"Macintosh", u"ISO", u"Microsoft"};
    return FromTable(names, platform);
}

// Big-endian fields of a file whose every read stays inside its size.
class BoundedReader {
public:
    // Holds only a reference, so the file must outlive the reader. The size is taken once, and
    // m_position never exceeds it.
    explicit BoundedReader(CFile& file) : m_file(file), m_size(file.GetLength()) {}

    bool Seek(ULONGLONG position)
    {
        // The end itself is a valid position; from there only a read of zero bytes succeeds.
        if (position > m_size)
            return false;
        m_file.Seek(static_cast<LONGLONG>(position), CFile::begin);
        m_position = position;
        return true;
    }
    ULONGLONG Position() const { return m_position; }
    bool Read(BYTE* bytes, UINT count)
    {
        // Compares with what is left instead of adding to the position, which cannot wrap as
        // m_position is never above m_size. With 100 bytes and position 98, U16 succeeds and U32
        // fails.
        if (count > m_size - m_position)
            return false;
        if (m_file.Read(bytes, count) != count)
            return false;
        m_position += count;
        return true;
    }
    bool U16(unsigned& value)
    {
        BYTE b[2];
        if (!Read(b, 2))
            return false;
        // The high byte comes first: 0x04 0x09 gives 1033, American English in the Windows table.
        value = (unsigned(b[0]) << 8) | b[1];
        return true;
    }
    bool U32(ULONGLONG& value)
    {
        BYTE b[4];
        if (!Read(b, 4))
            return false;
        // Each of the upper bytes is widened before its shift, so a first byte of 0x80 or more
        // cannot end up in a sign bit.
        value = (ULONGLONG(b[0]) << 24) | (ULONGLONG(b[1]) << 16) | (ULONGLONG(b[2]) << 8) | b[3];
        return true;
    }
    ULONGLONG Size() const { return m_size; }

private:
    CFile& m_file;
    ULONGLONG m_size;
    ULONGLONG m_position = 0;
};

}  // namespace

// Walks the table directory to the first 'name' entry, then that table's records, storing each
// text as it is read. The result only tells whether the file opened: a damaged or nameless file
// also returns 1, so callers must expect empty names.
int CFontMap::ParseNameTable(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    try {
        BoundedReader in(file);
        // The offset table: version, table count and the search fields; the
        // count is not trusted, the directory is read up to its limit.
        if (!in.Seek(12))
            return 1;
        for (int entry = 0; entry < kMaxTables; ++entry) {
            BYTE tag[4];
            ULONGLONG checksum = 0, offset = 0, length = 0;
            // An entry is 16 bytes, and all of it is read before the tag is tested, so continue
            // leaves the reader at the next entry without a seek.
            if (!in.Read(tag, 4) || !in.U32(checksum) || !in.U32(offset) || !in.U32(length))
                return 1;
            if (tag[0] != 'n' || tag[1] != 'a' || tag[2] != 'm' || tag[3] != 'e')
                continue;
            unsigned format = 0, count = 0, storageOffset = 0;
            if (!in.Seek(offset) || !in.U16(format) || !in.U16(count) || !in.U16(storageOffset))
                return 1;
            // Texts are located relative to this point. A table with 6 records has 6 + 6 * 12 = 78
            // bytes before its texts if they follow directly; at offset 1000 the storage is then
            // 1078, and a text with at = 20 starts at 1098. The 64-bit sum cannot overflow.
            const ULONGLONG storage = offset + storageOffset;
            // A record's size is a 16-bit field, so this one buffer holds the longest possible
            // text and is reused for every record.
            std::vector<BYTE> bytes(0xFFFF);
            for (unsigned record = 0; record < count; ++record) {
                unsigned platform = 0, encoding = 0, language = 0, nameId = 0, size = 0, at = 0;
                if (!in.U16(platform) || !in.U16(encoding) || !in.U16(language) || !in.U16(nameId) ||
                    !in.U16(size) || !in.U16(at))
                    return 1;
                // The platform is overwritten by each record, so the description ends up with that
                // of the last one read.
                m_platform = PlatformText(platform);
                if (platform == 3) {
                    if (encoding == 0)
                        m_encoding = u"Undefined character set or indexing scheme.";
                    else if (encoding == 1)
                        m_encoding = u"UGL character set with Unicode indexing scheme.";
                    auto found = WindowsLanguages().find(static_cast<int>(language));
                    m_language = found != WindowsLanguages().end() ? CString(found->second) : CString(u"unknown");
                } else if (platform == 2) {
                    static const char16_t* const isoEncodings[] = {u"7-bit ASCII", u"ISO 10646", u"ISO 8859-1"};
                    // Only the three numbers with a text may index the array.
                    if (encoding < 3)
                        m_encoding = isoEncodings[encoding];
                } else if (platform == 1) {
                    m_encoding = FromTable(kMacScripts, encoding);
                    m_language = FromTable(kMacLanguages, language);
                }
                // The text lies away from the records, so the place of the next record is kept and
                // restored after the text is read.
                const ULONGLONG next = in.Position();
                if (!in.Seek(storage + at) || !in.Read(bytes.data(), size))
                    return 1;
                // One character per non-zero byte: the zero high bytes of
                // two-byte names vanish; bytes above 0x7F read as Windows-1252.
                std::string narrow;
                // The bytes 00 41 00 72 become "Ar", just as the single-byte form 41 72 does.
                for (unsigned i = 0; i < size; ++i)
                    if (bytes[i])
                        narrow.push_back(static_cast<char>(bytes[i]));
                const CString text = CString::FromWindows1252(narrow);
                // The limit protects the eight slots of m_names. Several records may carry the
                // same name number, for other platforms or languages: the last non-empty text
                // wins, and an empty one does not wipe an earlier one.
                if (!text.IsEmpty() && nameId < 8)
                    m_names[nameId] = text;
                if (!in.Seek(next))
                    return 1;
            }
            // Only the first 'name' table is read.
            return 1;
        }
    } catch (CException* e) {
        // A read the system refuses ends the reading like a short file.
        e->Delete();
    }
    // Reached after an exception or when kMaxTables entries held no 'name' table.
    return 1;
}
