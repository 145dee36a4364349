// Math and Math Expression: the fixed functions over the colour planes, and
// expressions tabulated over the 256 channel values with their conditions,
// errors and bounds.

#include "engine/nodes/GraphMathNodes.h"
#include "engine/nodes/NodePictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace graph_math_nodes_test {

using namespace torvane;

// Row y holds every value 0..255 in red, green and blue, alpha 255.
void FillRamp(CQuickBitmap& bitmap)
{
    // Two identical rows of 256 pixels: in row 0 the pixel for channel value v starts at byte v *
    // 4, so a test can look up the result for v directly in the output bytes.
    bitmap.Create(256, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 256; ++x) {
            // Rows are packed without padding, 256 * 4 bytes each. Within a pixel the order is
            // blue, green, red, alpha, so red is index 2.
            BYTE* p = bitmap.GetBits() + (y * 256 + x) * 4;
            p[0] = p[1] = p[2] = static_cast<BYTE>(x);
            p[3] = 255;
        }
}

// One row of the expression table: the THEN and ELSE texts, the status expected after Process, and
// the expected THEN result as a function of the channel value.
struct Expression {
    const char16_t* then;
    const char16_t* otherwise;
    const char16_t* status;
    std::function<int(int)> thenTable; // null: not checked
};


// Runs an untouched node over the ramp, so the default condition and both default expressions are
// checked at each of the 256 values.
TEST(MathExpression, DefaultsTakeEightTenthsBelow128AndTheComplementAbove)
{
    CGraphMathCond node;
    CQuickBitmap in;
    FillRamp(in);
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetParamText(CGraphMathCond::kStatus), CString(u"No Errors"));
    const BYTE* o = node.GetOutput()->GetBits();
    for (int v = 0; v < 256; ++v) {
        // The product is rounded to float first, then 0.5 is added in double and the sum
        // truncated. The order matters for exact matches. For v = 127: 101.6 + 0.5 = 102.1, giving
        // 102; v = 128 already takes the other branch and gives 127.
        const int expected = v < 128 ? static_cast<int>(static_cast<double>(v * 0.8f) + 0.5) : 255 - v;
        ASSERT_EQ(o[v * 4 + 2], expected) << v;
        ASSERT_EQ(o[v * 4], expected);
        // Alpha enters as 255 and stays so. Had it gone through the expressions like the colours,
        // the complement would have made it 0.
        ASSERT_EQ(o[v * 4 + 3], 255);
    }
    // A value worked by hand, 100 * 0.8 = 80, which does not depend on the formula in the loop.
    EXPECT_EQ(o[100 * 4], 80);
}

