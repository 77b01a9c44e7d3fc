#pragma once

#include "CDongleReader.h"
#include "CDongleWriter.h"
#include "DeviceChangeFilter.h"
#include "HostServices.h"
#include "PluginLoader.h"
#include "ReplyTap.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CMainFrame;
class CTamborDoc;
class DeviceNotifier;
class DocTemplate;

// The application object: owns what outlives a view (the dongle's two ends and their SPI
// settings, the plug-ins, the output levels, the dongle state) and runs start-up and exit.
// A QObject, not the QApplication, so that tests can make and destroy one per test.
class CTamborApp : public QObject, public HostServices
{
    Q_OBJECT
public:
    // Dongle states.
    static constexpr std::uint32_t kOperational = 0;
    static constexpr std::uint32_t kNotFound = 1;
    static constexpr std::uint32_t kNeedsProgramming = 2;

    explicit CTamborApp(QObject* parent = nullptr);
    ~CTamborApp() override;

    // ---- Start-up and exit ------------------------------------------------------------------
    // `arguments` without the program name. False ends the program.
    bool InitInstance(const QStringList& arguments);
    // Stops the views' workers, sends the exit frame, stops the reader, destroys the frame and
    // unloads the plug-ins. Safe to call once whatever InitInstance returned.
    int ExitInstance();
    // Where plug-ins are loaded from (default <program folder>/Plugins) and where the dongle
    // firmware lies (default <program folder>/SPI Dongle Firmware); tests point them elsewhere.
    void SetPluginFolder(const QString& folder) { m_pluginFolder = folder; }
    void SetFirmwareFolder(const QString& folder) { m_firmwareFolder = folder; }
    QString FirmwareFolder() const;
    // Pause between erase requests of the firmware update (25 ms; tests use 0).
    void SetEraseWait(int ms) { m_eraseWaitMs = ms; }

    CMainFrame* GetMainFrame() const;
    DocTemplate* GetDocTemplate() const { return m_docTemplate.get(); }
    CTamborDoc* GetDocument() const;
    CDongleReader& Reader() { return m_reader; }
    CDongleWriter& Writer() { return m_writer; }
    // Who is told of every SPI reply as it arrives (see ReplyTap); null: nobody.
    void SetReplyTap(std::shared_ptr<ReplyTap> tap);
    PluginLoader& Plugins() { return m_plugins; }
    QTimer& VersionTimer() { return m_versionTimer; }
    DeviceNotifier* Notifier() const { return m_notifier.get(); }

    // ---- Word sending (HostServices) ---------------------------------------------------------
    bool SendSpiWord(const BitVector& bits, WordCode code) override;
    bool SendHostWord(const BitVector& bits, WordCode code) override;
    // The same with the host's own frame options (outputs-only, update mode).
    bool SendSpiWord(const BitVector& bits, WordCode code, const SendOptions& options);
    bool SendDigitalOutputs() override;
    void SetDigitalOutputs(std::uint32_t values, std::uint32_t mask) override;
    std::uint32_t DigitalOutputs() const override;
    void SendDataWordCommand(std::uint8_t kind, std::uint32_t value) override;
    bool WritePacket(const std::uint8_t* bytes, int count) override;
    void SetWordLength(int bits) override;
    int CurrentFrameLength() const override { return m_wordCode.load(); }
    SpiSettings GetSpiSettings() const override { return m_writer.Settings(); }
    void SetSpiSettings(const SpiSettings& settings) override { m_writer.SetSettings(settings); }
    int SpiPort() const override { return m_writer.SpiPort(); }
    void SetSpiPort(int port) override { m_writer.SetSpiPort(port == 1 ? 1 : 0); }
    bool NewProtocol() const override { return m_newProtocol.load() != 0; }
    int FirmwareMajor() const override { return m_writer.FirmwareMajor(); }
    int DongleState() const override { return int(m_dongleState.load()); }
    bool SendFailed() const override { return m_sendFailed.load() != 0; }
    void SetSendFailed(bool failed) override { m_sendFailed = failed ? 1 : 0; }
    QWidget* MainWindow() const override;

    // The SPI settings sheet (command "Settings ...").
    void OnSettings();

