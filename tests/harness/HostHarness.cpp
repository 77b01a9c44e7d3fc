#include "HostHarness.h"

#include "CFileView.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "CTamborApp.h"
#include "CTamborView.h"
#include "CViewTree.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <optional>

void clickTreeItem(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QRect last;
    waitUntil([&] {
        const QRect now = tree->visualItemRect(item);
        const bool settled = now.isValid() && now == last && tree->viewport()->rect().contains(now.center());
        last = now;
        return settled;
    });
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

QStringList outPackets(const SimDongle& dongle)
{
    QStringList out;
    for (const SimOutRecord& r : dongle.OutLog())
        out << hexBytes(r.bytes);
    return out;
}

HostHarness::HostHarness(const QStringList& plugins, std::shared_ptr<SimChipModel> chip, const SimProfile& profile)
    : m_backend(std::make_shared<SimBackend>())
{
    // The program's own trace, so a failing run can be read against a passing one.
    if (const QString trace = qEnvironmentVariable("TAMBOR_SIM_TRACE"); !trace.isEmpty())
        m_backend->SetTracePath(trace);
    const QString folder = PluginFolder();
    QDir().mkpath(folder);
    for (const QString& name : plugins) {
        const QString file = name + QStringLiteral(".so");
        QFile::copy(TestEnvironment::binDir() + QStringLiteral("/Plugins/") + file, folder + QLatin1Char('/') + file);
    }
    m_chip = std::move(chip);
    Plug(profile);
    UsbBackend::Install(m_backend);
}

void HostHarness::Unplug()
{
    if (m_dongle)
        m_backend->Detach(m_dongle);
}

SimDongle& HostHarness::Plug(const SimProfile& profile)
{
    m_dongle = m_backend->Attach(profile);
    if (m_chip) {
        m_dongle->SetChipModel(0, m_chip);
        m_dongle->SetChipModel(1, m_chip);
    }
    return *m_dongle;
}

HostHarness::~HostHarness()
{
    Stop();
    UsbBackend::Install(nullptr);
}

bool HostHarness::Start(const QStringList& arguments)
{
    m_app = std::make_unique<CTamborApp>();
    m_app->SetPluginFolder(PluginFolder());
    m_app->SetFirmwareFolder(m_firmware.path());
    m_app->SetEraseWait(0);
    if (!m_app->InitInstance(arguments))
        return false;
    return waitUntil([&] { return m_app->FirmwareMajor() != 0; });
}

void HostHarness::Stop()
{
    if (!m_app)
        return;
    m_app->ExitInstance();
    m_app.reset();
}

CMainFrame* HostHarness::Frame() const
{
    return m_app ? m_app->GetMainFrame() : nullptr;
}

QTreeWidgetItem* HostHarness::Item(const QString& device, const QString& group) const
{
    if (!Frame())
        return nullptr;
    QTreeWidget* tree = Frame()->fileView()->tree();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = tree->topLevelItem(i);
        if (root->text(0) != device)
            continue;
        if (group.isNull())
            return root;
        for (int j = 0; j < root->childCount(); ++j) {
            if (root->child(j)->text(0) == group)
                return root->child(j);
        }
    }
    return nullptr;
}

QStringList HostHarness::Groups(const QString& device) const
{
    QStringList groups;
    if (QTreeWidgetItem* root = Item(device, QString())) {
        for (int j = 0; j < root->childCount(); ++j)
            groups << root->child(j)->text(0);
    }
    return groups;
}

CFormView* HostHarness::Open(const QString& device, const QString& group)
{
    QTreeWidgetItem* item = Item(device, group);
    if (!item)
        return nullptr;
    item->parent()->setExpanded(true);
    const bool versionKnown = m_app->FirmwareMajor() != 0;
    clickTreeItem(Frame()->fileView()->tree(), item);
    QCoreApplication::processEvents();
    // A view that reconnects the dongle (the daisy chains, wide) asks its version again, and
    // until the answer is in the program sends nothing. A user's next click comes long after
    // it; a test's comes at once, so it waits for it as the user does.
    if (versionKnown)
        waitUntil([&] { return m_app->FirmwareMajor() != 0; });
    return Frame()->GetActiveView();
}

bool HostHarness::StartContinuousSend(int bits, const QString& hexWord)
{
    auto* single = qobject_cast<CTamborView*>(Open(QStringLiteral("Generic"), QStringLiteral("Single Command")));
    if (!single)
        return false;
    clickChild(single, QStringLiteral("length%1").arg(bits));
    clickChild(single, QStringLiteral("hex"));
    auto* hex = single->findChild<QLineEdit*>(QStringLiteral("hexWord"));
    if (!hex)
        return false;
    hex->selectAll();
    QTest::keyClicks(hex, hexWord);
    clickChild(single, QStringLiteral("sendContinuously"));
    return waitUntil([single] { return !single->LogLines().isEmpty(); }, 10000);
}

void HostHarness::StopContinuousSend()
{
    if (auto* single = qobject_cast<CTamborView*>(Open(QStringLiteral("Generic"), QStringLiteral("Single Command"))))
        single->StopWorkers();
}

bool busyUntilTheAnswersOverflow(OwedWords& owed, const std::function<void()>& act)
{
    // A place in the line is taken first: what `act` sends waits behind it in the transport, and
    // goes out only once the window is busy.
    std::optional<OwedWords::Ticket> place;
    if (act) {
        place = owed.Reserve();
        act();
    }
    // Of the words written from now on, all but the most that may be owed at once are answered
    // by the time the last of them goes out; what `act` sent goes out within the first few.
    const std::uint64_t enough = owed.LastWritten() + OwedWords::kMaxAnswers + 2 * OwedWords::kMaxOwed;
    if (place)
        owed.Abandon(*place);
    QDeadlineTimer deadline(20000);
    while (owed.LastWritten() < enough) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
    return true;
}

bool HostHarness::BusyUntilTheAnswersOverflow(const std::function<void()>& act)
{
    return busyUntilTheAnswersOverflow(m_app->Writer().Owed(), act);
}

QStringList HostHarness::OutPackets() const
{
    return outPackets(*m_dongle);
}
