/*
 * Builds and drives the Kestrow register page. Each of the three registers gets a row of eight bit
 * cells, then come the eight digital-output radio pairs, INIT with its desaturation choice, and
 * the PWM controls. Read sends a row's read word tagged with the row and marks it pending;
 * PaintReply later fills only a pending row whose tag comes back. Write sends what
 * KestrowRegisters::WriteWords makes of the cells, while Clear only blanks cells locally.
 * m_outputs and m_pwmWord keep the last sent state, so each click changes one bit and resends the
 * whole value.
 */
#include "CKestrowRegisterView.h"

#include "CWrapBitCell.h"
#include "KestrowInitScript.h"
#include "KestrowOutputs.h"
#include "SmallModule.h"
#include "SmallPwm.h"

#include <QButtonGroup>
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
// Top bit of the PWM data word: Start sets it and Stop clears it, leaving the frequency bits in
// place.
constexpr std::uint32_t kPwmRunning = 0x80000000u;
// The command that SendDataWordCommand carries the PWM word under.
constexpr std::uint8_t kPwmCommand = 3;

// The id becomes the object name as a decimal string, e.g. 3019 gives "3019".
QPushButton* button(const QString& text, int id, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::number(id));
    return b;
}
} // namespace

CKestrowRegisterView::CKestrowRegisterView(QWidget* parent) : CBaseView(parent)
{
    BuildWidgets();
}

CKestrowRegisterView::~CKestrowRegisterView() = default;

