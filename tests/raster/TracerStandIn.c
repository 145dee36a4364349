/* A stand-in for the tracing library that records the picture it is handed:
   item i is byte i of that picture (its value as x, 0 as type). Built a second
   time without CleanUp, as a library that lacks one of the four entry points. */

#include <stdlib.h>
#include <string.h>

#define EXPORT __attribute__((visibility("default")))

struct QuenProgress {
    void (*report)(void* context, int position);
    void* context;
};

static unsigned char* g_bytes;
static int g_count;

EXPORT int SetBitmap(const unsigned char* pixels, int width, int height, struct QuenProgress* progress, int option1,
                     double option2, int option3)
{
    free(g_bytes);
    g_count = width * height * 3;
    g_bytes = malloc((size_t)g_count);
    memcpy(g_bytes, pixels, (size_t)g_count);
    if (progress) progress->report(progress->context, 255);
    return 1;
}

EXPORT int GetDataCount(void)
{
    return g_count;
}

EXPORT int GetData(int index, double* x, double* y)
{
    if (index < 0 || index >= g_count) return 8;
    *x = g_bytes[index];
    *y = 0;
    return 0;
}

#ifndef WITHOUT_CLEANUP
EXPORT void CleanUp(void)
{
    free(g_bytes);
    g_bytes = 0;
    g_count = 0;
}
#endif
