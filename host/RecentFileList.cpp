/*
 * Keeps up to six paths, newest first, and mirrors them into settings keys File1..File6. add and
 * remove save at once and emit changed; load only reads and emits.
 */
#include "RecentFileList.h"

#include "AppPaths.h"

#include <QFileInfo>
#include <QSettings>

namespace {
const QString kSection = QStringLiteral("Recent File List");

QString key(int i)
{
    // Index 0 maps to "File1".
    return kSection + QStringLiteral("/File") + QString::number(i + 1);
}

QString canonical(const QString& path)
{
    const QFileInfo info(path);
    // Existing files get an absolute path, so one file named two ways becomes one entry. A missing
    // file keeps its text as given.
    return info.exists() ? info.absoluteFilePath() : path;
}
} // namespace

RecentFileList::RecentFileList(QObject* parent) : QObject(parent) {}

void RecentFileList::load()
{
    m_files.clear();
    auto settings = AppPaths::settings();
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings->value(key(i)).toString();
        // Empty keys are skipped, so gaps in the stored numbering close up.
        if (!path.isEmpty())
            m_files << path;
    }
    Q_EMIT changed();
}

void RecentFileList::save() const
{
    auto settings = AppPaths::settings();
    for (int i = 0; i < kSize; ++i) {
        if (i < m_files.size())
            settings->setValue(key(i), m_files.at(i));
        else
            settings->remove(key(i));
    }
}

void RecentFileList::add(const QString& path)
{
    const QString entry = canonical(path);
    m_files.removeAll(entry);
    m_files.prepend(entry);
    while (m_files.size() > kSize)
        m_files.removeLast();
    save();
    Q_EMIT changed();
}

void RecentFileList::remove(const QString& path)
{
    if (m_files.removeAll(path) > 0) {
        save();
        Q_EMIT changed();
    }
}

QString RecentFileList::storedFirst()
{
    return AppPaths::settings()->value(key(0), QStringLiteral("<<NONE>>")).toString();
}
