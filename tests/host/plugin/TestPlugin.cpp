// A small plug-in built in several variants (compile definitions) to exercise the host's
// loader, view resolution and callbacks.
#include "CFormView.h"
#include "PluginInterface.h"

#include <QByteArray>
#include <QMetaObject>
#include <QString>

namespace {
// Implements a test plug-in whose exported entry points store the callbacks the host passes in
// file-scope variables, so later exports, the view and the tests can use them. Init,
// SetDigitalOutputFunction and InitDataWordFunction each save a pointer and set one bit of
// g_probe, which TestProbe returns. TestCallSetOutputs and TestCallDataWord forward through the
// saved pointers only when one was set. GetRegisterNames lists the groups, and GetViewClass maps a
// group name to the meta-object of a view class the host can construct through its invokable
// constructor. CTestPluginView counts and keeps what arrives in its SPI, word-sent and message
// hooks, and exposes each value as a property.
QWidget* g_host = nullptr;
SendWordFunction g_send = nullptr;
DigitalOutputFunction g_outputs = nullptr;
DataWordFunction g_dataWord = nullptr;
int g_probe = 0;
} // namespace

// The view of every listed group: records what the host tells it.
class CTestPluginView : public CFormView
{
    Q_OBJECT
    Q_PROPERTY(int initialUpdates MEMBER m_initialUpdates)
    Q_PROPERTY(QByteArray record MEMBER m_record)
    Q_PROPERTY(int records MEMBER m_records)
    Q_PROPERTY(QString commandFile MEMBER m_commandFile)
    Q_PROPERTY(int commandFiles MEMBER m_commandFiles)
    Q_PROPERTY(int replies MEMBER m_replies)
    Q_PROPERTY(int lastReplyBits MEMBER m_lastReplyBits)
    Q_PROPERTY(QByteArray lastReply MEMBER m_lastReply)
    Q_PROPERTY(int wordsSent MEMBER m_wordsSent)
    Q_PROPERTY(int statusPackets MEMBER m_statusPackets)
public:
    Q_INVOKABLE explicit CTestPluginView(QWidget* parent = nullptr) : CFormView(parent) {}

    // Sends `bits` bits of `value`, least significant bit first, through the host callback.
    Q_INVOKABLE bool sendWord(int bits, qulonglong value)
    {
        // The vector has `bits` entries, but only the first 64 are filled from `value`, since a
        // qulonglong holds 64 bits; any entries past 64 stay 0. Example: bits 3 and value 0b101
        // give {1, 0, 1}.
        BitVector v(std::size_t(bits), 0);
        for (int i = 0; i < bits && i < 64; ++i)
            v[std::size_t(i)] = (value >> i) & 1;
        // Returns false without sending anything when Init has not stored a callback.
        return g_send && g_send(&v, WordCode(bits));
    }

protected:
    void OnInitialUpdate() override { ++m_initialUpdates; }
    LRESULT OnSpiData(WPARAM wParam, LPARAM lParam) override
    {
        const auto* bytes = reinterpret_cast<const char*>(lParam);
        // wParam selects the kind of delivery: 0 means a five-byte record, a nonzero value whose
        // low byte is 0 counts as a status packet, and otherwise the low byte is the reply's bit
        // count and that many bytes are copied from lParam. Example: wParam 0x10A is a reply of 10
        // bits.
        if (wParam == 0) {
            ++m_records;
            m_record = QByteArray(bytes, 5);
        } else if ((wParam & 0xFF) == 0) {
            ++m_statusPackets;
        } else {
            ++m_replies;
            m_lastReplyBits = int(wParam & 0xFF);
            m_lastReply = QByteArray(bytes, int(wParam & 0xFF));
        }
        return 0;
    }
    LRESULT OnWordSent(WPARAM, LPARAM) override
    {
        ++m_wordsSent;
        return 0;
    }
    LRESULT OnMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        // Only the load-command-file message with a non-null lParam is recorded; lParam is read as
        // a pointer to a QString, whose value is copied.
        if (message == WM_LOAD_COMMAND_FILE && lParam) {
            ++m_commandFiles;
            m_commandFile = *reinterpret_cast<const QString*>(lParam);
        }
        return 0;
    }

