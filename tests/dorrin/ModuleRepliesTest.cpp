// The dongle answers every frame of a plug-in in order, whichever view sent it, and the host
// hands each reply to the view it shows. So while another view of the plug-in still has a
// frame out (a sequence running in the background, a view shown before), the view shown must
// not paint that frame's reply as the answer to its own read; a sequence still waiting gets its
// reply all the same. Both plug-in bases that keep a sequence list: template A (Lunmark) and
// the register-row engine (Dorrin), linked together here as in their plug-ins.

#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CDorrinSequenceView.h"
#include "CTemplateABaseView.h"
#include "DorrinGroups.h"
#include "LunmarkGroups.h"
#include "SequencePanel.h"
#include "TemplateAModule.h"

#include <QAbstractButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

using GroupList = const std::vector<templatea::GroupEntry>& (*)();

// Where the two bases differ for this test.
struct Base
{
    const char* name;
    GroupList groups;
    const char* reader;  // a register view that reads its first register
    const char* writer;  // a register view that writes its first register
    std::function<void(CFormView*)> read;
    std::function<void(CFormView*)> write;
    std::function<std::uint32_t(CFormView*)> shown; // what the first register holds
    std::function<templatea::SequencePanel*(CFormView*)> sequence;
};

CTemplateABaseView* templateA(CFormView* v) { return static_cast<CTemplateABaseView*>(v); }
CRegisterRowsView* rows(CFormView* v) { return static_cast<CRegisterRowsView*>(v); }

const Base kLunmark{
    "Lunmark",
    &lunmark::Groups,
    "Tristate",
    "Configuration",
    [](CFormView* v) { templateA(v)->ReadRegister(0); },
    [](CFormView* v) { templateA(v)->WriteRegister(0); },
    [](CFormView* v) { return templateA(v)->Model().Value(0); },
    [](CFormView* v) { return templateA(v)->SequenceWidget(); },
};

const Base kDorrin{
    "Dorrin",
    &dorrin::Groups,
    "SGFS",
    "SGM0",
    [](CFormView* v) { rows(v)->ReadRow(0); },
    [](CFormView* v) { rows(v)->WriteRow(0); },
    [](CFormView* v) { return rows(v)->Model().Value(0); },
    [](CFormView* v) { return qobject_cast<CDorrinSequenceView*>(v)->Panel(); },
};

class ModuleRepliesTest : public ModuleFixture
{
protected:
    static std::unique_ptr<CFormView> open(const Base& base, const char* group)
    {
        for (const templatea::GroupEntry& g : base.groups()) {
            if (QLatin1String(g.name) == QLatin1String(group)) {
                std::unique_ptr<CFormView> view(CFormView::CreateFromClass(g.viewClass, nullptr));
                view->InitialUpdate();
                view->show();
                return view;
            }
        }
        ADD_FAILURE() << base.name << ": no group " << group;
        return nullptr;
    }
    // Starts the sequence view's run of `steps`; its waits end only when they are over (or the
    // run is stopped), however busy the machine.
    static void run(const Base& base, CFormView* view, const QStringList& steps)
    {
        templatea::Module().SequenceSteps() = steps;
        view->hide();
        view->show(); // the list is read afresh
        templatea::SequencePanel* panel = base.sequence(view);
        panel->Runner().SetWaitFunction([](std::unique_lock<std::mutex>& lock, std::condition_variable& cv,
                                           std::chrono::milliseconds, const std::function<bool()>& done) {
            cv.wait_for(lock, std::chrono::seconds(30), done);
        });
        QTest::mouseClick(view->findChild<QAbstractButton*>(QStringLiteral("sequence.run")), Qt::LeftButton);
    }
    static QString response(const Base& base, CFormView* view, int row)
    {
        const QTableWidgetItem* item = base.sequence(view)->Table()->item(row, 3);
        return item ? item->text() : QString();
    }
};

TEST_F(ModuleRepliesTest, AReplyIsPaintedOnlyByTheViewWhoseFrameItAnswers)
{
    constexpr std::uint32_t kOthers = 0x55; // the reply to the other view's frame
    constexpr std::uint32_t kOwn = 0xAA;    // the reply to the read
    struct Case
    {
        const Base* base;
        bool sequence; // the other view runs a sequence in the background; else it wrote, shown before
    };
    const Case cases[] = {{&kLunmark, true}, {&kLunmark, false}, {&kDorrin, true}, {&kDorrin, false}};
    for (const Case& c : cases) {
        const Base& base = *c.base;
        SCOPED_TRACE(std::string(base.name) + (c.sequence ? ": sequence" : ": view shown before"));
        SetUp();
        std::unique_ptr<CFormView> other = open(base, c.sequence ? "Sequencial Commands" : base.writer);
        ASSERT_NE(other, nullptr);
        if (c.sequence)
            run(base, other.get(), {QStringLiteral("AMUX Reg Write,46000030")});
        else
            base.write(other.get());
        ASSERT_TRUE(QTest::qWaitFor([] { return FakeHost::Words().size() == 1; }, 10000));

        // The user goes to a register view and reads while the other frame's reply is still due.
        other->hide();
        std::unique_ptr<CFormView> reader = open(base, base.reader);
        ASSERT_NE(reader, nullptr);
        const std::uint32_t before = base.shown(reader.get());
        base.read(reader.get());
        ASSERT_EQ(FakeHost::Words().size(), 2u);

        DeliverReply(reader.get(), kOthers);
        EXPECT_EQ(base.shown(reader.get()), before) << "the other view's reply is not the read's";
        if (c.sequence) {
            // The sequence, still waiting in the background, shows its step's reply.
            EXPECT_TRUE(QTest::qWaitFor([&] { return response(base, other.get(), 0) == QStringLiteral("00000055"); },
                                        10000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !base.sequence(other.get())->Running(); }, 10000));
        }
        DeliverReply(reader.get(), kOwn);
        EXPECT_EQ(base.shown(reader.get()), kOwn);

        reader.reset();
        other.reset();
        TearDown();
    }
}

} // namespace
