#pragma once
// Splits an expression text into tokens for the math-condition node's own
// parser: numbers, words, quoted strings and single characters, skipping
// white space and three kinds of comments ("//" to the line end, "/* */",
// "{ }"), with one token of push-back and a line counter. Nothing scanned is
// ever run: the tokens only feed the parser.
//
// The scanner is a loop, never a recursion: any text, however long or
// damaged, ends in time linear in its length and in constant stack.

#include "platform/framework/Object.h"
#include "platform/framework/String.h"

namespace torvane {

class CStringTokenizer : public CObject {
public:
    // Token types; a single character token is its own code (0 and above).
    enum {
        TT_EOF = -1,
        TT_INTEGER = -2, // a number without a decimal point
        TT_NUMBER = -3,  // a number with a decimal point
        TT_WORD = -4,
        TT_STRING = -5, // quoted, text without the quotes
        TT_EOL = -6,    // never produced: line ends are white space
    };

    CStringTokenizer();
    ~CStringTokenizer() override = default;

    // The position is left as it is; call Reset before scanning.
    void SetText(const CString& text) { m_text = text; }
    void Reset(int position);
    // The next character code, -1 at the end. UTF-16 units above 255 keep
    // their code, which counts as a letter.
    int Read();
    virtual int NextToken();
    // The next NextToken returns the current token again.
    virtual void PushBack() { m_pushedBack = 1; }
    double GetNumber() const { return m_number; }
    // "EOF", the number with "%f", the word or string, "EOL", or the
    // character as "'%c'".
    virtual CString GetTokenText() const;

    int GetTokenType() const { return m_tokenType; }
    int GetLine() const { return m_line; }
    int GetPosition() const { return m_position; }
    int GetTokenStart() const { return m_tokenStart; }
    BOOL GetLineBreakSeen() const { return m_lineBreakSeen; }

private:
    enum : BYTE { ClassWhite = 1, ClassDigit = 2, ClassLetter = 4, ClassQuote = 8, ClassComment = 16 };

    BYTE ClassOf(int c) const;
    // The scanners of one token kind; each leaves the character after the
    // token in m_peekChar.
    int ScanNumber(int c);
    int ScanWord(int c);
    int ScanQuoted(int quote);
    // Skips a comment after its opening; false when the text ends inside.
    bool SkipBlockComment(int closing, int before);
    int ReadEscape();

    CString m_text;
    int m_pushedBack = 0;
    int m_peekChar = ' ';
    BYTE m_charClass[256];
    int m_tokenType = 0;
    int m_position = 0;
    int m_tokenStart = 0;
    int m_lineBreakSeen = 0;
    int m_line = 1;
    CString m_tokenText;
    double m_number = 0;
};

} // namespace torvane
