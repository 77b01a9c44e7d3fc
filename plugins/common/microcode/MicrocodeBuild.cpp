/*
 * Provides the build's run-time lookups. The variant marker is probed again on each call, so
 * DeviceName can change while the program runs. Group names and view classes come from the build's
 * group table through templatea.
 */
#include "MicrocodeBuild.h"

#include "AppPaths.h"

namespace microcode {

bool MicrocodeBuild::VariantPresent() const
{
    return !variantMarker.isEmpty() && AppPaths::markerExists(variantMarker);
}

QString MicrocodeBuild::DeviceName() const
{
    return VariantPresent() ? variantName : deviceName;
}

int MicrocodeBuild::AppendRegisterNames(QStringList* names) const
{
    return templatea::AppendRegisterNames(names, groups, QString());
}

int MicrocodeBuild::FindViewClass(const QString* groupName, const QMetaObject** viewClass) const
{
    return templatea::FindViewClass(groupName, viewClass, groups);
}

} // namespace microcode
