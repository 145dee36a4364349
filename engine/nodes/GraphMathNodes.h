#pragma once
// Arithmetic on pixel values: Math applies one of eleven fixed functions to
// the colour planes as floats; Math Expression tabulates two expressions of
// the user's over the 256 channel values and a condition that picks, per
// value, the THEN or the ELSE table. Neither scales a parameter by the
// preview, so previews compute what final runs do.

#include "engine/nodes/GraphViewNode.h"
#include "engine/nodes/MathExpression.h"

namespace torvane {

class CGraphMath : public CGraphViewNode {
public:
    static constexpr int kTypeId = 34;
    enum Param { kLabel = 0, kFunction = 1, kValue = 2 };
    CGraphMath();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
};

class CGraphMathCond : public CGraphViewNode {
public:
    static constexpr int kTypeId = 93;
    enum Param {
        kChannel = 0,
        kIfLabel = 1,
        kTest1 = 2,
        kValue1 = 3,
        kJoin = 4,
        kTest2 = 5,
        kValue2 = 6,
        kThenLabel = 7,
        kThen = 8,
        kElseLabel = 9,
        kElse = 10,
        kStatus = 11,
        kVar1 = 12,
        kVar2 = 13,
    };
    CGraphMathCond();
    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    void ResetParams() override;
    int OnParamChanged(int index) override;

    // Rebuilds both tables from the parameters and sets the status text.
    void Compile();
    // The condition on a channel value with the compiled settings.
    bool Test(int v) const;
    const BYTE* GetThenTable() const { return m_then; }
    const BYTE* GetElseTable() const { return m_else; }
    const CString& GetError() const { return m_error; }

private:
    // One table from an expression; false (and an all-zero table) on an error.
    bool Tabulate(const CString& text, BYTE table[256]);
    // The channel selector follows the input's colour space and channel tags;
    // the channel mode that applies.
    int AdaptChannelSelector(const CQuickBitmap& in);

    CMathExpression m_expression;
    CString m_error;
    int m_compiled = 0;
    int m_value1 = 0;
    int m_value2 = 0;
    int m_test1 = 0;
    int m_join = 0;
    int m_test2 = 0;
    double m_var1 = 0;
    double m_var2 = 0;
    BYTE m_then[256];
    BYTE m_else[256];
};

} // namespace torvane
