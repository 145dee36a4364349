#pragma once
// Blurs one 8-bit plane (a mask, an alpha plane, a height field) in place: a
// separable Gaussian that counts everything beyond the border as 0, so a mask
// fades out towards it, optionally on a reduced copy of the plane or in one
// direction only, always finished by a 3 × 3 mean and a shaping profile that
// can turn a blurred mask into a bevel cross-section.
//
// Planes are one byte a pixel, rows back to back. An object serves one
// caller's operation; it keeps its kernel and work plane until the next call
// or its end, and shares nothing with other objects.

#include "platform/framework/Constants.h"
#include "platform/framework/Object.h"
#include "platform/framework/PixelMemory.h"
#include "platform/framework/Types.h"

#include <vector>

class GaussianBlur : public CObject {
public:
    GaussianBlur() = default;
    ~GaussianBlur() override = default;
    GaussianBlur(const GaussianBlur&) = delete;
    GaussianBlur& operator=(const GaussianBlur&) = delete;

    // The shaping of the next Apply: 0 none, 1 to 9 as ShapeValue says.
    void SetProfile(int profile) { m_profile = profile; }

    // Blurs with sigma = radius (at least 0.4). direction 0 blurs both ways,
    // 1 horizontally only, 2 vertically only (the final mean then stays in
    // the row or the column too); other directions change nothing. Nothing at
    // all happens for a radius of exactly 0. With a downsampling factor above
    // 1 the blur runs on the plane reduced by that factor (a side that would
    // fall below 2 pixels keeps its size) and is scaled back; the kernel is
    // not reduced, so the blur is that many times wider.
    void Apply(BYTE* plane, int width, int height, double radius, int direction);

    // Blends the 3 × 3 mean into every pixel with weight min(amount, 1).
    // Nothing for an amount of exactly 0.
    void Soften(BYTE* plane, int width, int height, double amount);

    // The profile's value for a mean v, before clamping; profile 3 draws a
    // number from VsRand(). Angles are degrees at kBevelProfilePi, as the
    // stored bevel looks were made with.
    static double ShapeValue(int profile, int v);

    // Set by the caller before Apply.
    int m_downsample = 1;

private:
    // The 3 × 3 mean of source, shaped, into target (both m_width × m_height).
    void SmoothAndShape(const BYTE* source, BYTE* target, int direction);

    int m_profile = 0;
    std::vector<float> m_kernel;
    // The plane being worked on (the caller's or the reduced copy), its size,
    // and the plane the passes take turns with.
    BYTE* m_plane = nullptr;
    int m_width = 0;
    int m_height = 0;
    VsPixelBuffer m_work;
};
