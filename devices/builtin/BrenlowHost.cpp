/*
 * Picks the host the built-in views call: an installed one when set, else one adapter built on its
 * first fallback use.
 */
#include "BrenlowHost.h"

#include "HostServicesBrenlowHost.h"

#include <atomic>

namespace {
std::atomic<BrenlowHost*> g_installed{nullptr};
}

BrenlowHost::~BrenlowHost() = default;

BrenlowHost& BrenlowHost::instance()
{
    if (BrenlowHost* host = g_installed.load())
        return *host;
    static HostServicesBrenlowHost adapter;
    return adapter;
}

void BrenlowHost::setInstance(BrenlowHost* host)
{
    g_installed.store(host);
}
