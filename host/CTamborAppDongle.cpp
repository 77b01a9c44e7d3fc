// The application object's dongle connection, firmware version and firmware update.
#include "CTamborApp.h"

#include "AppPaths.h"
#include "CMainFrame.h"
#include "SRecordReader.h"
#include "ShellOpener.h"
#include "StatusPanes.h"
#include "UserNotifier.h"
#include "WireWait.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QThread>

namespace {
const QString kNotDetected = QStringLiteral("The SPI dongle was not detected.");

// The flash an update erases and programs: from kFlashStart up to kFlashEnd.
constexpr int kFlashStart = 0x7000;
constexpr int kFlashEnd = 0xEBFF;

// The addresses of the flash's 64-byte blocks that the image holds data for.
std::vector<int> blocksToProgram(const std::vector<std::uint8_t>& blockMap)
{
    std::vector<int> addresses;
    for (int address = kFlashStart; address < kFlashEnd; address += SRecordReader::kBlockSize)
        if (blockMap[std::size_t(address / SRecordReader::kBlockSize)])
            addresses.push_back(address);
    return addresses;
}

// The pauses the dongle needs between flash requests; the bar keeps painting meanwhile, and
// the user's input stays out (the update is a held run).
void pause(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
    QCoreApplication::processEvents(WireWait::WaitingFlags());
}
} // namespace

void CTamborApp::setFirmwarePane(const QString& text)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetPaneText(StatusPanes::kFirmware, text);
}

// Device notices that come in meanwhile (the notices and the flash pauses run the event loop)
// wait until the outermost guarded operation is over, so a removal cannot pull the dongle
// from under it.
struct CTamborApp::NoticesWait
{
    CTamborApp* app;
    bool outermost;
    explicit NoticesWait(CTamborApp* a) : app(a), outermost(!a->m_connecting) { app->m_connecting = true; }
    ~NoticesWait()
    {
        if (!outermost)
            return;
        app->m_connecting = false;
        Q_EMIT app->connectFinished();
    }
};

void CTamborApp::ConnectDongle(bool wide)
{
    NoticesWait wait(this);

    const QString readerFailed = QStringLiteral("USB to SPI Device reader (end point 81) configuration failed.");
    m_reader.SetProductId(DeviceName::DongleProductId);
    m_writer.SetProductId(DeviceName::DongleProductId);
    m_sendFailed = 0;
    // Replies owed on the old connection never reach the frame.
    m_writer.Owed().Clear();

    if (m_reader.FindDongle(wide)) {
        if (!m_reader.StartReader()) {
            userNotifier().message(readerFailed);
            return;
        }
    } else {
        m_reader.SetProductId(DeviceName::BootLoaderProductId);
        if (!m_reader.FindDongle(false)) {
            m_dongleState = kNotFound;
            setFirmwarePane(kNotDetected);
            userNotifier().message(QStringLiteral("The USB to SPI Device was Not Found."));
            return;
        }
        if (!m_reader.StartReader())
            return;
        m_dongleState = kNeedsProgramming;
        setFirmwarePane(StatusPanes::initialFirmwareText());
    }

    // The writer takes the device the reader took, so words and replies use one dongle.
    const QString sameDevice = m_reader.DeviceId();
    if (m_writer.FindDongle(wide, sameDevice)) {
        if (m_writer.OpenWriter()) {
            m_dongleState = kOperational;
            RequestFirmwareVersion();
        } else {
            m_dongleState = kNeedsProgramming;
            setFirmwarePane(StatusPanes::initialFirmwareText());
            if (userNotifier().question(QStringLiteral("The USB SPI Dongle is not programmed.  ") +
                                        QStringLiteral("Do you want to program it now? (recommended)"))) {
                m_standardImage = true;
                UpdateFirmware();
            }
        }
        return;
    }
    m_writer.SetProductId(DeviceName::BootLoaderProductId);
    if (!m_writer.FindDongle(false, sameDevice))
        return;
    if (m_writer.OpenWriter())
        return;
    // A boot loader has no OUT endpoint: it gets the standard image without asking.
    m_dongleState = kNeedsProgramming;
    setFirmwarePane(StatusPanes::initialFirmwareText());
    userNotifier().timedNotice(QStringLiteral("Programming stardard USB SPI dongle firmware image."),
                               UserNotifier::defaultCaption(), 1500);
    m_standardImage = true;
    UpdateFirmware();
}

void CTamborApp::DisconnectDongle()
{
    // A version request of the dongle that goes must not time out into an update offer.
    m_versionTimer.stop();
    m_reader.StopReader();
    m_writer.CloseWriter();
    m_reader.ClearDeviceId();
    setFirmwarePane(QStringLiteral("USB SPI Dongle Disconnected"));
    m_dongleState = kNotFound;
    m_newProtocol = 0;
    m_writer.SetFirmwareMajor(0);
}

void CTamborApp::RequestFirmwareVersion()
{
    if (m_dongleState.load() != kOperational)
        return;
    m_writer.SendWord(BitVector(16, 0), SendOptions::VersionRequest());
    m_versionTimer.start(3000);
}

