#pragma once

#include "TemplateAModule.h"

#include <QStringList>
#include <vector>

namespace jorvane {
// Every group name with its view class, in listing order.
const std::vector<templatea::GroupEntry>& Groups();
// Either file lists the test-mode group.
QStringList MarkerFiles();
}
