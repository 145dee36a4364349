/*
 * Builds the spawn attributes in the constructor and releases them in the destructor.
 */
#include "platform/framework/SpawnAttributes.h"

#include <csignal>

CSpawnAttributes::CSpawnAttributes(short extraFlags)
{
    posix_spawnattr_init(&m_attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&m_attributes, &none);
    posix_spawnattr_setsigdefault(&m_attributes, &all);
    // posix_spawn ignores the mask and the default set unless these flags are present; the
    // caller's flags are added to them.
    posix_spawnattr_setflags(&m_attributes, short(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | extraFlags));
}

CSpawnAttributes::~CSpawnAttributes() { posix_spawnattr_destroy(&m_attributes); }
