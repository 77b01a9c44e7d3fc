/*
 * Builds the pulse-test page: a banner, then one group per test (a pulse-shape picture, three time
 * lists, an optional High/Low side choice, and Enable and Test buttons), then a PWM group with
 * Start, Stop, a frequency list and a duty slider. m_tests turns each button press or setting
 * change into a dongle command, and Send passes it on as one data word. m_tests also keeps the arm
 * state: RunTest gets a command only after EnableTest has armed that test. Groups go in just
 * before the content layout's last item, so the order of construction is their order on screen.
 */
#include "CJorvanePulseTestView.h"

#include "CDutySlider.h"
#include "JorvaneProfile.h"
#include "PulseShapePicture.h"
#include "UserNotifier.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using jorvane::JorvanePulseTests;

namespace {
// Each widget gets an object name so that it can be found by name, such as "PWM.Start" or a test
// key followed by ".Enable".
QPushButton* button(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The entries are added before the index is set, because an empty list has nothing to select.
QComboBox* dropDown(const QStringList& entries, int selected, const QString& name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    list->setCurrentIndex(selected);
    return list;
}
} // namespace

// The banner goes at index 0. Each test group and then the PWM group are inserted before the
// layout's last item, so that item stays at the end.
CJorvanePulseTestView::CJorvanePulseTestView(QWidget* parent)
    : CBase24View(jorvane::Profile(), regrows::FormSpec::Empty(5004), parent)
{
    ContentLayout()->insertWidget(0, new QLabel(QStringLiteral("******** TEST ONLY ********"), this));
    for (int t = 0; t < JorvanePulseTests::kTests; ++t)
        BuildTest(t);
    BuildPwm();
    // Until a firmware record says otherwise, the PWM stays hidden.
    ShowPulseControls(!Profile().controlsFrom.has_value());
}

void CJorvanePulseTestView::BuildTest(int test)
{
    const JorvanePulseTests::Test& spec = JorvanePulseTests::Tests()[std::size_t(test)];
    auto* group = new QGroupBox(spec.caption, this);
    group->setObjectName(spec.key);
    auto* line = new QHBoxLayout(group);

    auto* picture = new QLabel(group);
    picture->setObjectName(spec.key + QStringLiteral(".picture"));
    picture->setPixmap(jorvane::PulseShapePicture::Draw(test));
    line->addWidget(picture);

    auto* lists = new QGridLayout;
    // Each test has three lists. List i gets the caption "t(i+1) (us)", the entries spec.lists[i]
    // and the start position spec.initial[i]. It is kept in m_lists[test][i], where RunTest reads
    // its current index.
    for (int i = 0; i < 3; ++i) {
        lists->addWidget(new QLabel(QStringLiteral("t%1 (us)").arg(i + 1), group), i, 0);
        QComboBox* list = dropDown(spec.lists[std::size_t(i)], spec.initial[std::size_t(i)],
                                   spec.key + QStringLiteral(".t%1.list").arg(i + 1), group);
        lists->addWidget(list, i, 1);
        m_lists[std::size_t(test)][std::size_t(i)] = list;
    }
    line->addLayout(lists);

    auto* actions = new QVBoxLayout;
    // Only a test whose lowSideCommand is non-zero gets the side buttons. The QButtonGroup makes
    // High Side and Low Side exclusive, and High Side starts checked.
    if (spec.lowSideCommand != 0) {
        m_highSide = new QRadioButton(QStringLiteral("High Side"), group);
        m_highSide->setObjectName(spec.key + QStringLiteral(".HighSide"));
        auto* lowSide = new QRadioButton(QStringLiteral("Low Side"), group);
        lowSide->setObjectName(spec.key + QStringLiteral(".LowSide"));
        auto* sides = new QButtonGroup(group);
        sides->addButton(m_highSide);
        sides->addButton(lowSide);
        m_highSide->setChecked(true);
        actions->addWidget(m_highSide);
        actions->addWidget(lowSide);
    }
    QPushButton* enable = button(QStringLiteral("Enable"), spec.key + QStringLiteral(".Enable"), group);
    QPushButton* run = button(QStringLiteral("Test"), spec.key + QStringLiteral(".Test"), group);
    // The lambdas capture the test index by value, so each group's buttons drive only their own
    // test.
    connect(enable, &QPushButton::clicked, this, [this, test] { EnableTest(test); });
    connect(run, &QPushButton::clicked, this, [this, test] { RunTest(test); });
    m_enable[std::size_t(test)] = enable;
    actions->addWidget(enable);
    actions->addWidget(run);
    actions->addStretch();
    line->addLayout(actions);
    line->addStretch();
    ContentLayout()->insertWidget(ContentLayout()->count() - 1, group);
}

void CJorvanePulseTestView::BuildPwm()
{
    m_pwmGroup = new QGroupBox(QStringLiteral("PWM Controls"), this);
    m_pwmGroup->setObjectName(QStringLiteral("PWM"));
    auto* layout = new QVBoxLayout(m_pwmGroup);

    auto* top = new QHBoxLayout;
    QPushButton* start = button(QStringLiteral("Start"), QStringLiteral("PWM.Start"), m_pwmGroup);
    QPushButton* stop = button(QStringLiteral("Stop"), QStringLiteral("PWM.Stop"), m_pwmGroup);
    top->addWidget(start);
    top->addWidget(stop);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("PWM Freq (Hz)"), m_pwmGroup));
    m_frequency = dropDown(JorvanePulseTests::Frequencies(), JorvanePulseTests::kInitialFrequency,
                           QStringLiteral("PWM.Freq.list"), m_pwmGroup);
    top->addWidget(m_frequency);
    top->addStretch();
    layout->addLayout(top);

    QStringList scale;
    // The scale runs 10, 20, … up to 10 * kDutyPositions. For example, p = 0 gives "10".
    for (int p = 0; p < JorvanePulseTests::kDutyPositions; ++p)
        scale << QString::number(10 * (p + 1));
    m_duty = new CDutySlider(QStringLiteral("Duty Cycle (%)"), scale, m_pwmGroup);
    m_duty->Slider()->setObjectName(QStringLiteral("PWM.Duty"));
    m_duty->SetPosition(JorvanePulseTests::kInitialDuty);
    layout->addWidget(m_duty);
    auto* note = new QLabel(QStringLiteral("After changing frequency or duty cycle settings, press the Start button in "
                                           "order for them to take effect."),
                            m_pwmGroup);
    note->setWordWrap(true);
    layout->addWidget(note);
    ContentLayout()->insertWidget(ContentLayout()->count() - 1, m_pwmGroup);

    // Start sends the frequency list's current index and the slider position as they are at the
    // moment of the press.
    connect(start, &QPushButton::clicked, this,
            [this] { Send(m_tests.Start(m_frequency->currentIndex(), m_duty->Position())); });
    connect(stop, &QPushButton::clicked, this, [this] { Send(m_tests.Stop()); });
    // One command per new position, however the slider was moved.
    connect(m_duty, &CDutySlider::moved, this, [this] { PwmSettingChanged(); });
    // QComboBox::activated fires only when the user picks an entry, not when setCurrentIndex is
    // called in code.
    connect(m_frequency, &QComboBox::activated, this, [this] { PwmSettingChanged(); });
}

