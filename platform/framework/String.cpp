/*
 * Converts, searches, cuts and edits strings held as UTF-16 code units in m_s. Positions and
 * counts are in code units, so a character beyond U+FFFF takes two, and cutting between them
 * leaves half a pair. Out-of-range positions are mostly clamped or answered with -1 or an empty
 * string. Comparison without regard to case folds one unit at a time through VsToLower, and the
 * number readers first narrow their text to ASCII.
 */
#include "platform/framework/String.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A null set contains nothing, so with one SpanIncluding returns an empty string and SpanExcluding
// the whole text. The terminating zero cannot be a member.
bool InSet(char16_t c, LPCTSTR set)
{
    if (!set) return false;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

// Only these six ASCII characters count as blank; a no-break space (U+00A0) is not trimmed.
bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

// Appends one code point as UTF-16, as a surrogate pair from 0x10000 on. U+1F600 leaves 0xF600,
// whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00. The caller must keep
// cp at or below 0x10FFFF.
void AppendUtf8(std::u16string& out, uint32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

} // namespace

// Accepts any bytes: whatever is not well-formed becomes U+FFFD, and decoding goes on at the next
// byte.
CString CString::FromUtf8(std::string_view s)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6) {
            len = 2;
        } else if ((c >> 4) == 14) {
            len = 3;
        } else if ((c >> 3) == 30) {
            len = 4;
        }
        if (len > 1) {
            // A sequence cut off by the end of the input counts as a single bad byte.
            if (i + len > s.size()) {
                len = 1;
            } else {
                // The shift leaves just the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2,
                // 3 and 4. E2 82 AC starts with 2, grows to 0x82 and ends as 0x20AC.
                uint32_t v = c & (0x7F >> len);
                bool ok = true;
                for (size_t k = 1; k < len; ++k) {
                    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    // On failure len goes back to 1, so a good character after a bad lead byte is
                    // not swallowed: C3 41 gives U+FFFD and then 'A'.
                    if ((cc >> 6) != 2) { ok = false; break; }
                    v = (v << 6) | (cc & 0x3F);
                }
                // An overlong form (C0 80 for a zero, C0 AF for '/') is no character:
                // it would slip past every check made on the decoded text.
                static const uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
                // Values above 0x10FFFF do not fit a surrogate pair, and D800..DFFF are halves of
                // pairs, not characters.
                if (ok && v >= kShortest[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) cp = v;
                else len = 1;
            }
        }
        AppendUtf8(out, cp);
        i += len;
    }
    return CString(std::move(out));
}

// Each byte gives one unit, so lengths match. The bytes without a character, such as 0x81, map to
// the control code of the same value, which lets every byte survive a round trip through
// ToWindows1252.
CString CString::FromWindows1252(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and miss
        // the table range.
        const unsigned char c = static_cast<unsigned char>(ch);
        out += (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
    }
    return CString(std::move(out));
}

