#pragma once

#include <QString>
#include <QStringList>

class QMetaObject;

// The built-in device family, as the main frame sees it.
namespace BrenlowViewClasses {
// Register-group names shown under the device (in tree order) for "Brenlow" or "Caddox";
// empty for any other device. "Test Mode Registers" only under "Brenlow" and only with the
// marker file "C:\BrenlowTM.txt".
QStringList groups(const QString& device);
// Runtime class of a group's view, whichever of the two devices is selected; nullptr for an
// unknown group.
const QMetaObject* viewClass(const QString& group);
} // namespace BrenlowViewClasses
