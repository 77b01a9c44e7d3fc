#pragma once

#include "PluginInterface.h"

#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <vector>

class QMetaObject;

// What one small plug-in module holds for its views beside the host link of Init (kept by the
// plug-in template's module state, as for the other bases): the digital-output and data-word
// callbacks. Lives in a static library linked into each plug-in, so every plug-in has its own.
class SmallModule
{
public:
    // One group the plug-in maps to a view class.
    struct Group
    {
        const char* name;
        const QMetaObject* viewClass;
    };
    // What differs between the builds.
    struct Build
    {
        const char* deviceName;
        const char* listedGroup;
        // Probed in order, each only when the one before is missing; the answer changes nothing.
        std::vector<const char*> markerFiles;
        std::vector<Group> mapped; // in comparison order
        bool storesOutputs;        // false: the build's views never drive the output pins
    };

    // Both arguments are needed; a null one leaves the previous pair in place (result 1).
    static int Init(QWidget* hostWindow, SendWordFunction sendWord);
    static QWidget* HostWindow();
    static SendWordFunction SendFunction();
    // 1 and nothing stored for a null callback; `store` false takes a callback without keeping it.
    int SetDigitalOutputFunction(DigitalOutputFunction setOutputs, bool store);
    int InitDataWordFunction(DataWordFunction dataWord);

    DigitalOutputFunction OutputFunction() const { return m_setOutputs.load(); }
    DataWordFunction DataWordFunc() const { return m_dataWord.load(); }

    // The host callbacks, each a silent no-op while the host has not handed it over.
    void SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) const;
    void SendDataWordCommand(std::uint8_t command, std::uint32_t value) const;

    // The entry points that depend on the build.
    static int GetDeviceName(const Build& build, QString* name);
    static int GetRegisterNames(const Build& build, QStringList* names);
    static int GetViewClass(const Build& build, const QString* groupName, const QMetaObject** viewClass);

    // Back to the state after loading, host link included (tests).
    void Reset();

private:
    std::atomic<DigitalOutputFunction> m_setOutputs{nullptr};
    std::atomic<DataWordFunction> m_dataWord{nullptr};
};

SmallModule& Small();
