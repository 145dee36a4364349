/*
 * Holds text as UTF-16 and gives it a printf-style formatter that knows the type of each argument.
 * Constructors taking char data decode it through FromUtf8 before anything is stored. Format and
 * AppendFormat wrap their arguments in CFormatArg values on the stack and hand that array to
 * FormatList, which returns the finished text. Null text pointers given to the inline
 * constructors, assignment and appending count as empty text. Raw pointers handed out by a string
 * last only until it is changed or destroyed.
 */
#pragma once
// CString: the framework's string, stored as UTF-16 code units because the
// archive format and the length limits of stored records count UTF-16 units.

#include "platform/framework/Types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CString;

// One argument of Format: the formatter reads each value by its real type,
// so a mismatched conversion gives a wrong text, never undefined behaviour.
struct CFormatArg {
    // Tells which of the value fields below was set; the others stay zero or null, so a reader has
    // to check kind first.
    enum Kind { Int, UInt, Float, Str16, Str8, Ptr } kind;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    const char16_t* s16 = nullptr;
    const char* s8 = nullptr;
    const void* p = nullptr;

    // The integer overloads match their types exactly, since a long without its own overload would
    // be ambiguous between the others. Signed values widen with their sign into i, unsigned ones
    // with zeros into u: a signed char of -1 stays -1, an unsigned char of 255 stays 255.
    CFormatArg(bool v) : kind(Int), i(v) {}
    CFormatArg(char v) : kind(Int), i(v) {}
    CFormatArg(signed char v) : kind(Int), i(v) {}
    CFormatArg(unsigned char v) : kind(UInt), u(v) {}
    CFormatArg(char16_t v) : kind(UInt), u(v) {}
    CFormatArg(short v) : kind(Int), i(v) {}
    CFormatArg(unsigned short v) : kind(UInt), u(v) {}
    CFormatArg(int v) : kind(Int), i(v) {}
    CFormatArg(unsigned v) : kind(UInt), u(v) {}
    CFormatArg(long v) : kind(Int), i(v) {}
    CFormatArg(unsigned long v) : kind(UInt), u(v) {}
    CFormatArg(long long v) : kind(Int), i(v) {}
    CFormatArg(unsigned long long v) : kind(UInt), u(v) {}
    CFormatArg(float v) : kind(Float), d(v) {}
    CFormatArg(double v) : kind(Float), d(v) {}
    CFormatArg(const char16_t* v) : kind(Str16), s16(v) {}
    CFormatArg(char16_t* v) : kind(Str16), s16(v) {}
    CFormatArg(const char* v) : kind(Str8), s8(v) {}
    CFormatArg(char* v) : kind(Str8), s8(v) {}
    CFormatArg(const CString& v);
    // Other object pointers, such as int*, come here and not to the bool overload, because C++
    // ranks a conversion to void* above one to bool.
    CFormatArg(const void* v) : kind(Ptr), p(v) {}
};

class CString {
public:
    CString() = default;
    CString(const char16_t* s) : m_s(s ? s : u"") {}
    // Copies exactly length units, zeros included, so s must have that many readable; a length of
    // zero or less gives an empty string.
    CString(const char16_t* s, int length) : m_s(s ? std::u16string(s, length > 0 ? length : 0) : std::u16string()) {}
    CString(char16_t c, int repeat = 1) : m_s(repeat > 0 ? repeat : 0, c) {}
    CString(const std::u16string& s) : m_s(s) {}
    CString(std::u16string&& s) : m_s(std::move(s)) {}
    // Narrow text in the sources is UTF-8.
    CString(const char* utf8) : m_s(FromUtf8(utf8 ? utf8 : "").m_s) {}
    CString(const std::string& utf8) : m_s(FromUtf8(utf8).m_s) {}

    static CString FromUtf8(std::string_view utf8);
    static CString FromWindows1252(std::string_view bytes);
    std::string ToUtf8() const;
    // Characters outside Windows-1252 become '?'.
    std::string ToWindows1252() const;

    // Counts units, not characters: one beyond the BMP is a surrogate pair and adds 2.
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // at() throws std::out_of_range outside 0 to GetLength() - 1, so the terminator cannot be read
    // this way. A negative index becomes a huge size_t and is refused too.
    char16_t GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    void SetAt(int i, char16_t c) { m_s.at(static_cast<size_t>(i)) = c; }
    char16_t operator[](int i) const { return GetAt(i); }
    operator LPCTSTR() const { return m_s.c_str(); }
    LPCTSTR GetString() const { return m_s.c_str(); }
    const std::u16string& Str() const { return m_s; }

