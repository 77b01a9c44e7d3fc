#pragma once

#include "CDocument.h"
#include "SpiConfigFile.h"
#include "SpiSettings.h"

#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>

// The program's single document: part name, binary-entry flag, device-enable texts, the nine
// pin records, quick commands, batch lists and the list to send, stored in a ".spi" file.
//
// Lives on the interface thread. Every accessor takes the document's lock, so a worker (the
// batch runner) may look things up while the interface stays live; signals are emitted on the
// thread that made the change, which is the interface thread for every writer.
//
// The SPI settings belong to the application object. The document only carries them through a
// file: OpenSpiFile / SaveSpiFile take and return them as values, and the framework hooks
// (OnOpenDocument / OnSaveDocument) reach them through a SettingsLink that the application
// installs. The File commands, the "save changes?" prompt and the recent files belong to the
// document template.
class CTamborDoc : public CDocument
{
    Q_OBJECT
public:
    static constexpr int PinCount = SpiDocumentContent::PinCount;
    static constexpr int DeviceEnableCount = SpiDocumentContent::DeviceEnableCount;

    explicit CTamborDoc(QObject* parent = nullptr);
    ~CTamborDoc() override;

    // --- Part name, binary flag, device-enable texts -------------------------------------
    QString GetPartName() const;
    void SetPartName(const QString& name);
    // 1 = the generic view enters words bit by bit, 0 = as a hexadecimal number.
    std::uint8_t GetBinaryFlag() const;
    void SetBinaryFlag(std::uint8_t flag);
    QString GetDeviceEnable(int index) const; // index 0..4; "" outside
    void SetDeviceEnable(int index, const QString& text);

    // --- Pins: Data 0..4, Control 0..3 (index 0..8) -----------------------------------------
    PinRecord GetPin(int index) const; // empty record outside 0..8
    void SetPin(int index, const PinRecord& record);
    QString GetPinName(int index) const;
    QStringList GetPinNames() const; // always nine names
    void SetPinName(int index, const QString& name);
    // Takes the first nine names (missing ones stay as they are).
    void SetPinNames(const QStringList& names);

    // --- Quick commands: name -> SPI word (element i = bit i) -----------------------------
    QuickCommandMap GetQuickCommands() const;
    QStringList GetQuickCommandNames() const; // in map order
    bool HasQuickCommand(const QString& name) const;
    // Thread-safe lookup (the batch runner calls it from its worker). False when unknown.
    bool LookupQuickCommand(const QString& name, BitVector* bits) const;
    std::optional<BitVector> FindQuickCommand(const QString& name) const;
    // Stores or replaces the command of that exact name.
    void SetQuickCommand(const QString& name, const BitVector& bits);
    bool DeleteQuickCommand(const QString& name);

    // --- Batch lists: name -> lines ---------------------------------------------------------
    BatchMap GetBatches() const;
    QStringList GetBatchNames() const; // in map order
    bool HasBatch(const QString& name) const;
    bool GetBatch(const QString& name, QStringList* lines) const;
    // Stores or replaces the batch of that exact name.
    void SetBatch(const QString& name, const QStringList& lines);
    bool DeleteBatch(const QString& name);

    // --- Lists to send ----------------------------------------------------------------------
    // The "[CommandToSend]" lines of the last file read; the batch view starts from them.
    QStringList GetListToSend() const;
    void SetListToSend(const QStringList& lines);
    // The batch view keeps its "Commands To Send" list here as it changes. Once set, a save
    // writes it; before that (the view was never shown) the list to send is written.
    void SetBatchEditList(const QStringList& lines);
    void ClearBatchEditList();
    std::optional<QStringList> GetBatchEditList() const;

    // --- Whole content (tests, the codec) ----------------------------------------------------
    SpiDocumentContent GetContent() const;

    // --- The generic view's word length -------------------------------------------------------
    // The generic view's length (8, 16, 24, 32 or 40): what a save through the framework writes
    // under "[SPIWordLength]" and for its quick commands, and what SaveSpiFile falls back to
    // when given a length the reader refuses. Set by a file read; the generic view keeps it
    // current.
    int GetWordLength() const;
    void SetWordLength(int bits); // ignored unless 8, 16, 24, 32 or 40

    // --- Files with explicit settings ---------------------------------------------------------
    // Reads the file. `settings` and `wordLength` hold the current values on entry; on success
    // they hold the values to apply (wordLength unchanged when the file names none), the
    // document's content is replaced, the path set, the modified flag cleared and
    // documentReset() emitted. On failure the user was told why and nothing changed.
    bool OpenSpiFile(const QString& path, SpiSettings* settings, int* wordLength);
    // Writes the document with these settings. False (after a message) when the file could not
    // be written; the old file stays whole and the modified flag stays set.
    bool SaveSpiFile(const QString& path, const SpiSettings& settings, int wordLength);

    // How the framework hooks reach the application's SPI settings. Without a link the document
    // keeps a copy of its own. A save writes the generic view's length (GetWordLength), never
    // the frame length of whichever view sent last: a device view's 16 or a daisy-chain's 144
    // would pad or refuse the quick commands.
    struct SettingsLink
    {
        std::function<SpiSettings()> current;                    // settings to write / read into
        std::function<int()> wordLength;                         // kept when a file names none
        std::function<void(const SpiSettings&, int)> apply;      // after a successful read
    };
    void SetSettingsLink(SettingsLink link);
    // The settings the document uses when no link is installed (last read, or set here).
    SpiSettings GetSpiSettings() const;
    void SetSpiSettings(const SpiSettings& settings);

    // --- Framework hooks ------------------------------------------------------------------------
    // Base step, then the part name becomes "Generic"; everything else stays. Emits documentReset().
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;

Q_SIGNALS:
    // New document or a file read: views copy the document again (their initial update).
    void documentReset();
    void pinNamesChanged();
    void quickCommandsChanged();
    void batchesChanged();

private:
    SpiSettings currentSettings() const;
    int currentWordLength() const;
    bool readSpiFile(const QString& path, const SpiSettings& start, SpiConfigFile::ReadResult* result);
    bool openSpiFile(const QString& path, SpiSettings* settings, int* wordLength,
                     const std::function<void(const SpiSettings&, int)>& apply);
    void commitRead(const QString& path, const SpiDocumentContent& content);

    mutable std::mutex m_mutex;
    SpiDocumentContent m_content;
    std::optional<QStringList> m_batchEditList;
    int m_wordLength = 8;
    SpiSettings m_settings;
    SettingsLink m_link;
};
