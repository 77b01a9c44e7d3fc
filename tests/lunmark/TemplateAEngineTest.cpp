// The template-A base view and its table engine, on a small table of its own.

#include "FakeWire.h"
#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CColorStatic.h"
#include "CTemplateABaseView.h"
#include "TemplateAModule.h"
#include "TestEnvironment.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace templatea;

namespace {

RegisterSpec reg(const QString& key, int readByte, int writeByte, int width, const QString& seqName)
{
    RegisterSpec r;
    r.key = key;
    r.title = key;
    r.readByte = readByte;
    r.writeByte = writeByte;
    for (int i = 0; i < width; ++i)
        r.captions.push_back(QStringLiteral("%1%2").arg(key).arg(i));
    r.buttons = ReadButton | WriteButton | SeqButton | ClearButton | EnableAllButton;
    r.seqName = seqName;
    return r;
}

// Two registers, SP painted before SG; a combo over SG bits 4..6 with a test-mode choice; a
// radio group on SP bit 0; a bulk button; one command.
ViewSpec testSpec()
{
    ViewSpec spec = ViewSpec::Form(1);
    spec.regs.push_back(reg(QStringLiteral("SG"), 0x10, 0x11, 8, QStringLiteral("SG Step")));
    spec.regs.push_back(reg(QStringLiteral("SP"), 0x12, 0x13, 4, QStringLiteral("SP Step")));
    spec.regs[1].captions[3] = QString(); // held, not shown
    spec.paintOrder = {1, 0};
    EditorSpec combo;
    combo.key = QStringLiteral("level");
    combo.reg = 0;
    combo.lsb = 4;
    combo.width = 3;
    combo.choices = {{QStringLiteral("low"), 1}, {QStringLiteral("high"), 6}, {QStringLiteral("secret"), 7, true}};
    combo.initial = 1;
    combo.level = true;
    spec.editors.push_back(combo);
    EditorSpec radio;
    radio.kind = EditorSpec::Kind::Radio;
    radio.key = QStringLiteral("mode");
    radio.reg = 1;
    radio.lsb = 0;
    radio.width = 1;
    radio.choices = {{QStringLiteral("Off"), 0}, {QStringLiteral("On"), 1}};
    spec.editors.push_back(radio);
    spec.bulk.push_back({QStringLiteral("All low"), 1});
    CommandSpec cmd;
    cmd.group = QStringLiteral("Go");
    cmd.caption = QStringLiteral("Go");
    cmd.key = QStringLiteral("go");
    cmd.words = {0x39000000, 0x3C000000};
    cmd.seqName = QStringLiteral("Go Step");
    cmd.seq = {0x39000000, 0, 0xFF};
    spec.commands.push_back(cmd);
    spec.testModeMarker = QStringLiteral("C:\\EngineTM.txt");
    return spec;
}

class EngineTest : public ModuleFixture
{
protected:
    void SetUp() override
    {
        ModuleFixture::SetUp();
    }
    std::unique_ptr<CTemplateABaseView> makeView()
    {
        auto view = std::make_unique<CTemplateABaseView>(testSpec());
        view->InitialUpdate();
        return view;
    }
    void click(QWidget* view, const QString& name)
    {
        auto* b = view->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name.toStdString();
        // Radio buttons take clicks on their indicator and text only.
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, b->height() / 2));
    }

};

TEST_F(EngineTest, SendWordHandsTheHostOneElementPerBitLeastSignificantFirst)
{
    auto view = makeView();
    EXPECT_TRUE(view->SendWord(0x3A000000));
    const auto frames = FakeHost::SentFrames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].code, 32);
    BitVector expected(32, 0);
    for (int i : {25, 27, 28, 29})
        expected[i] = 1;
    EXPECT_EQ(frames[0].bits, expected);

    FakeHost::SetResult(false);
    EXPECT_FALSE(view->SendWord(1));
    view->SendCode(253);
    EXPECT_EQ(FakeHost::SentFrames().back().code, 253);
    EXPECT_EQ(FakeHost::SentFrames().back().bits, BitVector(32, 0));
}

