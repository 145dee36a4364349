#pragma once
// Recall Parameters: six banks of the parameter values of the node linked to
// its input, kept as text in hidden parameters so that they travel with the
// effect file, and put back on request.
//
// A bank is a run of tokens, "##", a tag letter and a value text, one token
// per parameter whose kind has a tag, in parameter order. Numbers are written
// and read in the classic "C" form whatever the user's locale. A text that
// holds "#" is written under the tag "E" with "%" and "#" escaped, so that it
// cannot split the bank; texts without "#" keep the plain "S" token, and banks
// stored before read as they always did.

#include "engine/nodes/GraphControl.h"

namespace torvane {

class CGraphRecall : public CGraphControl {
public:
    static constexpr int kTypeId = 69;
    static constexpr int kStoreRow1 = 1;
    static constexpr int kStoreRow2 = 2;
    static constexpr int kRecallRow1 = 4;
    static constexpr int kRecallRow2 = 5;
    static constexpr int kHideStoreParam = 7;
    static constexpr int kFirstBankParam = 8;
    static constexpr int kBanks = 6;

    CGraphRecall();

    int Process(const CQuickBitmap* in) override;
    int Draw(CDC* dc, int offsetX, int offsetY, int currentId, float zoom) override;
    int OnButton(int index, int value) override;
    int OnParamChanged(int index) override;
    int OnLButtonDown(CPoint point, UINT flags) override;
    int OnMouseMove(CPoint point, UINT flags) override;
    int OnDoubleClick(CPoint point, UINT flags) override;

    void StoreBank(int bank);
    void RecallBank(int bank);
    // Takes the next token off the front of rest: tag is "##" and its letter
    // (empty when rest holds no token) and value the text up to the next "##".
    static void NextToken(CString& rest, CString* tag, CString* value);
    // Appends mark to item (1-based) of the parameter's "|" list unless the
    // item holds it already.
    void MarkButton(int index, int item, const CString& mark);

    // The bank text of one parameter; empty for kinds without a tag.
    static CString TokenOf(const CGraphParamItem& entry);

    int m_largeBox = 1;
};

} // namespace torvane