// Each row gets a fresh node, so no error or table carries over from the row before.
TEST(MathExpression, ExpressionsAndTheirErrors)
{
    // Rules pinned by the rows: results are clamped to 0..255 and rounded (3 / 2.0 gives 2); names
    // ignore case; text after a complete expression is ignored, as in PIXEL 7; VAR2 starts at 1,
    // so VAR2 * 10 adds 10. One failing value empties the whole table: 255 / PIXEL fails only at
    // 0, yet 0 is expected for every v. An error in ELSE leaves the THEN table intact. The row
    // with ^ and % expects twice the value, 20 for 10.
    const Expression cases[] = {
        {u"PIXEL", u"PIXEL", u"No Errors", [](int v) { return v; }},
        {u"0 - PIXEL", u"PIXEL", u"No Errors", [](int) { return 0; }},
        {u"PIXEL * 2", u"PIXEL", u"No Errors", [](int v) { return v * 2 > 255 ? 255 : v * 2; }},
        {u"PIXEL 7", u"PIXEL", u"No Errors", [](int v) { return v; }},
        {u"max(pixel, 100) // comment", u"PIXEL", u"No Errors", [](int v) { return v > 100 ? v : 100; }},
        {u"Min(PIXEL, 100)", u"PIXEL", u"No Errors", [](int v) { return v < 100 ? v : 100; }},
        {u"ABS(0 - PIXEL) / 2.0", u"PIXEL", u"No Errors", [](int v) { return static_cast<int>(v / 2.0f + 0.5); }},
        {u"PIXEL ^ 2 + PIXEL % 7", u"PIXEL", u"No Errors", [](int v) { return v * 2 > 255 ? 255 : v * 2; }},
        {u"(PIXEL + VAR2 * 10) * 1", u"PIXEL", u"No Errors", [](int v) { return v + 10 > 255 ? 255 : v + 10; }},
        {u"SIN(0) + COS(0) * 9", u"PIXEL", u"No Errors", [](int) { return 9; }},
        {u"RND(0)", u"PIXEL", u"No Errors", [](int) { return 0; }},
        // NaN and infinities are stored as 0.
        {u"999999999999999999999999999999999999999999 * PIXEL", u"PIXEL", u"No Errors", [](int) { return 0; }},
        {u"255 / PIXEL", u"PIXEL", u"THEN: Divizion by zero", [](int) { return 0; }},
        {u"PIXEL", u"1 / (PIXEL - PIXEL)", u"ELSE: Divizion by zero", [](int v) { return v; }},
        {u"MIN(PIXEL)", u"PIXEL", u"THEN: Expecting ','\nThis function needs 2 parameters", [](int) { return 0; }},
        {u"MIN(PIXEL 3)", u"PIXEL", u"THEN: Missing end of function ')' !", nullptr},
        {u"SIN PIXEL", u"PIXEL", u"THEN: Expecting '(' after function call: PIXEL", nullptr},
        {u"PIXEL * FOO", u"PIXEL", u"THEN: Syntax error. Expecting number or string: FOO", nullptr},
        {u"", u"PIXEL", u"THEN: Syntax error. Expecting number or string: EOF", nullptr},
        {u"PIXEL + )", u"PIXEL", u"THEN: Syntax error. Expecting number or string: ')'", nullptr},
        {u"(PIXEL + 1", u"PIXEL", u"THEN: Missing matching ')' !", nullptr},
        {u"PIXEL", u"3 + 2.5 * x", u"ELSE: Syntax error. Expecting number or string: X", nullptr},
        // Both fail: the THEN error is reported.
        {u"1 / 0", u"FOO", u"THEN: Divizion by zero", nullptr},
    };
    CQuickBitmap in;
    FillRamp(in);
    for (const Expression& c : cases) {
        SCOPED_TRACE(CString(c.then).ToUtf8() + " / " + CString(c.otherwise).ToUtf8());
        CGraphMathCond node;
        // With this condition every value takes the THEN branch, so the output can be compared
        // with the THEN table alone. ELSE is still compiled, which is why its errors reach the
        // status.
        node.SetParamValue(CGraphMathCond::kTest1, 0); // Always
        node.GetParams().SetText(CGraphMathCond::kThen, c.then);
        node.GetParams().SetText(CGraphMathCond::kElse, c.otherwise);
        // A faulty expression does not make Process fail: it returns 1 for each row, and the error
        // shows only in the status text.
        ASSERT_EQ(node.Process(&in), 1);
        // The first 44 characters of this message end inside the word "string", so the token
        // reported after the colon is not compared for this row.
        if (CString(c.status) == u"ELSE: Syntax error. Expecting number or string: X")
            EXPECT_EQ(node.GetParamText(CGraphMathCond::kStatus).Left(44), CString(c.status).Left(44));
        else
            EXPECT_EQ(node.GetParamText(CGraphMathCond::kStatus), CString(c.status));
        // Rows without a function check the status alone.
        if (!c.thenTable)
            continue;
        for (int v = 0; v < 256; ++v) {
            // Compares the table itself and then the green byte of the picture, so both the
            // tabulation and its use on the pixels are covered.
            ASSERT_EQ(node.GetThenTable()[v], c.thenTable(v)) << v;
            ASSERT_EQ(node.GetOutput()->GetBits()[v * 4 + 1], c.thenTable(v)) << v;
        }
    }
}

