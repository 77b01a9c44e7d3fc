#pragma once

#include <QString>
#include <QStringList>

namespace microcode {

// The download list: one image path per line, in the order of the microcode form's fields,
// lines ending CR LF. A line that holds a colon (a drive path from a list made elsewhere) or
// starts with "/" is a full path; any other line, an empty one included, lies in the list's
// own folder.
class DownloadListFile
{
public:
    enum class Status { Ok, Unopenable, NotText };

    // Fills `fields` with `fieldCount` paths: line k for field k, a missing line counting as
    // empty, lines after the last field ignored. A file that holds a control character other
    // than tab, CR and LF anywhere is no list of paths (a program, an image) and is refused
    // as NotText. Unless Ok, `fields` is unchanged.
    static Status Load(const QString& path, int fieldCount, QStringList* fields);
    // Every field's text as it is, one a line, through a save file (a failed save leaves the
    // old file whole). `error` gets the reason of a failure.
    static bool Save(const QString& path, const QStringList& fields, QString* error = nullptr);

    // The list's folder as lines are prefixed with it: the path up to and including its last
    // "/" or "\"; empty when it has neither.
    static QString FolderPrefix(const QString& listPath);
    static QString Resolve(const QString& line, const QString& prefix);
};

} // namespace microcode
