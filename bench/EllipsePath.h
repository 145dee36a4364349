#pragma once
// A node-path ellipse filling the object's box: four quarter arcs through the
// middles of the box's sides, for the brush-stroke and painterly benchmarks.

#include "objects/Polynome.h"

inline void MakeEllipsePath(CPolynome& p)
{
    constexpr double kNear = 500 - 276.1423749154;
    constexpr double kFar = 500 + 276.1423749154;
    p.RemoveAll();
    p.AddNode(0, 500, NODE_START);
    const double arcs[4][6] = {{0, kNear, kNear, 0, 500, 0},
                               {kFar, 0, 1000, kNear, 1000, 500},
                               {1000, kFar, kFar, 1000, 500, 1000},
                               {kNear, 1000, 0, kFar, 0, 500}};
    for (const auto& a : arcs) {
        for (int k = 0; k < 3; ++k) p.AddNode(a[2 * k], a[2 * k + 1], NODE_CURVE);
    }
}