void CKestrowRegisterView::BuildWidgets()
{
    auto* page = new QVBoxLayout(this);
    // Rows follow Rows() order, so r is also the KestrowRegisters::Row value and the index into
    // m_cells and m_readPending.
    for (int r = 0; r < KestrowRegisters::kRows; ++r) {
        const KestrowRegisters::RowSpec& spec = KestrowRegisters::Rows()[std::size_t(r)];
        auto* box = new QGroupBox(QString::fromLatin1(spec.caption), this);
        auto* grid = new QGridLayout(box);
        // Grid row 1 shows the register's reset value bit by bit under the cells.
        grid->addWidget(new QLabel(QStringLiteral("Reset Value"), box), 1, 0);
        for (int bit = 0; bit < 8; ++bit) {
            auto* cell = new CWrapBitCell(QString::fromLatin1(spec.labels[bit]), box);
            cell->setObjectName(QString::number(spec.firstCellId + bit));
            cell->SetSetColor(KestrowRegisters::kSetColor);
            // A set bit in readOnlyMask locks that cell; e.g. the Mode row's 0xF0 locks cells 4 to
            // 7.
            cell->SetReadOnly((spec.readOnlyMask >> bit) & 1u);
            // Bit 7 lands in column 1 and bit 0 in column 8, leaving column 0 for the "Reset
            // Value" label.
            const int column = 8 - bit; // bit 0 at the right
            grid->addWidget(cell, 0, column);
            grid->setColumnStretch(column, 1);
            // E.g. the Status Latch reset value 0x80 shows 1 under bit 7 and 0 under the rest.
            auto* digit = new QLabel(QString::number((spec.resetValue >> bit) & 1u), box);
            digit->setAlignment(Qt::AlignCenter);
            grid->addWidget(digit, 1, column);
            m_cells[std::size_t(r)][std::size_t(bit)] = cell;
        }
        auto* buttons = new QHBoxLayout;
        auto* read = button(QStringLiteral("Read"), spec.readId, box);
        auto* write = button(QStringLiteral("Write"), spec.writeId, box);
        auto* clear = button(QStringLiteral("Clear Bits"), spec.clearId, box);
        // r is captured by value, so each row's buttons act only on their own row.
        connect(read, &QPushButton::clicked, this, [this, r] { ReadRow(r); });
        connect(write, &QPushButton::clicked, this, [this, r] { WriteRow(r); });
        connect(clear, &QPushButton::clicked, this, [this, r] { ClearRow(r); });
        buttons->addWidget(read);
        buttons->addWidget(write);
        buttons->addWidget(clear);
        buttons->addStretch();
        // The button row spans all nine grid columns under the cells.
        grid->addLayout(buttons, 2, 0, 1, 9);
        page->addWidget(box);
    }

    auto* outputs = new QGridLayout;
    for (const KestrowOutputs::Output& o : KestrowOutputs::Table()) {
        auto* box = new QGroupBox(QString::fromLatin1(o.caption), this);
        auto* row = new QHBoxLayout(box);
        auto* group = new QButtonGroup(box);
        // Each output gets a set radio (level true) and a clear radio (level false). Both sit in
        // one exclusive button group, so checking one unchecks the other.
        for (const auto& [id, text, level] : {std::tuple{o.setId, o.setText, true}, std::tuple{o.clearId, o.clearText, false}}) {
            auto* radio = new QRadioButton(QString::fromLatin1(text), box);
            radio->setObjectName(QString::number(id));
            group->addButton(radio);
            // The init-captures copy the output's bit and this radio's level, so each radio always
            // sends its own fixed level.
            connect(radio, &QRadioButton::clicked, this, [this, bit = o.bit, on = level] { SetOutput(bit, on); });
            row->addWidget(radio);
        }
        // Four boxes per grid row; e.g. bit 5 goes to row 1, column 1.
        outputs->addWidget(box, o.bit / 4, o.bit % 4);
    }
    page->addLayout(outputs);

    auto* controls = new QHBoxLayout;
    auto* init = new QGroupBox(QStringLiteral("Initialisation"), this);
    auto* initRow = new QHBoxLayout(init);
    auto* initButton = button(QStringLiteral("INIT"), 3034, init);
    connect(initButton, &QPushButton::clicked, this, &CKestrowRegisterView::RunInit);
    // Only this radio is kept, because RunInit reads it. Its sibling shares the same parent, so Qt
    // makes the two mutually exclusive.
    m_noDesatMode = new QRadioButton(QStringLiteral("No Desat Mode"), init);
    m_noDesatMode->setObjectName(QStringLiteral("3035"));
    auto* fullOn = new QRadioButton(QStringLiteral("Desat Full On Mode"), init);
    fullOn->setObjectName(QStringLiteral("3036"));
    initRow->addWidget(initButton);
    initRow->addWidget(m_noDesatMode);
    initRow->addWidget(fullOn);
    controls->addWidget(init);

    auto* pwm = new QGroupBox(QStringLiteral("PWM"), this);
    auto* pwmRow = new QHBoxLayout(pwm);
    pwmRow->addWidget(new QLabel(QStringLiteral("Frequency"), pwm));
    m_frequency = new QLineEdit(pwm);
    m_frequency->setObjectName(QStringLiteral("3009"));
    // Together with the digits-only validator, the field holds at most a five-digit whole number.
    m_frequency->setMaxLength(5);
    // Digits only: the field is read as a whole number.
    m_frequency->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_frequency));
    pwmRow->addWidget(m_frequency);
    auto* start = button(QStringLiteral("Start"), 3019, pwm);
    auto* stop = button(QStringLiteral("Stop"), 3020, pwm);
    connect(start, &QPushButton::clicked, this, &CKestrowRegisterView::StartPwm);
    connect(stop, &QPushButton::clicked, this, &CKestrowRegisterView::StopPwm);
    pwmRow->addWidget(start);
    pwmRow->addWidget(stop);
    controls->addWidget(pwm);
    page->addLayout(controls);
    page->addStretch();
}

// Runs its body only once; later calls return early, so the user's frequency and mode choice
// survive. The defaults are 10 and No Desat Mode.
void CKestrowRegisterView::OnInitialUpdate()
{
    if (initialised)
        return;
    m_frequency->setText(QStringLiteral("10"));
    m_noDesatMode->setChecked(true);
    initialised = true;
    adjustSize();
}