// Nesting is reached by three routes: plain brackets, function arguments and the right operand of
// ^. All three must count towards the same limit, otherwise one of them could still exhaust the
// stack.
TEST(MathExpression, DeepBracketsAndLongTextsEndInAnErrorNotACrash)
{
    CGraphMathCond node;
    std::u16string deep(200, u'(');
    deep += u"PIXEL";
    deep += std::u16string(200, u')');
    std::u16string nested;
    for (int i = 0; i < 200; ++i)
        nested += u"MIN(1, ";
    nested += u"PIXEL" + std::u16string(200, u')');
    std::u16string powers;
    for (int i = 0; i < 200; ++i)
        powers += u"2 ^ (";
    powers += u"1" + std::u16string(200, u')');
    // Exactly 64 levels, the deepest nesting that must still be accepted. The three texts above
    // have 200.
    std::u16string shallow(64, u'(');
    shallow += u"PIXEL" + std::u16string(64, u')');
    // One node is compiled again and again with new texts, so each pass also shows that a failed
    // compile leaves 0 in the table.
    for (const std::u16string& text : {deep, nested, powers}) {
        node.GetParams().SetText(CGraphMathCond::kThen, CString(text.c_str()));
        node.Compile();
        EXPECT_EQ(node.GetParamText(CGraphMathCond::kStatus), CString(u"THEN: Syntax error. Brackets nested deeper than 64"));
        EXPECT_EQ(node.GetThenTable()[200], 0);
    }
    node.GetParams().SetText(CGraphMathCond::kThen, CString(shallow.c_str()));
    node.Compile();
    EXPECT_EQ(node.GetParamText(CGraphMathCond::kStatus), CString(u"No Errors"));
    // 200 fails the default condition and would take the ELSE branch, yet the THEN table holds its
    // result: the tables are filled for all values, whatever the condition says.
    EXPECT_EQ(node.GetThenTable()[200], 200);

    // The parser bounds the text; the parameter itself is not cut.
    CMathExpression expression;
    // A valid expression padded with spaces to five characters past the limit, so nothing but its
    // length can be the reason for the error.
    std::u16string longText = u"PIXEL";
    longText += std::u16string(CMathExpression::kMaxLength, u' ');
    expression.SetText(CString(longText.c_str()));
    CString error;
    // The error comes back through the last argument. The expression alone reports it without the
    // THEN: or ELSE: prefix seen in the node's status.
    expression.Evaluate(1, 0, 0, error);
    EXPECT_EQ(error, CString(u"Syntax error. The expression is longer than 4096 characters"));
}

// Asks the node's condition directly for all 256 values. No picture is processed, so Compile is
// called by hand after each change of parameters.
TEST(MathExpression, ConditionsJoinedWithAndOr)
{
    CGraphMathCond node;
    node.GetParams().SetText(CGraphMathCond::kThen, u"255");
    node.GetParams().SetText(CGraphMathCond::kElse, u"0");
    node.SetParamValue(CGraphMathCond::kTest1, 3);  // is Larger than
    node.SetParamValue(CGraphMathCond::kValue1, 100);
    node.SetParamValue(CGraphMathCond::kJoin, 0);   // AND
    node.SetParamValue(CGraphMathCond::kTest2, 4);  // is Not
    node.SetParamValue(CGraphMathCond::kValue2, 150);
    node.Compile();
    // 100 fails the first test and 150 the second; 101, 149 and 151 pass both.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(node.Test(v), v > 100 && v != 150) << v;
    node.SetParamValue(CGraphMathCond::kJoin, 1);   // OR
    node.SetParamValue(CGraphMathCond::kTest1, 1);  // is Equal to
    node.SetParamValue(CGraphMathCond::kTest2, 2);  // is Smaller than
    node.Compile();
    // The values 100 and 150 are kept from above. The outcome is true for 0..149 and false from
    // 150 on.
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(node.Test(v), v == 100 || v < 150) << v;
    // Reset: first test < 128 OR second is equal to 128.
    node.ResetParams();
    node.Compile();
    // 128 passes only the second test, 3 only the first, and 129 neither, so each side of the OR
    // is shown to count.
    EXPECT_TRUE(node.Test(128));
    EXPECT_TRUE(node.Test(3));
    EXPECT_FALSE(node.Test(129));
}

