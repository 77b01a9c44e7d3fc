/*
 * Chooses the view class for a device and register group. Two devices use BrenlowViewClasses and
 * "Generic" uses the built-in single and batch views. Any other device asks the plugin, first for
 * its group list and then for the class. The result also carries flags that are set only on
 * particular paths.
 */
#include "ViewResolver.h"

#include "BrenlowViewClasses.h"
#include "CBatchCmdView.h"
#include "CTamborView.h"
#include "PluginModule.h"

#include <QMetaObject>

ViewResolver::Result ViewResolver::resolve(const QString& device, const QString& group, const PluginModule* plugin,
                                           const std::array<std::uint8_t, 5>& firmwareRecord, bool wideReconnectDone)
{
    Result r;
    // Both devices set force16, and Caddox also sets otherChip.
    if (device == QLatin1String("Brenlow") || device == QLatin1String("Caddox")) {
        r.force16 = true;
        r.otherChip = device == QLatin1String("Caddox");
        r.viewClass = BrenlowViewClasses::viewClass(group);
        return r;
    }
    if (device == QLatin1String("Generic")) {
        if (group == QLatin1String("Single Command"))
            r.viewClass = &CTamborView::staticMetaObject;
        else if (group == QLatin1String("Batch Commands"))
            r.viewClass = &CBatchCmdView::staticMetaObject;
        return r;
    }
    // Without a plugin or its name function, the result keeps a null viewClass.
    if (!plugin || !plugin->getRegisterNames)
        return r;
    QStringList names;
    plugin->getRegisterNames(&names);
    // Only a listed group is ever asked for its class.
    if (!names.contains(group) || !plugin->getViewClass)
        return r;
    const QMetaObject* cls = nullptr;
    plugin->getViewClass(&group, &cls);
    if (!cls)
        return r;
    r.viewClass = cls;
    r.dorrinCaptions = device == QLatin1String("Dorrin");
    const QLatin1String className(cls->className());
    const bool daisyChain = (device == QLatin1String("Jorvane") && className == QLatin1String("CJorvaneDaisyChainView")) ||
                            (device == QLatin1String("Tessary") && className == QLatin1String("CTessaryDaisyChainView"));
    // A wide reconnect is asked for only for the two daisy-chain views, only when bytes 2 and 3 of
    // the firmware record are 5 and 4, and only while wideReconnectDone is false.
    r.reconnectWide = daisyChain && firmwareRecord[2] == 5 && firmwareRecord[3] == 4 && !wideReconnectDone;
    return r;
}

QString ViewResolver::dorrinCaption(int index)
{
    // Indexes 0 to 16 give "Do" and the number on two lines, and 20 to 31 index the flag table
    // from 0; 17 to 19 and all other indexes give an empty caption.
    if (index >= 0 && index <= 16)
        return QStringLiteral("Do\r\n%1").arg(index);
    static const char* const kFlags[] = {"SG\r\n-G",   "Can\r\n-G",  "L01\r\n-G",  "L23\r\n-G", "Safe\r\n-G", "Vreg\r\n-G",
                                         "Vpre\r\n-G", "Tran\r\n-G", "Tlim",       "RST",       "WU",         "Intb"};
    if (index >= 20 && index <= 31)
        return QString::fromLatin1(kFlags[index - 20]);
    return {};
}
