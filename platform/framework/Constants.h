#pragma once
// Numbers every floor shares, each defined once here.

// π to the precision of a double.
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDegreesToRadians = kPi / 180.0;
// π as the nearest float, for kernels that compute in float.
inline constexpr float kPiFloat = static_cast<float>(kPi);

// Shorter values of π that stored work was made with. Each keeps the pictures
// of saved drawings and effect files exactly as they were; new code uses kPi.

// The drawing objects' settings (texture, gradient, transparency, bevel,
// shadow and bitmap angles, and the textures and lights made from them).
inline constexpr double kObjectAnglePi = 3.1415926535;
// The effect nodes' mask, screen and blend angles.
inline constexpr double kNodeAnglePi = 3.14159265358;
// The emboss node's light direction.
inline constexpr double kNodeLightPi = 3.1415926536;
// The bevel profiles' shapes and the canvas ripple.
inline constexpr double kBevelProfilePi = 3.14159;
// The polynome shapes' quarter and three-quarter turns (arrow heads, offset
// copies, text along a path).
inline constexpr double kPolynomeHalfPi = 1.57079632679;
inline constexpr double kPolynomeThreeHalvesPi = 4.71238898037;
// A turn of a brush stroke sharper than this starts the next stamp variant, so
// corners do not smear one texture around the bend: π / 3 with π as 3.14158.
inline constexpr double kStampVariantTurn = 1.0471933333333332;
// The lens flare's ray angle: degrees to radians with 3.1415, one turn as 6.283.
inline constexpr double kFlareAnglePi = 3.1415;
inline constexpr double kFlareTurn = 6.283;
