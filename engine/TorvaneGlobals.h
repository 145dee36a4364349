#pragma once
// The state behind the exported functions: one current graph, one list of
// published parameters, the three message numbers and the text buffer the
// text getters return. It lives as long as the library is loaded.

#include "engine/GraphMaster.h"
#include "engine/GraphParameter.h"

#include <memory>

namespace torvane {

class CMultiControl;

struct TorvaneGlobals {
    // Units of the text buffer; texts are cut to one less, in UTF-16 units.
    static constexpr int kTextUnits = 8192;

    std::unique_ptr<CGraphMaster> graph;
    CGraphParameter published;
    // The one parameter panel of the exports; its window is the host's child.
    CMultiControl* panel = nullptr;
    unsigned done = 0;
    unsigned aborted = 0;
    unsigned progress = 0;
    wchar_t text[kTextUnits] = {};

    // Hands the stored numbers to graph when all three are set.
    void GiveMessages(CGraphMaster& target) const;
};

TorvaneGlobals& Globals();
// Deletes the panel (window and object), if any.
void DeletePanel();
// The published list fills the panel, which then repaints.
void FillPanel(CMultiControl& panel);
// Null without a graph.
CGraphMaster* CurrentGraph();

// Host texts are UTF-32 wchar_t; the engine's are UTF-16. Code points that
// are not characters become U+FFFD. Null gives an empty string.
CString FromHostText(const wchar_t* text);
// Copies text into the buffer, cut to kTextUnits - 1 UTF-16 units (never
// inside a surrogate pair), and returns the buffer.
const wchar_t* ToHostText(const CString& text);

} // namespace torvane
