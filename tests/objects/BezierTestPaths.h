#pragma once
// Small helpers the CBezier tests share.

#include "objects/Bezier.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

using UnitPoints = std::vector<std::pair<double, double>>;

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
    ASSERT_EQ(path.GetCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < path.GetCount(); ++i) {
        EXPECT_NEAR(path.GetItem(i)->X, expected[i].first, tolerance) << "point " << i;
        EXPECT_NEAR(path.GetItem(i)->Y, expected[i].second, tolerance) << "point " << i;
    }
}
