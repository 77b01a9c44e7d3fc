/*
 * Shows each chip register as a row of bit cells with Read, Write and Clear buttons, beside
 * configuration combos, parallel control and current panels. m_fields holds the cell and combo
 * state: user clicks and choices go into it, and ShowFields repaints the widgets from it. Register
 * reads go out through SendFrame, which tags each frame and records it in m_slot, and PaintReply
 * asks the slot what a reply's tag calls for. Parallel control and PWM go to m_bridge with a
 * Controls snapshot. Both pollers run only while the view is shown.
 */
#include "CRendleRegisterView.h"

#include "BitCellRowLayout.h"
#include "BoxFlowLayout.h"
#include "CDigiStatic.h"
#include "CDutySlider.h"
#include "CLedButton.h"
#include "CWrapBitCell.h"
#include "LampIcon.h"
#include "SmallModule.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
using R = RendleRegisters;
using Combo = RendleFields::Combo;

// The registers the poller reads once when it starts, in this order.
constexpr std::array<int, 4> kFirstPass = {R::Control, R::FaultMask, R::DeviceId, R::Status};
// Tags count up and wrap to 0 here, so the increment in SendFrame never overflows an int.
constexpr int kTagLimit = 1 << 30;

// The continuous button starts with the first caption. After the user stops continuous reading it
// shows the second.
const QString kContinuousOff = QStringLiteral("Read Current Continuously");
const QString kContinuousStopped = QStringLiteral("Read ADC Continuously");

QPushButton* button(const QString& text, int id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    return b;
}

// Adds the radio to the given group, so the two radios of a choice are exclusive.
QRadioButton* radio(const QString& text, int id, QButtonGroup* group, QWidget* parent)
{
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::number(id));
    group->addButton(r);
    return r;
}
} // namespace

// The bridge gets two callbacks, one setting digital outputs and one sending data words, both
// through Small(). Each poller calls its own step.
CRendleRegisterView::CRendleRegisterView(QWidget* parent)
    : CBaseView(parent),
      m_bridge({[](std::uint32_t values, std::uint32_t mask) { Small().SetDigitalOutputs(values, mask); },
                [](std::uint8_t command, std::uint32_t value) { Small().SendDataWordCommand(command, value); }}),
      m_statusPoller([this] { return PollStep(); }),
      m_currentPoller([this] { return CurrentStep(); })
{
    BuildWidgets();
}

CRendleRegisterView::~CRendleRegisterView()
{
    m_statusPoller.Stop();
    m_currentPoller.Stop();
}

// m_now is copied before the move; the other order would store a moved-from clock. m_slot's timing
// reads this copy.
void CRendleRegisterView::SetClock(Clock now)
{
    m_now = now;
    CBaseView::SetClock(std::move(now));
}

// ---- Widgets ------------------------------------------------------------------------------------

void CRendleRegisterView::BuildWidgets()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // One box per register, in register order.
    for (int reg = 0; reg < R::kRows; ++reg)
        layout->addWidget(BuildRegisterBox(reg, page));
    // Side by side where the window has room, else the last under the others.
    auto* panels = new BoxFlowLayout;
    panels->addWidget(BuildSettingsBox(page));
    panels->addWidget(BuildParallelBox(page));
    panels->addWidget(BuildCurrentBox(page));
    layout->addLayout(panels);
    layout->addStretch();
    SetScrollingPage(page);
}

QComboBox* CRendleRegisterView::MakeCombo(Combo combo, QWidget* parent)
{
    // Combos() is indexed by the combo's enum value, as m_combos is.
    const RendleFields::ComboSpec& spec = RendleFields::Combos()[std::size_t(combo)];
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(spec.id));
    for (const char* entry : spec.entries)
        box->addItem(QString::fromLatin1(entry));
    // Only the user's picks write cells; the view's own updates go through setCurrentIndex.
    connect(box, &QComboBox::activated, this, [this, combo](int index) { ChooseEntry(combo, index); });
    m_combos[std::size_t(combo)] = box;
    return box;
}

