/*
 * Builds the Orrick PWM test page and drives the dongle from it. Each line radio sends its table
 * command and value, Start and Stop send the PWM command, and while the PWM runs a new frequency
 * or duty is sent at once. Answers come back through CBaseView::OnStatusPacket, which calls
 * OnAdcValue for the motor current and OnDigitalInput for the status lamp. The poller runs from
 * show to hide, so requests go out only while this view takes the replies.
 */
#include "COrrickPulseTestView.h"

#include "CDigiStatic.h"
#include "CDutySlider.h"
#include "CLedButton.h"
#include "LampIcon.h"
#include "OrrickPulseTest.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Names each button by its numeric id, as the radios are named, so findChild can look a widget up
// by that number.
QPushButton* button(const QString& text, int id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    return b;
}
} // namespace

// The poller is handed PollStep, which returns kPollMs. The page is built here, so every widget
// exists before OnInitialUpdate.
COrrickPulseTestView::COrrickPulseTestView(QWidget* parent)
    : CBaseView(regrows::FormSpec::Empty(5004), parent), m_poller([this] { return PollStep(); })
{
    BuildWidgets();
}

// Stopped here because its step captures this and sends through the view.
COrrickPulseTestView::~COrrickPulseTestView() { m_poller.Stop(); }

void COrrickPulseTestView::BuildWidgets()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    // The control inputs: one group of two radios a line.
    auto* lines = new QGridLayout;
    // Both maps are keyed by group caption. A group's box and button group are made when its first
    // button turns up.
    QMap<QString, QGroupBox*> boxes;
    QMap<QString, QButtonGroup*> radios;
    const auto& buttons = OrrickPulseTest::Buttons();
    for (int i = 0; i < int(buttons.size()); ++i) {
        const OrrickPulseTest::LineButton& b = buttons[std::size_t(i)];
        const QString group = QString::fromLatin1(b.group);
        // A new key inserts a null pointer, which is how a new group is detected. Assigning
        // through the reference stores the box in the map.
        QGroupBox*& box = boxes[group];
        if (!box) {
            box = new QGroupBox(group, page);
            new QHBoxLayout(box);
            radios[group] = new QButtonGroup(box);
            // The position comes from the count at creation, so boxes fill four to a row in table
            // order, not in the map's sorted order. Input Invert lands at (1,0) and Braking at
            // (1,2).
            const int index = int(boxes.size()) - 1;
            lines->addWidget(box, index / 4, index % 4);
        }
        auto* radio = new QRadioButton(QString::fromLatin1(b.caption), box);
        radio->setObjectName(QString::number(b.id));
        radios[group]->addButton(radio);
        box->layout()->addWidget(radio);
        // The lambda keeps the table index, and SendLine looks the command up again from it.
        connect(radio, &QRadioButton::clicked, this, [this, i] { SendLine(i); });
    }
    layout->addLayout(lines);

    auto* bottom = new QHBoxLayout;
    auto* pwm = new QGroupBox(QStringLiteral("PWM Controls"), page);
    auto* pwmGrid = new QGridLayout(pwm);
    auto* start = button(QStringLiteral("Start"), 2088, pwm);
    auto* stop = button(QStringLiteral("Stop"), 2089, pwm);
    connect(start, &QPushButton::clicked, this, &COrrickPulseTestView::StartPwm);
    connect(stop, &QPushButton::clicked, this, &COrrickPulseTestView::StopPwm);
    auto* startStop = new QHBoxLayout;
    startStop->addWidget(start);
    startStop->addWidget(stop);
    startStop->addStretch();
    pwmGrid->addLayout(startStop, 0, 0, 1, 2);
    pwmGrid->addWidget(new QLabel(QStringLiteral("PWM Freq (Hz)"), pwm), 1, 0);
    m_frequency = new QComboBox(pwm);
    m_frequency->setObjectName(QStringLiteral("2840"));
    for (const char* entry : OrrickPulseTest::FrequencyEntries())
        m_frequency->addItem(QString::fromLatin1(entry));
    // activated fires only on a user's choice, so setCurrentIndex in OnInitialUpdate sends
    // nothing. While stopped, a new choice waits for Start.
    connect(m_frequency, &QComboBox::activated, this, [this] {
        if (m_running)
            SendPwm();
    });
    pwmGrid->addWidget(m_frequency, 1, 1);
    m_duty = new CDutySlider(QStringLiteral("Duty Cycle (%)"), {"10", "20", "30", "40", "50", "60", "70", "80", "90"}, pwm);
    m_duty->Slider()->setObjectName(QStringLiteral("2097"));
    connect(m_duty, &CDutySlider::moved, this, [this] {
        if (m_running)
            SendPwm();
    });
    pwmGrid->addWidget(m_duty, 2, 0, 1, 2);
    // The fields take the width, as the slider does, not their captions.
    pwmGrid->setColumnStretch(1, 1);
    auto* note = new QLabel(
        QStringLiteral("After changing frequency or duty cycle settings, press the Start button in order for them to take effect."),
        pwm);
    note->setWordWrap(true);
    pwmGrid->addWidget(note, 3, 0, 1, 2);
    bottom->addWidget(pwm);

    auto* status = new QGroupBox(QStringLiteral("Status"), page);
    auto* statusColumn = new QVBoxLayout(status);
    m_lamp = new CLedButton(QStringLiteral("STATUS"), status);
    m_lamp->setObjectName(QStringLiteral("2838"));
    statusColumn->addWidget(m_lamp);
    statusColumn->addWidget(new QLabel(QStringLiteral("Motor Current (mA)"), status));
    m_display = new CDigiStatic(status);
    m_display->setObjectName(QStringLiteral("2101"));
    m_display->setMinimumSize(120, 40);
    statusColumn->addWidget(m_display);
    m_currentText = new QLabel(status);
    m_currentText->setObjectName(QStringLiteral("2070"));
    statusColumn->addWidget(m_currentText);
    statusColumn->addStretch();
    bottom->addWidget(status);
    layout->addLayout(bottom);

    // Index 0 puts the page ahead of anything already in the base's content layout.
    ContentLayout()->insertWidget(0, page);
}

