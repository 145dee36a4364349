#include "library/TextureGenerator.h"

// No pattern generator is built into the program yet: every call declines, and
// the render keeps the object's fill colour in place of the pattern.
bool GenerateProceduralTexture(BYTE*, int, int, int, const int[3])
{
    return false;
}
