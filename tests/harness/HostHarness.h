#pragma once

#include "SimBackend.h"
#include "SimChipModel.h"
#include "SimProfile.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class CFormView;
class CMainFrame;
class CTamborApp;
class OwedWords;
class QTreeWidget;
class QTreeWidgetItem;

// Clicks a tree item as a user would, once the tree's layout has settled (expanding and
// scrolling lay the tree out later, and a busy machine may not have done it yet).
void clickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item);

// The OUT packets of a simulated dongle, as hex lines.
QStringList outPackets(const SimDongle& dongle);

// The window is busy (a slow paint) while a continuous run goes on: it handles nothing until more
// words have been answered than the program keeps answers for, so that the answers nobody waits
// for have to make room. `act`, when given (a click that sends words), finds the window busy:
// what it sends goes out once the window is busy. False when that did not happen within 20 s.
bool busyUntilTheAnswersOverflow(OwedWords& owed, const std::function<void()>& act = {});

// The real program with real plug-ins, for a plug-in's end-to-end tests: a "Plugins" folder
// with copies of the named modules from bin/Plugins (say "ZelkorDorrin"), and the application
// object started against a simulated dongle with `chip` behind both SPI ports (null: loopback).
// Views are reached the way a user reaches them, by clicking their group in the device tree.
class HostHarness
{
public:
    explicit HostHarness(const QStringList& plugins, std::shared_ptr<SimChipModel> chip = nullptr,
                         const SimProfile& profile = SimProfile::Larkspur547());
    ~HostHarness();
    HostHarness(const HostHarness&) = delete;
    HostHarness& operator=(const HostHarness&) = delete;

    // Starts the program; true once it runs and the dongle has told its firmware version.
    bool Start(const QStringList& arguments = {});
    // Ends the program as File > Exit does (also done by the destructor).
    void Stop();

    CTamborApp& App() const { return *m_app; }
    CMainFrame* Frame() const;
    SimBackend& Backend() const { return *m_backend; }
    SimDongle& Dongle() const { return *m_dongle; }
    QString PluginFolder() const { return m_plugins.path() + QStringLiteral("/Plugins"); }

    // The groups the device tree lists under `device`, in order (empty: no such device).
    QStringList Groups(const QString& device) const;
    // Clicks the group in the device tree; the view then active, or null when the click
    // opened nothing. Returns once the program knows the dongle's version again after a
    // view that reconnects it (as a user's next click finds it).
    CFormView* Open(const QString& device, const QString& group);
    // The user sends `hexWord` of `bits` bits continuously from the generic Single Command view,
    // and waits until the first replies have come; false when it did not start.
    bool StartContinuousSend(int bits, const QString& hexWord);
    // Stops it (the Single Command view is shown again for that).
    void StopContinuousSend();
    // The user's `act` finds the window busy beside a continuous send (busyUntilTheAnswersOverflow).
    bool BusyUntilTheAnswersOverflow(const std::function<void()>& act);
    // Every packet written to the dongle so far, as lower-case hex lines ("09 30 00 ...").
    QStringList OutPackets() const;

    // The user pulls the dongle out; Plug puts in one of `profile` with the same chip behind
    // it, which Dongle() is from then on. The program hears of both as of any device change.
    void Unplug();
    SimDongle& Plug(const SimProfile& profile = SimProfile::Larkspur547());

private:
    QTreeWidgetItem* Item(const QString& device, const QString& group) const;

    QTemporaryDir m_plugins;
    QTemporaryDir m_firmware;
    std::shared_ptr<SimBackend> m_backend;
    std::shared_ptr<SimDongle> m_dongle;
    std::shared_ptr<SimChipModel> m_chip;
    std::unique_ptr<CTamborApp> m_app;
};
