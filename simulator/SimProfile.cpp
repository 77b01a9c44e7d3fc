/*
 * Builds the simulated dongle's profiles: a factory for each named personality, lookup by name,
 * and selection from environment variables. Most factories start from the struct's defaults or
 * from another factory and change a few fields. Named and Names walk the same factory table, so a
 * profile added there is both nameable and listed.
 */
#include "SimProfile.h"

#include <QByteArray>
#include <QStringList>

namespace {
// Every profile a name picks, in the order the names are listed.
using Factory = SimProfile (*)();
// Names reports the profiles in this order, so messages list them in it too.
const Factory kNamedProfiles[] = {&SimProfile::Gen1,        &SimProfile::Larkspur4, &SimProfile::Larkspur547,
                                  &SimProfile::Larkspur560, &SimProfile::Legacy,    &SimProfile::BootLoader,
                                  &SimProfile::Unprogrammed};
} // namespace

SimProfile SimProfile::Gen1()
{
    SimProfile p;
    p.name = QStringLiteral("gen1");
    p.bcdDevice = 0x0100;
    p.major = 2, p.minor = 0, p.patch = 0;
    return p;
}

SimProfile SimProfile::Larkspur4()
{
    SimProfile p;
    p.name = QStringLiteral("larkspur4");
    p.major = 4, p.minor = 1, p.patch = 0;
    return p;
}

SimProfile SimProfile::Larkspur547()
{
    return SimProfile();
}

SimProfile SimProfile::Larkspur560()
{
    SimProfile p;
    p.name = QStringLiteral("larkspur560");
    p.major = 5, p.minor = 6, p.patch = 0;
    return p;
}

SimProfile SimProfile::Legacy()
{
    SimProfile p = Gen1();
    p.name = QStringLiteral("legacy");
    p.answersVersion = false;
    return p;
}

SimProfile SimProfile::BootLoader()
{
    SimProfile p;
    p.name = QStringLiteral("bootloader");
    p.productId = 0xFFFF;
    p.bcdDevice = 0x0100;
    p.hasOutEndpoint = false;
    p.programmed = false;
    p.major = p.minor = p.patch = 0;
    return p;
}

SimProfile SimProfile::Unprogrammed()
{
    // Keeps the boot loader's missing OUT endpoint and unprogrammed state, but takes the
    // application's product id.
    SimProfile p = BootLoader();
    p.name = QStringLiteral("unprogrammed");
    p.productId = 0x0017;
    return p;
}

SimProfile SimProfile::Named(const QString& name)
{
    // Profile names are lower-case literals, so " Gen1 " finds gen1. An unknown name falls back to
    // larkspur547 without any signal; IsKnown is what tells the two apart.
    const QString n = name.trimmed().toLower();
    for (Factory make : kNamedProfiles) {
        SimProfile profile = make();
        if (profile.name == n)
            return profile;
    }
    return Larkspur547();
}

QStringList SimProfile::Names()
{
    QStringList names;
    for (Factory make : kNamedProfiles)
        names << make().name;
    return names;
}

bool SimProfile::IsKnown(const QString& name)
{
    return Names().contains(name.trimmed().toLower());
}

QString SimProfile::NameFromEnvironment()
{
    const QString backend = qEnvironmentVariable("TAMBOR_USB_BACKEND").trimmed();
    const int colon = backend.indexOf(QLatin1Char(':'));
    return colon < 0 ? QString() : backend.mid(colon + 1).trimmed();
}

SimProfile SimProfile::WithFirmware(const QString& version)
{
    const QStringList parts = version.trimmed().split(QLatin1Char('.'));
    bool ok = parts.size() == 3;
    int numbers[3] = {5, 4, 7};
    // Needs exactly three dot-separated numbers, each in 0..255. Anything else, such as "5.4" or
    // "5.4.300", gives the default profile.
    for (int i = 0; ok && i < 3; ++i) {
        numbers[i] = parts[i].toInt(&ok);
        ok = ok && numbers[i] >= 0 && numbers[i] <= 255;
    }
    if (!ok)
        return Larkspur547();
    // Example: "4.2.1" starts from Larkspur547 (bcdDevice 0x0200) and "3.1.0" from Gen1 (0x0100).
    // Each is then named "firmware …" and given its numbers.
    SimProfile p = numbers[0] >= 4 ? Larkspur547() : Gen1();
    p.name = QStringLiteral("firmware ") + version.trimmed();
    p.major = numbers[0], p.minor = numbers[1], p.patch = numbers[2];
    return p;
}

SimProfile SimProfile::FromEnvironment()
{
    // TAMBOR_SIM_BOOTLOADER=1 wins over a sim:<profile> name, which wins over TAMBOR_SIM_FIRMWARE.
    if (qEnvironmentVariable("TAMBOR_SIM_BOOTLOADER").trimmed() == QLatin1String("1"))
        return BootLoader();
    const QString profile = NameFromEnvironment();
    if (!profile.isEmpty())
        return Named(profile);
    const QString firmware = qEnvironmentVariable("TAMBOR_SIM_FIRMWARE");
    return firmware.trimmed().isEmpty() ? Larkspur547() : WithFirmware(firmware);
}
