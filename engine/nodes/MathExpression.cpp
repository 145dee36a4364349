/*
 * Evaluates an arithmetic text while parsing it, one method per level of precedence: Expression
 * takes sums, Term products, Power and Unary the tighter parts, Primary numbers, names and calls.
 * Each method reads one token too many to learn whether it should go on, and pushes back what it
 * cannot use for its caller. Brackets and function arguments re-enter Expression one level deeper.
 * SetText supplies the tokens once, and Evaluate can then run repeatedly with other values.
 */
#include "engine/nodes/MathExpression.h"

#include "platform/framework/Random.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace torvane {

namespace {

using Tokens = CStringTokenizer;

enum class Fn { Rnd, Abs, Sin, Cos, Min, Max };

struct FunctionName {
    const char16_t* name;
    Fn fn;
    int arguments;
};

// Names are in capitals because Primary uppercases the word before comparing; the last field tells
// Arguments whether to read a second value.
constexpr FunctionName kFunctions[] = {
    {u"RND", Fn::Rnd, 1}, {u"ABS", Fn::Abs, 1}, {u"SIN", Fn::Sin, 1},
    {u"COS", Fn::Cos, 1}, {u"MIN", Fn::Min, 2}, {u"MAX", Fn::Max, 2},
};

float Apply(Fn fn, float a, float b)
{
    switch (fn) {
    // The random number is scaled by 1/32767 and then by the argument, so a draw of 32767 gives
    // about a itself.
    case Fn::Rnd: return static_cast<float>(VsRand()) * (1.0f / 32767) * a;
    case Fn::Abs: return std::fabs(a);
    case Fn::Sin: return std::sin(a);
    case Fn::Cos: return std::cos(a);
    case Fn::Min: return a >= b ? b : a;
    case Fn::Max: return a > b ? a : b;
    }
    return 0;
}

} // namespace

void CMathExpression::SetText(const CString& text)
{
    // The real length is kept even when the text is dropped for being too long, since Evaluate
    // reports the error from it.
    m_length = text.GetLength();
    m_tokens.SetText(m_length > kMaxLength ? CString() : text);
}

float CMathExpression::Evaluate(float pixel, float var1, float var2, CString& error)
{
    m_pixel = pixel;
    m_var1 = var1;
    m_var2 = var2;
    // Points at the caller's string, so it is good only for the duration of this call; Fail writes
    // through it.
    m_error = &error;
    m_stopped = false;
    // Rewinds to the first token, so the same text can be evaluated again without another SetText.
    m_tokens.Reset(0);
    if (m_length > kMaxLength) {
        error.Format(u"Syntax error. The expression is longer than %d characters", kMaxLength);
        return 0;
    }
    return Expression(0);
}

void CMathExpression::Fail(const CString& message)
{
    *m_error = message;
}

bool CMathExpression::MayNest(int depth)
{
    // Depth counts the brackets already open: the 64th is opened at depth 63 and accepted, the
    // 65th at depth 64 is refused.
    if (depth < kMaxDepth)
        return true;
    CString message;
    message.Format(u"Syntax error. Brackets nested deeper than %d", kMaxDepth);
    Fail(message);
    // Unlike the other errors this one sets the flag that ends the operator loops, so the
    // recursion unwinds without reading further operators.
    m_stopped = true;
    return false;
}

