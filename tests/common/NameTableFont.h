#pragma once
// Writes the bytes of a small font file as far as a reader of its 'name'
// table looks: the offset table, a directory, a filler table and the 'name'
// table with its records and strings. Fields are big-endian.

#include <cstdint>
#include <string>
#include <vector>

namespace fonttest {

struct NameRecord {
    uint16_t platform = 3;
    uint16_t encoding = 1;
    uint16_t language = 0x0409;
    uint16_t nameId = 1;
    std::string bytes;  // the string as stored
};

// A two-byte (big-endian) form of an ASCII text, as the Windows records store names.
inline std::string Wide(const std::string& text)
{
    std::string out;
    for (char c : text) {
        out.push_back('\0');
        out.push_back(c);
    }
    return out;
}

struct FontBytes {
    std::vector<uint8_t> bytes;
    size_t directoryEntry = 0;  // where the 'name' entry of the directory starts
    size_t nameTable = 0;       // where the 'name' table starts
    size_t firstRecord = 0;     // where its first record starts
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v >> 16);
    Put16(b, v & 0xFFFF);
}

inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

inline void Set16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}

// withName false leaves the 'name' table out (a 'head' table stands alone).
inline FontBytes BuildFont(const std::vector<NameRecord>& records, bool withName = true)
{
    FontBytes font;
    std::vector<uint8_t>& b = font.bytes;
    const uint32_t tables = withName ? 2 : 1;
    Put32(b, 0x00010000);
    Put16(b, tables);
    Put16(b, 16);
    Put16(b, 0);
    Put16(b, 0);
    const size_t headEntry = b.size();
    b.insert(b.end(), {'h', 'e', 'a', 'd'});
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 8);
    if (withName) {
        font.directoryEntry = b.size();
        b.insert(b.end(), {'n', 'a', 'm', 'e'});
        Put32(b, 0);
        Put32(b, 0);
        Put32(b, 0);
    }
    Set32(b, headEntry + 8, uint32_t(b.size()));
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(i));
    if (!withName) return font;
    font.nameTable = b.size();
    Put16(b, 0);
    Put16(b, uint32_t(records.size()));
    Put16(b, uint32_t(6 + 12 * records.size()));
    font.firstRecord = b.size();
    std::string storage;
    for (const NameRecord& r : records) {
        Put16(b, r.platform);
        Put16(b, r.encoding);
        Put16(b, r.language);
        Put16(b, r.nameId);
        Put16(b, uint32_t(r.bytes.size()));
        Put16(b, uint32_t(storage.size()));
        storage += r.bytes;
    }
    b.insert(b.end(), storage.begin(), storage.end());
    Set32(b, font.directoryEntry + 8, uint32_t(font.nameTable));
    Set32(b, font.directoryEntry + 12, uint32_t(b.size() - font.nameTable));
    return font;
}

// A face described by every name the character map shows, its last record a Windows one.
inline std::vector<NameRecord> DescribedFace(const std::string& family)
{
    return {
        {1, 0, 0, 1, family},
        {3, 1, 0x0409, 0, Wide("(c) Nobody")},
        {3, 1, 0x0409, 1, Wide(family)},
        {3, 1, 0x0409, 4, Wide(family + " Regular")},
        {3, 1, 0x0409, 5, Wide("Version 1.0")},
        {3, 1, 0x0409, 7, Wide("Mark")},
    };
}

}  // namespace fonttest