    // Buffer access: GetBuffer grows to at least minLength units (plus a
    // terminator); ReleaseBuffer(-1) takes the length up to the first zero.
    char16_t* GetBuffer(int minLength = 0);
    void ReleaseBuffer(int newLength = -1);

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    CString SpanIncluding(LPCTSTR set) const;
    CString SpanExcluding(LPCTSTR set) const;
    CString Tokenize(LPCTSTR delimiters, int& start) const;

    int Find(char16_t c, int start = 0) const;
    int Find(LPCTSTR sub, int start = 0) const;
    int ReverseFind(char16_t c) const;
    int FindOneOf(LPCTSTR set) const;

    int Replace(char16_t from, char16_t to);
    int Replace(LPCTSTR from, LPCTSTR to);
    int Remove(char16_t c);
    int Insert(int index, char16_t c);
    int Insert(int index, LPCTSTR s);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char16_t c);
    CString& Trim(LPCTSTR set);
    CString& TrimLeft();
    CString& TrimLeft(char16_t c);
    CString& TrimLeft(LPCTSTR set);
    CString& TrimRight();
    CString& TrimRight(char16_t c);
    CString& TrimRight(LPCTSTR set);
    CString& MakeUpper();
    CString& MakeLower();

    int Compare(LPCTSTR s) const;
    int CompareNoCase(LPCTSTR s) const;

    template <typename... Args>
    void Format(LPCTSTR format, const Args&... args)
    {
        // The extra CFormatArg(0) keeps the array from having zero length when there are no
        // arguments; the count passed on leaves it out.
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
        // The new text is complete before m_s is replaced, so the string may be its own argument:
        // if s holds "ab", s.Format(u"%s-%s", s, s) gives "ab-ab".
        m_s = FormatList(format, list, sizeof...(Args)).m_s;
    }
    template <typename... Args>
    void AppendFormat(LPCTSTR format, const Args&... args)
    {
        const CFormatArg list[] = {CFormatArg(args)..., CFormatArg(0)};
        m_s += FormatList(format, list, sizeof...(Args)).m_s;
    }
    static CString FormatList(LPCTSTR format, const CFormatArg* args, size_t count);

    CString& operator=(LPCTSTR s) { m_s = s ? s : u""; return *this; }
    CString& operator=(char16_t c) { m_s.assign(1, c); return *this; }
    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(LPCTSTR s) { if (s) m_s += s; return *this; }
    CString& operator+=(char16_t c) { m_s += c; return *this; }
    void Append(LPCTSTR s) { *this += s; }
    void AppendChar(char16_t c) { m_s += c; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, LPCTSTR b) { CString r(a); r += b; return r; }
    friend CString operator+(LPCTSTR a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char16_t b) { CString r(a); r += b; return r; }
    friend CString operator+(char16_t a, const CString& b) { CString r(a); r += b; return r; }

    // Compares whole buffers, including zeros inside them, while the overloads with a raw pointer
    // go through Compare.
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    friend bool operator==(const CString& a, LPCTSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(LPCTSTR a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCTSTR b) { return !(a == b); }
    friend bool operator!=(LPCTSTR a, const CString& b) { return !(a == b); }
    // Orders by unit value without locale or case rules: "Z" (0x5A) comes before "a" (0x61), and a
    // surrogate pair, which starts at 0xD800 or above, comes before U+FF01.
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return a.m_s > b.m_s; }
    friend bool operator<=(const CString& a, const CString& b) { return a.m_s <= b.m_s; }
    friend bool operator>=(const CString& a, const CString& b) { return a.m_s >= b.m_s; }

private:
    std::u16string m_s;
};

// Borrows the buffer of v, so the string must outlive this value and stay unchanged; in Format it
// does, as FormatList returns before the arguments end. Defined down here because GetString needs
// the complete CString.
inline CFormatArg::CFormatArg(const CString& v) : kind(Str16), s16(v.GetString()) {}

typedef CString CStringW;

// Character helpers over UTF-16 units (Latin-1 and the BMP letters Unicode maps one to one).
char16_t VsToUpper(char16_t c);
char16_t VsToLower(char16_t c);
int VsStrCmp(LPCTSTR a, LPCTSTR b);
int VsStrICmp(LPCTSTR a, LPCTSTR b);
// Number parsing as the run-time library's _wtoi/_wtof do: leading blanks, sign, digits, stop at the first other unit.
int _wtoi(LPCTSTR s);
long _wtol(LPCTSTR s);
double _wtof(LPCTSTR s);
#define _ttoi _wtoi
#define _ttol _wtol
#define _tstof _wtof
#define _ttof _wtof
