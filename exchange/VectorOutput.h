#pragma once
// The output of the vector writers: bytes into a new file that replaces the
// target only once everything was written, or into nothing at all, where a
// writer only measures what it would write. Numbers are formatted here and
// nowhere else, independent of any locale: a user's decimal comma never
// reaches a file, and no other thread's locale is touched.

#include "platform/framework/ReplacementFile.h"
#include "platform/framework/String.h"
#include "platform/framework/Types.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CVectorOutput {
public:
    // Counts bytes only.
    CVectorOutput() = default;
    // lineEnd: what Line() ends a line with ("\n", or "\r\n" where a format is text).
    explicit CVectorOutput(std::string_view lineEnd) : m_lineEnd(lineEnd) {}
    CVectorOutput(const CVectorOutput&) = delete;
    CVectorOutput& operator=(const CVectorOutput&) = delete;

    // Starts a new file that will replace `path`; false when it cannot be made.
    bool Create(LPCTSTR path);
    // Writes the new file out and puts it in place of the target; false, and
    // the target untouched, when any write failed.
    bool Commit();

    CVectorOutput& Text(std::string_view text);
    // text followed by the line end
    CVectorOutput& Line(std::string_view text = {});
    CVectorOutput& Int(long long value);             // %d
    CVectorOutput& Fixed(double value, int decimals); // %.<decimals>f
    CVectorOutput& General(double value);             // %g
    CVectorOutput& Word(uint16_t value);              // little-endian
    CVectorOutput& Dword(uint32_t value);             // little-endian
    CVectorOutput& Bytes(const void* data, size_t size);

    // Bytes written (or counted) so far.
    uint64_t Count() const { return m_count; }
    bool Failed() const { return m_failed; }
    // Marks the output failed: Commit will not put it in place.
    void Fail() { m_failed = true; }

private:
    std::unique_ptr<CReplacementFile> m_target;
    FILE* m_file = nullptr;
    std::string m_lineEnd = "\n";
    uint64_t m_count = 0;
    bool m_failed = false;
};

// Writes a new file through `write` and puts it in place of `path`: 1 when
// every byte was written; 0, and the target as it was, when the file cannot
// be made or a write failed.
int WriteReplacingFile(LPCTSTR path, std::string_view lineEnd, const std::function<void(CVectorOutput&)>& write);

// The C library's formatting of one number, without a locale.
std::string FormatFixed(double value, int decimals);
std::string FormatGeneral(double value);
// Characters "%d" writes.
int DecimalWidth(long long value);

// value rounded to the nearest sixth of a unit (halves away from zero), the
// arithmetic done in T; written as "%.0f " when whole, else "%.3f ".
template <class T>
std::string FormatSixth(T value)
{
    const T snapped = std::round(T(6) * value) / T(6);
    return FormatFixed(double(snapped), snapped == std::floor(snapped) ? 0 : 3) + ' ';
}

// A float or double taken as a 32-bit integer, truncated toward zero; values
// outside the range clamp to it (NaN gives 0) instead of undefined behaviour.
int32_t TruncateToInt32(double value);
