/*
 * Steps the calling thread's state and returns its upper bits; reseeding overwrites that state,
 * and a scope object puts the saved one back.
 */
#include "platform/framework/Random.h"

#include <cstdint>

namespace {
thread_local uint32_t t_randState = 1;
}

int VsRand() noexcept
{
    // From state 1 this gives 214013 + 2531011 = 2745024, and 2745024 >> 16 makes the first result
    // 41.
    t_randState = t_randState * 214013u + 2531011u;
    return static_cast<int>((t_randState >> 16) & VS_RAND_MAX);
}

void VsSrand(unsigned seed) noexcept
{
    t_randState = seed;
}

// Nested scopes must end in reverse order, since each one restores the state it found.
VsRandSeedScope::VsRandSeedScope(unsigned seed) noexcept : m_saved(t_randState)
{
    t_randState = seed;
}

VsRandSeedScope::~VsRandSeedScope()
{
    t_randState = m_saved;
}
