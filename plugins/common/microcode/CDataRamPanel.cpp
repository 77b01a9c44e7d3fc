/*
 * Lays out and drives the data RAM panel. The form spec decides how many list columns, write
 * radios and optional buttons there are, and it supplies each widget's object name. A read flows
 * through m_reader. StartRead clears the target columns, holds a BusyScope and arms the Esc
 * shortcut. OnSpiData then passes reply bytes to the reader, which produces lines through AddLine
 * and finally calls OnReadEnded. OnReadEnded flushes the columns and releases the busy state.
 * Writes and injection-sequence commands go straight out through the view and module. Status
 * packets arriving in OnSpiData set the fault lamp.
 */
#include "CDataRamPanel.h"

#include "CHexEdit.h"
#include "CLedButton.h"
#include "CMicrocodeBaseView.h"
#include "DownloadPlan.h"
#include "LedIcons.h"
#include "MicrocodeFrames.h"
#include "MicrocodeModule.h"
#include "ReplyPump.h"
#include "UserNotifier.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

using namespace microcode;

namespace {
// Both reads send this frame as their last set-up frame.
constexpr std::uint16_t kReadStream = 0x8000; // read from address 0, open count
// ReadCodeRam writes this value to the channel's code-width register before it reads.
constexpr std::uint16_t kFullCodeWidth = 0x3FF;
const QString kFailedToSet = QStringLiteral("Failed to set data RAM.");

// Object names are the decimal form of the spec's ids; for example, id 1012 gives the name "1012".
QString idName(int id)
{
    return QString::number(id);
}

// What a list needs to show its widest line ("1022 - ..." of a code RAM) whole beside its
// scroll bar: as the list lays out an item, and no more.
int widestLineWidth(const QListWidget* list)
{
    QStyleOptionViewItem item;
    item.initFrom(list);
    item.font = list->font();
    item.fontMetrics = list->fontMetrics();
    item.features = QStyleOptionViewItem::HasDisplay;
    // This sample line is as wide as the widest line a code RAM read produces.
    item.text = QStringLiteral("0000 - 0000000000000000 0x0000");
    const QStyle* style = list->style();
    // The result adds the item's own width, the frame on both sides and one scroll bar's width.
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &item, QSize(), list).width() + 2 * list->frameWidth() +
           style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar());
}
} // namespace

