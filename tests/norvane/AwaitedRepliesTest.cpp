// Every word a template-A view sends is owed one reply, and a read paints only the reply to its
// own read word: a reply still owed to an earlier word is not taken for the read's.

#include "FakeWire.h"
#include "FakeHost.h"
#include "ModuleFixture.h"

#include "CTemplateABaseView.h"
#include "SpecBuilders.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace templatea;

namespace {

// SG: 8 bits at 0x10/0x11; SP: 4 bits at 0x12/0x13; one command of two words.
ViewSpec smallSpec()
{
    ViewSpec spec = ViewSpec::Form(1);
    spec.regs.push_back(Register(QStringLiteral("SG"), QStringLiteral("SG"), 0x10, 0x11, Numbered(QStringLiteral("SG"), 8),
                                 kReadWriteSeq, QStringLiteral("SG Step")));
    spec.regs.push_back(Register(QStringLiteral("SP"), QStringLiteral("SP"), 0x12, 0x13, Numbered(QStringLiteral("SP"), 4),
                                 kReadWriteSeq, QStringLiteral("SP Step")));
    spec.commands.push_back(Command(QStringLiteral("Go"), QStringLiteral("Go"), QStringLiteral("go"), {0x39000000, 0x3C000000}));
    return spec;
}

struct Case
{
    const char* name;
    // Clicks by object name; "fail"/"ok" set what the host answers; "age" lets a second pass;
    // "echo" makes the host answer every word at once with its inverse; "hide" hides and shows
    // the view again; "reply HEX" and "count0" deliver what the host forwards.
    std::vector<std::string> steps;
    std::uint32_t spAfter;
    bool pendingAfter;
};

class AwaitedRepliesTest : public ModuleFixture
{
};

TEST_F(AwaitedRepliesTest, AReadPaintsOnlyTheReplyToItsOwnReadWord)
{
    const Case cases[] = {
        {"write, then read before the write's reply", {"SG.Write", "SP.Read", "reply FFFFFFFF"}, 0, true},
        {"the read's own reply follows", {"SG.Write", "SP.Read", "reply FFFFFFFF", "reply 00000005"}, 0x5, false},
        {"every word of a command is owed a reply", {"go", "SP.Read", "reply F", "reply F", "reply 6"}, 0x6, false},
        {"a status packet answers no word", {"SG.Write", "SP.Read", "count0", "reply F", "count0", "reply 9"}, 0x9, false},
        {"a word the host refused is owed nothing", {"fail", "SG.Write", "ok", "SP.Read", "reply 3"}, 0x3, false},
        {"a lost reply is forgotten after a second", {"SG.Write", "age", "SP.Read", "reply A"}, 0xA, false},
        {"replies handled inside the send", {"echo", "SG.Write", "SP.Read"}, 0xF, false},
        {"a read's reply is painted once", {"SP.Read", "SG.Write", "reply 1", "reply E"}, 0x1, false},
        {"a view hidden meanwhile is owed nothing", {"SP.Read", "SG.Write", "hide", "reply 5", "reply 6"}, 0, false},
        {"and reads afresh when shown, after the earlier read's reply",
         {"SP.Read", "hide", "SP.Read", "reply 7", "reply 8"},
         0x8,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        CTemplateABaseView view(smallSpec());
        view.InitialUpdate();
        view.show();
        auto now = std::chrono::steady_clock::now();
        view.SetClock([&] { return now; });
        for (const std::string& step : c.steps) {
            const QString s = QString::fromStdString(step);
            if (s == QLatin1String("fail") || s == QLatin1String("ok")) {
                FakeHost::SetResult(s == QLatin1String("ok"));
            } else if (s == QLatin1String("age")) {
                // The reply to the word before never comes.
                FakeWire::Drop();
                now += CTemplateABaseView::kReplyAge + std::chrono::milliseconds(1);
            } else if (s == QLatin1String("echo")) {
                FakeHost::SetOnWord([&view](std::uint32_t word) { DeliverReply(&view, ~word); });
            } else if (s == QLatin1String("hide")) {
                view.hide(); // another view is shown: replies go there
                view.show();
            } else if (s == QLatin1String("count0")) {
                DeliverCountZero(&view);
            } else if (s.startsWith(QLatin1String("reply "))) {
                DeliverReply(&view, s.mid(6).toUInt(nullptr, 16));
            } else {
                auto* button = view.findChild<QAbstractButton*>(s);
                ASSERT_NE(button, nullptr) << step;
                QTest::mouseClick(button, Qt::LeftButton);
            }
        }
        EXPECT_EQ(view.Model().Value(1), c.spAfter);
        EXPECT_EQ(view.ReplyPending(), c.pendingAfter);
        EXPECT_EQ(view.Model().Value(0), 0u); // no reply ever reaches the SG cells
        FakeHost::Reset();
    }
}

} // namespace
