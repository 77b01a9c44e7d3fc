/*
 * Keeps the installed services in an atomic pointer, so any thread may read or replace it.
 */
#include "HostServices.h"

#include <atomic>

namespace {
std::atomic<HostServices*> g_services{nullptr};
}

HostServices* HostServices::instance()
{
    return g_services.load();
}

void HostServices::setInstance(HostServices* services)
{
    g_services.store(services);
}