TEST_F(EngineTest, WithoutInitNothingIsSentOrPosted)
{
    Module().Reset();
    auto view = makeView();
    EXPECT_FALSE(view->SendWord(0x3A000000));
    view->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FakeHost::SentFrames().empty());
    EXPECT_TRUE(host.messages.empty());

    // A null argument to Init stores nothing.
    EXPECT_EQ(Module().Init(nullptr, &FakeHost::Send), 1);
    EXPECT_EQ(Module().Init(&host, nullptr), 1);
    EXPECT_EQ(Module().SendFunction(), nullptr);
    EXPECT_EQ(Module().HostWindow(), nullptr);

    // A view keeps the host window it found when it was made; a later Init does not reach it.
    ASSERT_EQ(Module().Init(&host, &FakeHost::Send), 0);
    view->hide();
    view->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(view->SendWord(1)); // the send function is the module's, found at each send

    // A second Init replaces the pair; a null argument leaves the last good one in place.
    FakeHostWindow other;
    auto otherSend = [](const BitVector*, WordCode) { return false; };
    ASSERT_EQ(Module().Init(&other, otherSend), 0);
    EXPECT_EQ(Module().Init(nullptr, &FakeHost::Send), 1);
    EXPECT_EQ(Module().Init(&host, nullptr), 1);
    EXPECT_EQ(Module().HostWindow(), &other);
    EXPECT_EQ(Module().SendFunction(), SendWordFunction(otherSend));
    auto later = makeView();
    later->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(other.messages.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(EngineTest, EveryShowPostsTheWordFormatAndRepeatsNoSetUp)
{
    auto view = makeView();
    view->Model().SetValue(0, 0xAA);
    for (int i = 0; i < 2; ++i) {
        view->show();
        QCoreApplication::processEvents();
        view->hide();
    }
    ASSERT_EQ(host.messages.size(), 2u);
    for (const auto& m : host.messages) {
        EXPECT_EQ(m.message, WM_SET_WORD_FORMAT);
        EXPECT_EQ(m.wParam, 32u);
        EXPECT_EQ(m.lParam, 0);
    }
    EXPECT_EQ(view->Model().Value(0), 0xAAu);
}

TEST_F(EngineTest, ReadPendingProtocol)
{
    auto view = makeView();
    view->show();

    // Not pending: the reply is kept but paints nothing.
    DeliverReply(view.get(), 0x0F);
    EXPECT_EQ(view->ReplyWord(), 0x0Fu);
    EXPECT_EQ(view->Model().Value(1), 0u);

    // Pending: a count-0 message neither paints nor ends the read; the reply does.
    click(view.get(), QStringLiteral("SP.Read"));
    EXPECT_EQ(FakeHost::Words().back(), 0x12000000u);
    EXPECT_TRUE(view->ReplyPending());
    DeliverCountZero(view.get());
    EXPECT_TRUE(view->ReplyPending());
    EXPECT_EQ(view->Model().Value(1), 0u);
    DeliverReply(view.get(), 0xFFFFFFFF);
    EXPECT_FALSE(view->ReplyPending());
    EXPECT_EQ(view->Model().Value(1), 0xFu); // 4 bits, the hidden one included
    EXPECT_TRUE(view->Cell(1, 2)->IsSet());
    EXPECT_EQ(view->Cell(1, 3), nullptr);
    EXPECT_EQ(view->Model().Value(0), 0x60u); // SG untouched (initial choice "high" = 6 at bit 4)

    // Two reads outstanding: SP is served first, then SG.
    click(view.get(), QStringLiteral("SG.Read"));
    click(view.get(), QStringLiteral("SP.Read"));
    DeliverReply(view.get(), 0x5);
    EXPECT_EQ(view->Model().Value(1), 0x5u);
    EXPECT_EQ(view->Model().Value(0), 0x60u);
    EXPECT_FALSE(view->ReplyPending()); // the base flag ends with the first reply, as the protocol has it
    EXPECT_TRUE(view->Model().Pending(0));

    // A reply longer than the word fills the 32 bits and no more.
    click(view.get(), QStringLiteral("SP.Read"));
    BitVector longReply(144, 1);
    FakeWire::Deliver(view.get(), 40, longReply.data(), longReply.size());
    EXPECT_EQ(view->ReplyBits().size(), 32u);
    EXPECT_EQ(view->ReplyWord(), 0xFFFFFFFFu);

    // A failed send leaves nothing pending.
    view->Model().SetPending(0, false);
    FakeHost::SetResult(false);
    click(view.get(), QStringLiteral("SG.Read"));
    EXPECT_FALSE(view->ReplyPending());
    EXPECT_FALSE(view->Model().Pending(0));
    FakeHost::SetResult(true);
    DeliverReply(view.get(), 0xFF);
    EXPECT_EQ(view->Model().Value(0), 0x60u);
}

TEST_F(EngineTest, CellsEditorsAndButtonsBuildTheWords)
{
    auto view = makeView();
    view->show();
    // Initial choice painted: SG bits 4..6 = 6.
    EXPECT_EQ(view->Model().Value(0), 0x60u);
    QTest::mouseClick(view->Cell(0, 0), Qt::LeftButton);
    EXPECT_TRUE(view->Cell(0, 0)->IsSet());
    click(view.get(), QStringLiteral("SG.Write"));
    EXPECT_EQ(FakeHost::Words().back(), 0x11000061u);

    QComboBox* combo = view->EditorCombo(0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2); // no marker file: no test-mode choice
    Q_EMIT combo->activated(0);
    EXPECT_EQ(view->Model().Value(0), 0x11u);
    click(view.get(), QStringLiteral("mode.1"));
    EXPECT_EQ(view->Model().Value(1), 0x1u);

    // A list without a selection changes nothing.
    Q_EMIT combo->activated(-1);
    EXPECT_EQ(view->Model().Value(0), 0x11u);
    // The view's own selection change is no user choice.
    combo->setCurrentIndex(1);
    EXPECT_EQ(view->Model().Value(0), 0x11u);

    click(view.get(), QStringLiteral("SG.EnableAll"));
    EXPECT_EQ(view->Model().Value(0), 0xFFu);
    click(view.get(), QStringLiteral("bulk.0"));
    EXPECT_EQ(view->Model().Value(0), 0x9Fu);
    click(view.get(), QStringLiteral("SG.Clear"));
    EXPECT_EQ(view->Model().Value(0), 0u);
    EXPECT_EQ(view->Model().Value(1), 0x1u);
    EXPECT_FALSE(view->Cell(0, 7)->IsSet());

    FakeHost::Reset();
    click(view.get(), QStringLiteral("go"));
    EXPECT_EQ(FakeHost::Words(), (std::vector<std::uint32_t>{0x39000000, 0x3C000000}));
    FakeHost::Reset();
    Module().SequenceSteps().clear();
    view->Model().SetValue(0, 0x0B);
    click(view.get(), QStringLiteral("SG.Seq"));
    click(view.get(), QStringLiteral("go.Seq"));
    EXPECT_TRUE(FakeHost::SentFrames().empty());
    EXPECT_EQ(Module().SequenceSteps(), (QStringList{QStringLiteral("SG Step,1100000B"), QStringLiteral("Go Step,3900000B")}));
}

TEST_F(EngineTest, TestModeChoicesNeedTheMarkerFileAtSetUp)
{
    QFile marker(TestEnvironment::driveC() + QStringLiteral("/EngineTM.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    auto view = makeView();
    ASSERT_EQ(view->EditorCombo(0)->count(), 3);
    Q_EMIT view->EditorCombo(0)->activated(2);
    EXPECT_EQ(view->Model().Value(0), 0x70u);
}

} // namespace
