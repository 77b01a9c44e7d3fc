#include "TestHelpers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

QString hexBytes(const std::vector<std::uint8_t>& bytes)
{
    QStringList parts;
    for (std::uint8_t b : bytes)
        parts << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0'));
    return parts.join(QLatin1Char(' '));
}

BitVector bitsOf(std::uint64_t value, int count)
{
    BitVector bits(std::size_t(count > 0 ? count : 0), 0);
    for (int i = 0; i < count && i < 64; ++i)
        bits[std::size_t(i)] = std::uint8_t((value >> i) & 1u);
    return bits;
}
