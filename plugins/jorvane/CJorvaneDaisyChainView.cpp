/*
 * Shows a test form for a chain of devices, each row pairing a register list with a Read/Write
 * choice, and SEND packs the shown rows into one chain transfer. DaisyForm builds the spec that
 * the base view turns into widgets; field choices come back through OnFieldChosen and buttons
 * through RunCommand. A device's chosen register sets its cell captions and its address in
 * m_deviceAddress, which SendToChain reads. Each SEND is kept in m_transfers under a new tag, and
 * PaintReply matches a reply's tag to write back only the read devices' data.
 */
#include "CJorvaneDaisyChainView.h"

#include "AppPaths.h"
#include "CColorStatic.h"
#include "CRegisterForm.h"
#include "FieldBinding.h"
#include "JorvaneChainRegisters.h"
#include "JorvaneGroups.h"
#include "JorvaneProfile.h"
#include "UserNotifier.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using jorvane::DaisyChain;

namespace {
// Lengths offered by the Devices radio, in button order; a chosen position indexes this array,
// e.g. position 1 gives 3 devices.
constexpr int kLengths[] = {2, 3, 4, 6};
// Once a seventeenth SEND is kept, the oldest is dropped, and its reply, should it still come, is
// no longer painted.
constexpr int kKeptTransfers = 16; // SENDs whose replies may still come

// One-based: device 0 is DEV1. SetChainLength finds each row's group box by this name.
QString deviceKey(int device) { return QStringLiteral("DEV%1").arg(device + 1); }
} // namespace

regrows::FormSpec CJorvaneDaisyChainView::DaisyForm()
{
    const auto& registers = jorvane::ChainRegisters();
    std::vector<QString> names;
    // The list follows ChainRegisters order, so a list position and a register index line up.
    for (const auto& r : registers)
        names.push_back(r.name);

    regrows::FormSpec form;
    form.formId = 5005;
    for (int d = 0; d < DaisyChain::kMaxDevices; ++d) {
        regrows::RowSpec row;
        row.key = deviceKey(d);
        row.title = QStringLiteral("Device %1").arg(d + 1);
        // Until a register is applied, rows show the first register's captions; ApplySelection
        // renames them.
        row.captions = registers.front().captions;
        form.rows.push_back(row);

        // Choosing a register clears the device's cells; the view renames them.
        regrows::FieldSpec list;
        list.key = row.key + QStringLiteral(".Register");
        list.title = QStringLiteral("Register to Access");
        list.row = d;
        list.clearMask = 0x3FF;
        list.entries = regrows::FieldBinding::Positional(names);
        list.inRowBox = true;
        form.fields.push_back(list);

        regrows::FieldSpec operation;
        operation.kind = regrows::FieldSpec::Kind::Radio;
        operation.key = row.key + QStringLiteral(".Operation");
        operation.title = QStringLiteral("Operation");
        operation.row = d;
        // Read is position 0 and Write is position 1, the values SendToChain and SetAllToWrite
        // test.
        operation.entries = regrows::FieldBinding::Positional({QStringLiteral("Read"), QStringLiteral("Write")});
        operation.initialSetsCells = false;
        operation.inRowBox = true;
        form.fields.push_back(operation);
    }
    regrows::FieldSpec length;
    length.kind = regrows::FieldSpec::Kind::Radio;
    length.key = QStringLiteral("Devices");
    length.title = QStringLiteral("Number of Devices");
    for (int n : kLengths)
        length.entries.push_back({QString::number(n), std::uint32_t(n), false});
    // Position 1 matches the length of 3 that OnInitialUpdate sets.
    length.initial = 1; // "3"
    length.initialSetsCells = false;
    form.fields.push_back(length);

    // In Command order: a button's id is its place.
    const std::pair<const char*, const char*> commands[] = {
        {"SEND", "SEND"}, {"Set All To Read", "SetAllToRead"}, {"Set All To Write", "SetAllToWrite"},
        {"Clear All Bits", "ClearAllBits"}, {"Copy Device 1 to All Devices", "CopyDevice1"},
        {"Expand Window", "ExpandWindow"}};
    for (const auto& [caption, key] : commands) {
        regrows::CommandSpec command;
        command.caption = QString::fromLatin1(caption);
        command.key = QString::fromLatin1(key);
        // RunCommand switches on these ids, so its cases must follow this order.
        command.id = int(form.commands.size());
        form.commands.push_back(command);
    }
    form.notes = {QStringLiteral("All Daisy Chain messages are only sent once. Press the Send button twice when reading "
                                 "to get current register data.")};
    return form;
}