QWidget* CRendleRegisterView::BuildRegisterBox(int reg, QWidget* parent)
{
    const R::RowSpec& spec = R::Rows()[std::size_t(reg)];
    auto* box = new QGroupBox(QString::fromLatin1(spec.caption), parent);
    auto* layout = new QVBoxLayout(box);
    // Even columns, in two lines where the window is narrow.
    auto* cellRow = new BitCellRowLayout(R::kCells);
    layout->addLayout(cellRow);
    std::vector<CWrapBitCell*> cells;
    for (int bit = 0; bit < R::kCells; ++bit) {
        auto* cell = new CWrapBitCell(QString::fromLatin1(spec.labels[bit]), box);
        // Cell ids run on from firstCellId: bit b gets firstCellId + b.
        cell->setObjectName(QString::number(spec.firstCellId + bit));
        cell->FitLongWords();
        cellRow->SetCell(bit, cell); // bit 0 at the right
        cells.push_back(cell);
        // The cell's new state goes into m_fields, then ShowFields repaints every cell and combo
        // from it.
        connect(cell, &CColorStatic::clicked, this, [this, reg, bit, cell] {
            m_fields.CellClicked(reg, bit, cell->IsSet());
            ShowFields();
        });
        m_cells[std::size_t(reg)][std::size_t(bit)] = cell;
    }
    auto* buttons = new QHBoxLayout;
    auto* read = button(QStringLiteral("Read"), spec.readId, box);
    connect(read, &QPushButton::clicked, this, [this, reg] { ReadRegister(reg); });
    buttons->addWidget(read);
    // A zero id means the register has no such button.
    if (spec.writeId) {
        auto* write = button(QStringLiteral("Write"), spec.writeId, box);
        connect(write, &QPushButton::clicked, this, [this, reg] { WriteRegister(reg); });
        buttons->addWidget(write);
    }
    if (spec.clearId) {
        auto* clear = button(QStringLiteral("Clear Bits"), spec.clearId, box);
        connect(clear, &QPushButton::clicked, this, [this, reg] { ClearRegister(reg); });
        buttons->addWidget(clear);
    }
    buttons->addStretch();
    // The fault mask row also carries the over-voltage combo.
    if (reg == R::FaultMask) {
        buttons->addWidget(new QLabel(QStringLiteral("Over Voltage Protection"), box));
        buttons->addWidget(MakeCombo(RendleFields::OverVoltage, box));
    }
    CWrapBitCell::ShareWidth(cells);
    layout->addLayout(buttons);
    return box;
}

QWidget* CRendleRegisterView::BuildSettingsBox(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Configuration"), parent);
    auto* grid = new QGridLayout(box);
    int line = 0;
    for (Combo combo : {RendleFields::CurrentLimit, RendleFields::SlewRate, RendleFields::InputMode,
                        RendleFields::InputSelection, RendleFields::Direction}) {
        grid->addWidget(new QLabel(QString::fromLatin1(RendleFields::Combos()[std::size_t(combo)].caption), box), line, 0);
        grid->addWidget(MakeCombo(combo, box), line, 1);
        ++line;
    }
    auto* standby = new QGroupBox(QStringLiteral("Standby Open Load Test"), box);
    auto* standbyRow = new QHBoxLayout(standby);
    standbyRow->addWidget(new QLabel(QStringLiteral("Activate"), standby));
    standbyRow->addWidget(MakeCombo(RendleFields::Activate, standby));
    grid->addWidget(standby, line, 0, 1, 2);
    return box;
}

