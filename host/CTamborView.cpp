/*
 * Presents the generic SPI word view. The word is entered either on forty bit buttons or as
 * hexadecimal text, sent once or repeatedly through HostServices, and every word sent or received
 * is logged from the frame's messages. The controls live on the interface thread, and
 * UpdateSnapshot copies them into m_snapshot; the send worker composes from that copy at whatever
 * frame length the host reports. The document supplies the binary flag, pin labels and quick
 * commands: OnInitialUpdate connects its signals once, and RefreshFromDocument copies it in on
 * every reset. m_fillingQuickList marks list changes the view makes itself, so only user
 * selections load a quick command into the word.
 */
#include "CTamborView.h"

#include "CHexEdit.h"
#include "CMainFrame.h"
#include "CSpiWordBar.h"
#include "CTamborDoc.h"
#include "GenericAdc.h"
#include "GenericLog.h"
#include "GenericLogView.h"
#include "QuickCommandOrder.h"
#include "HostServices.h"
#include "UserNotifier.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Radio ids equal these lengths, so m_lengthGroup->button(n) finds the radio for n bits, and
// idClicked hands OnWordLength the length directly.
constexpr int kLengths[] = {8, 16, 24, 32, 40};
constexpr int kBitsPerRow = 8;
constexpr std::uint8_t kAdcStatusCode = 1;
// Status packets arrive with their command code in the upper half of wParam.
constexpr WPARAM kStatusPacketFlag = 0x10000;

// Label texts shown when the view has no document, indexed by output number.
const char* const kPinDefaultNames[CTamborView::kOutputCount] = {
    "Data 0", "Data 1", "Data 2", "Data 3", "Data 4", "Control 0", "Control 1", "Control 2", "Control 3"};

} // namespace

CTamborView::CTamborView(QWidget* parent) : CFormView(parent)
{
    BuildControls();
    // The snapshot is filled straight away, so a worker never composes from an unset word.
    UpdateSnapshot();
}

CTamborView::~CTamborView()
{
    // The workers read this view's snapshot: end them while it is still whole.
    StopWorkers();
}

void CTamborView::StopWorkers()
{
    // Both workers are stopped regardless, but the button texts are restored only for runs still
    // marked active.
    m_sender.stop();
    m_adcReader.stop();
    if (m_sendContinuously) {
        m_sendContinuously = false;
        RestoreSendButtons();
    }
    if (m_adcContinuously) {
        m_adcContinuously = false;
        RestoreAdcButtons();
    }
}

// --- Building ----------------------------------------------------------------------------

