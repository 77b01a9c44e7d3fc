#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// A program the tests start and watch (the real Tambor, localedef), with the parts of
// QProcess's interface they use. Started with posix_spawn rather than QProcess: Qt starts
// children through clone(), which this ThreadSanitizer runtime cannot follow, and the tests
// must run under it too. Its standard error (and, merged, its output) is collected.
class ChildProgram
{
public:
    ChildProgram() = default;
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    void setProcessEnvironment(const QProcessEnvironment& environment) { m_environment = environment; }
    // MergedChannels: the output goes with the standard error; otherwise it is dropped.
    void setProcessChannelMode(QProcess::ProcessChannelMode mode) { m_merged = mode == QProcess::MergedChannels; }
    void start(const QString& program, const QStringList& arguments);
    bool waitForStarted(int) const { return m_pid > 0; }
    // Polls for the end (collecting what it writes meanwhile); true when it has ended.
    bool waitForFinished(int ms);
    // Polls until the program waits for its user: for a tenth of a second every thread of it
    // sleeps and it uses no processor time (a program that a busy machine merely does not run
    // is not asleep). False when it ended or `ms` passed first.
    bool waitForIdle(int ms);
    qint64 processId() const { return m_pid; }
    QByteArray readAllStandardError();
    int exitCode() const { return m_exitCode; }
    QProcess::ExitStatus exitStatus() const { return m_crashed ? QProcess::CrashExit : QProcess::NormalExit; }
    void kill();
    QString errorString() const { return m_error; }

private:
    void drain();
    bool reap(bool wait);
    // Processor time used so far by all its threads, in clock ticks; -1 when it cannot be read
    // or a thread of it is not asleep.
    long long sleepingTicks() const;

    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    bool m_merged = false;
    pid_t m_pid = -1;
    int m_pipe = -1;
    bool m_finished = false;
    int m_exitCode = -1;
    bool m_crashed = false;
    QByteArray m_output;
    QString m_error;
};