QWidget* CRendleRegisterView::BuildParallelBox(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Parallel Control"), parent);
    auto* grid = new QGridLayout(box);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), box);
    auto* directionRow = new QHBoxLayout(direction);
    auto* directionGroup = new QButtonGroup(direction);
    m_forward = radio(QStringLiteral("Forward"), 3018, directionGroup, direction);
    auto* reverse = radio(QStringLiteral("Reverse"), 3021, directionGroup, direction);
    connect(m_forward, &QRadioButton::clicked, this, [this] { m_bridge.SetDirection(true); });
    connect(reverse, &QRadioButton::clicked, this, [this] { m_bridge.SetDirection(false); });
    directionRow->addWidget(m_forward);
    directionRow->addWidget(reverse);
    grid->addWidget(direction, 0, 0);

    auto* enable = new QGroupBox(QStringLiteral("Enable"), box);
    auto* enableRow = new QHBoxLayout(enable);
    auto* enableGroup = new QButtonGroup(enable);
    m_enableYes = radio(QStringLiteral("Yes"), 3022, enableGroup, enable);
    auto* enableNo = radio(QStringLiteral("No"), 3023, enableGroup, enable);
    connect(m_enableYes, &QRadioButton::clicked, this, [this] { m_bridge.SetEnable(true, Controls()); });
    // Besides the bridge, No also updates m_fields through EnableNo and repaints.
    connect(enableNo, &QRadioButton::clicked, this, [this] {
        m_bridge.SetEnable(false, Controls());
        m_fields.EnableNo();
        ShowFields();
    });
    enableRow->addWidget(m_enableYes);
    enableRow->addWidget(enableNo);
    grid->addWidget(enable, 0, 1);

    auto* disable = new QGroupBox(QStringLiteral("Disable"), box);
    auto* disableRow = new QHBoxLayout(disable);
    auto* disableGroup = new QButtonGroup(disable);
    auto* disableYes = radio(QStringLiteral("Yes"), 3024, disableGroup, disable);
    m_disableNo = radio(QStringLiteral("No"), 3025, disableGroup, disable);
    connect(disableYes, &QRadioButton::clicked, this, [this] { m_bridge.SetDisable(true, Controls()); });
    connect(m_disableNo, &QRadioButton::clicked, this, [this] { m_bridge.SetDisable(false, Controls()); });
    disableRow->addWidget(disableYes);
    disableRow->addWidget(m_disableNo);
    grid->addWidget(disable, 0, 2);

    grid->addWidget(new QLabel(QString::fromLatin1(RendleFields::Combos()[RendleFields::Recirculation].caption), box), 1, 0);
    grid->addWidget(MakeCombo(RendleFields::Recirculation, box), 1, 1);

    auto* pwm = new QGroupBox(QStringLiteral("PWM"), box);
    auto* pwmGrid = new QGridLayout(pwm);
    pwmGrid->addWidget(new QLabel(QStringLiteral("Frequency (Hz)"), pwm), 0, 0);
    m_frequency = new QLineEdit(pwm);
    m_frequency->setObjectName(QStringLiteral("3009"));
    // At most five digits, and the pattern allows an empty field.
    m_frequency->setMaxLength(5);
    // Digits only: the field is read as a whole number.
    m_frequency->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_frequency));
    pwmGrid->addWidget(m_frequency, 0, 1);
    m_duty = new CDutySlider(QStringLiteral("Duty Cycle (%)"), {"10", "20", "30", "40", "50", "60", "70", "80", "90"}, pwm);
    m_duty->Slider()->setObjectName(QStringLiteral("3026"));
    connect(m_duty, &CDutySlider::moved, this, [this] { m_bridge.DutyMoved(Controls()); });
    pwmGrid->addWidget(m_duty, 1, 0, 1, 2);
    // The fields take the width, as the slider does, not their captions.
    pwmGrid->setColumnStretch(1, 1);
    auto* start = button(QStringLiteral("Start"), 3019, pwm);
    auto* stop = button(QStringLiteral("Stop"), 3020, pwm);
    connect(start, &QPushButton::clicked, this, [this] { m_bridge.Start(Controls()); });
    connect(stop, &QPushButton::clicked, this, [this] { m_bridge.Stop(Controls()); });
    auto* startStop = new QHBoxLayout;
    startStop->addWidget(start);
    startStop->addWidget(stop);
    pwmGrid->addLayout(startStop, 2, 0, 1, 2);
    grid->addWidget(pwm, 2, 0, 1, 3);
    return box;
}

QWidget* CRendleRegisterView::BuildCurrentBox(QWidget* parent)
{
    auto* box = new QGroupBox(QStringLiteral("Current"), parent);
    auto* column = new QVBoxLayout(box);
    m_lamp = new CLedButton(QStringLiteral("Status Fault"), box);
    m_lamp->setObjectName(QStringLiteral("3030"));
    column->addWidget(m_lamp);
    m_readCurrent = button(QStringLiteral("Read Current"), 3028, box);
    connect(m_readCurrent, &QPushButton::clicked, this, &CRendleRegisterView::ReadCurrent);
    column->addWidget(m_readCurrent);
    m_continuous = button(kContinuousOff, 3029, box);
    connect(m_continuous, &QPushButton::clicked, this, &CRendleRegisterView::ToggleContinuousCurrent);
    column->addWidget(m_continuous);
    column->addWidget(new QLabel(QStringLiteral("Current Feedback (mA):"), box));
    m_display = new CDigiStatic(box);
    m_display->setObjectName(QStringLiteral("3032"));
    m_display->setMinimumSize(120, 40);
    column->addWidget(m_display);
    m_currentText = new QLabel(box);
    m_currentText->setObjectName(QStringLiteral("1824"));
    // Hidden, but OnAdcValue keeps its text in step with the display.
    m_currentText->hide();
    column->addWidget(m_currentText);
    column->addStretch();
    return box;
}