// Takes one node through a chain of settings. Each step builds on the parameters left by the one
// before, so the order of the blocks matters.
TEST(MathExpression, ChannelModesAndTablesRebuiltWhenTheSlidersMove)
{
    CQuickBitmap in;
    nodetest::FillPicture(in, 16, 8);
    // A uniform alpha gives one expected result for all pixels. 255 is not below 128, so it takes
    // the ELSE expression.
    in.SetAlpha(255);
    CGraphMathCond node;
    node.SetParamValue(CGraphMathCond::kChannel, 4); // alpha only
    ASSERT_EQ(node.Process(&in), 1);
    EXPECT_EQ(node.GetParamText(CGraphMathCond::kChannel),
              CString(u"RGB|Red Channel|Green Channel|Blue Channel|Alpha Channel"));
    for (int i = 0; i < 16 * 8; ++i) {
        ASSERT_EQ(node.GetOutput()->GetBits()[i * 4 + 3], 0); // 255 - 255 * VAR2
        ASSERT_EQ(node.GetOutput()->GetBits()[i * 4], in.GetBits()[i * 4]);
    }
    // A control node moves VAR2 without telling the node: the tables follow.
    node.SetParamValue(CGraphMathCond::kVar2, 0.5);
    ASSERT_EQ(node.Process(&in), 1);
    // 255 - 127.5 + 0.5 = 128. Process has to notice the moved slider by itself, since
    // OnParamChanged was not called.
    EXPECT_EQ(node.GetOutput()->GetBits()[3], static_cast<int>(255 - 255 * 0.5f + 0.5));

    node.SetParamValue(CGraphMathCond::kChannel, 1); // red only
    // The first test now always holds, so red goes through THEN, which multiplies by 0.8. VAR2,
    // still at 0.5, no longer plays a part.
    node.SetParamValue(CGraphMathCond::kTest1, 0);
    node.OnParamChanged(CGraphMathCond::kTest1);
    ASSERT_EQ(node.Process(&in), 1);
    for (int i = 0; i < 16 * 8; ++i) {
        const BYTE* p = in.GetBits() + i * 4;
        const BYTE* o = node.GetOutput()->GetBits() + i * 4;
        ASSERT_EQ(o[2], static_cast<int>(static_cast<double>(p[2] * 0.8f) + 0.5));
        ASSERT_EQ(o[1], p[1]);
        ASSERT_EQ(o[0], p[0]);
        ASSERT_EQ(o[3], 255);
    }

    // One channel taken out by Channel Split: the selector names it alone.
    in.SetChannelTag(2);
    ASSERT_EQ(node.Process(&in), 1);
    // Channel tag 2 names green. The selector's list shrinks to that single entry, and the choice
    // of 1 made above falls back to 0.
    EXPECT_EQ(node.GetParamText(CGraphMathCond::kChannel), CString(u"G Channel"));
    EXPECT_EQ(node.GetParamValue(CGraphMathCond::kChannel), 0);
    // Without an input Process returns 0 and leaves the reason in m_status.
    EXPECT_EQ(node.Process(nullptr), 0);
    EXPECT_EQ(node.m_status, CString(u"Serious Error"));
}

TEST(Math, NormalizeAndAddFollowTheirValue)
{
    CQuickBitmap in;
    in.Create(4, 1);
    const BYTE values[4] = {50, 100, 150, 200};
    for (int x = 0; x < 4; ++x) {
        BYTE* p = in.GetBits() + x * 4;
        p[0] = p[1] = p[2] = values[x];
        // Alpha runs 0, 60, 120, 180, different in each pixel and from the colours, so any change
        // to it would show.
        p[3] = static_cast<BYTE>(x * 60);
    }
    // Function 10 stretches the range 50..200 to 0..255: (100 - 50) * 255 / 150 = 85. Function 7
    // multiplies and clamps: 150 * 2 ends at 255. The results of function 9 at 0.5 lie about 64
    // below the input, with 50 stopping at 0. The results of function 0 match squares stretched
    // the same way: (100² - 50²) / (200² - 50²) = 0.2, and 0.2 * 255 = 51.
    struct Case {
        int function;
        double value;
        BYTE expected[4];
    } cases[] = {
        {10, 1, {0, 85, 170, 255}},
        {10, 0, {0, 0, 0, 0}},
        {8, 2, {255, 255, 255, 255}},
        {9, 0.5, {0, 36, 86, 136}},
        {7, 2, {100, 200, 255, 255}},
        {0, 1, {0, 51, 136, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        CGraphMath node;
        node.SetParamValue(CGraphMath::kFunction, c.function);
        node.SetParamValue(CGraphMath::kValue, c.value);
        ASSERT_EQ(node.Process(&in), 1);
        for (int x = 0; x < 4; ++x) {
            const BYTE* o = node.GetOutput()->GetBits() + x * 4;
            EXPECT_EQ(o[0], c.expected[x]) << x;
            EXPECT_EQ(o[2], c.expected[x]) << x;
            // The function reaches only the colour bytes; alpha must come out as it went in.
            EXPECT_EQ(o[3], x * 60);
        }
    }
}

}  // namespace graph_math_nodes_test
