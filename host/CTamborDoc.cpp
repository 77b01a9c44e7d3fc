/*
 * Keeps the document's content, the batch view's edit list, the generic word length and a fallback
 * copy of the SPI settings behind one mutex, and moves them to and from a file through
 * SpiConfigFile. Setters change state under the lock and emit their change signal only after
 * releasing it, so a slot that calls back into a getter does not try to take the non-recursive
 * mutex a second time. Opening runs readSpiFile, updates the word length and settings, calls the
 * application's apply callback, then commitRead, which swaps in the content and emits the signals.
 * Saving builds the bytes under the lock and writes them through QSaveFile outside it.
 */
#include "CTamborDoc.h"

#include "UserNotifier.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
// Pin indices run from 0 to PinCount - 1. For an index such as -1 or PinCount, getters return
// empty values and setters do nothing.
bool validPin(int index)
{
    return index >= 0 && index < CTamborDoc::PinCount;
}
} // namespace

CTamborDoc::CTamborDoc(QObject* parent) : CDocument(parent) {}
CTamborDoc::~CTamborDoc() = default;

// --- Simple fields ------------------------------------------------------------------------------

QString CTamborDoc::GetPartName() const
{
    std::lock_guard lock(m_mutex);
    return m_content.partName;
}

void CTamborDoc::SetPartName(const QString& name)
{
    std::lock_guard lock(m_mutex);
    m_content.partName = name;
}

std::uint8_t CTamborDoc::GetBinaryFlag() const
{
    std::lock_guard lock(m_mutex);
    return m_content.binaryFlag;
}

void CTamborDoc::SetBinaryFlag(std::uint8_t flag)
{
    std::lock_guard lock(m_mutex);
    m_content.binaryFlag = flag;
}

QString CTamborDoc::GetDeviceEnable(int index) const
{
    std::lock_guard lock(m_mutex);
    if (index < 0 || index >= DeviceEnableCount)
        return QString();
    return m_content.deviceEnables[index];
}

void CTamborDoc::SetDeviceEnable(int index, const QString& text)
{
    std::lock_guard lock(m_mutex);
    if (index >= 0 && index < DeviceEnableCount)
        m_content.deviceEnables[index] = text;
}

// --- Pins ---------------------------------------------------------------------------------------

PinRecord CTamborDoc::GetPin(int index) const
{
    std::lock_guard lock(m_mutex);
    return validPin(index) ? m_content.pins[index] : PinRecord{};
}

void CTamborDoc::SetPin(int index, const PinRecord& record)
{
    if (!validPin(index))
        return;
    // The name is compared under the same lock as the store, so only a real rename emits
    // pinNamesChanged; changes to other fields stay silent.
    bool nameChanged = false;
    {
        std::lock_guard lock(m_mutex);
        nameChanged = m_content.pins[index].name != record.name;
        m_content.pins[index] = record;
    }
    if (nameChanged)
        Q_EMIT pinNamesChanged();
}

QString CTamborDoc::GetPinName(int index) const
{
    std::lock_guard lock(m_mutex);
    return validPin(index) ? m_content.pins[index].name : QString();
}

QStringList CTamborDoc::GetPinNames() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const PinRecord& pin : m_content.pins)
        names.append(pin.name);
    return names;
}

void CTamborDoc::SetPinName(int index, const QString& name)
{
    if (!validPin(index))
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_content.pins[index].name == name)
            return;
        m_content.pins[index].name = name;
    }
    Q_EMIT pinNamesChanged();
}

void CTamborDoc::SetPinNames(const QStringList& names)
{
    bool changed = false;
    {
        std::lock_guard lock(m_mutex);
        // Stops at the shorter of PinCount and the list. With three names, only pins 0 to 2 can
        // change, and one signal covers all the renames.
        for (int i = 0; i < PinCount && i < names.size(); ++i) {
            if (m_content.pins[i].name != names[i]) {
                m_content.pins[i].name = names[i];
                changed = true;
            }
        }
    }
    if (changed)
        Q_EMIT pinNamesChanged();
}

// --- Quick commands -----------------------------------------------------------------------------

QuickCommandMap CTamborDoc::GetQuickCommands() const
{
    std::lock_guard lock(m_mutex);
    return m_content.quickCommands;
}

QStringList CTamborDoc::GetQuickCommandNames() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const auto& entry : m_content.quickCommands)
        names.append(entry.first);
    return names;
}

bool CTamborDoc::HasQuickCommand(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return m_content.quickCommands.count(name) != 0;
}

bool CTamborDoc::LookupQuickCommand(const QString& name, BitVector* bits) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_content.quickCommands.find(name);
    if (it == m_content.quickCommands.end())
        return false;
    // A null bits pointer makes this a pure existence test.
    if (bits)
        *bits = it->second;
    return true;
}

