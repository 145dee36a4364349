/*
 * Feeds short texts to CStringTokenizer and compares the tokens that come out by type, text,
 * number and line. SetText supplies the text, Reset(0) starts at its beginning, and NextToken is
 * then called until it returns TT_EOF. The type is its return value, while text, number and line
 * are read from the object afterwards. Scan wraps that sequence for the tests that need only types
 * and texts.
 */
#include "engine/imaging/StringTokenizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace string_tokenizer_test {

using torvane::CStringTokenizer;

// One token as type and text ("%f" for numbers).
struct Token {
    int type;
    std::string text;
    bool operator==(const Token& o) const { return type == o.type && text == o.text; }
};

std::ostream& operator<<(std::ostream& os, const Token& t)
{
    return os << "{" << t.type << ", \"" << t.text << "\"}";
}

std::vector<Token> Scan(const CString& text)
{
    CStringTokenizer tokenizer;
    tokenizer.SetText(text);
    tokenizer.Reset(0);
    std::vector<Token> tokens;
    // The limit of 100 calls ends the loop if TT_EOF does not come. The end token itself is part
    // of the returned list.
    for (int guard = 0; guard < 100; ++guard) {
        const int type = tokenizer.NextToken();
        tokens.push_back({type, tokenizer.GetTokenText().ToUtf8()});
        if (type == CStringTokenizer::TT_EOF) break;
    }
    return tokens;
}

std::vector<Token> Scan(const char* utf8)
{
    return Scan(CString::FromUtf8(utf8));
}


TEST(EngineStringTokenizer, TokenTable)
{
    // Negative types stand for the end (-1), integers (-2), numbers with a fraction (-3), words
    // (-4) and quoted text (-5); a single character has its own code as type.
    const Token eof{-1, "EOF"};
    // A number takes one point and needs a digit first, so 1.2.3 gives 1.2, a point and 3. Braces
    // enclose a comment, just as the slash-star form does. In quoted text, octal 101 is 65, the
    // letter A, and octal 12 is a line feed.
    struct Case {
        const char* text;
        std::vector<Token> tokens;
    } cases[] = {
        {"3.25*x", {{-3, "3.250000"}, {'*', "'*'"}, {-4, "x"}, eof}},
        {"1.2.3", {{-3, "1.200000"}, {'.', "'.'"}, {-2, "3.000000"}, eof}},
        {".5", {{'.', "'.'"}, {-2, "5.000000"}, eof}},
        {"-4", {{'-', "'-'"}, {-2, "4.000000"}, eof}},
        {"a {comment} b", {{-4, "a"}, {-4, "b"}, eof}},
        {"a /* x\n y */ b", {{-4, "a"}, {-4, "b"}, eof}},
        {"a // rest\nb", {{-4, "a"}, {-4, "b"}, eof}},
        {"a/b", {{-4, "a"}, {'/', "'/'"}, {-4, "b"}, eof}},
        {"x1_y", {{-4, "x1"}, {'_', "'_'"}, {-4, "y"}, eof}},
        {"\"\\101\\tz\"", {{-5, "A\tz"}, eof}},
        {"'\\12x'", {{-5, "\n"}, eof}}, // the character that ends a short octal escape is lost
        {"'open\nb", {{-5, "open"}, {-4, "b"}, eof}},
        {"a /* never closed", {{-4, "a"}, eof}},
        {"{ never closed", {eof}},
        {"", {eof}},
        {"  \t\r\n ", {eof}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text;
}

TEST(EngineStringTokenizer, LinesPushBackAndReset)
{
    CStringTokenizer tokenizer;
    tokenizer.SetText(CString::FromUtf8("a // one\r\nb /* two\n */ c\n\nd"));
    tokenizer.Reset(0);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_WORD);
    EXPECT_EQ(tokenizer.GetLine(), 1);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_WORD);
    // The carriage return and line feed count as one line end.
    EXPECT_EQ(tokenizer.GetLine(), 2);
    EXPECT_TRUE(tokenizer.GetLineBreakSeen());
    // PushBack makes the next call return b a second time instead of moving on to c.
    tokenizer.PushBack();
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_WORD);
    EXPECT_EQ(tokenizer.GetTokenText().ToUtf8(), "b");
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_WORD);
    EXPECT_EQ(tokenizer.GetTokenText().ToUtf8(), "c");
    // The line feed inside the block comment counts too, and the empty line before d then takes
    // the count to 5.
    EXPECT_EQ(tokenizer.GetLine(), 3);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_WORD);
    EXPECT_EQ(tokenizer.GetLine(), 5);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_EOF);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_EOF);

    tokenizer.Reset(0);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_WORD);
    EXPECT_EQ(tokenizer.GetTokenText().ToUtf8(), "a");
    EXPECT_EQ(tokenizer.GetLine(), 1);
}

TEST(EngineStringTokenizer, WideUnitsAreLettersNotTheirLowByte)
{
    // U+012A's low byte is '*'; it must read as part of a word.
    std::u16string text = u"a\u012Ab*c";
    EXPECT_EQ(Scan(CString(text.c_str())),
              (std::vector<Token>{{-4, "a\u012Ab"}, {'*', "'*'"}, {-4, "c"}, {-1, "EOF"}}));
}

TEST(EngineStringTokenizer, LongNumbersStayNumbers)
{
    CStringTokenizer tokenizer;
    // 400 nines pass the largest double, about 1.8e308, so the value becomes infinite. As a
    // fraction they round to 1, and a 1 after 400 zeros is too small and becomes 0.
    const std::string huge(400, '9');
    tokenizer.SetText(CString::FromUtf8(huge + " 0." + huge + " 0." + std::string(400, '0') + "1"));
    tokenizer.Reset(0);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_INTEGER);
    EXPECT_TRUE(std::isinf(tokenizer.GetNumber()));
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_NUMBER);
    EXPECT_DOUBLE_EQ(tokenizer.GetNumber(), 1.0);
    EXPECT_EQ(tokenizer.NextToken(), CStringTokenizer::TT_NUMBER);
    EXPECT_EQ(tokenizer.GetNumber(), 0.0);

    // A long text of nested-looking openers ends, token by token.
    tokenizer.SetText(CString::FromUtf8(std::string(100000, '/') + std::string(100000, '{')));
    tokenizer.Reset(0);
    // The limit allows one token for each of the 200000 characters.
    int tokens = 0;
    while (tokenizer.NextToken() != CStringTokenizer::TT_EOF) ASSERT_LT(++tokens, 200001);
}

}  // namespace string_tokenizer_test
