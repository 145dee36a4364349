#pragma once
// Path lists for the vector writers, built in the tests. A box of
// {0, 0, 1000, 1000} puts every node at its own coordinates on the canvas.

#include "exchange/ExportPathList.h"

#include "common/ScratchFolder.h"
#include "platform/framework/Paths.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct TestNode {
    double x, y;
    BYTE type;
};

inline TestNode Move(double x, double y) { return {x, y, NODE_START}; }
inline TestNode LineTo(double x, double y) { return {x, y, NODE_LINE}; }
// One node of a curve; a curve is three of them.
inline TestNode CurveNode(double x, double y) { return {x, y, NODE_CURVE}; }

constexpr RECT kUnitBox{0, 0, 1000, 1000};

class TestPaths {
public:
    CPolynome& Add(COLORREF colour, bool open, std::initializer_list<TestNode> nodes, RECT box = kUnitBox)
    {
        m_owned.push_back(std::make_unique<CPolynome>());
        CPolynome& path = *m_owned.back();
        for (const TestNode& n : nodes)
            path.AddNode(n.x, n.y, n.type);
        path.open = open ? 1 : 0;
        path.exportColor = colour;
        path.exportBox = box;
        m_list.Add(&path);
        return path;
    }
    // A square from (x, y) with side s.
    CPolynome& Square(COLORREF colour, bool open, double x, double y, double s)
    {
        return Add(colour, open, {Move(x, y), LineTo(x + s, y), LineTo(x + s, y + s), LineTo(x, y + s)});
    }
    const ExportPathList* List() const { return &m_list; }

private:
    std::vector<std::unique_ptr<CPolynome>> m_owned;
    ExportPathList m_list;
};

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;

// The lines of a text, split at "\n" (a "\r" before it stays on the line).
inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// The text between two markers, both excluded; empty when one is missing.
inline std::string Between(const std::string& text, const std::string& from, const std::string& to)
{
    const size_t a = text.find(from);
    if (a == std::string::npos)
        return {};
    const size_t b = text.find(to, a + from.size());
    return b == std::string::npos ? std::string() : text.substr(a + from.size(), b - a - from.size());
}
