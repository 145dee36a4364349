/*
 * Runs single-precision Fourier transforms on separate real and imaginary arrays, with FFTW plans
 * kept in a cache for the whole process. Both entry points pass their arrays to Find, which looks
 * up or makes a plan under one lock, and then execute it with the lock free on the arrays of this
 * call. Those may differ from the arrays the plan was made with, so the key holds what FFTW needs
 * to be equal for such reuse. Shared ownership keeps a plan alive for a running transform when
 * another thread evicts it.
 */
#include "engine/imaging/FftwPlans.h"

#include "platform/framework/Exceptions.h"

#include <fftw3.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace torvane {

namespace {

// Plans for this many shapes stay; a caller that keeps making new plane pairs
// would otherwise grow the cache without end.
constexpr size_t kMaxPlans = 32;

std::mutex& PlannerLock()
{
    static std::mutex lock;
    return lock;
}

// dims opens with the rank, the count of transforms and its two strides, then adds three numbers a
// dimension: 7 entries for rank 1, 10 for rank 2.
struct PlanKey {
    bool realInput;
    bool aligned;
    bool inPlace;
    std::intptr_t inDistance;  // ii - ri, in floats
    std::intptr_t outDistance; // io - ro, in floats
    std::vector<int> dims;

    // A field added to the key must join both lists, or transforms that differ only in it would
    // share a plan.
    bool operator<(const PlanKey& o) const
    {
        return std::tie(realInput, aligned, inPlace, inDistance, outDistance, dims) <
               std::tie(o.realInput, o.aligned, o.inPlace, o.inDistance, o.outDistance, o.dims);
    }
};

// Destroying takes the planner lock, so the last owner must drop its
// reference with the lock free.
class Plan {
public:
    explicit Plan(fftwf_plan plan) : m_plan(plan) {}
    ~Plan()
    {
        std::lock_guard<std::mutex> hold(PlannerLock());
        fftwf_destroy_plan(m_plan);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    fftwf_plan Get() const { return m_plan; }

private:
    fftwf_plan m_plan;
};

struct CachedPlan {
    std::shared_ptr<Plan> plan;
    unsigned long long lastUse = 0;
};

std::map<PlanKey, CachedPlan>& Cache()
{
    static auto* cache = new std::map<PlanKey, CachedPlan>; // lives to the end of the process
    return *cache;
}

// Goes through integers because C++ leaves the difference of pointers into separate arrays
// undefined. Planes 4096 bytes apart give 1024, or -1024 the other way round.
std::intptr_t Distance(const float* from, const float* to)
{
    return (reinterpret_cast<std::intptr_t>(to) - reinterpret_cast<std::intptr_t>(from)) /
           static_cast<std::intptr_t>(sizeof(float));
}

bool Aligned(std::initializer_list<float*> arrays)
{
    for (float* p : arrays)
        if (fftwf_alignment_of(p) != 0)
            return false;
    return true;
}

// dims has room for two dimensions, so shape.rank must not exceed 2.
void Describe(const FftwShape& shape, fftwf_iodim dims[2], fftwf_iodim& many)
{
    for (int d = 0; d < shape.rank; ++d)
        dims[d] = fftwf_iodim{shape.n[d], shape.inStride[d], shape.outStride[d]};
    many = fftwf_iodim{shape.howMany, shape.howManyIn, shape.howManyOut};
}

// FFTW documents only its execute calls as thread-safe, so even the
// alignment query runs under the lock.
template <class Make>
std::shared_ptr<Plan> Find(const FftwShape& shape, bool realInput, std::initializer_list<float*> arrays, bool inPlace,
                           std::intptr_t inDistance, std::intptr_t outDistance, Make make)
{
    static unsigned long long useCount = 0;
    // Declared before the lock guard so that it is destroyed after it: dropping the last reference
    // runs ~Plan, which takes the same non-recursive mutex and would deadlock if it were still
    // held.
    std::shared_ptr<Plan> evicted; // released after the lock
    std::lock_guard<std::mutex> hold(PlannerLock());

    const bool aligned = Aligned(arrays);
    PlanKey key{realInput, aligned, inPlace, inDistance, outDistance, {shape.rank, shape.howMany, shape.howManyIn,
                                                                      shape.howManyOut}};
    for (int d = 0; d < shape.rank; ++d)
        key.dims.insert(key.dims.end(), {shape.n[d], shape.inStride[d], shape.outStride[d]});
    auto& cache = Cache();
    auto found = cache.find(key);
    if (found != cache.end()) {
        found->second.lastUse = ++useCount;
        return found->second.plan;
    }
    fftwf_iodim dims[2];
    fftwf_iodim many;
    Describe(shape, dims, many);
    // FFTW_ESTIMATE plans without touching the arrays. A measuring flag would overwrite them, and
    // here they already hold the caller's input. One array off the SIMD alignment is enough to ask
    // for an unaligned plan.
    const unsigned flags = FFTW_ESTIMATE | (aligned ? 0u : FFTW_UNALIGNED);
    fftwf_plan made = make(dims, &many, flags);
    if (!made)
        AfxThrowMemoryException();
    auto plan = std::make_shared<Plan>(made);
    if (cache.size() >= kMaxPlans) {
        auto oldest = cache.begin();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse)
                oldest = it;
        // Moved out first, so that erase does not drop what may be the last reference while the
        // lock is held.
        evicted = std::move(oldest->second.plan);
        cache.erase(oldest);
    }
    cache[key] = CachedPlan{plan, ++useCount};
    return plan;
}

} // namespace

void FftwSplit(const FftwShape& shape, float* ri, float* ii, float* ro, float* io)
{
    const bool inPlace = ri == ro && ii == io;
    auto plan = Find(shape, false, {ri, ii, ro, io}, inPlace, Distance(ri, ii), Distance(ro, io),
                     [&](const fftwf_iodim* dims, const fftwf_iodim* many, unsigned flags) {
                         // The split interface takes no sign: this is the forward transform, and a
                         // caller gets the unscaled inverse by swapping the real and imaginary
                         // arrays on both sides.
                         return fftwf_plan_guru_split_dft(shape.rank, dims, 1, many, ri, ii, ro, io, flags);
                     });
    fftwf_execute_split_dft(plan->Get(), ri, ii, ro, io);
}

void FftwRealToSplit(const FftwShape& shape, float* in, float* ro, float* io)
{
    // There is a single input array, so the input distance is 0. The last dimension yields n / 2 +
    // 1 complex values, 5 for n = 8, and the output arrays must have room for them.
    auto plan = Find(shape, true, {in, ro, io}, in == ro, 0, Distance(ro, io),
                     [&](const fftwf_iodim* dims, const fftwf_iodim* many, unsigned flags) {
                         return fftwf_plan_guru_split_dft_r2c(shape.rank, dims, 1, many, in, ro, io, flags);
                     });
    fftwf_execute_split_dft_r2c(plan->Get(), in, ro, io);
}

} // namespace torvane