// m_pwmGroup is null until BuildPwm has run, so a call made before that changes nothing.
void CJorvanePulseTestView::ShowPulseControls(bool show)
{
    if (m_pwmGroup)
        m_pwmGroup->setVisible(show);
}

void CJorvanePulseTestView::EnableTest(int test)
{
    // The test is armed in m_tests, and its Enable button stays greyed out until a Test press has
    // sent a pulse.
    m_tests.Enable(test);
    m_enable[std::size_t(test)]->setEnabled(false);
}

void CJorvanePulseTestView::RunTest(int test)
{
    std::array<int, 3> positions{};
    for (int i = 0; i < 3; ++i)
        positions[std::size_t(i)] = m_lists[std::size_t(test)][std::size_t(i)]->currentIndex();
    // When there is no side button at all, the test fires as High Side. Fire returns no command
    // for a test that is not armed, and the user is then told to press Enable.
    const std::optional<JorvanePulseTests::Command> command =
        m_tests.Fire(test, positions, !m_highSide || m_highSide->isChecked());
    if (!command) {
        userNotifier().messageBox(QStringLiteral("You must click the Enable button before sending a test pulse."),
                                  NoticeIcon::None, NoticeButtons::Ok, UserNotifier::defaultCaption());
        return;
    }
    // After a pulse is sent, Enable is usable again so the test can be armed for the next one.
    m_enable[std::size_t(test)]->setEnabled(true);
    Send(*command);
}

void CJorvanePulseTestView::PwmSettingChanged()
{
    // SettingChanged may return no command. Something is sent only when a command comes back.
    if (const auto command = m_tests.SettingChanged(m_frequency->currentIndex(), m_duty->Position()))
        Send(*command);
}

void CJorvanePulseTestView::Send(const JorvanePulseTests::Command& command)
{
    SendDataWord(command.command, command.value);
}