// The read and write buttons stay disabled while a read or write runs.
CDataRamPanel::CDataRamPanel(const MicrocodeBuild& build, CMicrocodeBaseView* view)
    : CMicrocodeViewPanel(view),
      m_build(build),
      m_spec(build.dataRamForm),
      m_reader([view](const Frame& f) { return view->HandToHost(f.value, f.bits); },
               [this](const DataRamListing::Line& line) { AddLine(line); },
               [this](const RamRead& read) { OnReadEnded(read); })
{
    auto* outer = new QVBoxLayout(this);

    auto* readRow = new QHBoxLayout;
    m_readAll = new QPushButton(m_spec.readAllCaption, this);
    m_readAll->setObjectName(idName(m_spec.readAllId));
    readRow->addWidget(m_readAll);
    // Without code RAM reads, both button pointers stay null. EnableActions and the connections at
    // the end of the constructor check for that.
    if (m_spec.HasCodeRamReads()) {
        m_readCodeRam1 = new QPushButton(QStringLiteral("Read CRAM 1"), this);
        m_readCodeRam1->setObjectName(idName(m_spec.readCodeRam1Id));
        m_readCodeRam2 = new QPushButton(QStringLiteral("Read CRAM 2"), this);
        m_readCodeRam2->setObjectName(idName(m_spec.readCodeRam2Id));
        readRow->addWidget(m_readCodeRam1);
        readRow->addWidget(m_readCodeRam2);
    }
    readRow->addStretch(1);
    outer->addLayout(readRow);

    auto* columns = new QGridLayout;
    // There is one column per columnIds entry. m_columns and m_columnLines share this index, and
    // AddLine uses it through line.column.
    for (std::size_t i = 0; i < m_spec.columnIds.size(); ++i) {
        const int c = int(i);
        columns->addWidget(new QLabel(QStringLiteral("DRAM %1").arg(c + 1), this), 0, c);
        columns->addWidget(new QLabel(QStringLiteral("Address - Hex Value"), this), 1, c);
        auto* list = new QListWidget(this);
        list->setObjectName(idName(m_spec.columnIds[i]));
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        // Lines of one height lay out at once, also a code RAM's thousand of them.
        list->setUniformItemSizes(true);
        list->setMinimumWidth(widestLineWidth(list));
        columns->addWidget(list, 2, c);
        m_columns.push_back(list);
        m_columnLines.push_back(std::make_unique<CoalescedList>(list, false));
    }
    outer->addLayout(columns, 1);

    auto* writeBox = new QGroupBox(QStringLiteral("Write DRAM"), this);
    auto* writeRow = new QHBoxLayout(writeBox);
    writeRow->addWidget(new QLabel(QStringLiteral("Address"), writeBox));
    m_addressCombo = new QComboBox(writeBox);
    m_addressCombo->setObjectName(idName(m_spec.addressId));
    writeRow->addWidget(m_addressCombo);
    auto* radios = new QButtonGroup(this);
    // The index of a radio button selects the address offset that OnWriteDataRam adds: 0, 64 or
    // 128.
    for (std::size_t i = 0; i < m_spec.radioIds.size(); ++i) {
        auto* radio = new QRadioButton(QStringLiteral("DRAM %1").arg(i + 1), writeBox);
        radio->setObjectName(idName(m_spec.radioIds[i]));
        radios->addButton(radio);
        writeRow->addWidget(radio);
        m_radios.push_back(radio);
    }
    writeRow->addWidget(new QLabel(QStringLiteral("Hex Value"), writeBox));
    m_valueEdit = new CHexEdit(writeBox);
    m_valueEdit->setObjectName(idName(m_spec.valueId));
    writeRow->addWidget(m_valueEdit);
    m_write = new QPushButton(QStringLiteral("Write"), writeBox);
    m_write->setObjectName(idName(m_spec.writeId));
    writeRow->addWidget(m_write);
    writeRow->addStretch(1);
    outer->addWidget(writeBox);

    if (m_spec.HasInjectionSequence()) {
        // Laid out with the rest but never shown.
        m_sequenceGroup = new QGroupBox(QStringLiteral("Injection Sequence"), this);
        auto* row = new QHBoxLayout(m_sequenceGroup);
        m_sendSequence = new QPushButton(QStringLiteral("Send"), m_sequenceGroup);
        m_sendSequence->setObjectName(idName(m_spec.sendSequenceId));
        m_stopSequence = new QPushButton(QStringLiteral("Stop"), m_sequenceGroup);
        m_stopSequence->setObjectName(idName(m_spec.stopSequenceId));
        m_sequenceCombo = new QComboBox(m_sequenceGroup);
        m_sequenceCombo->setObjectName(idName(m_spec.sequenceComboId));
        // The item index equals the sequence number, so index 0 stands for "stop" in
        // OnSendSequence.
        for (int k = 0; k <= 7; ++k)
            m_sequenceCombo->addItem(QString::number(k));
        m_faultLed = new CLedButton(QStringLiteral("Injection Fault Status"), m_sequenceGroup);
        m_faultLed->setObjectName(idName(m_spec.faultLedId));
        row->addWidget(m_sendSequence);
        row->addWidget(m_stopSequence);
        row->addWidget(new QLabel(QStringLiteral("Seqence Number"), m_sequenceGroup));
        row->addWidget(m_sequenceCombo);
        row->addWidget(m_faultLed);
        outer->addWidget(m_sequenceGroup);
        m_sequenceGroup->setVisible(false);
        connect(m_sendSequence, &QPushButton::clicked, this, &CDataRamPanel::OnSendSequence);
        connect(m_stopSequence, &QPushButton::clicked, this, &CDataRamPanel::OnStopSequence);
    }
    outer->addStretch(0);

    // Only while a read runs, so that Esc means nothing else here otherwise.
    m_stopRead = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // A window shortcut fires wherever focus is in the window, not only inside this panel.
    m_stopRead->setContext(Qt::WindowShortcut);
    m_stopRead->setEnabled(false);
    connect(m_stopRead, &QShortcut::activated, this, [this] { m_reader.Stop(RamRead::State::Stopped); });

    connect(m_readAll, &QPushButton::clicked, this, &CDataRamPanel::OnReadAll);
    connect(m_write, &QPushButton::clicked, this, &CDataRamPanel::OnWriteDataRam);
    // Both code RAM buttons are created together, so checking the first one covers the second.
    if (m_readCodeRam1) {
        connect(m_readCodeRam1, &QPushButton::clicked, this, [this] { ReadCodeRam(1); });
        connect(m_readCodeRam2, &QPushButton::clicked, this, [this] { ReadCodeRam(2); });
    }
}

