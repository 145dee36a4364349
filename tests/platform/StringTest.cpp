/*
 * Pins down the behaviour of the platform's CString: formatting, searching, editing, tokenizing,
 * raw buffer access and conversion between UTF-16, UTF-8 and Windows-1252. Many checks probe the
 * edges, such as positions outside the text, missing format arguments and broken byte sequences.
 * Several blocks edit one string step by step, so each expectation there depends on the edits
 * before it.
 */
#include "platform/framework/String.h"

#include <gtest/gtest.h>

namespace string_test {

struct FormatCase {
    CString expected;
    CString actual;
};

TEST(CStringTest, FormatsThePrintfFormsInUse)
{
    // Returns the formatted text by value so that each table row can build its own actual string.
    auto f = [](LPCTSTR format, auto... args) {
        CString s;
        s.Format(format, args...);
        return s;
    };
    const CString name(u"Fläche");
    const FormatCase cases[] = {
        {u"42", f(u"%d", 42)},
        {u"-7", f(u"%i", -7)},
        {u"4294967295", f(u"%u", 0xFFFFFFFFu)},
        {u"ff", f(u"%x", 255)},
        {u"FFFFFFFF", f(u"%X", -1)},
        {u"0012", f(u"%04d", 12)},
        {u"  12", f(u"%4d", 12)},
        {u"12  |", f(u"%-4d|", 12)},
        {u"+5", f(u"%+d", 5)},
        {u"123456", f(u"%ld", 123456L)},
        {u"Fläche", f(u"%s", name)},
        {u"abc", f(u"%ls", u"abc")},
        {u"[  ab]", f(u"[%4s]", u"ab")},
        {u"x", f(u"%c", u'x')},
        {u"3.141593", f(u"%f", 3.1415926535)},
        {u"3.14", f(u"%.2f", 3.14159)},
        {u"3.1", f(u"%0.1f", 3.14159)},
        {u"1.500000e+00", f(u"%e", 1.5)},
        {u"0.25", f(u"%g", 0.25)},
        {u"100%", f(u"%d%%", 100)},
        {u"TEMP3.pnv", f(u"TEMP%d.pnv", 3)},
        {u"LastRunPrgs0", f(u"LastRunPrgs%d", 0)},
        // Mismatched kinds read the value by its real type.
        {u"2", f(u"%d", 2.9)},
        {u"2.000000", f(u"%f", 2)},
        {u"", f(u"%s", 5)},
        // Missing arguments read as zero or empty.
        {u"0 ", f(u"%d %s")},
    };
    // Comparing as UTF-8 lets a failure print readable text.
    for (const FormatCase& c : cases) EXPECT_EQ(c.expected.ToUtf8(), c.actual.ToUtf8());

    CString s(u"a");
    s.AppendFormat(u"%d-%s", 1, u"b");
    EXPECT_EQ(s, u"a1-b");
}

TEST(CStringTest, SubstringsSearchAndEdits)
{
    const CString s(u"Hello, World");
    EXPECT_EQ(s.Mid(7), u"World");
    EXPECT_EQ(s.Mid(7, 3), u"Wor");
    EXPECT_EQ(s.Mid(50), u"");
    // A negative start is moved to 0 and the count stays 2, so the result is the first two
    // characters.
    EXPECT_EQ(s.Mid(-3, 2), u"He");
    EXPECT_EQ(s.Left(5), u"Hello");
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Right(5), u"World");
    EXPECT_EQ(s.Right(-1), u"");
    EXPECT_EQ(s.Find(u'o'), 4);
    EXPECT_EQ(s.Find(u'o', 5), 8);
    EXPECT_EQ(s.Find(u"World"), 7);
    EXPECT_EQ(s.Find(u"xyz"), -1);
    EXPECT_EQ(s.ReverseFind(u'o'), 8);
    EXPECT_EQ(s.FindOneOf(u",W"), 5);
    // Stops at the first character outside the set, here the o at index 4.
    EXPECT_EQ(s.SpanIncluding(u"leH"), u"Hell");
    EXPECT_EQ(s.SpanExcluding(u","), u"Hello");

