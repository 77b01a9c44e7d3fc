#pragma once

#include <QString>
#include <QStringList>

class QMetaObject;

// The built-in device family, as the main frame sees it.
namespace BrenlowViewClasses {
// Register-group names shown under the device (in tree order) for "Brenlow" or "Caddox".
QStringList groups(const QString& device);
// Runtime class of a group's view; nullptr for an unknown group.
const QMetaObject* viewClass(const QString& group);
} // namespace BrenlowViewClasses