void CRendleRegisterView::OnInitialUpdate()
{
    // Runs once; a second call returns at once.
    if (initialised)
        return;
    ShowFields();
    // setChecked does not emit clicked, so the bridge is not told of these defaults. Init then
    // sets it up, and the frequency field is filled from the bridge afterwards.
    m_forward->setChecked(true);
    m_enableYes->setChecked(true);
    m_disableNo->setChecked(true);
    m_bridge.Init();
    m_frequency->setText(m_bridge.FrequencyText());
    m_duty->SetPosition(4);
    m_lamp->SetStateIcon(0, LampIcon::Make(LampIcon::kRed));
    m_lamp->SetStateIcon(1, LampIcon::Make(LampIcon::kGreen));
    // Unlike the test view, this lamp starts in state 1, green.
    m_lamp->SetLedState(1);
    m_display->SetColor(0xC0C0C0, 0x000000);
    m_display->SetBkColor(0xC0C0C0);
    m_display->SetText(QStringLiteral("0.00"));
    initialised = true;
}

void CRendleRegisterView::ShowFields()
{
    // A cell is set only where it differs from m_fields. setCurrentIndex does not emit activated,
    // so the repaint does not loop back into ChooseEntry.
    for (int reg = 0; reg < R::kRows; ++reg)
        for (int bit = 0; bit < R::kCells; ++bit)
            if (Cell(reg, bit)->IsSet() != m_fields.Cell(reg, bit))
                Cell(reg, bit)->SetState(m_fields.Cell(reg, bit));
    for (int c = 0; c < RendleFields::kCombos; ++c)
        m_combos[std::size_t(c)]->setCurrentIndex(m_fields.Selection(Combo(c)));
    m_combos[RendleFields::Recirculation]->setEnabled(m_fields.RecirculationEnabled());
}

// A snapshot of the widgets' current settings, taken fresh for each bridge call.
RendleBridge::Controls CRendleRegisterView::Controls() const
{
    RendleBridge::Controls c;
    c.dutyPosition = m_duty->Position();
    c.forward = m_forward->isChecked();
    c.recirculation = m_combos[RendleFields::Recirculation]->currentIndex();
    c.inputMode = m_combos[RendleFields::InputMode]->currentIndex();
    c.frequencyText = m_frequency->text();
    return c;
}

// ---- Registers ----------------------------------------------------------------------------------

WireLedger::Key CRendleRegisterView::SendFrame(std::uint16_t word, bool readFrame, WireLedger::TurnRule turn)
{
    const int tag = m_nextTag;
    m_nextTag = (m_nextTag + 1) % kTagLimit;
    // Entered first: the reply may be handled before the host returns.
    m_slot.FrameSent(tag, readFrame);
    // A zero key means the host did not take the word. The slot forgets the tag and 0 is returned,
    // which ReadRegister treats as failure.
    if (const WireLedger::Key key = SendWord(word, tag, turn))
        return key;
    m_slot.FrameFailed(tag);
    return 0;
}

void CRendleRegisterView::ReadRegister(int reg)
{
    if (reg < 0 || reg >= R::kRows)
        return;
    // The start time lets Busy tell later whether this read is still pending.
    m_slot.Start(reg, m_now());
    // The chip answers a frame during the next one: the read word goes out twice in one turn at
    // the wire, so that the answer comes in the reply to the second and no other sender's word
    // can take it.
    if (const WireLedger::Key read = SendFrame(R::ReadWord(reg), true, {.holdForNext = true}))
        SendFrame(R::ReadWord(reg), false, {.joins = read});
}

void CRendleRegisterView::WriteRegister(int reg)
{
    // Only writable registers are written, and the word is built from the cells in m_fields.
    if (reg < 0 || reg >= R::kRows || !R::Writable(reg))
        return;
    SendFrame(R::WriteWord(reg, m_fields.Cells(reg)), false);
}

