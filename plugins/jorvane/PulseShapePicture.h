#pragma once

#include <QPixmap>
#include <QSize>

namespace jorvane {

// The sketch of a pulse test's gate signal beside its lists: the pulses and pauses named t1,
// t2 and t3 as the lists name them. Drawn here, not loaded.
class PulseShapePicture
{
public:
    static constexpr QSize kSize{200, 72};

    // `test` as JorvanePulseTests numbers them; an empty picture for any other.
    static QPixmap Draw(int test, QSize size = kSize);
};

} // namespace jorvane
