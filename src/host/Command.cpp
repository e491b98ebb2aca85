#include "host/Command.h"

#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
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

// Started with posix_spawn rather than the toolkit's process class: this
// works before the application object exists and from any thread, which lets
// start-up run its commands while the toolkit is still being set up.
int run(const QString &program, const QStringList &arguments, QByteArray *output, qint64 maxOutputBytes)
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
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);

    if (output) {
        ::close(pipeFds[1]);
        output->clear();
        if (spawned == 0) {
            char buffer[4096];
            while (output->size() < maxOutputBytes) {
                const size_t want = size_t(qMin<qint64>(maxOutputBytes - output->size(), qint64(sizeof buffer)));
                const ssize_t got = ::read(pipeFds[0], buffer, want);
                if (got > 0)
                    output->append(buffer, got);
                else if (got == 0 || errno != EINTR)
                    break;
            }
        }
        ::close(pipeFds[0]);
    }
    if (spawned != 0)
        return -1;

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runLine(const QString &commandLine, QByteArray *output, qint64 maxOutputBytes)
{
    QStringList words = splitWords(commandLine);
    if (words.isEmpty())
        return -1;
    const QString program = words.takeFirst();
    return run(program, words, output, maxOutputBytes);
}

} // namespace HostCommand
