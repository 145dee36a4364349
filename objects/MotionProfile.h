#pragma once
// A keyframe's custom motion curve. The table holds, for t = i / 255, the
// deviation of the eased time from the straight line, stored as
// 127 + 255 × deviation, so a table of 127 everywhere is linear motion. The
// control points are the ones the curve editor built the table from; they are
// kept only so that the editor can show the curve again.
//
// Record (no version, no end marker):
//   int32 flag (0: no table, nothing follows), 256 table bytes,
//   int32 point count n, n × (double x, double y).

#include "platform/framework/Types.h"

#include <array>
#include <optional>
#include <vector>

class CArchive;

class CMotionProfile {
public:
    static constexpr int kTableSize = 256;
    // Bytes a control point takes in the record.
    static constexpr int kPointRecordBytes = 16;

    struct Point {
        double x;
        double y;
    };

    CMotionProfile() = default;
    CMotionProfile(const CMotionProfile&) = delete;
    CMotionProfile& operator=(const CMotionProfile&) = delete;

    BOOL IsSet() const { return table.has_value(); }
    const BYTE* GetTable() const { return table ? table->data() : nullptr; }
    void SetTable(const BYTE* entries);

    void AddPoint(double x, double y);
    int GetPointCount() const { return static_cast<int>(points.size()); }
    // Leaves x and y untouched when there is no point at the index.
    BOOL GetPoint(int index, double& x, double& y) const;
    void RemovePoints();
    void Clear();
    void CopyFrom(const CMotionProfile& source);

    // a + c × (eased t), rounded to single precision; a without a table.
    float Evaluate(double t, double a, double c) const;

    void Serialize(CArchive& ar);

private:
    std::optional<std::array<BYTE, kTableSize>> table;
    std::vector<Point> points;
};
