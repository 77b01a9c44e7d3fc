// The real program started with each fault: it comes up, tells on stderr (tambor.notice) what
// the user would have been told, and a SIGTERM ends it with exit code 0.
#include "ChildProgram.h"
#include "TestEnvironment.h"
#include "TestHelpers.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {
struct ProgramCase
{
    const char* faults;
    const char* told;       // a line the program must print once it has started
    bool notices = true;    // tambor.notice switched on
};

class FaultProgram : public ::testing::TestWithParam<ProgramCase>
{
};
} // namespace

TEST_P(FaultProgram, StartsTellsAndEndsCleanlyOnSigterm)
{
    const ProgramCase& c = GetParam();
    TestEnvironment::reset();
    ChildProgram program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAMBOR_USB_BACKEND"), QStringLiteral("sim"));
    env.insert(QStringLiteral("TAMBOR_SIM_FAULTS"), QString::fromLatin1(c.faults));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("trace.txt"));
    env.insert(QStringLiteral("TAMBOR_SIM_TRACE"), trace);
    // With notices off, any inherited QT_LOGGING_RULES is removed so it cannot switch
    // tambor.notice on; the check at the end depends on that.
    if (c.notices)
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tambor.notice=true"));
    else
        env.remove(QStringLiteral("QT_LOGGING_RULES"));
    program.setProcessEnvironment(env);
    // The backend is forced to the simulator with the case's faults, and the offscreen platform
    // lets the program run without a display.
    program.start(QStringLiteral(TEST_BIN_DIR "/Tambor"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QString err;
    const QString told = QString::fromLatin1(c.told);
    // Started: it has told what it had to tell (or, with notices off, the version came back).
    const bool started = waitUntil([&] {
        // Each poll drains stderr, so the text is gathered in err across polls and again after
        // exit.
        err += QString::fromLocal8Bit(program.readAllStandardError());
        // An empty told waits instead for a line starting "IN fa " in the simulator's trace file.
        if (!told.isEmpty())
            return err.contains(told);
        QFile f(trace);
        return f.open(QIODevice::ReadOnly) && f.readAll().contains("\nIN fa ");
    }, 60000);
    ::kill(program.processId(), SIGTERM);
    const bool finished = program.waitForFinished(30000);
    // If SIGTERM did not end it within 30 s, the child is killed, so it cannot outlive the test;
    // that case still fails below.
    if (!finished) {
        program.kill();
        program.waitForFinished(5000);
    }
    err += QString::fromLocal8Bit(program.readAllStandardError());
    // Each check carries the gathered stderr, so a failure shows what the program printed.
    EXPECT_TRUE(started) << err.toStdString();
    ASSERT_TRUE(finished);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << err.toStdString();
    if (!c.notices)
        EXPECT_FALSE(err.contains(QLatin1String("tambor.notice"))) << "off unless switched on";
}

INSTANTIATE_TEST_SUITE_P(
    EveryFault, FaultProgram,
    ::testing::Values(
        ProgramCase{"", "tambor.notice: status: SPI Dongle Firmware Ver: 5.4.7"},
        ProgramCase{"", "", false},
        ProgramCase{"drop:3", "tambor.notice: notice: The SPI dongle was connected"},
        ProgramCase{"short:2", "tambor.notice: status: SPI Dongle Firmware Ver: 5.4.7"},
        ProgramCase{"unplug-after:1", "tambor.notice: status: SPI Dongle Firmware Ver: 5.4.7"},
        ProgramCase{"stall-write", "tambor.notice: message: The USB SPI dongle version could not be determined."},
        ProgramCase{"reader-errors:4", "tambor.notice: status: USB SPI Dongle Disconnected"}),
    [](const ::testing::TestParamInfo<ProgramCase>& info) {
        // Two cases share empty faults, so the index prefix keeps names unique; other characters
        // become underscores, e.g. "drop:3" at index 2 gives "2drop_3".
        std::string name = std::to_string(info.index);
        for (const char* p = info.param.faults; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });
