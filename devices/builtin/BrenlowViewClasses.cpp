#include "BrenlowViewClasses.h"

// Placeholder until the built-in views are built.
QStringList BrenlowViewClasses::groups(const QString&)
{
    return {};
}

const QMetaObject* BrenlowViewClasses::viewClass(const QString&)
{
    return nullptr;
}