std::optional<BitVector> CTamborDoc::FindQuickCommand(const QString& name) const
{
    BitVector bits;
    // Goes through LookupQuickCommand, so the lock is taken there and never held twice here.
    if (!LookupQuickCommand(name, &bits))
        return std::nullopt;
    return bits;
}

void CTamborDoc::SetQuickCommand(const QString& name, const BitVector& bits)
{
    {
        std::lock_guard lock(m_mutex);
        // operator[] inserts or overwrites; the signal is sent even when the bits are unchanged.
        m_content.quickCommands[name] = bits;
    }
    Q_EMIT quickCommandsChanged();
}

bool CTamborDoc::DeleteQuickCommand(const QString& name)
{
    {
        std::lock_guard lock(m_mutex);
        // erase returns the number removed, so an unknown name returns false without a signal.
        if (m_content.quickCommands.erase(name) == 0)
            return false;
    }
    Q_EMIT quickCommandsChanged();
    return true;
}

// --- Batches ------------------------------------------------------------------------------------

BatchMap CTamborDoc::GetBatches() const
{
    std::lock_guard lock(m_mutex);
    return m_content.batches;
}

QStringList CTamborDoc::GetBatchNames() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const auto& entry : m_content.batches)
        names.append(entry.first);
    return names;
}

bool CTamborDoc::HasBatch(const QString& name) const
{
    std::lock_guard lock(m_mutex);
    return m_content.batches.count(name) != 0;
}

bool CTamborDoc::GetBatch(const QString& name, QStringList* lines) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_content.batches.find(name);
    if (it == m_content.batches.end())
        return false;
    if (lines)
        *lines = it->second;
    return true;
}

void CTamborDoc::SetBatch(const QString& name, const QStringList& lines)
{
    {
        std::lock_guard lock(m_mutex);
        m_content.batches[name] = lines;
    }
    Q_EMIT batchesChanged();
}

bool CTamborDoc::DeleteBatch(const QString& name)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_content.batches.erase(name) == 0)
            return false;
    }
    Q_EMIT batchesChanged();
    return true;
}

// --- Lists to send ------------------------------------------------------------------------------

QStringList CTamborDoc::GetListToSend() const
{
    std::lock_guard lock(m_mutex);
    return m_content.listToSend;
}

void CTamborDoc::SetListToSend(const QStringList& lines)
{
    std::lock_guard lock(m_mutex);
    m_content.listToSend = lines;
}

void CTamborDoc::SetBatchEditList(const QStringList& lines)
{
    std::lock_guard lock(m_mutex);
    m_batchEditList = lines;
}

void CTamborDoc::ClearBatchEditList()
{
    std::lock_guard lock(m_mutex);
    // Once the list is empty again, SaveSpiFile falls back to writing the list to send.
    m_batchEditList.reset();
}

std::optional<QStringList> CTamborDoc::GetBatchEditList() const
{
    std::lock_guard lock(m_mutex);
    return m_batchEditList;
}

SpiDocumentContent CTamborDoc::GetContent() const
{
    std::lock_guard lock(m_mutex);
    return m_content;
}

// --- Word length and settings -------------------------------------------------------------------

int CTamborDoc::GetWordLength() const
{
    std::lock_guard lock(m_mutex);
    return m_wordLength;
}

void CTamborDoc::SetWordLength(int bits)
{
    // Checked before locking; an invalid length such as 144 leaves the stored length as it was.
    if (!SpiConfigFile::isValidWordLength(bits))
        return;
    std::lock_guard lock(m_mutex);
    m_wordLength = bits;
}

void CTamborDoc::SetSettingsLink(SettingsLink link)
{
    m_link = std::move(link);
}

SpiSettings CTamborDoc::GetSpiSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_settings;
}

void CTamborDoc::SetSpiSettings(const SpiSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_settings = settings;
}

SpiSettings CTamborDoc::currentSettings() const
{
    // A link supplies the application's live settings; without one, the document's own copy is
    // used.
    if (m_link.current)
        return m_link.current();
    return GetSpiSettings();
}

int CTamborDoc::currentWordLength() const
{
    if (m_link.wordLength)
        return m_link.wordLength();
    return GetWordLength();
}

// --- Reading and writing ------------------------------------------------------------------------

