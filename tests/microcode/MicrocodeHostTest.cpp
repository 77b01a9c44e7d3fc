// The three plug-ins as the program loads them: copied into a Plugins folder, found by the real
// host, their views opened from the device tree and talking to the simulated chip.

#include "CColorStatic.h"
#include "CFormView.h"
#include "CMainFrame.h"
#include "HostHarness.h"
#include "MicrocodeChip.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {
QWidget* child(QWidget* view, int id)
{
    return view->findChild<QWidget*>(QString::number(id));
}

void click(QWidget* view, int id)
{
    QWidget* w = child(view, id);
    ASSERT_NE(w, nullptr) << id;
    const QPoint at = qobject_cast<QRadioButton*>(w) ? QPoint(5, w->height() / 2) : w->rect().center();
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
}

std::uint16_t cells(QWidget* view, int firstCell)
{
    std::uint16_t value = 0;
    for (int bit = 0; bit < 16; ++bit) {
        auto* cell = qobject_cast<CColorStatic*>(child(view, firstCell + bit));
        if (cell && cell->IsSet())
            value |= std::uint16_t(1u << bit);
    }
    return value;
}

void setCells(QWidget* view, int firstCell, std::uint16_t value)
{
    for (int bit = 0; bit < 16; ++bit) {
        auto* cell = qobject_cast<CColorStatic*>(child(view, firstCell + bit));
        ASSERT_NE(cell, nullptr);
        if (cell->IsSet() != (((value >> bit) & 1) != 0))
            QTest::mouseClick(cell, Qt::LeftButton);
    }
}
} // namespace

TEST(MicrocodeHostTest, ThePluginsLoadEveryTableViewOpensAndRegistersRoundTrip)
{
    TestEnvironment::reset();
    auto chip = std::make_shared<MicrocodeChip>(MicrocodeChip::Pallix());
    HostHarness host({QStringLiteral("ZelkorPallix"), QStringLiteral("ZelkorQuarrow"), QStringLiteral("ZelkorIstrel")},
                     chip);
    ASSERT_TRUE(host.Start());
    const QStringList common = {"Channel Config", "Main Config", "IO Config", "Diagnosis Config", "Micro Code"};
    EXPECT_EQ(host.Groups(QStringLiteral("Pallix")), common + QStringList{QStringLiteral("Data RAM")});
    EXPECT_EQ(host.Groups(QStringLiteral("Quarrow")), common + QStringList{QStringLiteral("Data Ram")});
    EXPECT_EQ(host.Groups(QStringLiteral("Istrel")), common + QStringList{QStringLiteral("Data Ram")});

    struct Row
    {
        const char* device;
        const char* group;
        const char* className;
        int combo, firstCell, count;
    } rows[] = {
        {"Pallix", "Channel Config", "CPallixChanConfig", 1017, 1001, 20},
        {"Pallix", "Main Config", "CPallixMainConfig", 1017, 1023, 26},
        {"Pallix", "IO Config", "CPallixIoConfig", 1017, 1023, 73},
        {"Pallix", "Diagnosis Config", "CPallixDiagConfig", 1017, 1023, 64},
        {"Quarrow", "Channel Config", "CQuarrowChanConfig", 1018, 1001, 19},
        {"Quarrow", "Main Config", "CQuarrowMainConfig", 1018, 1023, 24},
        {"Quarrow", "IO Config", "CQuarrowIoConfig", 1018, 1023, 49},
        {"Quarrow", "Diagnosis Config", "CQuarrowDiagConfig", 1018, 1023, 44},
        {"Istrel", "Channel Config", "CIstrelChanConfig", 1018, 1001, 19},
        {"Istrel", "Main Config", "CIstrelMainConfig", 1018, 1023, 24},
        {"Istrel", "IO Config", "CIstrelIoConfig", 1018, 1023, 44},
        {"Istrel", "Diagnosis Config", "CIstrelDiagConfig", 1018, 1023, 44},
    };
    std::uint16_t value = 0x1357;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.device) + " " + r.group);
        CFormView* view = host.Open(QLatin1String(r.device), QLatin1String(r.group));
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->metaObject()->className(), r.className);
        auto* combo = qobject_cast<QComboBox*>(child(view, r.combo));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), r.count);

        // Write then Read of the last register: the chip holds the cells, and a Read brings
        // back what it holds.
        const int last = combo->count() - 1;
        combo->setCurrentIndex(last);
        Q_EMIT combo->activated(last);
        // Each plug-in has its own copy of the base view: it is reached through its properties.
        const int address = view->property("registerAddress").toInt();
        value = std::uint16_t(value * 5 + 0x0101);
        setCells(view, r.firstCell, value);
        click(view, 1022);
        ASSERT_TRUE(waitUntil([&] { return chip->Register(address) == value; }));
        ASSERT_TRUE(waitUntil([&] { return view->property("outstandingReplies").toInt() == 0; }));
        EXPECT_FALSE(view->property("spiError").toBool());
        click(view, r.combo == 1017 ? 1074 : 1082);
        EXPECT_EQ(cells(view, r.firstCell), 0);
        click(view, 1021);
        ASSERT_TRUE(waitUntil([&] { return cells(view, r.firstCell) == value; }));
        EXPECT_EQ(qobject_cast<QLabel*>(child(view, 1094))->text(), QString::asprintf("0x%04X", unsigned(value)));
    }

    // Mixed 16- and 32-bit frames, each reply taken with its own frame's length: a burst into
    // the selection register between two single-register frames.
    CFormView* ram = host.Open(QStringLiteral("Quarrow"), QStringLiteral("Data Ram"));
    ASSERT_NE(ram, nullptr);
    EXPECT_STREQ(ram->metaObject()->className(), "CQuarrowDataRam");
    const auto send = [&](const char* sender, uint value) {
        bool sent = false;
        EXPECT_TRUE(QMetaObject::invokeMethod(ram, sender, Q_RETURN_ARG(bool, sent), Q_ARG(uint, value)));
        return sent;
    };
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(send("SendWord32", 0x3901001F));
        ASSERT_TRUE(send("SendWord", 0x7FE1));
        ASSERT_TRUE(send("SendWord", 0x0004));
        ASSERT_TRUE(send("SendWord32", 0x39010000));
    }
    ASSERT_TRUE(waitUntil([&] { return ram->property("outstandingReplies").toInt() == 0; }));
    EXPECT_FALSE(ram->property("spiError").toBool());
    EXPECT_EQ(chip->Register(0x3FF), 0x0004);
    EXPECT_EQ(chip->Register(0x1C8), 0x0000);
    EXPECT_EQ(host.Open(QStringLiteral("Pallix"), QStringLiteral("Micro Code"))->metaObject()->className(),
              std::string("CPallixMicroCode"));
}