CJorvaneDaisyChainView::CJorvaneDaisyChainView(QWidget* parent) : CBase24View(jorvane::Profile(), DaisyForm(), parent)
{
    ContentLayout()->insertWidget(0, new QLabel(QStringLiteral("Daisy Chain Test Interface"), this));
    m_linkAll = new QCheckBox(QStringLiteral("Link All Registers to Device 1"), this);
    m_linkAll->setObjectName(QStringLiteral("LinkAll"));
    m_crcError = new QCheckBox(QStringLiteral("Create Device 2 CRC Error"), this);
    m_crcError->setObjectName(QStringLiteral("CrcError"));
    for (QWidget* box : {static_cast<QWidget*>(m_linkAll), static_cast<QWidget*>(m_crcError)})
        ContentLayout()->insertWidget(ContentLayout()->count() - 1, box); // above the closing stretch
    connect(m_linkAll, &QCheckBox::clicked, this, [this](bool checked) { LinkToggled(checked); });
    connect(m_crcError, &QCheckBox::clicked, this, [this](bool checked) { SetCrcErrorDevice2(checked); });
    // After the base has put the choice into the model.
    connect(Form(), &regrows::CRegisterForm::fieldChosen, this,
            [this](int field, int position) { OnFieldChosen(field, position); });
}

void CJorvaneDaisyChainView::OnInitialUpdate()
{
    // After the base's update, each row gets its register's captions and address, the chain is set
    // to 3 devices and linking is turned on.
    CBase24View::OnInitialUpdate();
    for (int d = 0; d < DaisyChain::kMaxDevices; ++d)
        ApplySelection(d);
    SetChainLength(3);
    m_linkAll->setChecked(true);
    bool testMode = false;
    // One existing marker file is enough to show the CRC-error box; once one is found, the rest
    // are not checked.
    for (const QString& marker : jorvane::MarkerFiles())
        testMode = testMode || AppPaths::markerExists(marker);
    m_crcError->setVisible(testMode);
    m_crcError->setChecked(false);
    // setChecked emits no clicked signal, so the CRC setting is passed on explicitly.
    SetCrcErrorDevice2(false);
}

void CJorvaneDaisyChainView::OnFieldChosen(int field, int position)
{
    // Positions outside kLengths are ignored; choosing the entry that equals kMaxDevices also
    // grows the window so every row fits.
    if (field == kLengthField) {
        if (position >= 0 && position < int(std::size(kLengths))) {
            SetChainLength(kLengths[position]);
            if (kLengths[position] == DaisyChain::kMaxDevices)
                FitWindowToForm();
        }
        return;
    }
    // Register lists and Read/Write radios alternate per device, so e.g. field 5 belongs to device
    // 2.
    const int device = field / 2;
    if (field != RegisterField(device))
        return; // Read/Write is read when SEND is pressed
    // With linking on, a choice for the first device is copied to every other row, hidden ones
    // included, each one renamed and zeroed by SelectRegister.
    if (device == 0 && m_linkAll->isChecked())
        for (int d = 1; d < DaisyChain::kMaxDevices; ++d)
            SelectRegister(d, position);
    ApplySelection(device);
}

void CJorvaneDaisyChainView::SelectRegister(int device, int position)
{
    // The model takes the choice first and the form then shows it; ApplySelection follows so that
    // the captions and address match.
    Model().Choose(RegisterField(device), position);
    Form()->ShowSelection(RegisterField(device));
    ApplySelection(device);
}

const jorvane::ChainRegister* CJorvaneDaisyChainView::SelectedRegister(int device) const
{
    const int position = Model().Selection(RegisterField(device));
    const auto& listed = Model().Listed(RegisterField(device));
    // No selection or a position past the list gives nullptr, and so does a code outside
    // ChainRegisters.
    if (position < 0 || position >= int(listed.size()))
        return nullptr;
    // The entries are positional: an entry's code is its register's index.
    const auto& registers = jorvane::ChainRegisters();
    const std::size_t index = listed[std::size_t(position)].code;
    return index < registers.size() ? &registers[index] : nullptr;
}

