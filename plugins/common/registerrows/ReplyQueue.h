#pragma once

#include "AwaitedReplies.h"

namespace regrows {

// What a view means to do with the reply to one frame it sent.
struct ReplyTag
{
    enum Action : int {
        Ignore = 0,   // the reply to a write or a select word: nothing to show
        PaintRow = 1, // paint row `row` from the reply
        FirstViewAction = 100, // actions of a view's own start here
    };
    int action = Ignore;
    int row = -1;
    int arg = 0;
};

// The replies a register-row view is owed, each tagged with what to do with it.
class ReplyQueue : public replies::AwaitedReplies<ReplyTag>
{
public:
    using AwaitedReplies::AwaitedReplies;

    // A live expectation with this action.
    bool Awaits(int action) const;
    // True while a reply is expected that is to be shown (anything but Ignore).
    bool AwaitsShown() const;
};

} // namespace regrows
