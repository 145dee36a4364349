/*
 * Turns a text into tokens, one per NextToken call: white space and comments are skipped, then the
 * class of the next character, looked up in a 256-entry table, picks the scanner to run. A number
 * or word is only known to end once a foreign character has been read, so that character waits in
 * m_peekChar and begins the next token. Where a token ends with its own last character, a blank is
 * left there instead and is skipped as white space. The type, text and number of the current token
 * stay in members, so pushing it back takes only a flag.
 */
#include "engine/imaging/StringTokenizer.h"

#include <cmath>

namespace torvane {

namespace {

constexpr int kEnd = -1;
constexpr int kSpace = ' ';
// Fraction digits stop counting once the value holds this much: later
// digits cannot change a double, and an endless fraction must not turn the
// value into infinity / infinity.
constexpr double kFractionPrecisionLimit = 1e300;

bool IsOctalDigit(int c)
{
    return c >= '0' && c <= '7';
}

} // namespace

// Codes from 128 up count as letters, so accented words stay whole. Characters left at class 0,
// such as '+', '(' and '.', become single-character tokens, so ".5" scans as '.' followed by the
// integer 5.
CStringTokenizer::CStringTokenizer()
{
    for (int c = 0; c < 256; ++c) m_charClass[c] = 0;
    for (int c = 'a'; c <= 'z'; ++c) m_charClass[c] |= ClassLetter;
    for (int c = 'A'; c <= 'Z'; ++c) m_charClass[c] |= ClassLetter;
    for (int c = 128; c < 256; ++c) m_charClass[c] |= ClassLetter;
    m_charClass[int('"')] = ClassQuote;
    m_charClass[int('\'')] = ClassQuote;
    for (int c = 0; c <= ' '; ++c) m_charClass[c] |= ClassWhite;
    for (int c = '0'; c <= '9'; ++c) m_charClass[c] |= ClassDigit;
}

// The blank lookahead makes the next scan read its first character at position. Lines count from 1
// there, even in the middle of the text.
void CStringTokenizer::Reset(int position)
{
    m_pushedBack = 0;
    m_line = 1;
    m_position = position;
    m_tokenStart = position;
    m_peekChar = kSpace;
}

int CStringTokenizer::Read()
{
    // The position does not move at the end, so further reads keep returning kEnd.
    if (m_position < 0 || m_position >= m_text.GetLength()) return kEnd;
    return m_text.GetAt(m_position++);
}

BYTE CStringTokenizer::ClassOf(int c) const
{
    // The end code -1 must not index the table; its class of 0 also stops the white space and word
    // loops.
    if (c < 0) return 0;
    return c > 255 ? static_cast<BYTE>(ClassLetter) : m_charClass[c];
}

int CStringTokenizer::NextToken()
{
    // One flag means one token of push-back: a second PushBack before the next call changes
    // nothing.
    if (m_pushedBack) {
        m_pushedBack = 0;
        return m_tokenType;
    }
    for (;;) {
        m_lineBreakSeen = 0;
        m_tokenStart = m_position;
        m_tokenText.Empty();
        int c = m_peekChar;

        while (ClassOf(c) & ClassWhite) {
            if (c == '\r' || c == '\n') {
                ++m_line;
                m_lineBreakSeen = 1;
                const int next = Read();
                // CR LF counts as one line. After any other line end the character just read is
                // the next one to examine.
                c = c == '\r' && next == '\n' ? Read() : next;
            } else {
                c = Read();
            }
        }
        if (c < 0) {
            // Keeps the end in the lookahead, so each later call reports TT_EOF again.
            m_peekChar = kEnd;
            return m_tokenType = TT_EOF;
        }

        const BYTE kind = ClassOf(c);
        if (kind & ClassDigit) return m_tokenType = ScanNumber(c);
        if (kind & ClassLetter) return m_tokenType = ScanWord(c);
        if (kind & ClassQuote) return m_tokenType = ScanQuoted(c);

        if (c == '/') {
            const int d = Read();
            if (d == '*') {
                if (!SkipBlockComment('/', '*')) return m_tokenType = TT_EOF;
                m_peekChar = kSpace;
                continue;
            }
            if (d == '/') {
                int e = Read();
                while (e >= 0 && e != '\n' && e != '\r') e = Read();
                m_peekChar = e; // the line end then counts as white space
                continue;
            }
            // The character read to rule out a comment belongs to the next token: "a/b" gives a,
            // '/' and b.
            m_peekChar = d;
            return m_tokenType = '/';
        }
        if (c == '{') {
            if (!SkipBlockComment('}', 0)) return m_tokenType = TT_EOF;
            m_peekChar = kSpace;
            continue;
        }
        m_peekChar = kSpace;
        return m_tokenType = c;
    }
}

bool CStringTokenizer::SkipBlockComment(int closing, int before)
{
    int previous = 0;
    for (int c = Read(); c >= 0; previous = c, c = Read()) {
        if (c == '\n') ++m_line;
        if (c == closing && (before == 0 || previous == before)) return true;
    }
    m_peekChar = kEnd;
    return false;
}

// Digits gather as one whole number that is scaled down once at the end: "12.34" becomes 1234 with
// 2 decimals, then 1234 / 100. A second point ends the number, and there are no exponents: "1e5"
// is 1 and the word e5.
int CStringTokenizer::ScanNumber(int c)
{
    double value = 0;
    bool point = false;
    int decimals = 0;
    for (;; c = Read()) {
        if (c == '.') {
            if (point) break;
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (!point) {
                value = value * 10 + (c - '0');
            } else if (value < kFractionPrecisionLimit) {
                value = value * 10 + (c - '0');
                ++decimals;
            }
        } else {
            break;
        }
    }
    m_peekChar = c;
    if (decimals > 0) value /= std::pow(10.0, decimals);
    m_number = value;
    return point ? TT_NUMBER : TT_INTEGER;
}

int CStringTokenizer::ScanWord(int c)
{
    do {
        m_tokenText.AppendChar(static_cast<char16_t>(c));
        c = Read();
    } while (ClassOf(c) & (ClassLetter | ClassDigit));
    m_peekChar = c;
    return TT_WORD;
}

int CStringTokenizer::ReadEscape()
{
    const int c = Read();
    switch (c) {
    case 'a': return 7;
    case 'b': return 8;
    case 'f': return 12;
    case 'n': return 10;
    case 'r': return 13;
    case 't': return 9;
    case 'v': return 11;
    default: break;
    }
    // Any other character stands for itself, as an escaped quote or backslash does; -1 passes
    // through and stops ScanQuoted.
    if (!IsOctalDigit(c)) return c;
    // Up to three octal digits; the character that ends a shorter escape is
    // consumed with it.
    int value = c - '0';
    // For the digits 101 the value goes 1, 8, 65, the code of A.
    for (int digits = 1; digits < 3; ++digits) {
        const int d = Read();
        if (!IsOctalDigit(d)) break;
        value = value * 8 + (d - '0');
    }
    return value;
}

// Only the quote that opened the string closes it, so the other kind may appear inside. A line end
// or the end of the text also ends it, and what was gathered still counts as TT_STRING.
int CStringTokenizer::ScanQuoted(int quote)
{
    int c = Read();
    while (c >= 0 && c != quote && c != '\n' && c != '\r') {
        const int code = c == '\\' ? ReadEscape() : c;
        if (code < 0) break;
        m_tokenText.AppendChar(static_cast<char16_t>(code));
        c = Read();
    }
    m_peekChar = kSpace;
    return TT_STRING;
}

CString CStringTokenizer::GetTokenText() const
{
    switch (m_tokenType) {
    case TT_EOF: return CString(_T("EOF"));
    // Integers share this format, so 5 reads back as "5.000000".
    case TT_INTEGER:
    case TT_NUMBER: {
        CString text;
        text.Format(_T("%f"), m_number);
        return text;
    }
    case TT_WORD:
    case TT_STRING: return m_tokenText;
    case TT_EOL: return CString(_T("EOL"));
    default: break;
    }
    CString text;
    if (m_tokenType >= 0) text.Format(_T("'%c'"), static_cast<char16_t>(m_tokenType));
    return text;
}

} // namespace torvane