void CTamborApp::OnGetFirmwareVersion()
{
    // Kept until a reply or a time-out answers it, also when no request can go out now.
    m_versionAskedByUser = true;
    switch (m_dongleState.load()) {
    case kNotFound:
        userNotifier().message(kNotDetected);
        return;
    case kNeedsProgramming:
        userNotifier().message(QStringLiteral("The USB SPI dongle is not operational and must be programmed before the "
                                              "version number can be retrieved."));
        return;
    default:
        RequestFirmwareVersion();
        return;
    }
}

bool CTamborApp::OnVersionReply(std::uint8_t major)
{
    m_versionTimer.stop();
    m_newProtocol = major >= 5 ? 1 : 0;
    m_writer.SetFirmwareMajor(major);
    const bool asked = m_versionAskedByUser;
    m_versionAskedByUser = false;
    return asked;
}

void CTamborApp::OnVersionTimeout()
{
    m_versionTimer.stop();
    setFirmwarePane(StatusPanes::initialFirmwareText());
    if (m_versionAskedByUser) {
        m_versionAskedByUser = false;
        userNotifier().message(QStringLiteral("The USB SPI dongle firmware version could not be determined.  It may have "
                                              "old firmware that does not support version information."));
        return;
    }
    if (!userNotifier().question(QStringLiteral(
            "The USB SPI dongle version could not be determined. The firmware may need to be updated. Do you want to "
            "update it now?\r\n\r\nThis update method will not work for the Larkspur board version of the SPI dongle.")))
        return;
    if (SetFirmwareUpdateMode(false))
        userNotifier().message(QStringLiteral("Click OK on this message box and then remove and reconnect the USB SPI "
                                              "dongle to continue the firmware update process."));
}

// ---- Firmware update ------------------------------------------------------------------------

bool CTamborApp::SetFirmwareUpdateMode(bool ask)
{
    switch (m_dongleState.load()) {
    case kNotFound:
        userNotifier().message(kNotDetected);
        return false;
    case kNeedsProgramming:
        userNotifier().message(QStringLiteral("The USB SPI dongle is already in firmware update mode."));
        return false;
    default:
        break;
    }
    if (ask && !userNotifier().question(QStringLiteral("Are you sure you want to set the USB SPI dongle to firmare update "
                                                       "mode? This operation cannot be undone.")))
        return false;
    const WordCode length = m_wordCode.load();
    bool sent = false;
    if (m_writer.FirmwareMajor() == 0) {
        // A dongle that never told its version speaks the 8-byte generation.
        sent = m_writer.BuildWordPacket8(BitVector(length, 0), SendOptions::UpdateMode());
        m_sendFailed = sent ? 0 : 1;
        if (!sent)
            reportSendFailure();
    } else {
        sent = SendSpiWord(BitVector(length, 0), length, SendOptions::UpdateMode());
    }
    // Only a dongle that got the word is in update mode.
    if (!sent)
        return false;
    m_dongleState = kNeedsProgramming;
    setFirmwarePane(StatusPanes::initialFirmwareText());
    if (ask)
        userNotifier().message(QStringLiteral("USB SPI dongle firmware update mode has been set.  Select \"Update "
                                              "Firmware\" from the \"USB to SPI Dongle\" menu to update the firmware."));
    return true;
}