    // ---- Dongle connection and firmware version ---------------------------------------------
    void ConnectDongle(bool wide);
    void DisconnectDongle();
    void RequestFirmwareVersion();
    void OnGetFirmwareVersion();
    void OnVersionTimeout();
    // The frame's part of a version reply: stops the time-out, selects the generation and
    // returns whether the user asked for the version (clearing that request).
    bool OnVersionReply(std::uint8_t major);
    // True while ConnectDongle or UpdateFirmware runs (device notices wait for it).
    bool IsConnecting() const { return m_connecting; }

    // ---- Firmware update --------------------------------------------------------------------
    // True when the update-mode word went out and the state is "needs programming".
    bool SetFirmwareUpdateMode(bool ask);
    void UpdateFirmware();
    bool LoadFirmwareImage(bool ask);
    void UpdateBootLoader();
    const std::vector<std::uint8_t>& Image() const { return m_image; }
    const std::vector<std::uint8_t>& BlockMap() const { return m_blockMap; }

    // ---- Other commands ---------------------------------------------------------------------
    void OnHelp();
    void OnAppAbout();

    // Runs the SPI settings sheet; hook until the configuration sheet is wired in (see
    // OnSettings). Returns true on OK with the values changed in place.
    struct SettingsSheetValues
    {
        SpiSettings settings;
        int clockIndex = 2;    // radio index: 12 MHz, 6 MHz, 4 MHz, 2 MHz, 1 MHz, 500 kHz, 62.5 kHz
        int refClock = 2;      // 0..7
        bool newProtocol = false;
    };
    using SettingsSheetRunner = std::function<bool(SettingsSheetValues& values)>;
    void SetSettingsSheetRunner(SettingsSheetRunner runner) { m_settingsSheet = std::move(runner); }
    static int ClockIndexOfCode(std::uint32_t clockCode);
    static std::uint32_t ClockCodeOfIndex(int index);

    // ---- State (names as the rest of the program uses them) --------------------------------
    std::atomic<std::uint8_t> m_wordCode{8};          // current frame length / word code
    std::atomic<std::uint32_t> m_dongleState{kNotFound};
    std::atomic<std::uint8_t> m_sendFailed{0};
    std::atomic<std::uint8_t> m_newProtocol{0};
    bool m_versionAskedByUser = false;
    bool m_standardImage = false;

Q_SIGNALS:
    // ConnectDongle (or UpdateFirmware) has returned; device notices held back meanwhile may
    // now be handled.
    void connectFinished();

private:
    struct NoticesWait;
    void LoadPlugins();
    void RegisterDeviceNotifications();
    void WatchReaderStops();
    void DeliverDeviceChange(DeviceChangeFilter::Event event, const QString& name);
    void OpenCommandLineDevice();
    void ResetProgressDisplay();
    void setFirmwarePane(const QString& text);
    void reportSendFailure();
    // A word whose reply the reads cannot hold: told what fits instead, counted as failed.
    void reportRefusedWord(WordCode code);
    bool ReplyFitsTheReader(WordCode code, const SendOptions& options) const;

    CDongleReader m_reader;
    CDongleWriter m_writer;
    std::mutex m_replyTapLock;
    std::shared_ptr<ReplyTap> m_replyTap;
    std::atomic<bool> m_replyTapping{false}; // a tap is set: asked before the lock
    PluginLoader m_plugins;
    std::unique_ptr<DocTemplate> m_docTemplate;
    std::unique_ptr<DeviceNotifier> m_notifier;
    QTimer m_versionTimer;
    QString m_pluginFolder;
    QString m_firmwareFolder;
    int m_eraseWaitMs = 25;
    bool m_connecting = false;
    bool m_exited = false;
    QString m_commandLineDevice;
    QString m_commandLinePath;

    std::mutex m_outputLock;
    std::uint8_t m_outputs = 0; // bits 0..7 = outputs 0..7
    std::uint8_t m_output8 = 0; // bit 0 = output 8

    std::vector<std::uint8_t> m_image;
    std::vector<std::uint8_t> m_blockMap;
    SettingsSheetRunner m_settingsSheet;
};

// The one application object (null before it is made and after it is gone).
CTamborApp* theApp();