void CTamborView::BuildControls()
{
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    root->addLayout(left, 3);
    root->addLayout(right, 2);

    // Word length and entry mode.
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(new QLabel(QStringLiteral("Length In Bits:"), this));
    m_lengthGroup = new QButtonGroup(this);
    for (int n : kLengths) {
        auto* radio = new QRadioButton(QString::number(n), this);
        radio->setObjectName(QStringLiteral("length%1").arg(n));
        m_lengthGroup->addButton(radio, n);
        lengthRow->addWidget(radio);
    }
    lengthRow->addSpacing(20);
    auto* modeGroup = new QButtonGroup(this);
    m_binary = new QRadioButton(QStringLiteral("Binary"), this);
    m_binary->setObjectName(QStringLiteral("binary"));
    m_hex = new QRadioButton(QStringLiteral("Hex"), this);
    m_hex->setObjectName(QStringLiteral("hex"));
    modeGroup->addButton(m_binary);
    modeGroup->addButton(m_hex);
    lengthRow->addWidget(m_binary);
    lengthRow->addWidget(m_hex);
    lengthRow->addStretch();
    left->addLayout(lengthRow);

    // Forty bits read like the hexadecimal word: the highest byte on top, each byte's most
    // significant bit on the left. Made in that reading order, so Tab goes the same way.
    auto* bitGrid = new QGridLayout;
    bitGrid->setHorizontalSpacing(2);
    bitGrid->setVerticalSpacing(0);
    // Column 8 takes the spare width, keeping the eight bit columns packed to the left.
    bitGrid->setColumnStretch(kBitsPerRow, 1);
    for (int i = GenericWord::kButtonCount - 1; i >= 0; --i) {
        // With 40 buttons, bit 39 lands at row 0, column 0 (top left) and bit 0 at row 8, column
        // 7. Rows come in pairs, with each label directly above its button.
        const int row = (GenericWord::kButtonCount / kBitsPerRow - 1 - i / kBitsPerRow) * 2;
        const int column = kBitsPerRow - 1 - i % kBitsPerRow;
        auto* label = new QLabel(QString::number(i), this);
        label->setAlignment(Qt::AlignCenter);
        label->setObjectName(QStringLiteral("bitLabel%1").arg(i));
        auto* button = new QPushButton(QStringLiteral("0"), this);
        button->setObjectName(QStringLiteral("bit%1").arg(i));
        button->setFixedWidth(28);
        bitGrid->addWidget(label, row, column);
        bitGrid->addWidget(button, row + 1, column);
        m_bitLabels[i] = label;
        m_bitButtons[i] = button;
        // Each button carries its own index, so one handler serves all forty.
        connect(button, &QPushButton::clicked, this, [this, i] { OnBitButton(i); });
    }
    left->addLayout(bitGrid);

    m_hexWord = new CHexEdit(this);
    m_hexWord->setObjectName(QStringLiteral("hexWord"));
    m_hexWord->setAlignment(Qt::AlignRight);
    m_hexWord->SetLimit(2);
    m_hexWord->hide();
    // Room for the sixteen digits of the longest value, not the whole width of the view.
    m_hexWord->setFixedWidth(m_hexWord->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('F'))) + 12);
    auto* hexRow = new QHBoxLayout;
    hexRow->addWidget(m_hexWord);
    hexRow->addStretch();
    left->addLayout(hexRow);
    // A mirror for the workers, not a handler: programmatic changes must reach it too.
    connect(m_hexWord, &QLineEdit::textChanged, this, [this] { UpdateSnapshot(); });

    auto* sendRow = new QHBoxLayout;
    m_sendOnce = new QPushButton(QStringLiteral("Send Once"), this);
    m_sendOnce->setObjectName(QStringLiteral("sendOnce"));
    m_sendContinuouslyButton = new QPushButton(QStringLiteral("Send Continuously"), this);
    m_sendContinuouslyButton->setObjectName(QStringLiteral("sendContinuously"));
    sendRow->addWidget(m_sendOnce);
    sendRow->addWidget(m_sendContinuouslyButton);
    sendRow->addStretch();
    left->addLayout(sendRow);

    // Session log.
    auto* logBox = new QGroupBox(QStringLiteral("SPI Word Session Log"), this);
    auto* logLayout = new QVBoxLayout(logBox);
    m_log = new GenericLogView(logBox);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setAccessibleName(logBox->title());
    logLayout->addWidget(m_log);
    auto* logRow = new QHBoxLayout;
    auto* saveLog = new QPushButton(QStringLiteral("Save"), logBox);
    saveLog->setObjectName(QStringLiteral("saveLog"));
    auto* clearLog = new QPushButton(QStringLiteral("Clear"), logBox);
    clearLog->setObjectName(QStringLiteral("clearLog"));
    m_disableLogging = new QCheckBox(QStringLiteral("Disable Logging (Improves Speed)"), logBox);
    m_disableLogging->setObjectName(QStringLiteral("disableLogging"));
    logRow->addWidget(saveLog);
    logRow->addWidget(clearLog);
    logRow->addWidget(m_disableLogging);
    logRow->addStretch();
    logLayout->addLayout(logRow);
    left->addWidget(logBox, 1);

    // Extra pins: nine outputs with High and Low.
    auto* pinBox = new QGroupBox(QStringLiteral("Extra Pins"), this);
    auto* pinGrid = new QGridLayout(pinBox);
    for (int n = 0; n < kOutputCount; ++n) {
        m_pinLabels[n] = new QLabel(QString::fromLatin1(kPinDefaultNames[n]), pinBox);
        m_pinLabels[n]->setObjectName(QStringLiteral("pinLabel%1").arg(n));
        m_highButtons[n] = new QPushButton(QStringLiteral("High"), pinBox);
        m_highButtons[n]->setObjectName(QStringLiteral("high%1").arg(n));
        m_lowButtons[n] = new QPushButton(QStringLiteral("Low"), pinBox);
        m_lowButtons[n]->setObjectName(QStringLiteral("low%1").arg(n));
        pinGrid->addWidget(m_pinLabels[n], n, 0);
        pinGrid->addWidget(m_highButtons[n], n, 1);
        pinGrid->addWidget(m_lowButtons[n], n, 2);
        connect(m_highButtons[n], &QPushButton::clicked, this, [this, n] { SetOutputPin(n, true); });
        connect(m_lowButtons[n], &QPushButton::clicked, this, [this, n] { SetOutputPin(n, false); });
    }
    auto* setDefaults = new QPushButton(QStringLiteral("Set Defaults"), pinBox);
    setDefaults->setObjectName(QStringLiteral("setDefaults"));
    pinGrid->addWidget(setDefaults, kOutputCount, 0, 1, 3);
    right->addWidget(pinBox);

    // Quick commands.
    auto* quickBox = new QGroupBox(QStringLiteral("Quick Commands"), this);
    auto* quickLayout = new QVBoxLayout(quickBox);
    m_quickList = new QListWidget(quickBox);
    m_quickList->setObjectName(QStringLiteral("quickCommands"));
    m_quickName = new QLineEdit(quickBox);
    m_quickName->setObjectName(QStringLiteral("quickName"));
    auto* quickRow = new QHBoxLayout;
    auto* quickSave = new QPushButton(QStringLiteral("Save"), quickBox);
    quickSave->setObjectName(QStringLiteral("quickSave"));
    auto* quickDelete = new QPushButton(QStringLiteral("Delete"), quickBox);
    quickDelete->setObjectName(QStringLiteral("quickDelete"));
    quickRow->addWidget(quickSave);
    quickRow->addWidget(quickDelete);
    quickLayout->addWidget(m_quickList);
    quickLayout->addWidget(m_quickName);
    quickLayout->addLayout(quickRow);
    right->addWidget(quickBox, 1);

    // SPI port (kept hidden: the word bar carries the port choice) and the ADC.
    auto* dongleRow = new QGridLayout;
    m_spi0 = new QRadioButton(QStringLiteral("SPI 0"), this);
    m_spi0->setObjectName(QStringLiteral("spi0"));
    m_spi1 = new QRadioButton(QStringLiteral("SPI 1"), this);
    m_spi1->setObjectName(QStringLiteral("spi1"));
    m_spi0->hide();
    m_spi1->hide();
    m_readAdc = new QPushButton(QStringLiteral("Read ADC"), this);
    m_readAdc->setObjectName(QStringLiteral("readAdc"));
    m_adcValue = new QLabel(QStringLiteral("0.00"), this);
    m_adcValue->setObjectName(QStringLiteral("adcValue"));
    m_readAdcContinuouslyButton = new QPushButton(QStringLiteral("Read ADC Continuously"), this);
    m_readAdcContinuouslyButton->setObjectName(QStringLiteral("readAdcContinuously"));
    m_adcChannelLabel = new QLabel(QStringLiteral("Channel"), this);
    m_adcChannelLabel->setObjectName(QStringLiteral("adcChannelLabel"));
    m_adcChannel = new QComboBox(this);
    m_adcChannel->setObjectName(QStringLiteral("adcChannel"));
    for (int channel = 0; channel < GenericAdc::kChannelCount; ++channel)
        m_adcChannel->addItem(QString::number(channel));
    dongleRow->addWidget(m_spi0, 0, 0);
    dongleRow->addWidget(m_spi1, 0, 1);
    dongleRow->addWidget(m_readAdc, 1, 0);
    dongleRow->addWidget(m_adcValue, 1, 1);
    dongleRow->addWidget(m_readAdcContinuouslyButton, 2, 0);
    dongleRow->addWidget(m_adcChannelLabel, 3, 0);
    dongleRow->addWidget(m_adcChannel, 3, 1);
    // The ADC group starts hidden until ShowAdcControls(true) is called.
    for (QWidget* w : std::initializer_list<QWidget*>{m_readAdc, m_adcValue, m_readAdcContinuouslyButton,
                                                      m_adcChannelLabel, m_adcChannel})
        w->hide();
    right->addLayout(dongleRow);
    right->addStretch();

    // User actions only: the view's own changes of these controls must not run the handlers.
    connect(m_lengthGroup, &QButtonGroup::idClicked, this, &CTamborView::OnWordLength);
    connect(m_binary, &QRadioButton::clicked, this, &CTamborView::OnBinary);
    connect(m_hex, &QRadioButton::clicked, this, &CTamborView::OnHex);
    connect(m_sendOnce, &QPushButton::clicked, this, [this] { SendOnce(); });
    connect(m_sendContinuouslyButton, &QPushButton::clicked, this, &CTamborView::OnSendContinuously);
    // Read by AppendLogLine. Only a user click changes it, and RefreshFromDocument turns logging
    // back on.
    connect(m_disableLogging, &QCheckBox::clicked, this, [this](bool checked) { m_loggingEnabled = !checked; });
    connect(saveLog, &QPushButton::clicked, this, &CTamborView::OnSaveLog);
    connect(clearLog, &QPushButton::clicked, m_log, &GenericLogView::clear);
    connect(quickSave, &QPushButton::clicked, this, &CTamborView::OnSaveQuickCommand);
    connect(quickDelete, &QPushButton::clicked, this, &CTamborView::OnDeleteQuickCommand);
    // Rebuilds and the view's own selection changes raise this signal too; the flag keeps them
    // from loading a command into the word.
    connect(m_quickList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_fillingQuickList)
            OnQuickCommandSelected();
    });
    // A click on the entry already selected loads it again, as users expect.
    connect(m_quickList, &QListWidget::itemClicked, this, [this] { OnQuickCommandSelected(); });
    connect(m_readAdc, &QPushButton::clicked, this, &CTamborView::OnReadAdc);
    connect(m_readAdcContinuouslyButton, &QPushButton::clicked, this, &CTamborView::OnReadAdcContinuously);
    // A mirror for the ADC worker.
    connect(m_adcChannel, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_adcChannelIndex = std::max(index, 0); });
    connect(m_spi0, &QRadioButton::clicked, this, [] {
        // Only the host's port changes here; OnShowWindow later syncs the radios back from the
        // host.
        if (HostServices* host = HostServices::instance())
            host->SetSpiPort(0);
    });
    connect(m_spi1, &QRadioButton::clicked, this, [] {
        if (HostServices* host = HostServices::instance())
            host->SetSpiPort(1);
    });
}

