#include "SmallModule.h"

#include "AppPaths.h"
#include "TemplateAModule.h"

int SmallModule::Init(QWidget* hostWindow, SendWordFunction sendWord)
{
    return templatea::Module().Init(hostWindow, sendWord);
}

QWidget* SmallModule::HostWindow()
{
    return templatea::Module().HostWindow();
}

SendWordFunction SmallModule::SendFunction()
{
    return templatea::Module().SendFunction();
}

int SmallModule::SetDigitalOutputFunction(DigitalOutputFunction setOutputs, bool store)
{
    if (!setOutputs)
        return 1;
    if (store)
        m_setOutputs.store(setOutputs);
    return 0;
}

int SmallModule::InitDataWordFunction(DataWordFunction dataWord)
{
    if (!dataWord)
        return 1;
    m_dataWord.store(dataWord);
    return 0;
}

void SmallModule::SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) const
{
    if (DigitalOutputFunction f = m_setOutputs.load())
        f(values, mask);
}

void SmallModule::SendDataWordCommand(std::uint8_t command, std::uint32_t value) const
{
    if (DataWordFunction f = m_dataWord.load())
        f(command, value);
}

int SmallModule::GetDeviceName(const Build& build, QString* name)
{
    if (name)
        *name = QString::fromLatin1(build.deviceName);
    return 0;
}

int SmallModule::GetRegisterNames(const Build& build, QStringList* names)
{
    if (names)
        names->append(QString::fromLatin1(build.listedGroup));
    // Each build looks for its test-mode marker but lists the same group either way.
    for (const char* marker : build.markerFiles)
        if (AppPaths::markerExists(QString::fromLatin1(marker)))
            break;
    return 0;
}

int SmallModule::GetViewClass(const Build& build, const QString* groupName, const QMetaObject** viewClass)
{
    if (!viewClass)
        return 0;
    *viewClass = nullptr;
    if (!groupName)
        return 0;
    for (const Group& g : build.mapped) {
        if (*groupName == QLatin1String(g.name)) {
            *viewClass = g.viewClass;
            break;
        }
    }
    return 0;
}

void SmallModule::Reset()
{
    templatea::Module().Reset();
    m_setOutputs.store(nullptr);
    m_dataWord.store(nullptr);
}

SmallModule& Small()
{
    // Function-local so that the object exists even though nothing in a static library
    // registers it.
    static SmallModule module;
    return module;
}
