// printf-style formatting for CString. Each argument carries its real type,
// so the conversion reads it safely even when format and argument disagree.

#include "platform/framework/String.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Reads an argument for %d and for a '*' width or precision. A missing argument, text or a pointer
// gives 0, and a double loses its fraction: 3.9 becomes 3.
long long AsSigned(const CFormatArg* a)
{
    if (!a) return 0;
    switch (a->kind) {
    case CFormatArg::Int: return a->i;
    case CFormatArg::UInt: return static_cast<long long>(a->u);
    case CFormatArg::Float: return static_cast<long long>(a->d);
    default: return 0;
    }
}

unsigned long long AsUnsigned(const CFormatArg* a)
{
    if (!a) return 0;
    switch (a->kind) {
    case CFormatArg::Int: return static_cast<unsigned long long>(a->i);
    case CFormatArg::UInt: return a->u;
    // Goes through the signed type because converting a negative double straight to unsigned is
    // undefined; -1.0 becomes all ones.
    case CFormatArg::Float: return static_cast<unsigned long long>(static_cast<long long>(a->d));
    case CFormatArg::Ptr: return reinterpret_cast<uintptr_t>(a->p);
    default: return 0;
    }
}

// Integers are converted by value, so %f with the int 3 prints 3.000000.
double AsDouble(const CFormatArg* a)
{
    if (!a) return 0;
    switch (a->kind) {
    case CFormatArg::Int: return static_cast<double>(a->i);
    case CFormatArg::UInt: return static_cast<double>(a->u);
    case CFormatArg::Float: return a->d;
    default: return 0;
    }
}

// The argument's kind decides the encoding, whichever of %s or %S asked for it. A null pointer
// prints as (null), a number or a missing argument as nothing.
std::u16string AsText(const CFormatArg* a)
{
    if (!a) return std::u16string();
    if (a->kind == CFormatArg::Str16) return a->s16 ? std::u16string(a->s16) : u"(null)";
    if (a->kind == CFormatArg::Str8) return a->s8 ? CString::FromUtf8(a->s8).Str() : u"(null)";
    return std::u16string();
}

void AppendAscii(std::u16string& out, const char* s)
{
    // The step through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (; *s; ++s) out += static_cast<char16_t>(static_cast<unsigned char>(*s));
}

// Pads to width in UTF-16 units and never cuts: "abc" at width 5 gets 2 blanks. A width of -1,
// meaning none given, makes pad negative and adds nothing.
void AppendPadded(std::u16string& out, const std::u16string& text, int width, bool left)
{
    const int pad = width - static_cast<int>(text.size());
    if (pad > 0 && !left) out.append(static_cast<size_t>(pad), u' ');
    out += text;
    if (pad > 0 && left) out.append(static_cast<size_t>(pad), u' ');
}

} // namespace