void CJorvaneDaisyChainView::ApplySelection(int device)
{
    // With a register, each cell the form has gets its caption and the row is zeroed and redrawn;
    // without one, the cells stay as they are and the address becomes 0.
    const jorvane::ChainRegister* reg = SelectedRegister(device);
    if (reg) {
        for (int k = 0; k < int(reg->captions.size()); ++k)
            if (CColorStatic* cell = Form()->Cell(device, k))
                cell->SetWindowText(reg->captions[std::size_t(k)]);
        Model().SetValue(device, 0);
        RefreshRow(device, false);
    }
    m_deviceAddress[std::size_t(device)] = reg ? reg->word : 0;
}

void CJorvaneDaisyChainView::SetOperation(int device, int operation)
{
    // Only the model and the shown choice change; SendToChain reads it when it builds the words.
    Model().Choose(OperationField(device), operation);
    Form()->ShowSelection(OperationField(device));
}

void CJorvaneDaisyChainView::SetChainLength(int length)
{
    // Lengths DaisyChain rejects leave the chain unchanged. Rows past the length are hidden but
    // keep their values and choices.
    if (!DaisyChain::ValidLength(length))
        return;
    m_chainLength = length;
    for (int d = 0; d < DaisyChain::kMaxDevices; ++d)
        if (auto* box = Form()->findChild<QGroupBox*>(deviceKey(d)))
            box->setVisible(d < length);
}

void CJorvaneDaisyChainView::LinkToggled(bool checked)
{
    // Unchecking changes nothing. Checking copies the first device's register to the other rows,
    // then reapplies every row, which zeroes all values, the first device's too.
    if (!checked)
        return;
    const int position = Model().Selection(RegisterField(0));
    for (int d = 1; d < DaisyChain::kMaxDevices; ++d) {
        Model().Choose(RegisterField(d), position);
        Form()->ShowSelection(RegisterField(d));
    }
    for (int d = 0; d < DaisyChain::kMaxDevices; ++d)
        ApplySelection(d);
}

void CJorvaneDaisyChainView::RunCommand(int command)
{
    // command is a place in the spec's command list, and at() throws for any other; ids without a
    // case do nothing.
    const int id = Model().Spec().commands.at(command).id;
    switch (id) {
    case Send:
        SendToChain();
        break;
    case SetAllToRead:
    case SetAllToWrite:
        for (int d = 0; d < DaisyChain::kMaxDevices; ++d)
            SetOperation(d, id == SetAllToWrite ? 1 : 0);
        break;
    case ClearAllBits:
        // Hidden rows are zeroed too.
        for (int d = 0; d < DaisyChain::kMaxDevices; ++d) {
            Model().SetValue(d, 0);
            RefreshRow(d, false);
        }
        break;
    case CopyDevice1:
        // Hidden devices too, whatever the chain length.
        for (int d = 1; d < DaisyChain::kMaxDevices; ++d) {
            Model().SetValue(d, Model().Value(0));
            RefreshRow(d, false);
        }
        break;
    case ExpandWindow:
        FitWindowToForm();
        break;
    default:
        break;
    }
}

