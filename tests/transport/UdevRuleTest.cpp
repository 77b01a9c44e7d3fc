// The udev rule that lets users without root open the dongle, as shipped in tools/.

#include "DeviceName.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(TAMBOR_SOURCE_DIR);

struct Assignment
{
    QString op;
    QString value;
};

// One rule line as key -> (operator, value); keys such as ATTR{idVendor} keep their braces.
QMap<QString, Assignment> parseRule(const QString& line)
{
    static const QRegularExpression pair(QStringLiteral(R"re(^\s*([A-Z_]+(?:\{[^}]*\})?)\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*$)re"));
    QMap<QString, Assignment> out;
    for (const QString& part : line.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = pair.match(part);
        EXPECT_TRUE(m.hasMatch()) << "not a key, operator and quoted value: " << part.toStdString();
        if (m.hasMatch()) {
            EXPECT_FALSE(out.contains(m.captured(1))) << m.captured(1).toStdString() << " twice";
            out.insert(m.captured(1), {m.captured(2), m.captured(3)});
        }
    }
    return out;
}

QString hex4(std::uint16_t id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

QString readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

TEST(UdevRule, GivesBothDongleDevicesToTheSeatAndTheGroupOnly)
{
    const QStringList rules = QDir(kSource + QStringLiteral("/tools")).entryList({QStringLiteral("*.rules")}, QDir::Files);
    ASSERT_EQ(rules.size(), 1) << rules.join(QLatin1Char(' ')).toStdString();
    const QString name = rules.first();
    // "uaccess" is acted on in 73-seat-late.rules: a tag set by a later file is never seen.
    EXPECT_LT(name.toStdString(), "73-seat-late.rules");

    QSet<QString> products;
    for (const QString& line : readAll(kSource + QStringLiteral("/tools/") + name).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        SCOPED_TRACE(text.toStdString());
        const QMap<QString, Assignment> rule = parseRule(text);
        const auto expect = [&](const char* key, const char* op, const QString& value) {
            const Assignment a = rule.value(QLatin1String(key));
            EXPECT_EQ(a.op.toStdString(), op) << key;
            EXPECT_EQ(a.value.toStdString(), value.toStdString()) << key;
        };
        expect("SUBSYSTEM", "==", QStringLiteral("usb"));
        expect("ENV{DEVTYPE}", "==", QStringLiteral("usb_device"));
        // sysfs writes the ids in lower-case hex, and ATTR compares text.
        expect("ATTR{idVendor}", "==", hex4(DeviceName::DongleVendorId));
        expect("TAG", "+=", QStringLiteral("uaccess"));
        expect("MODE", "=", QStringLiteral("0660"));
        expect("GROUP", "=", QStringLiteral("plugdev"));
        EXPECT_EQ(rule.size(), 7) << "nothing else is matched or set";
        EXPECT_EQ(rule.value(QStringLiteral("ATTR{idProduct}")).op.toStdString(), "==");
        products << rule.value(QStringLiteral("ATTR{idProduct}")).value;
    }
    EXPECT_EQ(products, (QSet<QString>{hex4(DeviceName::DongleProductId), hex4(DeviceName::BootLoaderProductId)}));

    // The run command installs this file, and the README tells how to install it by hand.
    const QString script = readAll(kSource + QStringLiteral("/tools/tambor.sh"));
    EXPECT_TRUE(script.contains(name));
    EXPECT_TRUE(readAll(kSource + QStringLiteral("/README.md")).contains(QStringLiteral("sudo cp tools/") + name));
}