private:
    int m_initialUpdates = 0;
    QByteArray m_record;
    int m_records = 0;
    QString m_commandFile;
    int m_commandFiles = 0;
    int m_replies = 0;
    int m_lastReplyBits = 0;
    QByteArray m_lastReply;
    int m_wordsSent = 0;
    int m_statusPackets = 0;
};

// Behaves the same as CTestPluginView under its own class name, so the meta-object returned by
// GetViewClass shows which class was chosen.
class CJorvaneDaisyChainView : public CTestPluginView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CJorvaneDaisyChainView(QWidget* parent = nullptr) : CTestPluginView(parent) {}
};

class CTessaryDaisyChainView : public CTestPluginView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CTessaryDaisyChainView(QWidget* parent = nullptr) : CTestPluginView(parent) {}
};

// Differs from CJorvaneDaisyChainView only in letter case; the "Wrong Case" group maps here.
class CjorvaneDaisyChainView : public CTestPluginView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CjorvaneDaisyChainView(QWidget* parent = nullptr) : CTestPluginView(parent) {}
};

#ifndef TP_NO_INIT
TAMBOR_PLUGIN_EXPORT int Init(QWidget* host, SendWordFunction send)
{
    g_host = host;
    g_send = send;
    g_probe |= 1;
    // The host window and callback are stored and the probe bit set either way; only the return
    // value reports a null send callback, as 1.
    return send ? 0 : 1;
}
#endif

TAMBOR_PLUGIN_EXPORT int SetDigitalOutputFunction(DigitalOutputFunction f)
{
    g_outputs = f;
    g_probe |= 2;
    return f ? 0 : 1;
}

TAMBOR_PLUGIN_EXPORT int InitDataWordFunction(DataWordFunction f)
{
    g_dataWord = f;
    g_probe |= 4;
    return f ? 0 : 1;
}

#ifndef TP_NO_NAME
TAMBOR_PLUGIN_EXPORT int GetDeviceName(QString* name)
{
    *name = QStringLiteral(TP_NAME);
    return 0;
}
#endif

TAMBOR_PLUGIN_EXPORT int GetRegisterNames(QStringList* names)
{
    *names << QStringLiteral("Micro Code") << QStringLiteral("Config") << QStringLiteral("Chan_Setup")
           << QStringLiteral("Daisy Chain") << QStringLiteral("Wrong Case") << QStringLiteral("Unmapped")
           << QStringLiteral(TP_EXTRA_GROUP);
    return 0;
}

TAMBOR_PLUGIN_EXPORT int GetViewClass(const QString* group, const QMetaObject** cls)
{
    const QString device = QStringLiteral(TP_NAME);
    // A group matched by none of these branches leaves *cls untouched, and the function still
    // returns 0.
    if (*group == QLatin1String("Micro Code") || *group == QLatin1String("Config") ||
        *group == QLatin1String("Chan_Setup") || *group == QLatin1String("Hidden") ||
        *group == QLatin1String(TP_EXTRA_GROUP))
        *cls = &CTestPluginView::staticMetaObject;
    else if (*group == QLatin1String("Daisy Chain"))
        *cls = device == QLatin1String("Tessary") ? &CTessaryDaisyChainView::staticMetaObject
                                                  : &CJorvaneDaisyChainView::staticMetaObject;
    else if (*group == QLatin1String("Wrong Case"))
        *cls = &CjorvaneDaisyChainView::staticMetaObject;
    // "Unmapped" is listed but has no view; "Hidden" has one but is never listed.
    return 0;
}

// Which callbacks arrived: bit 0 Init, bit 1 outputs, bit 2 data word.
TAMBOR_PLUGIN_EXPORT int TestProbe()
{
    return g_probe;
}

TAMBOR_PLUGIN_EXPORT QWidget* TestHostWindow()
{
    return g_host;
}

TAMBOR_PLUGIN_EXPORT void TestCallSetOutputs(std::uint32_t values, std::uint32_t mask)
{
    // Does nothing when no callback has been stored yet.
    if (g_outputs)
        g_outputs(values, mask);
}

TAMBOR_PLUGIN_EXPORT void TestCallDataWord(std::uint8_t kind, std::uint32_t value)
{
    if (g_dataWord)
        g_dataWord(kind, value);
}

#include "TestPlugin.moc"