void CJorvaneDaisyChainView::SendToChain()
{
    // A dongle of the 8-byte packet generation cannot carry a chain; packing one anyway would
    // run past the packet.
    if (HasFirmware() && !DaisyChain::Carries(m_chainLength, Firmware())) {
        const FirmwareVersion v = Firmware();
        userNotifier().messageBox(
            QStringLiteral("A daisy chain of %1 devices is sent as one word of %2 bits, but this SPI dongle (firmware "
                           "%3.%4.%5) sends at most %6 bits per word.  Please update the dongle firmware to version 5 "
                           "or later to use daisy chains.")
                .arg(m_chainLength)
                .arg(DaisyChain::Bits(m_chainLength))
                .arg(v.major)
                .arg(v.minor)
                .arg(v.patch)
                .arg(DaisyChain::kMaxBits8ByteDongle),
            NoticeIcon::Exclamation, NoticeButtons::Ok, UserNotifier::defaultCaption());
        return;
    }
    DaisyChain::Devices devices;
    Transfer transfer;
    transfer.length = m_chainLength;
    // The tag is taken before sending, so a failed send still uses one up; the transfer is kept
    // only if SendChain succeeds.
    transfer.tag = ++m_lastTag;
    // All devices are filled, hidden or not, and Words is given the length; reads tells PaintReply
    // which devices asked to read.
    for (int d = 0; d < DaisyChain::kMaxDevices; ++d) {
        DaisyChain::Device& device = devices[std::size_t(d)];
        device.address = m_deviceAddress[std::size_t(d)];
        device.cells = Model().Value(d);
        device.write = Model().Selection(OperationField(d)) == 1;
        if (const jorvane::ChainRegister* reg = SelectedRegister(d))
            device.readData = jorvane::ReadDataOf(reg->name);
        transfer.reads[std::size_t(d)] = !device.write;
    }
    if (!SendChain(DaisyChain::Words(devices, m_chainLength), transfer.tag))
        return;
    m_transfers.push_back(transfer);
    while (m_transfers.size() > std::size_t(kKeptTransfers))
        m_transfers.pop_front();
}

void CJorvaneDaisyChainView::PaintReply()
{
    // Only replies to this view's SENDs are painted, each as its SEND asked; nothing is repeated.
    const auto& frame = ReplyFrame();
    // Frames with tag 0 are ignored, and so are tags that no kept transfer carries.
    if (!frame || frame->tag == 0)
        return;
    auto it = m_transfers.begin();
    while (it != m_transfers.end() && it->tag != frame->tag)
        ++it;
    if (it == m_transfers.end())
        return;
    const Transfer transfer = *it;
    // E.g. with transfers tagged 3, 4 and 5 kept, a reply tagged 4 removes 3 and 4 and leaves 5
    // waiting.
    m_transfers.erase(m_transfers.begin(), it + 1); // earlier SENDs' replies are not coming any more
    // Rows whose slot in the split is empty are left untouched; the rest take the reply's data and
    // are redrawn.
    const DaisyChain::Split split = DaisyChain::SplitReply(ReplyBits(), transfer.length, transfer.reads);
    for (int d = 0; d < DaisyChain::kMaxDevices; ++d) {
        if (!split[std::size_t(d)])
            continue;
        Model().SetValue(d, *split[std::size_t(d)]);
        RefreshRow(d, false);
    }
}

void CJorvaneDaisyChainView::FitWindowToForm()
{
    // Grow the window by what the view lacks in the scroll area that holds it (the view itself
    // when it is a window of its own), as far as the screen has room; never shrink it.
    QWidget* top = window();
    const QAbstractScrollArea* scroll = EnclosingScrollArea();
    // room is the visible viewport; most is the screen's free area minus the window frame, and
    // stays unlimited when the window has no screen.
    const QSize room = scroll ? scroll->maximumViewportSize() : size();
    QSize most(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (const QScreen* screen = top->screen())
        most = screen->availableGeometry().size() - (top->frameGeometry().size() - top->size());
    // Never shrinks and never passes the limit: now 800, lacking 150 and limit 900 give 900;
    // lacking -50 keeps 800.
    const auto grown = [](int now, int lacking, int limit) { return std::max(now, std::min(now + lacking, limit)); };
    const int formWidth = std::max(sizeHint().width(), minimumSizeHint().width());
    // The form's height is the one for the width it gets.
    const auto formHeight = [&](int windowWidth) {
        // The viewport widens as much as the window does, e.g. a 600 viewport in a 700-wide window
        // grown to 900 becomes 800.
        return hasHeightForWidth() ? heightForWidth(room.width() + windowWidth - top->width()) : sizeHint().height();
    };
    int width = grown(top->width(), formWidth - room.width(), most.width());
    int height = grown(top->height(), formHeight(width) - room.height(), most.height());
    // A form still taller than the window scrolls, and its scroll bar takes from the width.
    if (scroll && room.height() + height - top->height() < formHeight(width)) {
        const int bar = scroll->verticalScrollBar()->sizeHint().width();
        width = grown(top->width(), formWidth + bar - room.width(), most.width());
        height = grown(top->height(), formHeight(width - bar) - room.height(), most.height());
    }
    // The grown size is applied to the top-level window, not to the view.
    top->resize(width, height);
}