void COrrickPulseTestView::OnInitialUpdate()
{
    CBaseView::OnInitialUpdate();
    // Position 4 is the "50" duty and index 2 the "4KHz" entry, so the first Start sends 4 << 8 |
    // 5 = 1029.
    m_duty->SetPosition(4);
    m_frequency->setCurrentIndex(2);
    // State 0 is red and 1 is green. The lamp starts red until a status answer sets it.
    m_lamp->SetStateIcon(0, LampIcon::Make(LampIcon::kRed));
    m_lamp->SetStateIcon(1, LampIcon::Make(LampIcon::kGreen));
    m_lamp->SetLedState(0);
    // The lines as the board starts; nothing is sent for them.
    const auto& buttons = OrrickPulseTest::Buttons();
    // setChecked does not emit clicked, so SendLine is not called for these radios.
    for (const OrrickPulseTest::LineButton& b : buttons)
        if (b.checkedAtStart)
            if (auto* radio = findChild<QRadioButton*>(QString::number(b.id)))
                radio->setChecked(true);
    m_display->SetColor(0x003400, 0x00FF00);
    m_display->SetBkColor(0x000000);
    m_display->SetText(QStringLiteral("0.0"));
}

void COrrickPulseTestView::SendLine(int button)
{
    const auto& buttons = OrrickPulseTest::Buttons();
    // Indexes outside the table are ignored.
    if (button < 0 || button >= int(buttons.size()))
        return;
    SendDataWord(buttons[std::size_t(button)].command, buttons[std::size_t(button)].value);
}

void COrrickPulseTestView::SendPwm()
{
    // For example, index 5 ("20KHz") and position 0 ("10") give 20 << 8 | 9 = 5129.
    SendDataWord(OrrickPulseTest::kPwmCommand, OrrickPulseTest::PwmValue(m_frequency->currentIndex(), m_duty->Position()));
}

void COrrickPulseTestView::StartPwm()
{
    // The flag is set first. From then on, the frequency and duty handlers resend on every change.
    m_running = true;
    SendPwm();
}

void COrrickPulseTestView::StopPwm()
{
    m_running = false;
    // Stopping sends the PWM command with a zero value instead of a frequency and duty.
    SendDataWord(OrrickPulseTest::kPwmCommand, 0);
}

void COrrickPulseTestView::OnAdcValue(float value)
{
    // One decimal, shared by the label and the display: 12.34 shows as 12.3.
    const QString text = QString::asprintf("%.1f", double(value));
    m_currentText->setText(text);
    m_display->SetText(text);
}

// true shows the green state set up in OnInitialUpdate.
void COrrickPulseTestView::OnDigitalInput(bool on) { m_lamp->SetLedState(on ? 1 : 0); }

void COrrickPulseTestView::OnShowWindow(bool show)
{
    CBaseView::OnShowWindow(show);
    if (show)
        m_poller.Start();
    else
        m_poller.Stop(); // another view would get the answers
}

// Status first, then the current on kCurrentChannel. Both answers arrive as status packets and
// reach the two handlers above.
int COrrickPulseTestView::PollStep()
{
    SendDataWord(OrrickPulseTest::kStatusCommand, 0);
    SendDataWord(OrrickPulseTest::kCurrentCommand, OrrickPulseTest::kCurrentChannel);
    return kPollMs;
}
