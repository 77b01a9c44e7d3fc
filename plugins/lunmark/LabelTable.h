#pragma once

#include "SwitchLabels.h"

#include <QString>

namespace lunmark {

// The plug-in's fixed display strings: the family's first-revision table. Indices are
// stable; entries other devices use keep their places.
class LabelTable : public templatea::SwitchLabels
{
public:
    static constexpr int kCount = kFirstRevisionCount;

    static QString Text(int index) { return At(Revision::First, index); }
};

} // namespace lunmark
