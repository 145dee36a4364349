// An object's state at a frame: each switched-on lane between the keyframes
// at-or-before and at-or-after the frame, eased by the later keyframe's curve,
// and whether the object shows at all.
#include "animation/AnimTimeline.h"

#include "animation/Easing.h"

#include <iterator>

namespace {

// One value a lane carries, and how it is eased.
struct LaneValue {
    enum Kind { Number, Colour, Real } kind;
    int CKeyFR::*number;
    double CKeyFR::*real;
};

constexpr LaneValue Int(int CKeyFR::*member) { return {LaneValue::Number, member, nullptr}; }
constexpr LaneValue Color(int CKeyFR::*member) { return {LaneValue::Colour, member, nullptr}; }
constexpr LaneValue Dbl(double CKeyFR::*member) { return {LaneValue::Real, nullptr, member}; }

const LaneValue kMotionValues[] = {Int(&CKeyFR::x), Int(&CKeyFR::y)};
const LaneValue kSizeValues[] = {Int(&CKeyFR::width), Int(&CKeyFR::height)};
// The texture engine and parameters follow their own rule (EvaluateTexture).
const LaneValue kColorValues[] = {Color(&CKeyFR::fillColor), Color(&CKeyFR::backColor),
                                  Int(&CKeyFR::gradientAngle), Int(&CKeyFR::colorFill)};
const LaneValue kOpacityValues[] = {Int(&CKeyFR::transparency), Int(&CKeyFR::globalOpacity),
                                    Int(&CKeyFR::reveal)};
const LaneValue kEffectValues[] = {
    Int(&CKeyFR::dropOffset),     Int(&CKeyFR::dropAngle),    Int(&CKeyFR::dropIntensity),
    Int(&CKeyFR::bevelWidth),     Int(&CKeyFR::bevelIntensity), Int(&CKeyFR::bevelAngle),
    Color(&CKeyFR::dropColor),    Dbl(&CKeyFR::dropSoftness), Dbl(&CKeyFR::focusLeft),
    Dbl(&CKeyFR::focusTop),       Dbl(&CKeyFR::focusRight),   Dbl(&CKeyFR::focusBottom),
    Dbl(&CKeyFR::focusFactor),
};
const LaneValue kTransformValues[] = {Int(&CKeyFR::angle)};

// Where the frame lies in a lane: the keyframe whose values it takes, and,
// between two keyframes on different frames, the later one and the position t.
struct Span {
    CKeyFR* from;     // P, or N before the lane's first keyframe
    const CKeyFR* to; // N when eased
    bool beforeFirst; // the frame lies before the lane's first keyframe
    bool eased;
    double t;

