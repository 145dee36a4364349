/*
 * Holds one registration callback and runs it at each request; with none set, a request does
 * nothing.
 */
#include "animation/TimelineResources.h"

namespace {

TimelineResourceRegistrar registrar = nullptr;

}  // namespace

void SetTimelineResourceRegistrar(TimelineResourceRegistrar newRegistrar)
{
    registrar = newRegistrar;
}

void RegisterTimelineResources()
{
    if (registrar)
        registrar();
}
