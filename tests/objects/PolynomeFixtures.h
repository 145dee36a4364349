/*
 * Turns a literal node list into a path and a path back into a list, so that a test can write both
 * input and expected result as nodes and read failures as coordinates.
 */
#pragma once
// Small paths for the node path tests, written node by node.

#include "objects/Polynome.h"

#include <initializer_list>
#include <ostream>
#include <vector>

struct NodeSpec {
    double x;
    double y;
    int type;
};

inline void Fill(CPolynome& path, std::initializer_list<NodeSpec> nodes)
{
    path.RemoveAll();
    for (const NodeSpec& n : nodes) {
        path.AddNode(n.x, n.y, static_cast<BYTE>(n.type));
    }
}

inline std::vector<NodeSpec> Nodes(const CPolynome& path)
{
    std::vector<NodeSpec> out;
    for (const auto& node : path.nodes) {
        out.push_back({node->x, node->y, node->type});
    }
    return out;
}

// Exact comparison; results that carry rounding need a tolerance instead.
inline bool operator==(const NodeSpec& a, const NodeSpec& b)
{
    return a.x == b.x && a.y == b.y && a.type == b.type;
}

inline std::ostream& operator<<(std::ostream& os, const NodeSpec& n)
{
    return os << "(" << n.x << ", " << n.y << ", " << n.type << ")";
}
