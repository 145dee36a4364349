#pragma once
// The node classes by type id: 0 to 117 and the plug-in node (0xFFFFFF). Each
// node class enters its maker in the table of NodeTypes.cpp; a type without a
// class yet is made as a plain node with the base defaults and its display
// name.

#include "engine/GraphNode.h"

namespace torvane {

using NodeMaker = CGraphNode* (*)();

struct NodeTypeEntry {
    int type;
    const char16_t* name;
    NodeMaker make;
};

// Null for a type id outside the table.
const NodeTypeEntry* FindNodeType(int type);
// Puts another maker in place of a type's (tests register their own node
// classes this way); returns the one it replaced. Nothing for an unknown type.
NodeMaker ReplaceNodeMaker(int type, NodeMaker make);

template <class Node>
CGraphNode* MakeNode()
{
    return new Node();
}

} // namespace torvane
