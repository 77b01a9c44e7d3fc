#pragma once

#include "FrameworkApi.h"

class QBoxLayout;
class QGroupBox;

// A box's title stays on one line and sets the least width of its box, so a sentence there
// pushes a form wider than a narrow window.
class TAMBOR_API BoxTitle
{
public:
    // A long title that is a name with an explanation in parentheses keeps the name; the
    // explanation goes, wrapping, to the top of the box's `layout`. Other titles stay.
    static void KeepShort(QGroupBox* box, QBoxLayout* layout);
};
