#include "BrenlowHost.h"

#include "HostServicesBrenlowHost.h"

namespace {
BrenlowHost* g_installed = nullptr;
}

BrenlowHost::~BrenlowHost() = default;

BrenlowHost& BrenlowHost::instance()
{
    if (g_installed)
        return *g_installed;
    static HostServicesBrenlowHost adapter;
    return adapter;
}

void BrenlowHost::setInstance(BrenlowHost* host)
{
    g_installed = host;
}
