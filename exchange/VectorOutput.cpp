/*
 * Turns numbers and text into bytes and sends them through Bytes(), which counts them and also
 * writes them when a file is open. Without a successful Create() the same calls only measure. A
 * short write sets a flag that is never cleared here, so later calls skip the file and Commit()
 * gives up the replacement. WriteReplacingFile() runs the whole sequence around a caller's writer.
 */
#include "exchange/VectorOutput.h"

#include <charconv>
#include <cstdio>

bool CVectorOutput::Create(LPCTSTR path)
{
    if (!path || !*path)
        return false;
    m_target = std::make_unique<CReplacementFile>(CString(path).ToUtf8());
    m_file = m_target->Open();
    if (!m_file)
        m_target.reset();
    return m_file != nullptr;
}

bool CVectorOutput::Commit()
{
    if (!m_target)
        return false;
    // Dropped first, so output sent after this point is only counted and cannot reach a stream the
    // target has finished with.
    m_file = nullptr;
    const bool kept = !m_failed && m_target->Commit();
    m_target.reset();  // removes the new file when it was not put in place
    return kept;
}

int WriteReplacingFile(LPCTSTR path, std::string_view lineEnd, const std::function<void(CVectorOutput&)>& write)
{
    CVectorOutput out(lineEnd);
    if (!out.Create(path))
        return 0;
    write(out);
    return out.Commit() ? 1 : 0;
}

CVectorOutput& CVectorOutput::Bytes(const void* data, size_t size)
{
    // An empty view may hold a null pointer, so size 0 never gets to fwrite.
    if (m_file && !m_failed && size && fwrite(data, 1, size, m_file) != size)
        m_failed = true;
    // Grows even after a failed write: Count() tells what was asked for, not what is on disk.
    m_count += size;
    return *this;
}

CVectorOutput& CVectorOutput::Text(std::string_view text) { return Bytes(text.data(), text.size()); }

CVectorOutput& CVectorOutput::Line(std::string_view text)
{
    Text(text);
    return Text(m_lineEnd);
}

CVectorOutput& CVectorOutput::Int(long long value)
{
    // The longest value, -9223372036854775808, takes 20 characters; to_chars adds no terminator,
    // so the length comes from the returned pointer.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return Bytes(buffer, size_t(end - buffer));
}

CVectorOutput& CVectorOutput::Fixed(double value, int decimals) { return Text(FormatFixed(value, decimals)); }

CVectorOutput& CVectorOutput::General(double value) { return Text(FormatGeneral(value)); }

CVectorOutput& CVectorOutput::Word(uint16_t value)
{
    const BYTE bytes[2] = {BYTE(value), BYTE(value >> 8)};
    return Bytes(bytes, 2);
}

CVectorOutput& CVectorOutput::Dword(uint32_t value)
{
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    return Bytes(bytes, 4);
}

namespace {

// to_chars prints a number exactly as printf does in the "C" locale; these
// spell the non-finite values the way printf spells them.
bool NonFinite(double value, std::string& out)
{
    // A NaN compares false with everything, so its sign has to come from signbit.
    if (std::isnan(value))
        out = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        out = value < 0 ? "-inf" : "inf";
    else
        return false;
    return true;
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    std::string out;
    if (NonFinite(value, out))
        return out;
    char buffer[400];  // the widest double in fixed notation, with its decimals
    // The largest negative double takes 310 characters before the point, which leaves room for 89
    // decimals.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

std::string FormatGeneral(double value)
{
    std::string out;
    if (NonFinite(value, out))
        return out;
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

int DecimalWidth(long long value)
{
    char buffer[24];
    return int(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer);
}

int32_t TruncateToInt32(double value)
{
    // Must come first: a NaN fails both range tests below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return int32_t(value);
}
