/*
 * Builds the about dialog: a header with icon and version text, a list of the device plug-ins
 * sorted by name, a website label and an OK button. Each list entry comes from FindVersion, which
 * reads the version stored in a plug-in's library file. When the device's own name finds none, it
 * tries a second library name built from that name.
 */
#include "CAboutDlg.h"

#include "AppPaths.h"
#include "FileVersion.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Both the text shown for a missing version and the value FindVersion checks before trying the
// second name.
const QString kUnknown = QStringLiteral("Unknown");
}

CAboutDlg::CAboutDlg(const QStringList& deviceNames, QWidget* parent, const QString& pluginsDir)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Tambor"));

    auto* picture = new QLabel(this);
    // Without an application window icon, the style's standard information icon is shown instead.
    const QIcon icon = QApplication::windowIcon().isNull()
                           ? style()->standardIcon(QStyle::SP_MessageBoxInformation)
                           : QApplication::windowIcon();
    picture->setPixmap(icon.pixmap(32, 32));
    auto* version = new QLabel(QStringLiteral("Tambor, Version 7.2.7 Build 2021-03-22"), this);
    auto* header = new QHBoxLayout;
    header->addWidget(picture);
    header->addWidget(version, 1);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("loadedPlugins"));
    // The website's address is not known, so the link is shown as plain text.
    auto* website = new QLabel(QStringLiteral("Tambor Website"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(new QLabel(QStringLiteral("Loaded Device Plugins"), this));
    layout->addWidget(m_list);
    layout->addWidget(website);
    layout->addWidget(buttons);

    // Sorting a copy leaves the caller's list unchanged; the order is QString's case-sensitive
    // one.
    QStringList names = deviceNames;
    std::sort(names.begin(), names.end());
    for (const QString& name : names)
        m_list->addItem(DeviceEntry(name, pluginsDir));
}

QString CAboutDlg::GetPluginVersion(const QString& name, const QString& pluginsDir)
{
    // An empty pluginsDir means the application's own plug-ins directory; a file with no readable
    // version yields kUnknown.
    const QString dir = pluginsDir.isEmpty() ? AppPaths::pluginsDir() : pluginsDir;
    return FileVersion::read(dir + QLatin1Char('/') + name + QStringLiteral(".so")).value_or(kUnknown);
}

std::pair<QString, QString> CAboutDlg::FindVersion(const QString& deviceName, const QString& pluginsDir)
{
    const QString version = GetPluginVersion(deviceName, pluginsDir);
    if (version != kUnknown)
        return {deviceName, version};
    // "Zelkor" + (the part after the first "/", or the whole name).
    const qsizetype slash = deviceName.indexOf(QLatin1Char('/'));
    // The fixed prefix plus the part after the first slash: a/b tries the prefix plus b, and a
    // name without a slash is used whole.
    const QString library = QStringLiteral("Zelkor") + (slash >= 0 ? deviceName.mid(slash + 1) : deviceName);
    return {library, GetPluginVersion(library, pluginsDir)};
}

QString CAboutDlg::DeviceVersion(const QString& deviceName, const QString& pluginsDir)
{
    return FindVersion(deviceName, pluginsDir).second;
}

QString CAboutDlg::DeviceEntry(const QString& deviceName, const QString& pluginsDir)
{
    // A device whose own name finds no version is listed under the library name tried next.
    const auto [name, version] = FindVersion(deviceName, pluginsDir);
    // name is the library name whenever the device's own name found nothing, even if that library
    // also gave kUnknown.
    return name + QStringLiteral("   ver. ") + version;
}