    int Ease(int a, int b) const { return EaseInt(to->easing, a, b, t, &to->profile); }
    int EaseRGB(int a, int b) const
    {
        return static_cast<int>(EaseColor(to->easing, static_cast<COLORREF>(a), static_cast<COLORREF>(b), t,
                                          &to->profile));
    }
    double Ease(double a, double b) const { return ::Ease(to->easing, a, b, t, &to->profile); }
};

bool FindSpan(const CAnimTrack& track, int lane, int frame, Span& span)
{
    CKeyFR* before = track.FindKeyframeAtOrBefore(frame, lane);
    CKeyFR* after = track.FindKeyframeAtOrAfter(frame, lane);
    if (before == nullptr && after == nullptr) return false;
    span.from = before != nullptr ? before : after;
    span.beforeFirst = before == nullptr;
    span.to = after;
    span.eased = before != nullptr && after != nullptr && after != before && after->frame != before->frame;
    span.t = 0.0;
    if (span.eased) {
        span.t = frame == after->frame ? 1.0
                                       : static_cast<double>(static_cast<long long>(frame) - before->frame) /
                                             static_cast<double>(static_cast<long long>(after->frame) - before->frame);
    }
    return true;
}

void TakeValues(const LaneValue* values, const LaneValue* end, const Span& span, CKeyFR& result)
{
    const CKeyFR& from = *span.from;
    for (; values != end; ++values) {
        const LaneValue& value = *values;
        switch (value.kind) {
        case LaneValue::Number:
            result.*value.number = span.eased ? span.Ease(from.*value.number, span.to->*value.number)
                                              : from.*value.number;
            break;
        case LaneValue::Colour:
            result.*value.number = span.eased ? span.EaseRGB(from.*value.number, span.to->*value.number)
                                              : from.*value.number;
            break;
        case LaneValue::Real:
            result.*value.real = span.eased ? span.Ease(from.*value.real, span.to->*value.real) : from.*value.real;
            break;
        }
    }
}

// The frame-by-frame texture follows the eased time of the segment.
void EvaluateFrameFileFrame(CAnimTrack&, const Span& span, CKeyFR& result)
{
    const CKeyFR& from = *span.from;
    if (span.beforeFirst) {
        result.frameFileFrame = from.GetTextureFrame();
    } else if (span.eased) {
        result.frameFileFrame = from.TextureFrameAt(span.Ease(from.frame, span.to->frame));
    } else {
        result.frameFileFrame = from.TextureFrameAt(from.frame);
    }
}

// Texture parameters blend only towards a keyframe that has a texture engine.
void EvaluateTexture(CAnimTrack&, const Span& span, CKeyFR& result)
{
    const CKeyFR& from = *span.from;
    result.textureEngine = span.eased ? span.to->textureEngine : from.textureEngine;
    const bool blend = span.eased && result.textureEngine > 0;
    for (int CKeyFR::*parameter : {&CKeyFR::textureP1, &CKeyFR::textureP2, &CKeyFR::textureP3}) {
        result.*parameter = blend ? span.EaseRGB(from.*parameter, span.to->*parameter) : from.*parameter;
    }
}

// Node paths blend node by node only between paths of one node count; the
// envelope blends on its own whenever the later keyframe has it on.
void EvaluatePath(CAnimTrack& track, const Span& span, CKeyFR& result)
{
    track.EnsurePath(*span.from);
    const CPolynome& from = span.from->path;
    result.path = from;
    if (!span.eased) return;
    const CPolynome& to = span.to->path;
    if (from.GetCount() == to.GetCount() && from.GetCount() > 0) {
        for (int i = 0; i < from.GetCount(); ++i) {
            CPolynomeItem* node = result.path.GetNode(i);
            node->x = span.Ease(from.GetNode(i)->x, to.GetNode(i)->x);
            node->y = span.Ease(from.GetNode(i)->y, to.GetNode(i)->y);
        }
    }
    result.path.envelopeOn = to.envelopeOn;
    if (!to.envelopeOn) return;
    for (int i = 0; i < CPolynome::kEnvelopePoints; ++i) {
        result.path.envelope[i].x = span.Ease(from.envelope[i].x, to.envelope[i].x);
        result.path.envelope[i].y = span.Ease(from.envelope[i].y, to.envelope[i].y);
    }
}

// How each lane is evaluated, in the order of evaluation: its plain values,
// then its own rule where it has one.
struct LaneRule {
    int lane;
    const LaneValue* values;
    const LaneValue* valuesEnd;
    void (*rule)(CAnimTrack& track, const Span& span, CKeyFR& result);
};

const LaneRule kLaneRules[] = {
    {LANE_MOTION, std::begin(kMotionValues), std::end(kMotionValues), EvaluateFrameFileFrame},
    {LANE_SIZE, std::begin(kSizeValues), std::end(kSizeValues), nullptr},
    {LANE_COLOR, std::begin(kColorValues), std::end(kColorValues), EvaluateTexture},
    {LANE_OPACITY, std::begin(kOpacityValues), std::end(kOpacityValues), nullptr},
    {LANE_EFFECT, std::begin(kEffectValues), std::end(kEffectValues), nullptr},
    {LANE_TRANSFORM, std::begin(kTransformValues), std::end(kTransformValues), EvaluatePath},
};

bool EvaluateLane(CAnimTrack& track, const LaneRule& lane, int frame, CKeyFR& result)
{
    Span span{};
    if (!FindSpan(track, lane.lane, frame, span)) {
        result.laneOn[lane.lane] = 0;
        return false;
    }
    TakeValues(lane.values, lane.valuesEnd, span, result);
    if (lane.rule != nullptr) lane.rule(track, span, result);
    return true;
}

}  // namespace

BOOL CAnimTimeline::EvaluateVisibility(const CAnimTrack& track, int frame, CKeyFR& result, BOOL ghost) const
{
    result.visible = 1;
    result.visibilityAlpha = 1.0;
    const CKeyFR* before = track.FindKeyframeAtOrBefore(frame, LANE_MOTION);
    const CKeyFR* after = track.FindKeyframeAtOrAfter(frame, LANE_MOTION);
    if (before == nullptr && after == nullptr) return FALSE;
    if (before == nullptr) {
        if (track.startsHidden) result.visible = 0;
    } else if (after != nullptr) {
        // Hidden in the gap before a motion break.
        const bool gap = after != before && after->frame != before->frame;
        if (gap && after->easing == EASE_JUMP && track.endsHidden) result.visible = 0;
    } else if (track.endsHidden) {
        if (ghost && static_cast<long long>(frame) == static_cast<long long>(before->frame) + 1) {
            result.visibilityAlpha = kGhostAlpha;
        } else {
            result.visible = 0;
        }
    }
    return TRUE;
}

BOOL CAnimTimeline::EvaluateAt(int frame, int objectId, CKeyFR& result, BOOL ghost)
{
    CAnimTrack* track = GetTrack(objectId);
    if (track == nullptr) return FALSE;
    track->GetLaneFlags(result);
    result.visibilityAlpha = 1.0;

    BOOL found = FALSE;
    if (!track->startsHidden && !track->endsHidden) {
        result.visible = 1;
    } else {
        found = EvaluateVisibility(*track, frame, result, ghost);
    }
    for (const LaneRule& lane : kLaneRules) {
        if (track->IsLaneEnabled(lane.lane) && EvaluateLane(*track, lane, frame, result)) found = TRUE;
    }
    return found;
}
