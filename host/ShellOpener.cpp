/*
 * Routes open() through an installed function when one is set. Otherwise it hands the path to
 * QDesktopServices as a local-file URL.
 */
#include "ShellOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
ShellOpener::Function& installed()
{
    static ShellOpener::Function f;
    return f;
}
} // namespace

bool ShellOpener::open(const QString& path)
{
    if (installed())
        return installed()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void ShellOpener::setOpener(Function f)
{
    installed() = std::move(f);
}
