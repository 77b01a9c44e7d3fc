#pragma once

#include "SwitchDetectChip.h"

// The Lunmark chip: the first revision of the switch-detection chips.
class LunmarkChip : public SwitchDetectChip
{
public:
    LunmarkChip() : SwitchDetectChip(Profile::FirstRevision()) {}
};
