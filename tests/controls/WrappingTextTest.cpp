#include "CWrapGroupBox.h"
#include "CWrapRadioButton.h"

#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
const QString kLongText = QStringLiteral(
    "SG LPM Voltage Threshold Register (Clear to use LPM voltage threshold, highlighted blue to use Normal Mode "
    "voltage threshold)");

// Shows `w` at `width` (its height as its layout asks) and lets the layouts settle.
void showAt(QWidget& w, int width)
{
    w.show();
    for (int pass = 0; pass < 4; ++pass) {
        w.resize(width, w.heightForWidth(width) > 0 ? w.heightForWidth(width) : w.minimumSizeHint().height());
        QApplication::processEvents();
    }
}
} // namespace

// Where there is room the box is a plain group box; narrower, its title takes more lines and
// its contents move down below them, and it never asks for the title's whole width.
TEST(CWrapGroupBox, TitleWrapsWhereTheBoxIsNarrowerThanItAndTheContentsMoveBelowIt)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new CWrapGroupBox(kLongText);
    auto* button = new QPushButton(QStringLiteral("Read"), box);
    (new QVBoxLayout(box))->addWidget(button);
    column->addWidget(box);
    QGroupBox plain(kLongText);
    (new QVBoxLayout(&plain))->addWidget(new QPushButton(QStringLiteral("Read")));

    EXPECT_EQ(box->sizeHint().width(), plain.minimumSizeHint().width()) << "by preference on one line";
    EXPECT_LT(box->minimumSizeHint().width(), plain.minimumSizeHint().width() / 3);
    EXPECT_GE(box->minimumSizeHint().width(), box->fontMetrics().horizontalAdvance(QStringLiteral("Threshold")));

    const int line = box->fontMetrics().height();
    const int usualTop = plain.contentsMargins().top();
    const int wide = plain.minimumSizeHint().width() + 2 * column->contentsMargins().left();
    showAt(window, wide);
    EXPECT_EQ(box->contentsMargins().top(), usualTop);
    showAt(window, wide / 3);
    EXPECT_GE(box->contentsMargins().top(), usualTop + 2 * line) << "three lines or more at a third of the width";
    EXPECT_GE(button->y(), box->contentsMargins().top()) << "the contents under the title";
    EXPECT_GE(box->height(), box->minimumSizeHint().height());
    showAt(window, wide);
    EXPECT_EQ(box->contentsMargins().top(), usualTop) << "one line again";
}

// A long text wraps at the width the button gets, which asks for the height of its lines, and
// the button takes clicks on every line.
TEST(CWrapRadioButton, TextWrapsAtTheWidthItGetsAndEveryLineTakesClicks)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* radio = new CWrapRadioButton(kLongText);
    column->addWidget(radio);
    column->addStretch();

    const QSize usual = radio->sizeHint();
    EXPECT_EQ(radio->heightForWidth(usual.width()), usual.height()) << "one line where it fits";
    EXPECT_LT(radio->minimumSizeHint().width(), usual.width() / 4);
    const int narrow = usual.width() / 3;
    EXPECT_GE(radio->heightForWidth(narrow), usual.height() + 2 * radio->fontMetrics().height());

    showAt(window, narrow);
    ASSERT_LT(radio->width(), usual.width());
    EXPECT_GE(radio->height(), radio->heightForWidth(radio->width())) << "the layout gives it the height of its lines";
    QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(radio->width() / 2, radio->height() - 4));
    EXPECT_TRUE(radio->isChecked()) << "a click on the last line";
}

// A button's text is measured once for each width and kept: a new text, font or style is
// measured afresh at widths already asked for.
TEST(CWrapRadioButton, ANewTextFontOrStyleIsMeasuredAfresh)
{
    QFont larger = QApplication::font();
    larger.setPointSizeF(larger.pointSizeF() * 1.5);
    struct Case
    {
        const char* change;
        std::function<void(CWrapRadioButton&)> apply;
    };
    const Case cases[] = {
        {"text", [](CWrapRadioButton& b) { b.setText(kLongText); }},
        {"font", [&](CWrapRadioButton& b) { b.setFont(larger); }},
        {"style", [](CWrapRadioButton& b) { b.setStyleSheet(QStringLiteral("CWrapRadioButton { font-size: 20pt; }")); }},
    };
    const int widths[] = {60, 120, 240, 480, 2000};
    // The height asked for at each width: the text's lines there.
    const auto heights = [&](const CWrapRadioButton& button) {
        std::vector<int> out;
        for (const int width : widths)
            out.push_back(button.heightForWidth(width));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        const QString text = QStringLiteral("Regulator ON, UV, OC and OV monitoring flags active");
        CWrapRadioButton button(text);
        // What the changed button needs, from a twin that never had the old sizes.
        CWrapRadioButton twin(text);
        const std::vector<int> before = heights(button);
        const QSize least = button.minimumSizeHint();
        c.apply(button);
        c.apply(twin);
        const std::vector<int> expected = heights(twin);
        EXPECT_EQ(heights(button), expected);
        EXPECT_EQ(button.sizeHint(), twin.sizeHint());
        EXPECT_EQ(button.minimumSizeHint(), twin.minimumSizeHint());
        EXPECT_TRUE(button.minimumSizeHint() != least || expected != before)
            << "the change must alter some size for the case to tell";
    }
}