    CString t(u"a-b-c");
    EXPECT_EQ(t.Replace(u'-', u'+'), 2);
    EXPECT_EQ(t, u"a+b+c");
    // Inserted text is not searched again, and the result is the number of replacements, not of
    // characters added.
    EXPECT_EQ(t.Replace(u"+", u"--"), 2);
    EXPECT_EQ(t, u"a--b--c");
    EXPECT_EQ(t.Remove(u'-'), 4);
    EXPECT_EQ(t, u"abc");
    t.Insert(1, u"XY");
    t.Insert(0, u'<');
    EXPECT_EQ(t, u"<aXYbc");
    t.Delete(1, 3);
    EXPECT_EQ(t, u"<bc");
    // A count running past the end is cut to what is left.
    t.Delete(2, 100);
    EXPECT_EQ(t, u"<b");

    CString w(u"  \tpad me \n");
    w.Trim();
    EXPECT_EQ(w, u"pad me");
    CString x(u"xxabcxx");
    x.TrimLeft(u'x');
    EXPECT_EQ(x, u"abcxx");
    x.TrimRight(u"x");
    EXPECT_EQ(x, u"abc");
    x.MakeUpper();
    EXPECT_EQ(x, u"ABC");
    CString umlaut(u"Ärger");
    umlaut.MakeLower();
    EXPECT_EQ(umlaut, u"ärger");
}

TEST(CStringTest, CompareTokenizeAndBuffers)
{
    EXPECT_EQ(CString(u"abc").Compare(u"abd"), -1);
    EXPECT_EQ(CString(u"abc").Compare(u"abc"), 0);
    EXPECT_EQ(CString(u"ABC").CompareNoCase(u"abc"), 0);
    EXPECT_GT(CString(u"b").CompareNoCase(u"A"), 0);

    const CString list(u";one;;two;three");
    int pos = 0;
    std::vector<CString> tokens;
    // pos turns to -1 only on the call that finds no further token. The last token, three, ends at
    // the end of the text and is still collected. Leading and doubled separators give no empty
    // tokens, so three remain.
    for (CString tok = list.Tokenize(u";", pos); pos != -1; tok = list.Tokenize(u";", pos)) tokens.push_back(tok);
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0], u"one");
    EXPECT_EQ(tokens[2], u"three");

    CString b;
    char16_t* p = b.GetBuffer(10);
    p[0] = u'h';
    p[1] = u'i';
    // ReleaseBuffer without a length takes the text up to this terminator.
    p[2] = 0;
    b.ReleaseBuffer();
    EXPECT_EQ(b, u"hi");
    EXPECT_EQ(b.GetLength(), 2);
    b.GetBuffer(5);
    // With an explicit length no terminator is looked for: hi is cut to its first character.
    b.ReleaseBuffer(1);
    EXPECT_EQ(b, u"h");
}

TEST(CStringTest, ConvertsUtf8AndWindows1252)
{
    // The literal is split after \x9F because a following e would be read as another hex digit.
    const CString s = CString::FromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(s.GetLength(), 10); // the emoji is a surrogate pair
    EXPECT_EQ(s.ToUtf8(), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(CString::FromWindows1252("\x80\xFC").Str(), u"\u20AC\u00FC");
    // The Chinese character has no Windows-1252 code and turns into a question mark.
    EXPECT_EQ(CString(u"\u20AC\u00FC\u4E2D").ToWindows1252(), "\x80\xFC?");
    // A broken UTF-8 sequence becomes one replacement character, not a crash.
    EXPECT_EQ(CString::FromUtf8("a\xC3").Str(), u"a\uFFFD");
    // Leading blanks are skipped and parsing ends at the first character that is no digit.
    EXPECT_EQ(_wtoi(u"  -42abc"), -42);
    EXPECT_DOUBLE_EQ(_wtof(u"2.5x"), 2.5);
}

TEST(CStringTest, Utf8OverlongFormsAreNoCharacters)
{
    // A zero or a '/' in a longer form than needed: every byte is a replacement character.
    EXPECT_EQ(CString::FromUtf8("a\xC0\x80" "b").Str(), u"a\uFFFD\uFFFD" "b");
    // Two, three and four byte spellings of the same slash, giving two, three and four replacement
    // characters.
    EXPECT_EQ(CString::FromUtf8("\xC0\xAF").Str(), u"\uFFFD\uFFFD");
    EXPECT_EQ(CString::FromUtf8("\xE0\x80\xAF").Str(), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(CString::FromUtf8("\xF0\x80\x80\xAF").Str(), u"\uFFFD\uFFFD\uFFFD\uFFFD");
    // The shortest form of each length still decodes.
    EXPECT_EQ(CString::FromUtf8("\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80").Str(), u"\u0080\u0800\U00010000");
}

}  // namespace string_test
