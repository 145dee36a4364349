/*
 * Owns the node list and the envelope of a path and does its basic work: adding, clearing,
 * copying, counting and comparing. Each node has a single owner, so assignment builds new nodes
 * through AddNode instead of sharing them. Comparison looks at just what assignment copies: open,
 * envelopeOn, the envelope points, lineWidth and the nodes.
 */
#include "objects/Polynome.h"

int CPolynomeItem::IsEqual(const CPolynomeItem* other) const
{
    if (other == nullptr) {
        return 0;
    }
    return x == other->x && y == other->y && type == other->type ? 1 : 0;
}

CPolynome::CPolynome() { ResetEnvelope(); }

CPolynome::~CPolynome() = default;

CPolynome& CPolynome::operator=(const CPolynome& source)
{
    // Without this test DeleteNodes would empty the source before the loop below reads it.
    if (this == &source) {
        return *this;
    }
    // drawnPerMille, the export fields and modified belong to this copy's
    // owner and stay as they are.
    DeleteNodes();
    open = source.open;
    envelopeOn = source.envelopeOn;
    nodes.reserve(source.nodes.size());
    for (const auto& node : source.nodes) {
        AddNode(node->x, node->y, node->type);
    }
    CopyEnvelope(source);
    lineWidth = source.lineWidth;
    return *this;
}

// The path keeps ownership; the pointer dies with the node.
CPolynomeItem* CPolynome::GetNode(int i) const
{
    return i >= 0 && i < GetCount() ? nodes[i].get() : nullptr;
}

void CPolynome::AddNode(double x, double y, BYTE type)
{
    nodes.push_back(std::make_unique<CPolynomeItem>(x, y, type));
}

void CPolynome::DeleteNodes() { nodes.clear(); }

// The open flag, line width and envelope survive.
void CPolynome::RemoveAll()
{
    DeleteNodes();
    drawnPerMille = 1000;
}

void CPolynome::SetLineWidth(int width) { lineWidth = width < 1 ? 1 : width; }

int CPolynome::CountSubpaths() const
{
    int count = 0;
    for (const auto& node : nodes) {
        count += node->type == NODE_START;
    }
    return count;
}

int CPolynome::CountPartMarkers() const
{
    int count = 0;
    for (const auto& node : nodes) {
        count += IsPartMarker(node->type);
    }
    return count;
}

// Control points at exact thirds make each edge a straight line run at even speed, so x equals the
// curve parameter.
void CPolynome::ResetEnvelope()
{
    static const EnvelopePoint straight[kEnvelopePoints] = {
        {0, 0}, {1.0 / 3, 0}, {2.0 / 3, 0}, {1, 0},
        {0, 1}, {1.0 / 3, 1}, {2.0 / 3, 1}, {1, 1},
    };
    for (int i = 0; i < kEnvelopePoints; ++i) {
        envelope[i] = straight[i];
    }
    envelopeOn = 0;
}

void CPolynome::CopyEnvelope(const CPolynome& source)
{
    for (int i = 0; i < kEnvelopePoints; ++i) {
        envelope[i] = source.envelope[i];
    }
}

// Reads and clears the flag in one go, so each raise is reported once.
int CPolynome::TakeModified()
{
    const int was = modified;
    modified = 0;
    return was;
}

// Coordinates must match exactly, and envelope points count even while both envelopes are off.
int CPolynome::IsEqual(const CPolynome* other) const
{
    if (other == nullptr || open != other->open || envelopeOn != other->envelopeOn) {
        return 0;
    }
    for (int i = 0; i < kEnvelopePoints; ++i) {
        if (envelope[i].x != other->envelope[i].x || envelope[i].y != other->envelope[i].y) {
            return 0;
        }
    }
    if (lineWidth != other->lineWidth || nodes.size() != other->nodes.size()) {
        return 0;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i]->IsEqual(other->nodes[i].get())) {
            return 0;
        }
    }
    return 1;
}
