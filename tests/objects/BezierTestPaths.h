/*
 * Lets the tests write a path's points as plain coordinate pairs, read them back and compare them
 * within a tolerance. StrokeInput offers such pairs as a pointer list instead.
 */
#pragma once
// Small helpers the CBezier tests share.

#include "objects/Bezier.h"

#include "platform/framework/Collections.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

using UnitPoints = std::vector<std::pair<double, double>>;

// The view's stroke points: a pointer list of CBezierItem the caller owns.
class StrokeInput {
public:
    explicit StrokeInput(const std::vector<std::pair<double, double>>& points)
    {
        // Each item has its own heap allocation, so the list's raw pointers stay valid when the
        // vector grows.
        for (const auto& p : points) {
            items.push_back(std::make_unique<CBezierItem>(p.first, p.second));
            list.AddTail(items.back().get());
        }
    }
    // Writing &input gives the list, not the address of the StrokeInput.
    const CPtrList* operator&() const { return &list; }

private:
    std::vector<std::unique_ptr<CBezierItem>> items;
    CPtrList list;
};

// Adds to the points already there; clear the path first for a fresh start.
inline void AppendPoints(CBezier& path, const UnitPoints& points)
{
    for (const auto& p : points) {
        path.AppendPoint(p.first, p.second);
    }
}

inline UnitPoints PointsOf(const CBezier& path)
{
    UnitPoints result;
    for (int i = 0; i < path.GetCount(); ++i) {
        result.emplace_back(path.GetItem(i)->X, path.GetItem(i)->Y);
    }
    return result;
}

inline void ExpectPointsNear(const CBezier& path, const UnitPoints& expected, double tolerance = 1e-12)
{
    // A count mismatch returns from this helper before expected[i] could run out of range, but the
    // calling test goes on.
    ASSERT_EQ(path.GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < path.GetCount(); ++i) {
        EXPECT_NEAR(path.GetItem(i)->X, expected[i].first, tolerance) << "point " << i;
        EXPECT_NEAR(path.GetItem(i)->Y, expected[i].second, tolerance) << "point " << i;
    }
}
