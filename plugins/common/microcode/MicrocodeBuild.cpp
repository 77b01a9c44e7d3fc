#include "MicrocodeBuild.h"

#include "AppPaths.h"

namespace microcode {

QString MicrocodeBuild::DeviceName() const
{
    if (!variantMarker.isEmpty() && AppPaths::markerExists(variantMarker))
        return variantName;
    return deviceName;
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
