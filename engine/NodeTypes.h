#pragma once
// The catalogue of node types: one row per type id (0 to 117 and the plug-in
// node, 0xFFFFFF) with its class, display name, icon, pins, box, colours and
// constructor flags, and the maker that the graph's factory calls. Each node
// class's constructor takes these values from its row (ApplyNodeRow).

#include "engine/GraphNode.h"

namespace torvane {

using NodeMaker = CGraphNode* (*)();

// What a node constructor sets besides its texts, box and pins.
namespace NodeFlag {
constexpr unsigned kUtility = 1u << 0;
constexpr unsigned kControl = 1u << 1;
constexpr unsigned kNotProcessed = 1u << 2;
constexpr unsigned kPreviewOnly = 1u << 3;
constexpr unsigned kSlow = 1u << 4;
constexpr unsigned kPersistentOutput = 1u << 5;
constexpr unsigned kNoAutoResize = 1u << 6;
constexpr unsigned kStoredOption = 1u << 7;
constexpr unsigned kHideCaption = 1u << 8;
constexpr unsigned kSetting = 1u << 9;
constexpr unsigned kPin = 1u << 10;
constexpr unsigned kKeepPreview = 1u << 11;
// The editor's option category (0 when neither is set).
constexpr unsigned kOption1 = 1u << 12;
constexpr unsigned kOption2 = 1u << 13;
} // namespace NodeFlag

struct NodeTypeEntry {
    int type;
    const char* className;
    const char16_t* name;
    const char16_t* icon;
    int inputs;
    int outputs;
    int boxWidth;
    int boxHeight;
    COLORREF fill;    // after registration (types 0 and 1 get theirs from the factory)
    COLORREF caption;
    unsigned flags;   // NodeFlag bits
    NodeMaker make;
};

// Null for a type id outside the table.
const NodeTypeEntry* FindNodeType(int type);
// Row i of the table, in type order; null past the end.
const NodeTypeEntry* GetNodeTypeRow(int i);
// Puts another maker in place of a type's (tests register their own node
// classes this way); returns the one it replaced. Nothing for an unknown type.
NodeMaker ReplaceNodeMaker(int type, NodeMaker make);
// Sets name, icon, pins, box, colours and flags as the row says; a node
// constructor calls it with its type, so the values live in the table alone.
void ApplyNodeRow(CGraphNode& node, const NodeTypeEntry& row);
void ApplyNodeRow(CGraphNode& node, int type);

template <class Node>
CGraphNode* MakeNode()
{
    return new Node();
}

} // namespace torvane
