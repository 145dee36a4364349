#pragma once
// The arithmetic of the Math Expression node: a recursive-descent parser over
// the expression tokenizer that evaluates as it parses, in single precision,
// over the pixel value PIXEL and the sliders VAR1 and VAR2, with the
// functions RND, ABS, SIN, COS, MIN and MAX. Nothing but arithmetic is ever
// done with the text.
//
// Expressions come from effect files, so the work is bounded: a text longer
// than kMaxLength units and brackets nested deeper than kMaxDepth are errors
// that end the evaluation, never a deep recursion.

#include "engine/imaging/StringTokenizer.h"
#include "platform/framework/String.h"

namespace torvane {

class CMathExpression {
public:
    static constexpr int kMaxLength = 4096;
    static constexpr int kMaxDepth = 64;

    void SetText(const CString& text);
    // One evaluation from the start of the text; tokens after a complete
    // expression are ignored. Errors do not stop the parse (except the two
    // bounds); error becomes the last one found and stays as it was without.
    float Evaluate(float pixel, float var1, float var2, CString& error);

private:
    float Expression(int depth);
    float Term(int depth);
    float Power(int depth);
    float Unary(int depth);
    float Primary(int depth);
    // After a function name: "(", count arguments separated by ",", ")".
    // false when there was no "(" or the evaluation stopped.
    bool Arguments(int count, int depth, float& a, float& b);
    // An opening bracket was read: the bracketed expression and its ")".
    float Bracketed(int depth);
    void Fail(const CString& message);
    // false, ending the whole evaluation with an error, once brackets at
    // depth would nest too deeply.
    bool MayNest(int depth);
    // A value read from the text as a float; beyond the float range it
    // becomes the infinity of its sign.
    static float ToFloat(double value);

    CStringTokenizer m_tokens;
    int m_length = 0;
    float m_pixel = 0;
    float m_var1 = 0;
    float m_var2 = 0;
    CString* m_error = nullptr;
    bool m_stopped = false;
};

} // namespace torvane