float CMathExpression::ToFloat(double value)
{
    // Checked before the cast, because converting a double outside the float range is undefined in
    // C++.
    if (value > FLT_MAX)
        return HUGE_VALF;
    if (value < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(value);
}

// Adds up terms from left to right, so 8 - 3 - 2 gives 3. A product is finished inside Term first:
// 2 + 3 * 4 adds 12 to 2.
float CMathExpression::Expression(int depth)
{
    float value = Term(depth);
    while (!m_stopped) {
        const int token = m_tokens.NextToken();
        if (token == '+')
            value = value + Term(depth);
        else if (token == '-')
            value = value - Term(depth);
        else {
            m_tokens.PushBack();
            break;
        }
    }
    return m_stopped ? 0 : value;
}

float CMathExpression::Term(int depth)
{
    float value = Power(depth);
    while (!m_stopped) {
        const int token = m_tokens.NextToken();
        if (token == '*') {
            value = value * Power(depth);
        } else if (token == '/') {
            const float divisor = Power(depth);
            // The error is recorded and the left operand kept, so 6 / 0 + 1 goes on to return 7
            // with the error set.
            if (divisor == 0)
                Fail(u"Divizion by zero");
            else
                value = value / divisor;
        } else if (token == '%') {
            // The right operand is read, with its errors; the left one stands.
            Power(depth);
        } else {
            m_tokens.PushBack();
            break;
        }
    }
    return value;
}

float CMathExpression::Power(int depth)
{
    const float value = Unary(depth);
    while (!m_stopped) {
        if (m_tokens.NextToken() != '^') {
            m_tokens.PushBack();
            break;
        }
        // As with "%": the exponent is read and the base stands.
        if (m_tokens.NextToken() == '(') {
            Bracketed(depth);
        } else {
            m_tokens.PushBack();
            Primary(depth);
        }
    }
    return value;
}

float CMathExpression::Unary(int depth)
{
    if (m_tokens.NextToken() == '(')
        return Bracketed(depth);
    m_tokens.PushBack();
    return Primary(depth);
}

float CMathExpression::Bracketed(int depth)
{
    if (!MayNest(depth))
        return 0;
    // The deeper level goes down with the call, so brackets side by side do not add up; only
    // nested ones count.
    const float value = Expression(depth + 1);
    if (m_stopped)
        return 0;
    if (m_tokens.NextToken() != ')') {
        Fail(u"Missing matching ')' !");
        // The token found instead stays available to the callers, which may still use it as an
        // operator.
        m_tokens.PushBack();
    }
    return value;
}

float CMathExpression::Primary(int depth)
{
    const int token = m_tokens.NextToken();
    // Integer and decimal tokens both arrive as a double; truncation drops any fraction from the
    // integer kind.
    if (token == Tokens::TT_INTEGER)
        return ToFloat(std::trunc(m_tokens.GetNumber()));
    if (token == Tokens::TT_NUMBER)
        return ToFloat(m_tokens.GetNumber());
    if (token == Tokens::TT_WORD) {
        CString word = m_tokens.GetTokenText();
        word.MakeUpper();
        if (word == u"PIXEL")
            return m_pixel;
        if (word == u"VAR1")
            return m_var1;
        if (word == u"VAR2")
            return m_var2;
        for (const FunctionName& function : kFunctions) {
            if (word != function.name)
                continue;
            float a = 0, b = 0;
            return Arguments(function.arguments, depth, a, b) ? Apply(function.fn, a, b) : 0;
        }
    }
    // Reached by unknown words as well as by tokens that cannot start a value, including the end
    // of the text.
    Fail(CString(u"Syntax error. Expecting number or string: ") + m_tokens.GetTokenText());
    m_tokens.PushBack();
    return 0;
}

bool CMathExpression::Arguments(int count, int depth, float& a, float& b)
{
    if (m_tokens.NextToken() != '(') {
        Fail(CString(u"Expecting '(' after function call: ") + m_tokens.GetTokenText());
        m_tokens.PushBack();
        return false;
    }
    if (!MayNest(depth))
        return false;
    a = Expression(depth + 1);
    // With one argument b keeps the 0 set by Primary, and Apply does not use it for those
    // functions.
    if (count == 2 && !m_stopped) {
        if (m_tokens.NextToken() == ',') {
            b = Expression(depth + 1);
        } else {
            // Without the comma the second argument is not read: what
            // follows must close the call.
            Fail(u"Expecting ','\nThis function needs 2 parameters");
            m_tokens.PushBack();
        }
    }
    if (m_stopped)
        return false;
    if (m_tokens.NextToken() != ')') {
        Fail(u"Missing end of function ')' !");
        m_tokens.PushBack();
    }
    // A missing closing bracket still counts as success, so the function is applied to the
    // arguments read and the error stands beside the result.
    return true;
}

} // namespace torvane