CTamborDoc* CTamborView::Document() const
{
    // Null when the view has no document or the document is not a CTamborDoc; every caller checks
    // for null.
    return qobject_cast<CTamborDoc*>(GetDocument());
}

void CTamborView::MarkModified()
{
    if (CTamborDoc* doc = Document())
        doc->SetModifiedFlag(true);
}

int CTamborView::CurrentLength() const
{
    HostServices* host = HostServices::instance();
    // The host's frame length, which a device view may have set to a value the radios lack; 8
    // without a host.
    return host ? host->CurrentFrameLength() : 8;
}

// --- Initial update ----------------------------------------------------------------------

void CTamborView::OnInitialUpdate()
{
    // The one-time set-up runs on the first call only, so document signals are never connected
    // twice.
    if (!m_initialised) {
        m_hexWord->SetHexColors(0x000000, 0xFFFFFF);
        m_binary->setChecked(true);
        SelectWordLength(8);
        ShowWordBarLength(8);
        m_spi0->setChecked(true);
        m_initialised = true;
        if (CTamborDoc* doc = Document()) {
            // A new or opened document is copied in again; pin names may change at any time.
            connect(doc, &CTamborDoc::documentReset, this, &CTamborView::RefreshFromDocument);
            connect(doc, &CTamborDoc::pinNamesChanged, this, &CTamborView::RefreshPinLabels);
            connect(doc, &CTamborDoc::quickCommandsChanged, this, &CTamborView::FillQuickCommands);
        }
    }
    RefreshFromDocument();
}

