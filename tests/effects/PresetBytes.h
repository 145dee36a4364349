#pragma once
// Paint-style preset records written byte by byte, as the file format lays
// them out: little-endian int32 and float32, strings in the archive's
// one-byte form (length, Windows-1252 bytes) or its two-byte form (FF FE FF,
// length, UTF-16 units).

#include <cstdint>
#include <cstring>
#include <string>

namespace presettest {

struct PresetBytes {
    std::string bytes;

    PresetBytes& Int(int32_t value)
    {
        for (int i = 0; i < 4; ++i) bytes += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
        return *this;
    }
    PresetBytes& Float(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    PresetBytes& Narrow(const std::string& text)
    {
        bytes += static_cast<char>(text.size());
        bytes += text;
        return *this;
    }
    PresetBytes& Wide(const std::string& ascii)
    {
        bytes += "\xFF\xFE\xFF";
        bytes += static_cast<char>(ascii.size());
        for (char c : ascii) bytes += c, bytes += '\0';
        return *this;
    }
};

// Fields 1 to 21 of a record whose paint style is on, the pen texture in the
// two-byte form and the paper texture in the one-byte form; every value
// differs from its default.
inline PresetBytes OnRecord(int32_t penColor)
{
    PresetBytes record;
    record.Int(1).Wide("Ink_4.png").Int(penColor).Int(1);
    record.Float(0.5f).Float(0.25f).Float(2.5f);
    record.Narrow("watercolor2.png");
    // Paper mode, shake texture, shake shadow, use paper shadow, shadow paint.
    record.Int(3).Int(1).Int(1).Int(1).Int(1);
    record.Int(13).Int(80).Int(7).Int(42);      // text flags, shake coefficient, blur texture, spare value
    record.Int(0).Int(1).Int(1).Int(-5);        // use layer transparency, change with size, multistage, its coefficient
    return record;
}

} // namespace presettest
