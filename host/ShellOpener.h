#pragma once

#include <QString>
#include <functional>

// Opens a file or folder with the desktop's handler. Tests replace it so that nothing is ever
// launched.
class ShellOpener
{
public:
    using Function = std::function<bool(const QString& path)>;

    static bool open(const QString& path);
    // Installs `f`; an empty function restores the desktop opener.
    static void setOpener(Function f);
};
