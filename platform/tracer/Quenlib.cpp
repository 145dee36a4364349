// The tracing library over potrace. Each path potrace finds becomes one figure:
// outer outlines and the holes inside them alike, in potrace's order.

#include "platform/tracer/Quenlib.h"

#include <potracelib.h>

#include <climits>
#include <mutex>
#include <new>
#include <vector>

// Turns a 24-bit picture into a flat list of outline points that callers read back by index.
// SetBitmap clears the shared list, packs the picture into a one-bit map, runs potrace over it and
// copies the resulting curves into the list; GetDataCount and GetData then read it until the next
// SetBitmap or CleanUp. One lock guards the list and is held for the whole trace, so calls from
// other threads wait. A progress callback that asks for the count gets 0, since items are added
// only after potrace returns.
#define QUEN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Item {
    int type;
    double x, y;
};

constexpr uint64_t kMaxPictureBytes = uint64_t(1) << 31;
// Figures beyond this many items in all are left out, whole, so the count stays an int.
constexpr size_t kMaxItems = size_t(1) << 26;

// Recursive: the progress callback runs inside SetBitmap and may ask for the count.
std::recursive_mutex g_mutex;
std::vector<Item> g_items;

void ReportProgress(double position, void* data)
{
    const QuenProgress* progress = static_cast<const QuenProgress*>(data);
    if (progress->report) progress->report(progress->context, int(position));
}

void CollectFigures(const potrace_path_t* path)
{
    for (; path; path = path->next) {
        const potrace_curve_t& curve = path->curve;
        if (curve.n <= 0) continue;
        // An upper bound: one start item plus at most three per segment. Four corners reserve 13
        // but add only 9, as a corner takes two items.
        const size_t needed = 1 + size_t(curve.n) * 3;
        if (g_items.size() + needed > kMaxItems) return;
        // Potrace curves are closed, so the last segment's end point is also where the first
        // segment starts.
        const potrace_dpoint_t& start = curve.c[curve.n - 1][2];
        g_items.push_back(Item{6, start.x, start.y});
        for (int i = 0; i < curve.n; ++i) {
            const potrace_dpoint_t* c = curve.c[i];
            if (curve.tag[i] == POTRACE_CORNER) {
                g_items.push_back(Item{2, c[1].x, c[1].y});
                g_items.push_back(Item{2, c[2].x, c[2].y});
            } else {
                for (int k = 0; k < 3; ++k) g_items.push_back(Item{4, c[k].x, c[k].y});
            }
        }
    }
}

// Dark pixels (mean of the three channels below 128) are set.
bool Trace(const unsigned char* pixels, int width, int height, QuenProgress* progress)
{
    constexpr int kBits = int(sizeof(potrace_word) * CHAR_BIT);
    // Rounds up to whole words: with 64-bit words, a width of 65 takes two.
    const int wordsPerRow = (width + kBits - 1) / kBits;
    std::vector<potrace_word> map(size_t(wordsPerRow) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + size_t(y) * size_t(width) * 3;
        potrace_word* bits = map.data() + size_t(y) * size_t(wordsPerRow);
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row + size_t(x) * 3;
            // Comparing the sum with 384 avoids a division. Potrace wants the leftmost pixel in a
            // word's highest bit, hence the reversed shift.
            if (p[0] + p[1] + p[2] < 3 * 128)
                bits[x / kBits] |= potrace_word(1) << (kBits - 1 - x % kBits);
        }
    }
    const potrace_bitmap_t bitmap{width, height, wordsPerRow, map.data()};
    potrace_param_t* param = potrace_param_default();
    if (!param) return false;
    if (progress) {
        param->progress.callback = ReportProgress;
        param->progress.data = progress;
        param->progress.min = 0;
        param->progress.max = 255;
        param->progress.epsilon = 1;
    }
    potrace_state_t* state = potrace_trace(param, &bitmap);
    potrace_param_free(param);
    if (!state) return false;
    // The path list belongs to the state, so its points are copied before the state is freed.
    if (state->status == POTRACE_STATUS_OK) CollectFigures(state->plist);
    potrace_state_free(state);
    return true;
}

} // namespace

QUEN_EXPORT int SetBitmap(const unsigned char* pixels, int width, int height, QuenProgress* progress, int option1,
                          double option2, int option3)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_items.clear();
    if (!pixels || width <= 0 || height <= 0) return 0;
    // Widened to 64 bits first, because the product of two large ints would overflow an int.
    if (uint64_t(width) * uint64_t(height) * 3 > kMaxPictureBytes) return 0;
    try {
        return Trace(pixels, width, height, progress) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        g_items.clear();
        return 0;
    }
}

QUEN_EXPORT int GetDataCount()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return int(g_items.size());
}

QUEN_EXPORT int GetData(int index, double* x, double* y)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (index < 0 || size_t(index) >= g_items.size()) return QUEN_NO_ITEM;
    const Item& item = g_items[size_t(index)];
    if (x) *x = item.x;
    if (y) *y = item.y;
    return item.type;
}

QUEN_EXPORT void CleanUp()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Item>().swap(g_items);
}
