#pragma once
// Lights a 24-bit picture by the slopes of an 8-bit height map of the same
// size: faces turned toward the light brighten, faces turned away darken,
// flat areas keep their colour. The picture's rows run bottom-up, the height
// map's top-down; neighbours wrap around the edges, and the outermost ring of
// the picture repeats its inner neighbours afterwards.

#include "platform/framework/Types.h"

// Angles in degrees; depth scales the slopes, strength (percent) the change;
// squared gives the light a narrower, squared response.
void ApplyBumpLighting(BYTE* image, const BYTE* heightMap, int width, int height, double azimuth, double elevation,
                       int depth, int strength, BOOL squared);
