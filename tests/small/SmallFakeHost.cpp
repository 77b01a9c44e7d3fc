#include "SmallFakeHost.h"

#include "FakeWire.h"
#include "TestHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>

namespace {
std::mutex g_mutex;
QStringList g_log;
bool g_result = true;

void add(const QString& line)
{
    std::lock_guard lock(g_mutex);
    g_log << line;
}
} // namespace

bool SmallFakeHost::Send(const BitVector* bits, WordCode code)
{
    std::uint64_t word = 0;
    for (std::size_t i = 0; bits && i < bits->size() && i < 64; ++i)
        if ((*bits)[i])
            word |= std::uint64_t(1) << i;
    // The host sends only the first `code` entries.
    if (code < 64)
        word &= (std::uint64_t(1) << code) - 1;
    add(QStringLiteral("spi %1 %2").arg(code).arg(word, 0, 16));
    bool result;
    {
        std::lock_guard lock(g_mutex);
        result = g_result;
    }
    // Numbered as the transport numbers the words it writes; a failed write gets no number.
    FakeWire::Send(result);
    return result;
}

void SmallFakeHost::SetOutputs(std::uint32_t values, std::uint32_t mask)
{
    add(QStringLiteral("out %1/%2").arg(values, 0, 16).arg(mask, 0, 16));
}

void SmallFakeHost::DataWord(std::uint8_t command, std::uint32_t value)
{
    add(QStringLiteral("cmd %1 %2").arg(command).arg(value, 0, 16));
}

void SmallFakeHost::Sleep(int ms)
{
    add(QStringLiteral("sleep %1").arg(ms));
}

void SmallFakeHost::Reset()
{
    std::lock_guard lock(g_mutex);
    g_log.clear();
    g_result = true;
}

QStringList SmallFakeHost::Log()
{
    std::lock_guard lock(g_mutex);
    return g_log;
}

void SmallFakeHost::SetResult(bool ok)
{
    std::lock_guard lock(g_mutex);
    g_result = ok;
}

void DeliverReply(QObject* view, std::uint64_t word, int count)
{
    // The host's array is larger than any reply, as the host's own is.
    std::vector<std::uint8_t> bits(256, 0);
    for (int i = 0; i < count && i < 64; ++i)
        bits[std::size_t(i)] = (word >> i) & 1u;
    // As the reply to the oldest word not answered yet.
    FakeWire::Reply(bits.data(), std::size_t(count), [&] {
        SendMessage(view, WM_SPI_DATA, WPARAM(count), reinterpret_cast<LPARAM>(bits.data()));
    });
}

void DeliverRaw(QObject* view, WPARAM wParam, std::vector<std::uint8_t> bytes)
{
    // A status packet is 16 bytes; a reply has a byte for each bit it counts.
    bytes.resize(std::max({bytes.size(), std::size_t(16), std::size_t(wParam & 0xFF)}), 0);
    const auto deliver = [&] { SendMessage(view, WM_SPI_DATA, wParam, reinterpret_cast<LPARAM>(bytes.data())); };
    // A reply to a word answers the oldest word not answered yet; a status packet none.
    if (wParam < 0x10000 && (wParam & 0xFF) > 0)
        FakeWire::Reply(bytes.data(), wParam & 0xFF, deliver);
    else
        deliver();
}

void ClickControl(QWidget* view, int id)
{
    QWidget* w = view->findChild<QWidget*>(QString::number(id));
    if (!w) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    userClick(w);
}
