/*
 * Both queries see only live entries, because Any drops expired ones first.
 */
#include "ReplyQueue.h"

namespace regrows {

bool ReplyQueue::Awaits(int action) const
{
    return Any([action](const ReplyTag& tag) { return tag.action == action; });
}

bool ReplyQueue::AwaitsShown() const
{
    return Any([](const ReplyTag& tag) { return tag.action != ReplyTag::Ignore; });
}

} // namespace regrows
