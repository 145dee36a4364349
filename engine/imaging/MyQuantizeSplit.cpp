// Greedy box splitting: every box is cut along its own principal axis where
// the two halves have the least squared error, the cut is polished by
// two-cluster k-means, and the box whose split gains most is split next.

#include "engine/imaging/MyQuantize.h"

#include "engine/imaging/MyQuantizeMath.h"

#include <tuple>
#include <utility>

namespace torvane {

using quantize::Dot;
using quantize::MoveMean;

namespace {

double SquaredLength(const double a[3])
{
    return Dot(a, a);
}

} // namespace

int CMyQuantize::FreeEntry() const
{
    for (size_t i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i].state == kFree)
            return static_cast<int>(i);
    return -1;
}

double CMyQuantize::ErrorOf(const Box& box) const
{
    double sum = 0;
    for (int i = box.first; i < box.first + box.count; ++i) {
        const Colour& colour = m_colours[i];
        double d[3];
        for (int c = 0; c < 3; ++c)
            d[c] = colour.luv[c] - box.mean[c];
        sum += colour.count * SquaredLength(d);
    }
    return box.weight * sum;
}

void CMyQuantize::SplitBox(int index)
{
    if (m_boxes[index].count < 2) {
        m_boxes[index].state = kSingle;
        return;
    }
    const int leftIndex = FreeEntry();
    if (leftIndex >= 0)
        m_boxes[leftIndex].state = kReserved;
    const int rightIndex = FreeEntry();
    if (rightIndex < 0) {
        // Cannot happen with a table of four entries per colour; a box that
        // finds no room simply stays whole.
        if (leftIndex >= 0)
            m_boxes[leftIndex].state = kFree;
        m_boxes[index].state = kSingle;
        return;
    }
    m_boxes[rightIndex].state = kReserved;
    Box& box = m_boxes[index];
    box.left = leftIndex;
    box.right = rightIndex;
    const int first = box.first;
    const int count = box.count;

    const Moments whole = MomentsOf(first, count);
    SortByProjection(first, count, Describe(whole).axis);

    // The cut with the least total squared error of the two halves.
    int bestCut = 1;
    double bestScore = -1.0;
    Moments part;
    for (int k = 1; k < count; ++k) {
        part.Add(m_colours[first + k - 1]);
        double rest[3];
        for (int c = 0; c < 3; ++c)
            rest[c] = whole.sum[c] - part.sum[c];
        const double score = SquaredLength(rest) / (whole.weight - part.weight) + SquaredLength(part.sum) / part.weight;
        if (score > bestScore) {
            bestScore = score;
            bestCut = k;
        }
    }

    Box& left = m_boxes[leftIndex];
    Box& right = m_boxes[rightIndex];
    for (auto [child, childFirst, childCount] :
         {std::tuple<Box*, int, int>{&left, first, bestCut}, {&right, first + bestCut, count - bestCut}}) {
        const Moments moments = MomentsOf(childFirst, childCount);
        child->first = childFirst;
        child->count = childCount;
        child->weight = moments.weight;
        for (int c = 0; c < 3; ++c)
            child->mean[c] = moments.sum[c] / moments.weight;
        child->left = child->right = -1;
    }
    PolishSplit(left, right, first, count);
    left.error = ErrorOf(left);
    right.error = ErrorOf(right);
    Box& parent = m_boxes[index];
    parent.error = ErrorOf(parent);
    parent.gain = parent.error - left.error - right.error;
}

// Two-cluster k-means over the colours of a box: a colour nearer the other
// child's mean moves across, to the boundary of the two ranges. The plane
// half-way between the means is made again only after a move.
void CMyQuantize::PolishSplit(Box& left, Box& right, int first, int count)
{
    double direction[3], plane = 0;
    auto setPlane = [&] {
        double middle[3];
        for (int c = 0; c < 3; ++c) {
            direction[c] = right.mean[c] - left.mean[c];
            middle[c] = left.mean[c] + right.mean[c];
        }
        plane = Dot(middle, direction) / 2;
    };
    setPlane();
    int withoutMove = 0;
    for (int pass = 1; pass < m_refinementPassLimit && withoutMove < count; ++pass) {
        for (int i = first; i < first + count && withoutMove < count; ++i) {
            const Colour& colour = m_colours[i];
            const double dot = Dot(colour.luv, direction);
            const bool inLeft = i < left.first + left.count;
            bool moved = false;
            if (inLeft && left.count >= 2 && dot > plane) {
                MoveMean(colour.luv, colour.count, left.weight, left.mean, right.weight, right.mean);
                std::swap(m_colours[i], m_colours[left.first + left.count - 1]);
                --left.count;
                --right.first;
                ++right.count;
                moved = true;
            } else if (!inLeft && right.count >= 2 && dot < plane) {
                MoveMean(colour.luv, colour.count, right.weight, right.mean, left.weight, left.mean);
                std::swap(m_colours[i], m_colours[right.first]);
                ++right.first;
                --right.count;
                ++left.count;
                moved = true;
            }
            if (moved)
                setPlane();
            withoutMove = moved ? 0 : withoutMove + 1;
        }
    }
}

// Splits the box that gains most until there are as many boxes as colours
// asked for; returns the number of boxes.
int CMyQuantize::SplitUntilCount(int boxes)
{
    for (int i = 0; i < boxes; ++i)
        SplitBox(i);
    while (boxes < m_colourCount) {
        int best = -1;
        for (size_t i = 0; i < m_boxes.size(); ++i)
            if (m_boxes[i].state == kSplittable && (best < 0 || m_boxes[i].gain > m_boxes[best].gain))
                best = static_cast<int>(i);
        if (best < 0)
            break;
        Box& box = m_boxes[best];
        box.state = kFree;
        const int left = box.left, right = box.right;
        m_boxes[left].state = m_boxes[right].state = kSplittable;
        ++boxes;
        if (boxes < m_colourCount) {
            SplitBox(left);
            SplitBox(right);
        }
    }
    return boxes;
}

} // namespace torvane
