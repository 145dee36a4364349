/*
 * Refuses a missing buffer or empty size, then draws with a factory built afresh for the call, so
 * nothing carries over between calls.
 */
#include "objects/TextureGenerator.h"

#include "objects/TextureFactory.h"

bool GenerateProceduralTexture(BYTE* pixels, int width, int height, int pattern, const int params[3])
{
    if (!pixels || width <= 0 || height <= 0) return false;
    CTextureFactory factory;
    factory.SetTarget(pixels, width, height);
    factory.SetParams(params[0], params[1], params[2]);
    factory.SetPattern(pattern);
    factory.Generate();
    return true;
}
