#include "WireWait.h"

#include <utility>

namespace {
thread_local std::function<bool()> t_stopped;
thread_local int t_inOrder = 0;
} // namespace

WireWait::Worker::Worker(std::function<bool()> stopped) : m_outer(std::exchange(t_stopped, std::move(stopped))) {}

WireWait::Worker::~Worker()
{
    t_stopped = std::move(m_outer);
}

WireWait::InOrder::InOrder()
{
    ++t_inOrder;
}

WireWait::InOrder::~InOrder()
{
    --t_inOrder;
}

bool WireWait::Stopped()
{
    return t_stopped && t_stopped();
}

bool WireWait::OnWorker()
{
    return bool(t_stopped);
}

bool WireWait::InOrderRun()
{
    return t_inOrder > 0;
}
