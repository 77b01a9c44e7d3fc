/*
 * Keeps one module state per plug-in and answers the host's name and view-class queries from a
 * group map passed in by the caller. Init sets the host window and send function; Reset clears
 * them and the sequence steps.
 */
#include "TemplateAModule.h"

#include "AppPaths.h"

#include <algorithm>

namespace templatea {

int ModuleState::Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    if (!hostWindow || !sendWord)
        return 1;
    m_hostWindow = hostWindow;
    m_sendWord.store(sendWord);
    return 0;
}

void ModuleState::Reset()
{
    m_hostWindow = nullptr;
    m_sendWord.store(nullptr);
    m_sequenceSteps.clear();
}

ModuleState& Module()
{
    // Function-local so that the object exists even though nothing in a static library
    // registers it.
    static ModuleState state;
    return state;
}

int AppendRegisterNames(QStringList* names, const std::vector<GroupEntry>& groups, const QString& markerFile)
{
    return AppendRegisterNames(names, groups, QStringList{markerFile});
}

int AppendRegisterNames(QStringList* names, const std::vector<GroupEntry>& groups, const QStringList& markerFiles)
{
    if (!names)
        return 1;
    for (const GroupEntry& g : groups)
        if (g.listed == GroupEntry::Listed::Always)
            names->append(QString::fromLatin1(g.name));
    // Listing stops here when no marker file exists. Never entries are skipped by both passes.
    // none_of stops probing at the first marker found.
    if (std::none_of(markerFiles.begin(), markerFiles.end(), [](const QString& m) { return AppPaths::markerExists(m); }))
        return 0;
    for (const GroupEntry& g : groups)
        if (g.listed == GroupEntry::Listed::WithMarker)
            names->append(QString::fromLatin1(g.name));
    return 0;
}

int FindViewClass(const QString* groupName, const QMetaObject** viewClass, const std::vector<GroupEntry>& groups)
{
    if (!viewClass)
        return 1;
    *viewClass = nullptr;
    // A null name is not an error: the class stays null and 0 is returned, as when no entry
    // matches.
    if (!groupName)
        return 0;
    for (const GroupEntry& g : groups) {
        // The first match wins, so a duplicated name maps to the earlier entry's class.
        if (*groupName == QLatin1String(g.name)) {
            *viewClass = g.viewClass;
            break;
        }
    }
    return 0;
}

} // namespace templatea