std::string CString::ToUtf8() const
{
    std::string out;
    out.reserve(m_s.size());
    for (size_t i = 0; i < m_s.size(); ++i) {
        uint32_t cp = m_s[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < m_s.size() && m_s[i + 1] >= 0xDC00 && m_s[i + 1] < 0xE000) {
            // Undoes the split made in AppendUtf8: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // 0x1F600. The extra step of i skips the second half.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (m_s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            // A half without its partner has no UTF-8 form, so it is written as U+FFFD.
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// Characters outside the code page become '?', so the conversion can lose text; a surrogate pair
// turns into two of them.
std::string CString::ToWindows1252() const
{
    std::string out;
    out.reserve(m_s.size());
    for (char16_t c : m_s) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        char mapped = '?';
        for (int k = 0; k < 32; ++k) {
            if (kCp1252High[k] == c) { mapped = static_cast<char>(0x80 + k); break; }
        }
        out += mapped;
    }
    return out;
}

// Makes the string itself longer, padded with zeros, so its length is wrong for the text until
// ReleaseBuffer trims it. The pointer is good only until the string is next changed.
char16_t* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

// A negative length means the text ends at the first zero. A length beyond the present size is
// ignored, as there is no written text to cover it.
void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0) {
        const size_t zero = m_s.find(u'\0');
        if (zero != std::u16string::npos) m_s.resize(zero);
    } else if (static_cast<size_t>(newLength) <= m_s.size()) {
        m_s.resize(static_cast<size_t>(newLength));
    }
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

// A negative first moves to 0 without shortening count, so Mid(-2, 3) of "abcdef" is "abc". substr
// stops a large count at the end of the string.
CString CString::Mid(int first, int count) const
{
    first = std::max(first, 0);
    count = std::max(count, 0);
    if (first >= GetLength()) return CString();
    return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    // Without the upper limit the subtraction below would wrap around for a count longer than the
    // string.
    count = std::clamp(count, 0, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

CString CString::SpanIncluding(LPCTSTR set) const
{
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(LPCTSTR set) const
{
    size_t n = 0;
    while (n < m_s.size() && !InSet(m_s[n], set)) ++n;
    return CString(m_s.substr(0, n));
}

// Returns the next run of non-delimiters and moves start past it; the caller passes the same
// variable back each time. With "a,,b" and "," it returns "a" (start 2), "b" (start 4), then an
// empty string with start -1. Empty fields are skipped, so an empty result means the end.
CString CString::Tokenize(LPCTSTR delimiters, int& start) const
{
    if (start < 0) return CString();
    size_t i = static_cast<size_t>(start);
    while (i < m_s.size() && InSet(m_s[i], delimiters)) ++i;
    if (i >= m_s.size()) {
        start = -1;
        return CString();
    }
    size_t end = i;
    while (end < m_s.size() && !InSet(m_s[end], delimiters)) ++end;
    // Steps over the one delimiter that ended the token; at the end of the text start stays at the
    // length, and the next call reports the end.
    start = static_cast<int>(end < m_s.size() ? end + 1 : end);
    return CString(m_s.substr(i, end - i));
}

int CString::Find(char16_t c, int start) const
{
    if (start < 0 || start >= GetLength()) return -1;
    const size_t p = m_s.find(c, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(LPCTSTR sub, int start) const
{
    // Unlike the single-character form, start may equal the length, where an empty sub is still
    // found.
    if (!sub || start < 0 || start > GetLength()) return -1;
    const size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char16_t c) const
{
    const size_t p = m_s.rfind(c);
    return p == std::u16string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(LPCTSTR set) const
{
    for (size_t i = 0; i < m_s.size(); ++i)
        if (InSet(m_s[i], set)) return static_cast<int>(i);
    return -1;
}

int CString::Replace(char16_t from, char16_t to)
{
    int n = 0;
    for (char16_t& c : m_s)
        if (c == from) { c = to; ++n; }
    return n;
}

int CString::Replace(LPCTSTR from, LPCTSTR to)
{
    // An empty pattern would match at every position without moving pos on, and the loop would not
    // end.
    if (!from || !*from) return 0;
    const std::u16string f(from);
    const std::u16string t(to ? to : u"");
    int n = 0;
    std::u16string out;
    size_t pos = 0;
    for (;;) {
        const size_t hit = m_s.find(f, pos);
        if (hit == std::u16string::npos) break;
        out.append(m_s, pos, hit - pos);
        out += t;
        // The search goes on behind the match in the old text, so inserted text is not searched
        // again: replacing "a" by "aa" in "aa" gives "aaaa" and returns 2.
        pos = hit + f.size();
        ++n;
    }
    // Without a match the string stays untouched; otherwise the tail after the last match has to
    // be added.
    if (n) {
        out.append(m_s, pos, std::u16string::npos);
        m_s.swap(out);
    }
    return n;
}

int CString::Remove(char16_t c)
{
    const size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char16_t c)
{
    // A position outside the text means its nearer end. Both forms return the new length, and a
    // null string inserts nothing.
    index = std::clamp(index, 0, GetLength());
    m_s.insert(m_s.begin() + index, c);
    return GetLength();
}

int CString::Insert(int index, LPCTSTR s)
{
    index = std::clamp(index, 0, GetLength());
    if (s) m_s.insert(static_cast<size_t>(index), s);
    return GetLength();
}

int CString::Delete(int index, int count)
{
    // A negative index starts at 0 with count unchanged. erase stops at the end, so a large count
    // removes the rest.
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

CString& CString::TrimLeft()
{
    size_t n = 0;
    while (n < m_s.size() && IsBlank(m_s[n])) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimLeft(char16_t c)
{
    // The set needs its terminating zero. A zero c therefore makes an empty set, and nothing is
    // trimmed.
    const char16_t set[2] = {c, 0};
    return TrimLeft(set);
}

CString& CString::TrimLeft(LPCTSTR set)
{
    size_t n = 0;
    while (n < m_s.size() && InSet(m_s[n], set)) ++n;
    m_s.erase(0, n);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_s.size();
    while (n > 0 && IsBlank(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimRight(char16_t c)
{
    const char16_t set[2] = {c, 0};
    return TrimRight(set);
}

CString& CString::TrimRight(LPCTSTR set)
{
    size_t n = m_s.size();
    while (n > 0 && InSet(m_s[n - 1], set)) --n;
    m_s.resize(n);
    return *this;
}

// Cutting the right end first leaves fewer characters for the left erase to shift.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char16_t c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(LPCTSTR set) { return TrimRight(set).TrimLeft(set); }

// Maps unit by unit, so the length stays the same; a letter whose capital form takes two
// characters, such as U+00DF, is left alone.
CString& CString::MakeUpper()
{
    for (char16_t& c : m_s) c = VsToUpper(c);
    return *this;
}

CString& CString::MakeLower()
{
    for (char16_t& c : m_s) c = VsToLower(c);
    return *this;
}

// Null compares as an empty string. The comparison ends at the first zero, even if the string
// holds more text behind it.
int CString::Compare(LPCTSTR s) const
{
    return VsStrCmp(m_s.c_str(), s ? s : u"");
}

int CString::CompareNoCase(LPCTSTR s) const
{
    return VsStrICmp(m_s.c_str(), s ? s : u"");
}

char16_t VsToUpper(char16_t c)
{
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    // 0xF7 is the division sign, which sits among the letters but has no capital.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 32);
    // The capital of U+00FF lies outside Latin-1, so the fixed distance of 32 does not apply.
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F && (c & 1) && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
        return static_cast<char16_t>(c - 1);
    // 0x3C2, the final sigma, is left out because 0x3C2 - 32 = 0x3A2 is not an assigned letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<char16_t>(c - 32);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
    // These Cyrillic letters lie 80 from their capitals, not 32: 0x451 gives 0x401.
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
    return c;
}

char16_t VsToLower(char16_t c)
{
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    // 0xD7 is the multiplication sign, not a letter.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && !(c & 1) && c != 0x130 && c != 0x138) return static_cast<char16_t>(c + 1);
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    return c;
}

// Orders by code unit value, not by any language's alphabet, and returns exactly -1, 0 or 1.
// Neither pointer may be null; Compare and CompareNoCase replace a null argument before calling.
int VsStrCmp(LPCTSTR a, LPCTSTR b)
{
    for (;; ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
}

int VsStrICmp(LPCTSTR a, LPCTSTR b)
{
    for (;; ++a, ++b) {
        // Folding to lower case also decides the order: '_' (0x5F) comes before 'A', which is
        // compared as 'a' (0x61), though VsStrCmp puts it after.
        const char16_t ca = VsToLower(*a);
        const char16_t cb = VsToLower(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

namespace {

// Copies up to the first non-ASCII character, where a number must end anyway. Null gives an empty
// string, which the callers below read as zero.
std::string NarrowNumber(LPCTSTR s)
{
    std::string out;
    if (!s) return out;
    for (; *s && *s < 0x80; ++s) out += static_cast<char>(*s);
    return out;
}

} // namespace

int _wtoi(LPCTSTR s)
{
    // _wtol has already limited the value to 32 bits, so the cast loses nothing.
    return static_cast<int>(_wtol(s));
}

long _wtol(LPCTSTR s)
{
    const std::string n = NarrowNumber(s);
    // Skips leading blanks, takes a sign and stops at the first character that is no digit: "12px"
    // gives 12, and text without a number gives 0. "3000000000" is then limited to 2147483647.
    const long long v = std::strtoll(n.c_str(), nullptr, 10);
    // The run-time library wraps to 32 bits; keep values in range instead of overflowing.
    return static_cast<long>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

double _wtof(LPCTSTR s)
{
    // strtod expects the decimal separator of the current C locale, and returns 0 when no number
    // is found.
    return std::strtod(NarrowNumber(s).c_str(), nullptr);
}