void CDataRamPanel::OnInitialUpdate()
{
    // The combo index is the address itself, from 0 to 63.
    for (int a = 0; a < kAddresses; ++a)
        m_addressCombo->addItem(QString::number(a));
    m_addressCombo->setCurrentIndex(0);
    m_valueEdit->SetWindowText(QStringLiteral("0"));
    m_valueEdit->SetLimit(4);
    m_valueEdit->SetHexColors(0x000000, 0xFFFFFF);
    if (!m_radios.empty())
        m_radios.front()->setChecked(true);
    // m_faultLed exists only when the sequence group was built, so m_sequenceCombo is non-null
    // here too.
    if (m_faultLed) {
        m_sequenceCombo->setCurrentIndex(0);
        m_faultLed->SetStateIcon(0, LedIcons::Red());
        m_faultLed->SetStateIcon(1, LedIcons::Green());
        // OnSpiData maps a zero data byte to state 0, the red icon, and any other value to state
        // 1, the green icon. The lamp starts green.
        m_faultLed->SetLedState(1);
    }
}

void CDataRamPanel::EnableActions(bool enabled)
{
    // Some of these buttons are null for builds without code RAM reads or without the sequence
    // group.
    for (QPushButton* b : {m_readAll, m_readCodeRam1, m_readCodeRam2, m_write, m_sendSequence, m_stopSequence}) {
        if (b)
            b->setEnabled(enabled);
    }
}

void CDataRamPanel::StartRead(RamRead read, int firstColumn, int columns)
{
    // The busy state is taken before the columns are cleared and the reader starts. OnReadEnded
    // releases it.
    m_readBusy.emplace(this);
    // at() throws if the requested range runs past the columns that were built.
    for (int c = firstColumn; c < firstColumn + columns; ++c)
        m_columnLines.at(std::size_t(c))->Clear();
    m_stopRead->setEnabled(true);
    // ReplyWait() gives the reply timeout in milliseconds.
    m_reader.Start(std::move(read), std::chrono::milliseconds(ReplyWait()));
}

void CDataRamPanel::OnReadEnded(const RamRead& read)
{
    // Esc is disarmed first, so a stop can no longer arrive while the read is being closed.
    m_stopRead->setEnabled(false);
    // The reader may produce a closing line of its own, and that line goes into the listing before
    // the flush.
    if (const auto line = read.EndLine())
        AddLine(*line);
    // The whole listing before the buttons come back and before any message.
    for (const auto& lines : m_columnLines)
        lines->Flush();
    m_readBusy.reset();
    // An empty notice means there is nothing to show.
    if (const QString notice = read.Notice(); !notice.isEmpty())
        userNotifier().message(notice);
}

void CDataRamPanel::AddLine(const DataRamListing::Line& line)
{
    // Lines are buffered in the column's CoalescedList and reach the list widget at the next
    // flush.
    m_columnLines.at(std::size_t(line.column))->Append(line.text);
}

void CDataRamPanel::OnReadAll()
{
    if (Busy())
        return;
    // This check only applies to builds that have the sequence group.
    if (m_faultLed && m_sequenceRunning) {
        userNotifier().message(QStringLiteral("Please stop the injection sequence before reading DRAM."));
        return;
    }
    // The set-up sends the page select and SPI config as 32-bit frames. Builds that select the
    // data RAM page then add two 16-bit selection frames. The 16-bit read-stream frame always
    // comes last.
    std::vector<RamRead::SetUpFrame> setUp = {{{m_build.pageSelectFrame, 32}}, {{m_build.spiConfigFrame, 32}}};
    if (m_build.dataRamReadSelectsPage) {
        setUp.push_back({{MicrocodeFrames::SelectionCommand(), 16}});
        setUp.push_back({{m_build.DataRamSelection(), 16}});
    }
    setUp.push_back({{kReadStream, 16}});
    RamRead read(std::move(setUp), m_build.dataRamWords, DataRamListing(0, kColumnWords));
    // A full read clears every column.
    StartRead(std::move(read), 0, int(m_columns.size()));
}

