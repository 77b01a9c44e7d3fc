/*
 * Drives a template-A view through its widgets the way a user would. Act turns a text action into
 * one of three things: a reply delivery, a choice from a named list, or a click on a named widget.
 * ClickCellsTo and ShownCells walk a register's bits through Cell. Both skip bits with no cell, so
 * hidden bits are neither clicked nor counted.
 */
#include "ViewDriver.h"

#include "FakeHost.h"

#include "CColorStatic.h"
#include "CTemplateABaseView.h"
#include "TestHelpers.h"

#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>

void ViewDriver::Act(CTemplateABaseView* view, const std::string& action)
{
    const QString a = QString::fromStdString(action);
    // An action such as "reply 1F" delivers the hex value after the six-character prefix. This
    // test runs first, so such text is never looked up as a widget name.
    if (a.startsWith(QLatin1String("reply "))) {
        DeliverReply(view, a.mid(6).toUInt(nullptr, 16));
        return;
    }
    if (a.contains(QLatin1Char('='))) {
        auto* combo = view->findChild<QComboBox*>(a.section(QLatin1Char('='), 0, 0));
        ASSERT_NE(combo, nullptr) << action;
        const int index = a.section(QLatin1Char('='), 1).toInt();
        ASSERT_LT(index, combo->count()) << action;
        // setCurrentIndex alone does not count as a user choice, so activated is emitted after it
        // to carry the pick to the view.
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        return;
    }
    QWidget* w = view->findChild<QWidget*>(a);
    ASSERT_NE(w, nullptr) << action;
    userClick(w);
}

void ViewDriver::ClickCellsTo(CTemplateABaseView* view, int reg, std::uint32_t value)
{
    for (int bit = 0; bit < view->Model().Spec().regs[reg].Width(); ++bit) {
        CColorStatic* cell = view->Cell(reg, bit);
        // A cell is clicked once, only when its shown state differs from the value's bit. For
        // example, value 0x5 with no cells set clicks bits 0 and 2.
        if (cell && cell->IsSet() != bool((value >> bit) & 1u))
            QTest::mouseClick(cell, Qt::LeftButton);
    }
}

std::uint32_t ViewDriver::ShownCells(CTemplateABaseView* view, int reg)
{
    std::uint32_t value = 0;
    for (int bit = 0; bit < view->Model().Spec().regs[reg].Width(); ++bit)
        if (CColorStatic* cell = view->Cell(reg, bit); cell && cell->IsSet())
            value |= 1u << bit;
    return value;
}
