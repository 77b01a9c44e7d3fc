#pragma once

#include "PluginInterface.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <vector>

class QMetaObject;

namespace templatea {

// What one plug-in module holds for all its views: the host link set by Init and the
// plug-in-wide sequence list. Lives in the static template library, so every plug-in that
// links it has its own copy.
class ModuleState
{
public:
    // Init: both arguments are needed; a null one leaves the previous pair in place.
    int Init(QWidget* hostWindow, SendWordFunction sendWord);

    QWidget* HostWindow() const { return m_hostWindow.data(); }
    SendWordFunction SendFunction() const { return m_sendWord.load(); }

    // The steps that "> Seq" buttons record. Interface thread only.
    QStringList& SequenceSteps() { return m_sequenceSteps; }

    // Back to the state after loading (tests).
    void Reset();

private:
    QPointer<QWidget> m_hostWindow;
    std::atomic<SendWordFunction> m_sendWord{nullptr};
    QStringList m_sequenceSteps;
};

ModuleState& Module();

// One row of a plug-in's group map.
struct GroupEntry
{
    enum class Listed { Always, WithMarker, Never };
    const char* name;
    const QMetaObject* viewClass;
    Listed listed;
};

// GetRegisterNames: appends the always-listed names, then the marker-file names when the
// marker exists (probed on every call). The list is not cleared first.
int AppendRegisterNames(QStringList* names, const std::vector<GroupEntry>& groups, const QString& markerFile);
// The same for a plug-in with several marker files: the marker-file names are listed when any
// of them exists (probed in order until one is found).
int AppendRegisterNames(QStringList* names, const std::vector<GroupEntry>& groups, const QStringList& markerFiles);
// GetViewClass: exact, case-sensitive match over every mapped name; null when none matches.
int FindViewClass(const QString* groupName, const QMetaObject** viewClass, const std::vector<GroupEntry>& groups);

} // namespace templatea