void CTamborView::RefreshFromDocument()
{
    FillQuickCommands();
    RefreshPinLabels();

    CTamborDoc* doc = Document();
    // A missing document counts as binary entry; any flag other than 1 selects hex.
    const bool binary = !doc || doc->GetBinaryFlag() == 1;
    m_binary->setChecked(binary);
    m_hex->setChecked(!binary);
    if (binary)
        ApplyBinary();
    else
        ApplyHex();

    // Without a host, the radios keep whatever they showed before.
    if (HostServices::instance()) {
        SelectWordLength(CurrentLength());
        ShowWordBarLength(CurrentLength());
    }

    // Must come after ApplyBinary/ApplyHex and SelectWordLength, which all mark the document
    // modified; copying the document in is not a user change.
    if (doc)
        doc->SetModifiedFlag(false);

    // Every reset turns logging back on and selects ADC channel 0, whatever the user chose before.
    m_disableLogging->setChecked(false);
    m_loggingEnabled = true;
    m_adcChannel->setCurrentIndex(0);
    UpdateSnapshot();
}

void CTamborView::ShowWordBarLength(int n)
{
    HostServices* host = HostServices::instance();
    auto* frame = host ? qobject_cast<CMainFrame*>(host->MainWindow()) : nullptr;
    // If the word bar does not exist yet, nothing is shown.
    if (frame && frame->wordBar())
        frame->wordBar()->SetWordLength(n);
}

