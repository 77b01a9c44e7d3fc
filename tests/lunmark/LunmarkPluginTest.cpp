// The real plug-in module, loaded from bin/Plugins the way the host loads it.

#include "FakeHost.h"

#include "CFormView.h"
#include "LunmarkChip.h"
#include "PluginModule.h"
#include "RecordingNotifier.h"
#include "TemplateAModule.h"
#include "TestEnvironment.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Built on the first call and shared by every test in the program, so the library is opened once.
PluginModule& module()
{
    static PluginModule m(QStringLiteral("ZelkorLunmark.so"));
    return m;
}

// Creates an empty LunmarkTM.txt on drive C. While the file exists, registerNames also lists the
// kWithMarker groups; after TestEnvironment::reset they are gone again.
void createMarker()
{
    QFile marker(TestEnvironment::driveC() + QStringLiteral("/LunmarkTM.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

// Groups listed when there is no marker file, in the order registerNames gives them.
const QStringList kAlways = {"Commands", "Configuration", "Tristate", "SG Wetting Level 0", "SG Wetting Level 1",
                             "SG Wetting Level 2", "SP Wetting Level", "Cont Wet Enable", "Interrupt Enable",
                             "LPM Configuration", "LPM Wakeup Enable", "LPM Comp Only", "LPM VT Level",
                             "LPM Poll Level", "LPM Slow Poll", "LPM Debounce", "Amux", "Sequencial Commands"};
const QStringList kWithMarker = {"Test Mode 0", "Test Mode 1", "Test Mode 2", "Fuses"};

TEST(LunmarkPluginTest, EntryPoints)
{
    PluginModule& m = module();
    ASSERT_NE(m.handle, nullptr) << dlerror();
    ASSERT_TRUE(m.init && m.deviceName && m.registerNames && m.viewClass);
    // The module exports neither of these entry points; dlsym gives null for a symbol that is
    // absent.
    EXPECT_EQ(dlsym(m.handle, "SetDigitalOutputFunction"), nullptr);
    EXPECT_EQ(dlsym(m.handle, "InitDataWordFunction"), nullptr);

    QString name = QStringLiteral("old");
    EXPECT_EQ(m.deviceName(&name), 0);
    EXPECT_EQ(name, QStringLiteral("Lunmark"));
    // Calls with null where a result should be written answer nonzero. init answers 1 when either
    // the window or the send function is null, and answers 0 once both are given.
    EXPECT_NE(m.deviceName(nullptr), 0);
    EXPECT_NE(m.registerNames(nullptr), 0);
    EXPECT_NE(m.viewClass(&name, nullptr), 0);
    FakeHostWindow host;
    EXPECT_EQ(m.init(nullptr, &FakeHost::Send), 1);
    EXPECT_EQ(m.init(&host, nullptr), 1);

    TestEnvironment::reset();
    EXPECT_EQ(m.Names(), kAlways);
    QStringList twice;
    // registerNames appends to the list it is handed rather than replacing it, so two calls give
    // kAlways twice.
    m.registerNames(&twice);
    m.registerNames(&twice);
    EXPECT_EQ(twice, kAlways + kAlways);
    createMarker();
    EXPECT_EQ(m.Names(), kAlways + kWithMarker);
    // reset takes the marker away, and the list is back to kAlways.
    TestEnvironment::reset();
    EXPECT_EQ(m.Names(), kAlways);

    struct Case
    {
        const char* group;
        const char* className;
    } cases[] = {
        {"Commands", "CLunmarkCommandsView"},          {"Configuration", "CLunmarkConfigView"},
        {"Tristate", "CLunmarkSgtristateView"},        {"SG Wetting Level 0", "CLunmarkSgWetLevel0View"},
        {"SG Wetting Level 1", "CLunmarkSgWetLevel1View"}, {"SG Wetting Level 2", "CLunmarkSgWetLevel2View"},
        {"SP Wetting Level", "CLunmarkSpWetLevelView"}, {"Cont Wet Enable", "CLunmarkContWetEnView"},
        {"Interrupt Enable", "CLunmarkIntEnView"},     {"LPM Configuration", "CLunmarkLpmConfigView"},
        {"LPM Wakeup Enable", "CLunmarkWakeupView"},   {"LPM Comp Only", "CLunmarkCompOnlyView"},
        {"LPM VT Level", "CLunmarkLpmVtLevelView"},    {"LPM Poll Level", "CLunmarkLpmPollLevelView"},
        {"LPM Slow Poll", "CLunmarkLpmSlowPollView"},  {"LPM Debounce", "CLunmarkLpmDebounceView"},
        {"Amux", "CLunmarkAmuxView"},                  {"Sequencial Commands", "CLunmarkSequenceView"},
        {"Test Mode 0", "CLunmarkTmView"},             {"Test Mode 1", "CLunmarkTestMode1View"},
        {"Test Mode 2", "CLunmarkTestMode2View"},      {"Fuses", "CLunmarkFuseView"},
        {"SG Configuration", "CLunmarkSgConfigView"},  {"SP Configuration", "CLunmarkSpConfigView"},
        {"Test Mode Support", "CLunmarkTmSupport0View"},
    };
    // Each group's class must derive directly from CLunmarkBaseView and build through
    // CreateFromClass. The last three groups have classes even though registerNames never lists
    // them.
    for (const Case& c : cases) {
        const QMetaObject* cls = m.ClassOf(QString::fromLatin1(c.group));
        ASSERT_NE(cls, nullptr) << c.group;
        EXPECT_STREQ(cls->className(), c.className);
        EXPECT_STREQ(cls->superClass()->className(), "CLunmarkBaseView") << c.className;
        // Every view can be created from its runtime class, the inert ones included.
        std::unique_ptr<CFormView> view(CFormView::CreateFromClass(cls, nullptr));
        ASSERT_NE(view, nullptr) << c.className;
        view->InitialUpdate();
        EXPECT_TRUE(view->IsKindOf(cls));
    }
    // Lookup is exact: a change of case or spelling, a trailing space or an empty name all miss.
    for (const char* unknown : {"amux", "", "Sequential Commands", "Fuses "})
        EXPECT_EQ(m.ClassOf(QString::fromLatin1(unknown)), nullptr) << unknown;
    // out starts non-null, so the check shows that viewClass writes null for a null name instead
    // of leaving out untouched.
    const QMetaObject* out = reinterpret_cast<const QMetaObject*>(1);
    EXPECT_EQ(m.viewClass(nullptr, &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(LunmarkPluginTest, ASequenceBuiltFromSeqButtonsRunsSavesAndLoads)
{
    PluginModule& m = module();
    ASSERT_NE(m.handle, nullptr);
    TestEnvironment::reset();
    FakeHost::Reset();
    RecordingNotifier notifier;
    ScopedNotifier scoped(&notifier);
    FakeHostWindow host;
    templatea::Module().Reset();
    // The send function given is FakeHost::Send, so every word the library sends comes back
    // through FakeHost.
    ASSERT_EQ(m.init(&host, &FakeHost::Send), 0);
    // The module keeps its own host link: the template code linked into this test has none.
    EXPECT_EQ(templatea::Module().SendFunction(), nullptr);

    // The dongle with the chip behind it answers every word to the view that is shown.
    LunmarkChip chip;
    QObject* active = nullptr;
    // Every code-32 word goes to the chip, and the chip's answer goes to the view opened last,
    // held in active.
    FakeHost::SetOnWord([&](std::uint32_t word) {
        const std::uint32_t reply = chip.Transfer(word);
        DeliverReply(active, reply);
    });
    auto openView = [&](const char* group) {
        std::unique_ptr<CFormView> view(CFormView::CreateFromClass(m.ClassOf(QString::fromLatin1(group)), nullptr));
        EXPECT_NE(view, nullptr);
        view->InitialUpdate();
        view->show();
        active = view.get();
        return view;
    };
    auto click = [](QWidget* view, const char* name) {
        auto* b = view->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    };

    {
        auto wet = openView("SG Wetting Level 0");
        // Lets the window receive what the view posted on opening: a word-format message with
        // wParam 32.
        QTest::qWait(0);
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(host.messages.back().message, WM_SET_WORD_FORMAT);
        EXPECT_EQ(host.messages.back().wParam, 32u);
        // Both views are destroyed at the end of the block, but the steps their Seq buttons added
        // stay in the module for the sequence view.
        click(wet.get(), "SG0-7.Seq");
        auto amux = openView("Amux");
        click(amux.get(), "AMUX.Seq");
    }
    auto sequence = openView("Sequencial Commands");
    QTest::keyClicks(sequence->findChild<QLineEdit*>(QStringLiteral("sequence.wait")), QStringLiteral("1"));
    click(sequence.get(), "sequence.insertWait");
    click(sequence.get(), "sequence.insertToggle");
    auto* table = sequence->findChild<QTableWidget*>(QStringLiteral("sequence.table"));
    // Five rows: the two Seq steps, Wait 1, then Set Data 0 High and Set Data 0 Low, as the saved
    // file below lists them.
    ASSERT_EQ(table->rowCount(), 5);
    auto text = [&](int row, int column) { return table->item(row, column) ? table->item(row, column)->text() : QString(); };
    EXPECT_EQ(text(0, 1), QStringLiteral("SG0-7 Wet Current Level Reg Write"));
    EXPECT_EQ(text(0, 2), QStringLiteral("BDB6DB6"));
    EXPECT_EQ(text(1, 1), QStringLiteral("AMUX Reg Write"));

    auto* run = sequence->findChild<QPushButton*>(QStringLiteral("sequence.run"));
    click(sequence.get(), "sequence.run");
    // Run disables its button while the rows play. Waiting up to 20 seconds for the button to come
    // back marks the end of the run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->isEnabled(); }, 20000));
    // Column 3 holds each reply as eight hex digits. The chip answers a write with the value it
    // stored (0xDB6DB6), the AMUX write of 0 gets 0, and the Wait row gets nothing.
    EXPECT_EQ(text(0, 3), QStringLiteral("00DB6DB6"));
    EXPECT_EQ(text(1, 3), QStringLiteral("00000000"));
    EXPECT_EQ(text(2, 3), QString());
    EXPECT_EQ(chip.Register(0x05), 0xDB6DB6u);
    // Four frames for five rows: the two register words with code 32, then codes 253 and 252,
    // which Words would leave out.
    EXPECT_EQ(FakeHost::Codes(), (std::vector<WordCode>{32, 32, 253, 252}));

    const QString path = TestEnvironment::dataHome() + QStringLiteral("/run.txt");
    // The queued name is the file name the next save or load is given, in place of a user's
    // choice.
    notifier.queueFileName(path);
    click(sequence.get(), "sequence.save");
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // One line per row, with the name and the hex word joined by a comma and ended by \r\n. Wait
    // carries its count and the two Set Data rows carry 0.
    EXPECT_EQ(saved.readAll(), QByteArray("SG0-7 Wet Current Level Reg Write,BDB6DB6\r\nAMUX Reg Write,3B000000\r\n"
                                          "Wait,1\r\nSet Data 0 High,0\r\nSet Data 0 Low,0\r\n"));
    click(sequence.get(), "sequence.clear");
    EXPECT_EQ(table->rowCount(), 0);
    notifier.queueFileName(path);
    click(sequence.get(), "sequence.load");
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(text(4, 1), QStringLiteral("Set Data 0 Low"));
    click(sequence.get(), "sequence.clear");
    // The view goes first, then FakeHost::Reset drops the hook. The hook holds references to chip
    // and active, locals that end with this test.
    sequence.reset();
    FakeHost::Reset();
}

} // namespace
