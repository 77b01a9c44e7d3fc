#pragma once

#include "FrameworkApi.h"

#include <QString>
#include <optional>

// Plug-in libraries carry their version as an embedded tag "TAMBOR_FILEVERSION=a.b.c.d".
// It is read from the file without loading it.
class TAMBOR_API FileVersion
{
public:
    // "a.b.c.d", or nothing when the file is missing or carries no tag.
    static std::optional<QString> read(const QString& path);
};