void CTamborView::OnShowWindow(bool show)
{
    // Ignored before the first initial update, when the radios do not yet have their defaults.
    if (!show || !m_initialised)
        return;
    HostServices* host = HostServices::instance();
    const bool port1 = host && host->SpiPort() == 1;
    m_spi1->setChecked(port1);
    m_spi0->setChecked(!port1);
}

void CTamborView::ShowAdcControls(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_readAdc, m_adcValue, m_readAdcContinuouslyButton,
                                                      m_adcChannelLabel, m_adcChannel})
        w->setVisible(show);
}

void CTamborView::ShowPortControls(bool show)
{
    // Only hiding is acted on; passing true leaves the radios as they are.
    if (!show) {
        m_spi0->hide();
        m_spi1->hide();
    }
}

// --- Word length and entry mode --------------------------------------------------------------

void CTamborView::SelectWordLength(int n)
{
    // A length the radios don't offer leaves the radios and bit buttons unchanged, yet the
    // document is still marked modified.
    if (GenericWord::isRadioLength(n)) {
        if (QAbstractButton* radio = m_lengthGroup->button(n))
            radio->setChecked(true);
        ShowWordBits(n);
    }
    MarkModified();
}

void CTamborView::ShowWordBits(int n)
{
    // In hex entry the buttons stay hidden; only the hexadecimal limit follows the length.
    if (BinaryMode()) {
        for (int i = 0; i < GenericWord::kButtonCount; ++i) {
            m_bitButtons[i]->setVisible(i < n);
            m_bitLabels[i]->setVisible(i < n);
        }
    }
    m_hexWord->SetLimit(GenericWord::hexLimit(n));
}

void CTamborView::OnWordLength(int n)
{
    QAbstractButton* radio = m_lengthGroup->button(n);
    // Acts only when the clicked radio exists and is checked.
    if (!radio || !radio->isChecked())
        return;
    // The host, the document and the controls all take the new length, in that order; the document
    // keeps it for saving.
    if (HostServices* host = HostServices::instance())
        host->SetWordLength(n);
    if (CTamborDoc* doc = Document())
        doc->SetWordLength(n);
    // Set here as well because ShowWordBits is called only in binary entry.
    m_hexWord->SetLimit(GenericWord::hexLimit(n));
    if (BinaryMode())
        ShowWordBits(n);
    UpdateSnapshot();
}

bool CTamborView::BinaryMode() const
{
    return m_binary->isChecked();
}

void CTamborView::OnBinary()
{
    // A click on the mode already in use converts nothing: in binary entry the hexadecimal
    // text is stale and would overwrite the bits the user set.
    if (!m_hexWord->isVisibleTo(this))
        return;
    ApplyBinary();
}

void CTamborView::OnHex()
{
    // Already in hex entry: the typed text is kept instead of being rebuilt from the hidden
    // buttons.
    if (m_hexWord->isVisibleTo(this))
        return;
    ApplyHex();
}

void CTamborView::ApplyBinary()
{
    if (CTamborDoc* doc = Document())
        doc->SetBinaryFlag(1);
    MarkModified();
    m_hexWord->hide();
    const int length = CurrentLength();
    // The value is converted at the host's frame length, not the checked radio's, and at most
    // forty buttons are written: a 144-bit frame still sets only buttons 0 to 39.
    GenericWord::Bits bits = ButtonBits();
    GenericWord::setBitsFromValue(bits, m_hexWord->GetValue(), length);
    SetButtonBits(bits, std::min(length, GenericWord::kButtonCount));
    ShowWordBits(GenericWord::visibleBitCount(length));
    UpdateSnapshot();
}

void CTamborView::ApplyHex()
{
    if (CTamborDoc* doc = Document())
        doc->SetBinaryFlag(0);
    MarkModified();
    for (int i = 0; i < GenericWord::kButtonCount; ++i) {
        m_bitButtons[i]->hide();
        m_bitLabels[i]->hide();
    }
    m_hexWord->show();
    m_hexWord->setFocus();
    // The buttons' value, read at the frame length, becomes the hexadecimal text; the buttons
    // themselves stay as they are, hidden.
    m_hexWord->setText(GenericWord::hexText(GenericWord::valueFromBits(ButtonBits(), CurrentLength())));
    UpdateSnapshot();
}

