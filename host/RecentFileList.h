#pragma once

#include <QObject>
#include <QStringList>

// The most recently used documents, newest first, kept under "Recent File List" as
// "File1".."File6" in the program's settings.
class RecentFileList : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSize = 6;

    explicit RecentFileList(QObject* parent = nullptr);

    void load();
    void save() const;
    // Puts `path` first (removing an older entry of it) and saves.
    void add(const QString& path);
    void remove(const QString& path);
    QStringList files() const { return m_files; }

    // "File1" as stored, "<<NONE>>" when there is none.
    static QString storedFirst();

Q_SIGNALS:
    void changed();

private:
    QStringList m_files;
};
