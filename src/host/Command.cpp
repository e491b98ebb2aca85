#include "host/Command.h"

#include <QCoreApplication>

#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace HostCommand {

QStringList splitWords(const QString &commandLine)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return commandLine.split(blanks, Qt::SkipEmptyParts);
}

namespace {

// How often a command that has not closed its output yet is looked at to see
// whether it has ended.
constexpr int exitLookMs = 20;

// The exit code from a status of waitpid, -1 for a crash.
int exitCode(int status)
{
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads from the non-blocking `fd` into `output` up to `maxOutputBytes`.
// Returns false at the end of the pipe, the bound or a read error.
bool readAvailable(int fd, QByteArray *output, qint64 maxOutputBytes)
{
    char buffer[4096];
    while (output->size() < maxOutputBytes) {
        const size_t want = size_t(qMin<qint64>(maxOutputBytes - output->size(), qint64(sizeof buffer)));
        const ssize_t got = ::read(fd, buffer, want);
        if (got > 0)
            output->append(buffer, got);
        else if (got < 0 && errno == EINTR)
            continue;
        else
            return got < 0 && errno == EAGAIN;
    }
    return false;
}

// Collects the command's output until the pipe ends, the bound is reached or
// the command `pid` has ended (then what is already in the pipe is taken
// too). Returns the command's wait status when it was reaped here, or -1.
int collect(pid_t pid, int fd, QByteArray *output, qint64 maxOutputBytes, bool *reaped)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    while (readAvailable(fd, output, maxOutputBytes)) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            *reaped = true;
            readAvailable(fd, output, maxOutputBytes);
            return status;
        }
        if (ended < 0 && errno != EINTR)
            break;
        pollfd readable = {fd, POLLIN, 0};
        ::poll(&readable, 1, exitLookMs);
    }
    return -1;
}

} // namespace

// Started with posix_spawn rather than the toolkit's process class: this
// works before the application object exists and from any thread, which lets
// start-up run its commands while the toolkit is still being set up.
int run(const QString &program, const QStringList &arguments, QByteArray *output, qint64 maxOutputBytes,
        ErrorOutput errors)
{
    std::vector<std::string> words;
    words.push_back(program.toStdString());
    for (const QString &argument : arguments)
        words.push_back(argument.toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (output && errors == ErrorOutput::Merge)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    bool reaped = false;
    int status = 0;
    if (output) {
        ::close(pipeFds[1]);
        output->clear();
        if (spawned == 0)
            status = collect(pid, pipeFds[0], output, maxOutputBytes, &reaped);
        ::close(pipeFds[0]);
    }
    if (spawned != 0)
        return -1;
    if (reaped)
        return exitCode(status);

    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return exitCode(status);
}

int runLine(const QString &commandLine, QByteArray *output, qint64 maxOutputBytes, ErrorOutput errors)
{
    QStringList words = splitWords(commandLine);
    if (words.isEmpty())
        return -1;
    const QString program = words.takeFirst();
    return run(program, words, output, maxOutputBytes, errors);
}

QString said(const QString &program, const QByteArray &output, int status)
{
    const QString words = QString::fromUtf8(output).simplified();
    if (!words.isEmpty())
        return words;
    if (status < 0)
        return QCoreApplication::translate("HostCommand", "%1 could not be started").arg(program);
    return QCoreApplication::translate("HostCommand", "%1 ended with status %2").arg(program).arg(status);
}

} // namespace HostCommand