void CDataRamPanel::ReadCodeRam(int n)
{
    // n must be 1 or 2, and there must be a column n-1 to list into.
    if (Busy() || n < 1 || n > 2 || n > int(m_columns.size()))
        return;
    const int words = DownloadPlan::kCodeRamLines;
    // The channel's code width covers the whole RAM; whether it went out changes nothing here.
    const int codeWidth = MicrocodeFrames::kCodeWidthRegister + MicrocodeFrames::kChannelStride * (n - 1);
    std::vector<RamRead::SetUpFrame> setUp = {
        {{m_build.pageSelectFrame, 32}},
        {{m_build.spiConfigFrame, 32}},
        {{MicrocodeFrames::WriteFrame(codeWidth, kFullCodeWidth), 32}, false},
        {{MicrocodeFrames::SelectionCommand(), 16}},
        {{std::uint32_t(n), 16}},
        {{kReadStream, 16}},
    };
    // The words-per-column count equals the read length, so the whole code RAM lands in the single
    // column n-1, and only that column is cleared.
    StartRead(RamRead(std::move(setUp), words, DataRamListing(n - 1, words)), n - 1, 1);
}

void CDataRamPanel::OnWriteDataRam()
{
    if (Busy())
        return;
    // The panel stays busy until this method returns.
    BusyScope busy(this);
    // Only a failed page select stops the write early. The SPI config and command sends are not
    // checked.
    if (!View()->SendWord32(m_build.pageSelectFrame)) {
        userNotifier().message(kFailedToSet);
        return;
    }
    View()->SendWord32(m_build.spiConfigFrame);
    // The address is the combo index plus 64 times the radio index. For example, address 5 with
    // DRAM 3 selected gives 5 + 128 = 133.
    int address = m_addressCombo->currentIndex();
    if (m_radios.size() > 1 && m_radios[1]->isChecked())
        address += kColumnWords;
    else if (m_radios.size() > 2 && m_radios[2]->isChecked())
        address += 2 * kColumnWords;
    // Judging by the call, false marks a write and 1 is the word count.
    View()->SendWord(MicrocodeFrames::Command(false, address, 1));
    const std::uint64_t value = m_valueEdit->GetValue();
    // Only the low 16 bits of the edited value are sent, and only this send's result is reported.
    if (!View()->SendWord(uint(value & 0xFFFF)))
        userNotifier().message(kFailedToSet);
}

void CDataRamPanel::OnSendSequence()
{
    // This guard returns early for builds without the sequence group and while a read or write
    // runs.
    if (!m_sequenceCombo || Busy())
        return;
    const int k = m_sequenceCombo->currentIndex();
    // Sequences 1 to 7 mark the run as started before the command goes out. Sequence 0 clears the
    // mark only after the command and the pump.
    if (k > 0)
        m_sequenceRunning = true;
    Module().SendDataWordCommand(kSequenceCommand, std::uint32_t(k));
    // As after every frame: a status packet already waiting is taken in.
    ReplyPump::Pump();
    if (k == 0)
        m_sequenceRunning = false;
}

void CDataRamPanel::OnStopSequence()
{
    if (!m_sequenceCombo)
        return;
    // Stopping is sending sequence 0. It goes through the same Busy check, so it does nothing
    // while the panel is busy.
    m_sequenceCombo->setCurrentIndex(0);
    OnSendSequence();
}

void CDataRamPanel::OnShow(bool shown)
{
    // Replies go to the view shown next: a read of this one is over.
    if (!shown)
        m_reader.Stop(RamRead::State::Hidden);
    // The read is stopped before the base class handles the visibility change.
    CMicrocodeViewPanel::OnShow(shown);
}

void CDataRamPanel::OnSpiData(WPARAM wParam, LPARAM lParam)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(lParam);
    // Values of 0x10000 and above mark a status packet. Below that, the low byte is the reply's
    // byte count; for example, 0x0004 passes 4 bytes to the reader. A count of 0 is ignored.
    if (wParam >= 0x10000) {
        // A status packet: 0x80 flag in byte 0, the command in byte 1, data from byte 4.
        if (m_faultLed && bytes && (bytes[0] & 0x80) && bytes[1] == kFaultStatusCode)
            m_faultLed->SetLedState(bytes[4] == 0 ? 0 : 1);
    } else if (const std::size_t count = wParam & 0xFF; count > 0) {
        m_reader.OnReply(bytes, count);
    }
    // The base class sees every packet, whatever branch was taken above.
    CMicrocodeViewPanel::OnSpiData(wParam, lParam);
}