bool CTamborApp::LoadFirmwareImage(bool ask)
{
    QString path;
    if (ask) {
        // A folder that is not there would be offered as a file name.
        const QString start = QFileInfo(FirmwareFolder()).isDir() ? FirmwareFolder() : AppPaths::executableDir();
        path = userNotifier().openFileName(QStringLiteral("Select S-Record File"), start,
                                           QStringLiteral("S-Record File(*.s19);;All Files (*.*)"));
        if (path.isEmpty())
            return false;
    } else {
        path = FirmwareFolder() + QStringLiteral("/usb_spi_image_v200.s19");
    }
    if (path.isEmpty())
        return false;
    std::vector<std::uint8_t> image(SRecordReader::kImageSize, 0xFF);
    std::vector<std::uint8_t> blockMap(SRecordReader::kBlockCount, 0);
    QStringList problems;
    if (SRecordReader::ReadSRecordFile(image, blockMap, path, &problems) != 0) {
        for (const QString& text : problems)
            userNotifier().message(text, text == QLatin1String("Invalid Hex Number!") ? NoticeIcon::Stop
                                                                                      : NoticeIcon::Exclamation);
        userNotifier().message(QStringLiteral("Error in reading the S-Record file required to program the USB SPI dongle!"));
        return false;
    }
    // The update erases the whole flash first: an image with nothing to program in it would
    // leave the dongle without firmware.
    if (blocksToProgram(blockMap).empty()) {
        userNotifier().message(QStringLiteral("The S-Record file \"%1\" holds no data for the USB SPI dongle's flash "
                                              "(0x7000 to 0xEBFF). Nothing was sent to the dongle.")
                                   .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    // The firmware checks its own checksum byte over 0x7200..0x72FE.
    unsigned sum = 0;
    for (int a = 0x7200; a < 0x72FF; ++a)
        sum += image[std::size_t(a)];
    image[0xEA00] = std::uint8_t(sum & 0xFF);
    m_image = std::move(image);
    m_blockMap = std::move(blockMap);
    return true;
}

void CTamborApp::ResetProgressDisplay()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    StatusPanes& panes = frame->panes();
    panes.progress()->setValue(0);
    panes.setPaneWidth(StatusPanes::kProgress, 0);
    panes.setText(StatusPanes::kProgressText, QString());
    panes.setPaneWidth(StatusPanes::kProgressText, 0);
}

void CTamborApp::UpdateFirmware()
{
    NoticesWait wait(this);
    if (m_dongleState.load() == kNotFound) {
        userNotifier().message(kNotDetected);
        return;
    }
    if (m_writer.FirmwareMajor() >= 4) {
        const QString folder = FirmwareFolder();
        const QString text =
            QStringLiteral("Automatic firmware update using Tambor is not currently available for the Larkspur board "
                           "version of the SPI dongle.\r\n\r\n") +
            QStringLiteral("To update the Larkspur SPI Dongle, connect it to you computer using the SDA USB port on the "
                           "dongle. Then, ") +
            QStringLiteral("drag and drop the firmware file on the Larkspur-Q7 drive using Windows File Explorer.\r\n\r\n") +
            QStringLiteral("Firmware files are located here:\r\n") + folder +
            QStringLiteral(".\r\n\r\n Do you want to open the firmware folder?");
        if (userNotifier().question(text) && !ShellOpener::open(folder))
            userNotifier().message(QStringLiteral("Could not open the firmware folder. Please try to open it manually."));
        return;
    }
    const bool ask = !m_standardImage;
    m_standardImage = false;
    if (!LoadFirmwareImage(ask))
        return;
    // From here on the update is on the wire and, as a download, takes no input from the user:
    // a settings file dropped meanwhile would be opened and its settings given to the writer.
    // Closing the window still comes in, and ends the update between two requests.
    WireWait::HeldRun held;
    if (m_dongleState.load() == kOperational)
        SetFirmwareUpdateMode(false);

    CMainFrame* frame = GetMainFrame();
    if (frame) {
        StatusPanes& panes = frame->panes();
        panes.setPaneWidth(StatusPanes::kProgress, 200);
        panes.progress()->setRange(0, 61);
        panes.progress()->setValue(0);
        panes.setPaneWidth(StatusPanes::kProgressText, 150);
        panes.setText(StatusPanes::kProgressText, QStringLiteral("Programming SPI Dongle"));
    }
    // The program is closing: no request more, and no box that nobody would read.
    const auto closing = [this] {
        if (!WireWait::HeldRunStopped())
            return false;
        ResetProgressDisplay();
        return true;
    };
    int step = 0;
    for (int address = kFlashStart; address < kFlashEnd; address += 0x200, ++step) {
        if (closing())
            return;
        const USBIO_STATUS status = m_writer.VendorOutRequest(0x82, std::uint16_t(address), kFlashEnd);
        if (frame)
            frame->panes().progress()->setValue(step);
        if (status != UsbStatus::Success) {
            userNotifier().message(QStringLiteral("Remove and reinsert the USB SPI dongle to continue the firmware update "
                                                  "process."));
            ResetProgressDisplay();
            return;
        }
        pause(m_eraseWaitMs);
    }
    for (int address : blocksToProgram(m_blockMap)) {
        if (closing())
            return;
        const USBIO_STATUS status = m_writer.VendorOutRequest(0x81, std::uint16_t(address), std::uint16_t(address + 0x40),
                                                              m_image.data() + address, SRecordReader::kBlockSize);
        if (status != UsbStatus::Success) {
            userNotifier().message(QStringLiteral("Error programming the USB SPI dongle flash."));
            ResetProgressDisplay();
            return;
        }
    }
    m_dongleState = kNeedsProgramming;
    setFirmwarePane(StatusPanes::initialFirmwareText());
    userNotifier().message(QStringLiteral("The USB SPI dongle was programmed sucessfully.  Disconnect the dongle from "
                                          "your computer and reconnect it to activate the new firmware."));
    ResetProgressDisplay();
}

void CTamborApp::UpdateBootLoader()
{
    if (m_dongleState.load() == kNotFound) {
        userNotifier().message(kNotDetected);
        return;
    }
    userNotifier().timedNotice(QStringLiteral("Updating USB SPI dongle boot loader"), UserNotifier::defaultCaption(), 2000);
    // No input between its two steps either, as in a firmware update; a close that comes in
    // meanwhile lets the second step go out (the two belong together) but no box after it.
    WireWait::HeldRun held;
    m_writer.VendorOutRequest(0x88, 0, 0);
    pause(200);
    m_writer.VendorOutRequest(0x89, 0, 0);
    if (WireWait::HeldRunStopped())
        return;
    userNotifier().message(QStringLiteral("The USB SPI dongle boot loader was programmed sucessfully.  Disconnect the "
                                          "dongle from your computer and reconnect it to make it operational."));
}
