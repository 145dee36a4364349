#pragma once
// One keyframe: the state a drawing object has at one frame in one lane of its
// animation track, and the easing that leads into that state. The same record
// is a stored keyframe, a capture of an object's present settings and the
// result of evaluating a track at a frame; it always holds the values of
// every lane, and evaluation reads from each lane only that lane's values.
//
// Colours are packed 0x00BBGGRR. The lane-on flags, visible, visibility
// alpha, frame-file frame and marked are working values: never stored and
// never copied.

#include "objects/MotionProfile.h"
#include "objects/Polynome.h"

class CArchive;

enum AnimLane {
    LANE_MOTION = 0,
    LANE_SIZE = 1,
    LANE_TRANSFORM = 2,
    LANE_COLOR = 3,
    LANE_OPACITY = 4,
    LANE_EFFECT = 5,
    LANE_COUNT = 6,
    LANE_ALL = 100,  // every lane, where an operation accepts it
};

class CKeyFR {
public:
    // Bytes of the record's fixed fields, besides the path and profile records.
    static constexpr int kFixedRecordBytes = 168;
    static constexpr int kEndMarker = 255;

    CKeyFR();
    CKeyFR(const CKeyFR&) = delete;
    CKeyFR& operator=(const CKeyFR&) = delete;

    // Copies every stored field except lane; the profile only when asked,
    // else this keyframe keeps its own.
    void CopyFrom(const CKeyFR& source, BOOL withProfile);
    // Compares the values an object shows; texture engine, focus values, lane,
    // frame, easing, clip fields and profile are left out, and the paths count
    // only when both keyframes hold a captured one.
    BOOL IsEqual(const CKeyFR& other) const;
    void Serialize(CArchive& ar);

    // A new procedural texture: three random 24-bit parameter words.
    void RandomizeTexture(int engine);
    // The source's eight parameter bytes, each moved by −50..+50 within 0..255.
    void VaryTexture(const CKeyFR& source, int engine);
    // Frame of the frame-by-frame texture at this keyframe's own frame (may be negative).
    int GetTextureFrame() const;
    // Frame of the frame-by-frame texture at frame f, never below 0.
    int TextureFrameAt(int f) const;

    // Motion
    int x = 0;  // left edge of the outer box on the canvas
    int y = 0;
    // Size
    int width = 0;
    int height = 0;
    // Color
    int fillColor = 0;
    int backColor = 0;
    int gradientAngle = 0;
    int colorFill = 0;
    int textureEngine = 0;  // texture pattern number + 1; 0 = none
    int textureP1 = 0;      // parameters 1-3 in bytes 0-2
    int textureP2 = 0;      // parameters 4-6 in bytes 0-2
    int textureP3 = 0;      // parameters 7-8 in bytes 0-1
    // Opacity
    int transparency = 0;
    int globalOpacity = 255;
    // Transform
    int angle = 0;
    CPolynome path;
    // Opacity: thousandths of the path's nodes that are drawn
    int reveal = 1000;
    // Effect
    int dropOffset = 0;
    int dropAngle = 0;
    double dropSoftness = 0.0;
    int dropIntensity = 0;
    int dropColor = 0;
    int bevelWidth = 0;
    int bevelIntensity = 0;
    int bevelAngle = 0;
    // Focus rectangle as fractions of the object's bitmap, and the factor
    // for the parts outside it.
    double focusLeft = 0.0;
    double focusTop = 0.0;
    double focusRight = 1.0;
    double focusBottom = 1.0;
    double focusFactor = 0.33;
    // Working values of an evaluation.
    int laneOn[LANE_COUNT] = {0, 0, 0, 0, 0, 0};
    int visible = 1;
    double visibilityAlpha = 1.0;  // 0.2 on the ghost frame after the last keyframe
    int hasPath = 0;               // Transform: the path holds a captured path
    int frameFileFrame = 0;
    // Place in the track.
    int lane = -1;
    int easing = 0;  // easing of the segment that ends here
    int frame = 0;
    int marked = 0;  // set by operations that write into the keyframe, for flashing
    CMotionProfile profile;
    // Motion: the clip this keyframe belongs to.
    int clipStart = 0;
    int clipFrameFileStart = 0;
};
