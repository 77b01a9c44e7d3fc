#pragma once

#include "WireLedger.h"

// A frame of a view as the ledger sees it; it is not registered, so nothing is told to it.
struct FrameSender : WireLedger::Sender
{
    WireLedger::Action Answered(WireLedger::Key) override { return {}; }
    WireLedger::Action Lost(WireLedger::Key) override { return {}; }
};