// Cell i becomes bit i; e.g. only cells 0 and 7 set give 0x81.
std::uint8_t CKestrowRegisterView::RowBits(int row) const
{
    std::uint8_t bits = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (Cell(row, bit)->IsSet())
            bits |= std::uint8_t(1u << bit);
    return bits;
}

// The row is marked pending before sending, and the row goes with the word as its tag. PaintReply
// later reads that tag back through ReplyTag().
void CKestrowRegisterView::ReadRow(int row)
{
    const auto& spec = KestrowRegisters::Rows()[std::size_t(row)];
    m_readPending[std::size_t(row)] = true;
    // Nothing will answer a word that was not sent.
    if (!SendWord(spec.readWord, row))
        m_readPending[std::size_t(row)] = false;
}

// Status Latch and Mask send two words, Mode sends one; the words go untagged, so their replies
// never repaint a row.
void CKestrowRegisterView::WriteRow(int row)
{
    for (std::uint8_t word : KestrowRegisters::WriteWords(KestrowRegisters::Row(row), RowBits(row)))
        SendWord(word);
}

// Only clears the cells on screen; nothing is sent to the board.
void CKestrowRegisterView::ClearRow(int row)
{
    for (int bit = 0; bit < 8; ++bit)
        Cell(row, bit)->SetState(false);
}

void CKestrowRegisterView::PaintReply()
{
    // Only the reply to a row's own read word paints it; replies to writes and to earlier
    // words pass by.
    const int row = ReplyTag();
    if (row < 0 || row >= KestrowRegisters::kRows || !m_readPending[std::size_t(row)])
        return;
    m_readPending[std::size_t(row)] = false;
    // A reply with fewer than eight bits leaves the missing cells clear.
    for (int bit = 0; bit < 8; ++bit)
        Cell(row, bit)->SetState(std::size_t(bit) < m_replyBits.size() && m_replyBits[std::size_t(bit)]);
}

// m_outputs keeps every output's last level. E.g. setting bit 1 high with m_outputs 0x01 gives
// 0x03, sent with mask 0x02.
void CKestrowRegisterView::SetOutput(int bit, bool level)
{
    const auto mask = std::uint16_t(1u << bit);
    m_outputs = level ? std::uint16_t(m_outputs | mask) : std::uint16_t(m_outputs & ~mask);
    Small().SetDigitalOutputs(m_outputs, mask);
    PumpOneMessage();
}

// Binds the script to this view: outputs go through SetOutput so m_outputs stays current. Pauses
// go through m_sleep, which tests can replace, and SPI words are sent untagged.
void CKestrowRegisterView::RunInit()
{
    KestrowInitScript::Actions actions;
    actions.output = [this](int bit, bool level) { SetOutput(bit, level); };
    actions.sleep = [this](int ms) { m_sleep(ms); };
    actions.spi = [this](std::uint8_t word) { SendWord(word); };
    KestrowInitScript::Run(actions, m_noDesatMode->isChecked());
}

// If FrequencyToSend rejects the text, nothing is sent and m_pwmWord stays as it was. Otherwise
// the frequency sits from bit 8 upward beside the running bit, e.g. 10 gives 0x80000A00.
void CKestrowRegisterView::StartPwm()
{
    const std::optional<std::uint16_t> frequency = SmallPwm::FrequencyToSend(m_frequency->text());
    if (!frequency)
        return;
    m_pwmWord = kPwmRunning | std::uint32_t(*frequency) << 8;
    Small().SendDataWordCommand(kPwmCommand, m_pwmWord);
}

// Only the running bit is cleared, so the last frequency is kept; before any Start the word is 0
// and Stop sends 0.
void CKestrowRegisterView::StopPwm()
{
    m_pwmWord &= ~kPwmRunning;
    Small().SendDataWordCommand(kPwmCommand, m_pwmWord);
}