void CTamborView::OnBitButton(int i)
{
    QPushButton* button = m_bitButtons[i];
    // The caption holds the bit's state: ButtonBits reads "1" back as set and anything else as
    // clear.
    button->setText(button->text() == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
    UpdateSnapshot();
}

GenericWord::Bits CTamborView::ButtonBits() const
{
    GenericWord::Bits bits{};
    for (int i = 0; i < GenericWord::kButtonCount; ++i)
        bits[i] = m_bitButtons[i]->text() == QLatin1String("1") ? 1 : 0;
    return bits;
}

void CTamborView::SetButtonBits(const GenericWord::Bits& bits, int count)
{
    // Clamped to 0 through kButtonCount, so callers may pass a frame length such as 144.
    count = std::clamp(count, 0, GenericWord::kButtonCount);
    for (int i = 0; i < count; ++i)
        m_bitButtons[i]->setText(bits[i] ? QStringLiteral("1") : QStringLiteral("0"));
}

void CTamborView::UpdateSnapshot()
{
    GenericWordSnapshot::Word word;
    word.binary = BinaryMode();
    word.bits = ButtonBits();
    word.value = m_hexWord->GetValue();
    // Every control change lands here; the workers read only this copy, never the widgets.
    m_snapshot.set(word);
}

// --- Sending -------------------------------------------------------------------------------------

bool CTamborView::SendOnce()
{
    // The snapshot is refreshed first, then the word is built at the host's current frame length
    // and sent with the matching word code.
    UpdateSnapshot();
    HostServices* host = HostServices::instance();
    if (!host)
        return false;
    const int length = host->CurrentFrameLength();
    return host->SendHostWord(m_snapshot.compose(length), WordCode(length));
}

void CTamborView::OnSendContinuously()
{
    if (m_sendContinuously) {
        // The worker ends after the send it is doing; the buttons come back at once.
        m_sendContinuously = false;
        m_sender.requestStop();
        RestoreSendButtons();
        return;
    }
    // Later edits still reach the running worker through UpdateSnapshot, because each pass
    // composes the word afresh.
    UpdateSnapshot();
    m_sendContinuously = true;
    m_sendContinuouslyButton->setText(QStringLiteral("Stop"));
    m_sendOnce->setEnabled(false);
    // Each pass reads the frame length anew, so a length change takes effect on the next word. The
    // end notice is queued, so OnContinuousSendEnded runs on this view's thread.
    m_sender.start(
        [this](StopFlag&) {
            HostServices* host = HostServices::instance();
            if (!host)
                return false;
            const int length = host->CurrentFrameLength();
            return host->SendHostWord(m_snapshot.compose(length), WordCode(length));
        },
        [this] { QMetaObject::invokeMethod(this, [this] { OnContinuousSendEnded(); }, Qt::QueuedConnection); });
}

void CTamborView::OnContinuousSendEnded()
{
    if (m_sender.isRunning()) // a newer run started meanwhile
        return;
    m_sendContinuously = false;
    RestoreSendButtons();
}

void CTamborView::RestoreSendButtons()
{
    m_sendContinuouslyButton->setText(QStringLiteral("Send Continuously"));
    m_sendOnce->setEnabled(true);
}

// --- Messages from the frame -------------------------------------------------------------------

LRESULT CTamborView::OnWordSent(WPARAM wParam, LPARAM lParam)
{
    // lParam points at the sent bits and wParam gives their count, capped at kMaxFrameBits. A null
    // pointer or a zero count logs nothing.
    const auto* bits = reinterpret_cast<const std::uint8_t*>(lParam);
    const int count = int(std::min<WPARAM>(wParam, GenericWord::kMaxFrameBits));
    if (bits && count > 0)
        AppendLogLine(count, bits, "Sent");
    return 0;
}

LRESULT CTamborView::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
    if (!bytes)
        return 0;
    // Values at or above 0x10000 mark status packets, whose code sits both in wParam's upper half
    // and in byte 1; bytes 4 and 5 of an ADC packet become the voltage text. Lower values carry
    // the bit count in their low byte.
    if (wParam >= kStatusPacketFlag) {
        // A dongle status packet in raw bytes; only ADC readings concern this view.
        if (bytes[1] == kAdcStatusCode && (wParam >> 16) == kAdcStatusCode)
            m_adcValue->setText(GenericAdc::voltageText(bytes[4], bytes[5]));
        return 0;
    }
    // Count 0 is the firmware record sent after a view switch: no reply.
    const int count = int(wParam & 0xFF);
    if (count == 0)
        return 0;
    // The frame's reply array holds at most 144 bits, whatever the word code says.
    AppendLogLine(std::min(count, GenericWord::kMaxFrameBits), bytes, "Received");
    return 0;
}

