#pragma once

#include "SimChipModel.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The chips that `TAMBOR_SIM_CHIP` can put behind the simulated dongle's pins, by the lower-case
// device name a user types. One row per chip model.
struct SimChipEntry
{
    const char* name;
    std::function<std::shared_ptr<SimChipModel>()> make;
};

const std::vector<SimChipEntry>& SimChipCatalog();

// The model for `name` (case-insensitive, blanks trimmed); null when no chip has that name.
std::shared_ptr<SimChipModel> MakeSimChip(const QString& name);

// Every name MakeSimChip takes, in catalog order.
QStringList SimChipNames();

// The line that refuses TAMBOR_SIM_CHIP=`name` when no chip has that name, with the known ones.
QString UnknownSimChipText(const QString& name);
