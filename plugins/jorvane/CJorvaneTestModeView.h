#pragma once

#include "CBase24View.h"

// The "TestMode" group (listed only with a test-mode marker file): the chip's test, test-bus,
// revision, communication-error and fuse registers as 32 rows of eight cells, the lists that
// preset the test-bus selectors, and the passcode frame. The chip answers a read of these
// registers in the read frame's own reply, so a Read sends one frame.
class CJorvaneTestModeView : public CBase24View
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvaneTestModeView(QWidget* parent = nullptr);

    void ReadRow(int row) override;
};
