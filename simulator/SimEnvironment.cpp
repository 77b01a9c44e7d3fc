/*
 * Checks the simulated-dongle settings in the environment and turns each one it cannot use into a
 * line for the user. Problems stays empty unless the simulated backend is chosen. It then checks
 * the profile, the chip and the fault list in turn, so all problems are reported together.
 */
#include "SimEnvironment.h"

#include "CSetupApi.h"
#include "SimChipCatalog.h"
#include "SimFaults.h"
#include "SimProfile.h"

#include <QStringList>

bool SimEnvironment::Selected()
{
    return CSetupApi::SimulatedChosen();
}

QString SimEnvironment::Problems()
{
    if (!Selected())
        return {};
    QStringList lines;
    const QString profile = SimProfile::NameFromEnvironment();
    const QString backend = qEnvironmentVariable("TAMBOR_USB_BACKEND").trimmed();
    // Plain "sim" has no profile part, so a name is checked only when it follows a colon.
    if (backend.contains(QLatin1Char(':')) && !SimProfile::IsKnown(profile))
        lines << QStringLiteral("TAMBOR_USB_BACKEND: no simulated dongle is called \"%1\"; known: %2")
                     .arg(profile, SimProfile::Names().join(QLatin1String(", ")));
    const QString chip = qEnvironmentVariable("TAMBOR_SIM_CHIP").trimmed();
    if (!chip.isEmpty() && !MakeSimChip(chip))
        lines << UnknownSimChipText(chip);
    QString problem;
    if (!SimFaults::Parse(qEnvironmentVariable("TAMBOR_SIM_FAULTS"), nullptr, &problem))
        lines << QStringLiteral("TAMBOR_SIM_FAULTS: %1; known faults: %2")
                     .arg(problem, SimFaults::Forms().join(QLatin1String(", ")));
    return lines.join(QLatin1Char('\n'));
}
