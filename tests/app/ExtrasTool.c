/* Extras tools as their authors build them, one source for every variant:
 *   TOOL_INVERT      inverts blue, green and red in place and hands the same buffer back
 *   TOOL_IDENTITY    changes nothing
 *   TOOL_MARK        writes blue 1, green 2, red 3 into the buffer's first pixel
 *   TOOL_NAME_ID     reports its name as a string id of the host (TOOL_NAME_ID's value)
 *   TOOL_NO_NAME     reports no name
 *   TOOL_NO_START    lacks StartPlugin
 *   TOOL_WRONG_SIZE  hands back a picture one pixel wider than it got
 *   TOOL_FAIL        returns 0 from StartPlugin
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

static unsigned char* g_pixels;
static int g_width;
static int g_height;
static unsigned char* g_bigger;

/* The host unloads the tool after each run: what it allocated goes with it. */
__attribute__((destructor)) static void Unloaded(void)
{
    free(g_bigger);
}

EXPORT intptr_t GetNameA(void)
{
#if defined(TOOL_NAME_ID)
    return TOOL_NAME_ID;
#elif defined(TOOL_NO_NAME)
    return 0;
#else
    return (intptr_t)TOOL_NAME;
#endif
}

#ifndef TOOL_NO_START
EXPORT int StartPlugin(unsigned char* pixels, int width, int height, intptr_t caller)
{
    g_pixels = pixels;
    g_width = width;
    g_height = height;
    (void)caller;
#if defined(TOOL_FAIL)
    return 0;
#endif
#if defined(TOOL_INVERT)
    for (long i = 0; i < (long)width * height; ++i)
        for (int c = 0; c < 3; ++c)
            pixels[i * 4 + c] = (unsigned char)(255 - pixels[i * 4 + c]);
#endif
#if defined(TOOL_MARK)
    pixels[0] = 1;
    pixels[1] = 2;
    pixels[2] = 3;
#endif
    return 1;
}
#endif

EXPORT unsigned char* GetData(int* width, int* height)
{
#if defined(TOOL_WRONG_SIZE)
    free(g_bigger);
    g_bigger = calloc((size_t)(g_width + 1) * g_height * 4, 1);
    *width = g_width + 1;
    *height = g_height;
    return g_bigger;
#else
    *width = g_width;
    *height = g_height;
    return g_pixels;
#endif
}