// --- Session log ---------------------------------------------------------------------------------

void CTamborView::AppendLogLine(int count, const std::uint8_t* bits, const char* suffix)
{
    // With logging disabled nothing is formatted at all, which is where the speed gain comes from.
    if (!m_loggingEnabled)
        return;
    char line[GenericLog::kMaxLineLength];
    // The line is built in a stack buffer of GenericLog::kMaxLineLength characters before the log
    // view takes it.
    m_log->appendLine(line, GenericLog::formatLine(count, bits, suffix, line));
}

QStringList CTamborView::LogLines() const
{
    return m_log->allLines();
}

void CTamborView::OnSaveLog()
{
    m_log->saveAs();
}

// --- Digital outputs -------------------------------------------------------------------------------

void CTamborView::SetOutputPin(int n, bool high)
{
    // The application keeps the one output state and sends the outputs-only frame.
    if (HostServices* host = HostServices::instance()) {
        // The mask selects just this output. For n = 5 it is 0x20, sent as value 0x20 for High or
        // 0 for Low, so the other pins keep their state.
        const std::uint32_t mask = 1u << n;
        host->SetDigitalOutputs(high ? mask : 0u, mask);
    }
}

// --- ADC ---------------------------------------------------------------------------------------------

void CTamborView::WriteAdcRequest(int channel)
{
    // Also called from the ADC worker, so it takes the channel as an argument instead of reading
    // the combo box.
    if (HostServices* host = HostServices::instance()) {
        const GenericAdc::Packet packet = GenericAdc::requestPacket(channel);
        host->WritePacket(packet.data(), int(packet.size()));
    }
}

void CTamborView::OnReadAdc()
{
    // Runs on the interface thread, so the combo box is read directly; an index of -1 becomes
    // channel 0.
    WriteAdcRequest(std::max(m_adcChannel->currentIndex(), 0));
}

void CTamborView::OnReadAdcContinuously()
{
    // A second click stops the reads: the flag and buttons reset at once, and OnAdcReadingEnded
    // later finds nothing left to do.
    if (m_adcContinuously) {
        m_adcContinuously = false;
        m_adcReader.requestStop();
        RestoreAdcButtons();
        return;
    }
    m_adcContinuously = true;
    m_readAdcContinuouslyButton->setText(QStringLiteral("Stop"));
    m_readAdc->setEnabled(false);
    m_adcReader.start(
        [this](StopFlag& stop) {
            // Reads the atomic copy kept by the combo box's index handler rather than the widget,
            // because this runs on the worker.
            WriteAdcRequest(m_adcChannelIndex.load());
            if (stop.waitFor(200))
                return false;
            // Command packets mean nothing to a dongle of the 8-byte generation.
            HostServices* host = HostServices::instance();
            // Goes on only with a host that speaks the new protocol; otherwise the step returns
            // false after its single request.
            return host && host->NewProtocol();
        },
        [this] { QMetaObject::invokeMethod(this, [this] { OnAdcReadingEnded(); }, Qt::QueuedConnection); });
}

void CTamborView::OnAdcReadingEnded()
{
    // A newer run may have started before this queued notice arrived, and its buttons must stay in
    // their Stop state.
    if (m_adcReader.isRunning())
        return;
    m_adcContinuously = false;
    RestoreAdcButtons();
}

void CTamborView::RestoreAdcButtons()
{
    m_readAdcContinuouslyButton->setText(QStringLiteral("Read ADC Continuously"));
    m_readAdc->setEnabled(true);
}

// --- Quick commands and pin labels -------------------------------------------------------------------

void CTamborView::RefreshPinLabels()
{
    CTamborDoc* doc = Document();
    // Document names are shown as stored, even empty ones; the defaults appear only without a
    // document.
    for (int n = 0; n < kOutputCount; ++n)
        m_pinLabels[n]->setText(doc ? doc->GetPinName(n) : QString::fromLatin1(kPinDefaultNames[n]));
}