// Copies plain units and handles one conversion per '%': flags, width, precision, length
// modifiers, then the letter. Numbers go through snprintf with a rebuilt narrow format; text and
// characters are padded here to stay UTF-16.
CString CString::FormatList(LPCTSTR format, const CFormatArg* args, size_t count)
{
    std::u16string out;
    if (!format) return CString();
    size_t next = 0;
    // Yields null once the arguments run out, which the As functions turn into 0 or empty text.
    auto take = [&]() -> const CFormatArg* { return next < count ? &args[next++] : nullptr; };

    for (const char16_t* p = format; *p;) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        // Kept so that an unfinished or unknown conversion can be copied out as written.
        const char16_t* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        std::string flags;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') flags += static_cast<char>(*p++);
        int width = -1;
        if (*p == u'*') {
            // A negative '*' width means left alignment, as in C: -8 becomes the '-' flag and
            // width 8.
            width = static_cast<int>(std::clamp<long long>(AsSigned(take()), -4096, 4096));
            if (width < 0) { flags += '-'; width = -width; }
            ++p;
        } else if (*p >= u'0' && *p <= u'9') {
            width = 0;
            while (*p >= u'0' && *p <= u'9') width = std::min(width * 10 + (*p++ - u'0'), 4096);
        }
        int precision = -1;
        if (*p == u'.') {
            ++p;
            // A dot without digits means precision 0, so "%.s" prints no text.
            precision = 0;
            if (*p == u'*') {
                // Any negative '*' precision ends as -1, the same as no precision at all.
                precision = static_cast<int>(std::clamp<long long>(AsSigned(take()), -1, 1000));
                ++p;
            } else {
                while (*p >= u'0' && *p <= u'9') precision = std::min(precision * 10 + (*p++ - u'0'), 1000);
            }
        }
        // Length modifiers only matter for the argument's width, which the argument itself knows.
        bool shortInt = false;
        for (;;) {
            if (*p == u'h') { shortInt = true; ++p; }
            else if (*p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't') ++p;
            else if (*p == u'I' && p[1] == u'6' && p[2] == u'4') p += 3;
            else if (*p == u'I' && p[1] == u'3' && p[2] == u'2') p += 3;
            else break;
        }
        const char16_t conv = *p;
        // The format ended inside a conversion: "50%" keeps its last '%' and the loop ends.
        if (!conv) {
            out.append(start, p);
            break;
        }
        ++p;
        const bool left = flags.find('-') != std::string::npos;

        // Width and precision go in as plain numbers, so snprintf gets just the value: "%-6.2hd"
        // becomes "%-6.2lld".
        std::string narrow = "%" + flags;
        if (width >= 0) narrow += std::to_string(width);
        if (precision >= 0) narrow += "." + std::to_string(precision);
        // Large enough because width stops at 4096 and precision at 1000, while the largest double
        // has 309 digits before the point.
        char buf[8192];
        switch (conv) {
        case u'd':
        case u'i': {
            long long v = AsSigned(take());
            // %hd keeps the low 16 bits with their sign: 70000 prints as 4464.
            if (shortInt) v = static_cast<short>(v);
            std::snprintf(buf, sizeof buf, (narrow + "lld").c_str(), v);
            AppendAscii(out, buf);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            unsigned long long v = AsUnsigned(take());
            // The argument just taken. If none was left this is the last one read, but v is then 0
            // and the masks below leave it 0.
            const CFormatArg* a = next > 0 ? &args[next - 1] : nullptr;
            // A negative int printed with %x shows its 32-bit pattern, as stored texts expect.
            if (a && a->kind == CFormatArg::Int && a->i < 0 && a->i >= INT32_MIN) v &= 0xFFFFFFFFull;
            if (shortInt) v &= 0xFFFF;
            std::snprintf(buf, sizeof buf, (narrow + "ll" + static_cast<char>(conv)).c_str(), v);
            AppendAscii(out, buf);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A': {
            const double v = AsDouble(take());
            std::snprintf(buf, sizeof buf, (narrow + static_cast<char>(conv)).c_str(), v);
            AppendAscii(out, buf);
            break;
        }
        case u'c':
        case u'C': {
            const char16_t c = static_cast<char16_t>(AsUnsigned(take()));
            AppendPadded(out, std::u16string(1, c), width, left);
            break;
        }
        case u's':
        case u'S': {
            std::u16string text = AsText(take());
            // The cut comes before the padding: "%5.3s" with "abcdef" gives two blanks and "abc".
            if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(static_cast<size_t>(precision));
            AppendPadded(out, text, width, left);
            break;
        }
        case u'p': {
            // Flags, width and precision are ignored here; the address takes 16 digits.
            std::snprintf(buf, sizeof buf, "%016llX", AsUnsigned(take()));
            AppendAscii(out, buf);
            break;
        }
        default:
            // An unknown letter is copied with its '%' and flags, and takes no argument of its
            // own.
            out.append(start, p);
            break;
        }
    }
    return CString(std::move(out));
}