bool CTamborDoc::readSpiFile(const QString& path, const SpiSettings& start, SpiConfigFile::ReadResult* result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        userNotifier().message(QStringLiteral("The file \"%1\" could not be opened.\r\n%2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll() cannot report a failure by itself, so the device's error state is checked after
    // it.
    if (file.error() != QFileDevice::NoError) {
        userNotifier().message(QStringLiteral("The file \"%1\" could not be read.\r\n%2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    file.close();

    *result = SpiConfigFile::read(bytes, start);
    // The parse is given the caller's settings as its starting point. On a parse error,
    // SpiConfigFile's own message is shown and false is returned before anything in the document
    // changes.
    if (result->error != SpiConfigFile::Error::None) {
        userNotifier().message(SpiConfigFile::errorMessage(result->error));
        return false;
    }
    return true;
}

bool CTamborDoc::OpenSpiFile(const QString& path, SpiSettings* settings, int* wordLength)
{
    return openSpiFile(path, settings, wordLength, {});
}

bool CTamborDoc::openSpiFile(const QString& path, SpiSettings* settings, int* wordLength,
                             const std::function<void(const SpiSettings&, int)>& apply)
{
    SpiConfigFile::ReadResult result;
    // Without a settings pointer, the read starts from default-constructed settings.
    if (!readSpiFile(path, settings ? *settings : SpiSettings{}, &result))
        return false;

    if (settings)
        *settings = result.settings;
    // A word length of 0 means the file named none, so both the caller's value and the document's
    // length are kept.
    if (wordLength && result.wordLength != 0)
        *wordLength = result.wordLength;
    {
        std::lock_guard lock(m_mutex);
        if (result.wordLength != 0)
            m_wordLength = result.wordLength;
        // With a link installed, the application owns the settings, so the document's copy is left
        // untouched.
        if (!m_link.current)
            m_settings = result.settings;
    }
    // The application takes the file's settings before the views are told: they show the
    // word length and settings the file gave, not the ones it replaced.
    if (apply && wordLength)
        apply(result.settings, *wordLength);
    // commitRead runs after apply and emits the signals that make views copy the new content.
    commitRead(path, result.content);
    // The file is still accepted when some quick commands were invalid; the user is only warned
    // afterwards.
    if (result.invalidQuickCommands > 0)
        userNotifier().message(SpiConfigFile::invalidQuickCommandsMessage());
    return true;
}

void CTamborDoc::commitRead(const QString& path, const SpiDocumentContent& content)
{
    {
        std::lock_guard lock(m_mutex);
        // The whole content is replaced in one locked assignment, so a worker's lookup sees either
        // the old maps or the new ones, never a mix.
        m_content = content;
        // The batch view restarts from the list just read, as it does on every reset.
        if (m_batchEditList)
            m_batchEditList = m_content.listToSend;
    }
    // Path and modified flag are set before the signals, so views reacting to documentReset see a
    // named, unmodified document.
    SetPathName(path);
    SetModifiedFlag(false);
    Q_EMIT pinNamesChanged();
    Q_EMIT quickCommandsChanged();
    Q_EMIT batchesChanged();
    Q_EMIT documentReset();
}

bool CTamborDoc::SaveSpiFile(const QString& path, const SpiSettings& settings, int wordLength)
{
    QByteArray bytes;
    {
        std::lock_guard lock(m_mutex);
        // An unusable length, such as 144, falls back to the stored one, which starts at 8.
        if (SpiConfigFile::isValidWordLength(wordLength))
            m_wordLength = wordLength;
        // A batch edit list, once set, is written instead of the list read from the file.
        const QStringList& toSend = m_batchEditList ? *m_batchEditList : m_content.listToSend;
        bytes = SpiConfigFile::write(m_content, settings, m_wordLength, toSend);
    }

    // QSaveFile writes to a temporary file and replaces the target only on commit(), which is why
    // a failed save leaves the old file whole.
    QSaveFile file(path);
    // Unbuffered, so a short write shows in write()'s count rather than vanishing in the
    // flush at commit().
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok)
        ok = file.write(bytes) == bytes.size();
    if (ok)
        ok = file.commit();
    if (!ok) {
        // The reason is taken before cancelWriting(), which discards the temporary file.
        const QString reason = file.errorString();
        file.cancelWriting();
        userNotifier().message(QStringLiteral("The file \"%1\" could not be saved.\r\n%2")
                                   .arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    // Only a successful save sets the path and clears the modified flag.
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

// --- Framework hooks ----------------------------------------------------------------------------

bool CTamborDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    {
        std::lock_guard lock(m_mutex);
        // Only the part name is reset; pins, quick commands, batches and the list to send carry
        // over.
        m_content.partName = QStringLiteral("Generic");
        // As in commitRead, a batch view that was shown starts again from the list to send.
        if (m_batchEditList)
            m_batchEditList = m_content.listToSend;
    }
    Q_EMIT documentReset();
    return true;
}

bool CTamborDoc::OnOpenDocument(const QString& path)
{
    // The current values seed the read, and passing m_link.apply lets the application take the
    // file's settings and length before the views refresh.
    SpiSettings settings = currentSettings();
    int wordLength = currentWordLength();
    return openSpiFile(path, &settings, &wordLength, m_link.apply);
}

bool CTamborDoc::OnSaveDocument(const QString& path)
{
    // The generic view's length, not the application's frame length: after a device view set a
    // frame of 16 bits, 8-bit quick commands would come back from the file as 16-bit words.
    return SaveSpiFile(path, currentSettings(), GetWordLength());
}