void CTamborView::FillQuickCommands()
{
    // The list mirrors the document's map in the order users expect; the entry selected
    // before stays selected while it exists. None of this counts as the user's selection.
    const QList<QListWidgetItem*> selected = m_quickList->selectedItems();
    // Only the first selected entry's text is remembered, and it is matched back exactly and
    // case-sensitively.
    const QString keep = selected.isEmpty() ? QString() : selected.first()->text();
    m_fillingQuickList = true;
    m_quickList->clear();
    // Entries appear in QuickCommandOrder's order rather than the map's.
    if (CTamborDoc* doc = Document())
        m_quickList->addItems(QuickCommandOrder::sorted(doc->GetQuickCommandNames()));
    if (!keep.isEmpty()) {
        const QList<QListWidgetItem*> found = m_quickList->findItems(keep, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!found.isEmpty())
            m_quickList->setCurrentItem(found.first());
    }
    m_fillingQuickList = false;
}

void CTamborView::OnQuickCommandSelected()
{
    const QList<QListWidgetItem*> selected = m_quickList->selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem* item = selected.first();
    // The name box is filled before the lookup, so it shows the name even if the command no longer
    // exists.
    m_quickName->setText(item->text());
    CTamborDoc* doc = Document();
    BitVector stored;
    if (!doc || !doc->LookupQuickCommand(item->text(), &stored))
        return;
    if (!BinaryMode()) {
        // In hex entry the stored bits become the hexadecimal text, and the buttons are left as
        // they were.
        m_hexWord->setText(GenericWord::hexText(GenericWord::valueFromVector(stored)));
    } else {
        // Only the forty buttons exist; stored bits beyond them have nowhere to go.
        const int count = std::min<int>(int(stored.size()), GenericWord::kButtonCount);
        for (int i = 0; i < count; ++i)
            m_bitButtons[i]->setText(stored[i] ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // Button captions do not mirror themselves, so the snapshot is refreshed explicitly after
    // binary entry.
    UpdateSnapshot();
}

void CTamborView::OnSaveQuickCommand()
{
    const QString name = m_quickName->text();
    if (name.isEmpty()) {
        userNotifier().message(QStringLiteral("Please type a quick command name."));
        return;
    }
    CTamborDoc* doc = Document();
    if (!doc)
        return;
    UpdateSnapshot();
    // The word is composed at the host's frame length, not at the radio the view shows.
    const BitVector bits = m_snapshot.compose(CurrentLength());
    if (!doc->HasQuickCommand(name)) {
        doc->SetQuickCommand(name, bits); // the list follows through quickCommandsChanged
        doc->SetModifiedFlag(true);
        return;
    }
    // An existing name is replaced only after a Yes; No leaves both the command and the modified
    // flag untouched.
    if (userNotifier().messageBox(QStringLiteral("This command already exists. Do you want to replace it?"),
                                  NoticeIcon::Question, NoticeButtons::YesNo,
                                  UserNotifier::defaultCaption()) == NoticeResult::Yes) {
        doc->SetQuickCommand(name, bits);
        doc->SetModifiedFlag(true);
    }
}

void CTamborView::OnDeleteQuickCommand()
{
    const QList<QListWidgetItem*> selected = m_quickList->selectedItems();
    if (selected.isEmpty()) {
        userNotifier().message(QStringLiteral("Please select a quick command to delete."));
        return;
    }
    // Row and name are taken before deleting, since the signal rebuilds the list and the item is
    // gone afterwards.
    const int row = m_quickList->row(selected.first());
    const QString name = selected.first()->text();
    if (CTamborDoc* doc = Document()) {
        doc->DeleteQuickCommand(name); // the list follows through quickCommandsChanged
        doc->SetModifiedFlag(true);
    }
    // Selecting the neighbour is the view's own change: it must not load that command.
    m_fillingQuickList = true;
    // Deleting row 0 of three leaves two entries and selects row 0; deleting row 2 selects row 1,
    // the entry above.
    if (m_quickList->count() > 0)
        m_quickList->setCurrentRow(std::min(std::max(row - 1, 0), m_quickList->count() - 1));
    m_fillingQuickList = false;
}

// --- Context menu -------------------------------------------------------------------------------------

void CTamborView::contextMenuEvent(QContextMenuEvent* event)
{
    // The "Edit" menu offers the standard edit commands, none of which this view handles.
    QMenu menu(QStringLiteral("Edit"), this);
    // Each action is added disabled, so the menu only lists the commands and their shortcuts.
    for (const char* text : {"Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"})
        menu.addAction(QString::fromLatin1(text))->setEnabled(false);
    menu.exec(event->globalPos());
}
