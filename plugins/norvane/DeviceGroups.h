#pragma once

#include "TemplateAModule.h"

#include <vector>

namespace thisbuild {
// Every group name with its view class, in listing order.
const std::vector<templatea::GroupEntry>& Groups();
}
