#pragma once
// The attributes of a program we start with posix_spawn: no signal blocked
// and every signal at its default, whatever this process set up for its
// own threads; flags may add more (POSIX_SPAWN_SETSID).

#include <spawn.h>

class CSpawnAttributes {
public:
    explicit CSpawnAttributes(short extraFlags = 0);
    ~CSpawnAttributes();
    CSpawnAttributes(const CSpawnAttributes&) = delete;
    CSpawnAttributes& operator=(const CSpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return &m_attributes; }

private:
    posix_spawnattr_t m_attributes;
};
