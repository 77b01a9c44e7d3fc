/*
 * Runs a child program with posix_spawn, its input from /dev/null and its standard error (plus its
 * output when merged, otherwise /dev/null) into a non-blocking pipe. drain moves what the pipe
 * holds into m_output, and reap records the exit through waitpid. waitForFinished and waitForIdle
 * poll those two in loops, the latter also reading each thread's state under /proc. The destructor
 * kills and waits for a child still running and closes the pipe.
 */
#include "ChildProgram.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

ChildProgram::~ChildProgram()
{
    if (m_pid > 0 && !m_finished) {
        ::kill(m_pid, SIGKILL);
        // Blocking wait after the kill so no exited child is left unwaited.
        reap(true);
    }
    if (m_pipe >= 0)
        ::close(m_pipe);
}

void ChildProgram::start(const QString& program, const QStringList& arguments)
{
    int fds[2];
    // Close-on-exec keeps both ends out of the child except the copies made onto its descriptors 1
    // and 2.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Merged, the output shares the pipe with the standard error.
    if (m_merged)
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);

    const QByteArray path = QFile::encodeName(program);
    // All byte arrays are built before argv takes pointers into them, so no reallocation moves
    // them; argv[0] is the program itself.
    std::vector<QByteArray> args{path};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env;
    for (const QString& e : m_environment.toStringList())
        env.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    // A name with a slash is spawned as a path; otherwise posix_spawnp searches PATH.
    const int rc = program.contains(QLatin1Char('/'))
                       ? ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv.data(), envp.data())
                       : ::posix_spawnp(&pid, path.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        // posix_spawn returns the error number rather than setting errno.
        m_error = QString::fromLocal8Bit(std::strerror(rc));
        return;
    }
    m_pid = pid;
    m_pipe = fds[0];
    ::fcntl(m_pipe, F_SETFL, O_NONBLOCK);
}

void ChildProgram::drain()
{
    if (m_pipe < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_pipe, buffer, sizeof buffer);
        if (n > 0) {
            m_output.append(buffer, n);
            continue;
        }
        // Zero means end-of-file: the pipe is closed and later drains do nothing; -1 (nothing
        // waiting or an error) just returns.
        if (n == 0) {
            ::close(m_pipe);
            m_pipe = -1;
        }
        return;
    }
}

bool ChildProgram::reap(bool wait)
{
    // Once recorded, the exit is reported again without another waitpid.
    if (m_finished)
        return true;
    if (m_pid <= 0)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, wait ? 0 : WNOHANG);
    if (done != m_pid)
        return false;
    m_finished = true;
    m_crashed = WIFSIGNALED(status);
    // A signal number is kept as the exit code: a child killed by SIGKILL gives m_crashed true and
    // 9.
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
    return true;
}

bool ChildProgram::waitForFinished(int ms)
{
    QDeadlineTimer deadline(ms);
    for (;;) {
        // Draining while waiting keeps a full pipe from blocking the child's writes; the drain
        // after the exit collects its last output.
        drain();
        if (reap(false)) {
            drain();
            return true;
        }
        if (m_pid <= 0 || deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

long long ChildProgram::sleepingTicks() const
{
    if (m_pid <= 0)
        return -1;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(m_pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (threads.isEmpty())
        return -1;
    long long ticks = 0;
    for (const QString& thread : threads) {
        QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        // The fields after the command name, which is in brackets and may hold blanks: the
        // state first, utime and stime the 12th and 13th.
        const QByteArray line = stat.readAll();
        // The command name may contain blanks or brackets, so parsing starts after the last ')'
        // plus a space: fields[0] is the state, and fields[11], fields[12] are utime and stime.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Any thread not in "S" makes the whole reading -1.
        if (fields.size() <= 12 || fields[0] != "S")
            return -1;
        ticks += fields[11].toLongLong() + fields[12].toLongLong();
    }
    return ticks;
}

bool ChildProgram::waitForIdle(int ms)
{
    constexpr qint64 kIdleMs = 100;
    QDeadlineTimer deadline(ms);
    long long ticks = -1;
    QElapsedTimer unchanged;
    for (;;) {
        drain();
        // A child that has ended is never idle.
        if (reap(false))
            return false;
        const long long now = sleepingTicks();
        // A -1 reading or any tick change restarts the 100 ms clock, so only an unbroken run of
        // equal readings counts as idle.
        if (now < 0 || now != ticks) {
            ticks = now;
            unchanged.start();
        } else if (unchanged.elapsed() >= kIdleMs) {
            return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

QByteArray ChildProgram::readAllStandardError()
{
    drain();
    QByteArray out;
    // Swapping hands over what has gathered and leaves the buffer empty, so each call returns only
    // what arrived since the previous one.
    out.swap(m_output);
    return out;
}

void ChildProgram::kill()
{
    // Only sends the signal; the exit is recorded by a later wait or by the destructor.
    if (m_pid > 0 && !m_finished)
        ::kill(m_pid, SIGKILL);
}