void CRendleRegisterView::ClearRegister(int reg)
{
    // Only the local cells change; nothing goes to the chip until Write.
    m_fields.Clear(reg);
    ShowFields();
}

void CRendleRegisterView::ChooseEntry(Combo combo, int index)
{
    m_fields.Choose(combo, index);
    ShowFields();
}

void CRendleRegisterView::PaintReply()
{
    switch (m_slot.Reply(ReplyTag())) {
    case RendleReadSlot::Next::SendFollowUp:
        // Nothing else followed the read frame: send it once more to clock the answer out.
        SendFrame(R::ReadWord(m_slot.Register()), false);
        break;
    case RendleReadSlot::Next::Paint: {
        // The register is taken before Reset.
        const int reg = m_slot.Register();
        m_slot.Reset();
        std::uint16_t value = 0;
        // Reply bit i sets bit i of the value, so bits {1,0,1} give 5. A shorter reply leaves the
        // high bits 0.
        for (int bit = 0; bit < R::kCells && std::size_t(bit) < m_replyBits.size(); ++bit)
            if (m_replyBits[std::size_t(bit)])
                value |= std::uint16_t(1u << bit);
        m_fields.Painted(reg, value);
        ShowFields();
        break;
    }
    case RendleReadSlot::Next::Nothing:
        break;
    }
}

// ---- Current and fault input --------------------------------------------------------------------

void CRendleRegisterView::ReadCurrent()
{
    // One request, then PumpOneMessage.
    Small().SendDataWordCommand(kAdcCommand, kAdcLoadCurrent);
    PumpOneMessage();
}

void CRendleRegisterView::ToggleContinuousCurrent()
{
    m_adcContinuous = !m_adcContinuous;
    if (m_adcContinuous) {
        m_continuous->setText(QStringLiteral("Stop"));
        m_readCurrent->setEnabled(false);
        // If the view is hidden, OnShowWindow starts the current poller when it is shown.
        if (m_shown)
            m_currentPoller.Start();
    } else {
        m_continuous->setText(kContinuousStopped);
        m_readCurrent->setEnabled(true);
        m_currentPoller.Stop();
    }
}

void CRendleRegisterView::OnAdcValue(float value)
{
    // Scaled by 0.98 before rounding to one decimal: 100 shows as 98.0.
    const QString text = QString::asprintf("%.1f", double(value * 0.98f));
    m_display->SetText(text);
    m_currentText->setText(text);
}

void CRendleRegisterView::OnDigitalInput(bool on) { m_lamp->SetLedState(on ? 1 : 0); }

// ---- Polling ------------------------------------------------------------------------------------

void CRendleRegisterView::OnShowWindow(bool show)
{
    CBaseView::OnShowWindow(show);
    // Kept so ToggleContinuousCurrent knows whether to start its poller.
    m_shown = show;
    if (show) {
        // The first pass restarts only when polling was stopped, not on every show.
        if (!m_statusPoller.Running()) {
            m_firstPass = 0;
            m_statusPoller.Start();
        }
        if (m_adcContinuous)
            m_currentPoller.Start();
        return;
    }
    // Another view gets the replies and status packets from now on.
    m_statusPoller.Stop();
    m_currentPoller.Stop();
    // A read in hand is dropped, since its reply would not come to this view.
    m_slot.Reset();
}

// The first pass reads Control, FaultMask, DeviceId and Status, one per step and kReadSpacingMs
// apart. A busy slot delays the next read without using a turn. The step that reads Status also
// sends the input command and returns kPollMs. Later steps only send the input command.
int CRendleRegisterView::PollStep()
{
    if (m_firstPass < int(kFirstPass.size())) {
        // One read at a time: a read still in hand (the user's, say) is let finish first.
        if (m_slot.Busy(m_now()))
            return kReadSpacingMs;
        ReadRegister(kFirstPass[std::size_t(m_firstPass++)]);
        if (m_firstPass < int(kFirstPass.size()))
            return kReadSpacingMs;
    }
    Small().SendDataWordCommand(kInputCommand, 0);
    return kPollMs;
}

// Repeats the single current read every kPollMs while continuous reading is on and the view is
// shown.
int CRendleRegisterView::CurrentStep()
{
    Small().SendDataWordCommand(kAdcCommand, kAdcLoadCurrent);
    return kPollMs;
}
