#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Running host commands. No shell is involved anywhere: a constant command
// line is split into words, and values from the settings always travel as
// arguments of their own.
namespace HostCommand {

// Splits a constant command line at runs of blanks.
QStringList splitWords(const QString &commandLine);

// Default bound on the standard output collected from a command.
inline constexpr qint64 defaultOutputBytes = 64 * 1024;

// What becomes of a command's standard error when its output is collected:
// thrown away, or collected with standard output in the order written (one
// pipe for both), which is how a service script's and its daemon's complaints
// are kept.
enum class ErrorOutput { Discard, Merge };

// Runs `program` (looked up on PATH) with `arguments` to its end and returns
// its exit code, or -1 when it could not be started or crashed. Standard
// output is collected into `output` when given, at most `maxOutputBytes` of
// it: at the bound the pipe is closed, so a command that goes on writing gets
// a broken pipe instead of filling memory. Collecting ends when the command
// has ended, too, even while the pipe stays open: a daemon that a service
// script started may inherit it and hold it for as long as it runs. Without
// `output` both channels are discarded, and so is standard error unless
// `errors` asks to merge it. Safe to call from any thread, also before the
// application object exists.
int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
        qint64 maxOutputBytes = defaultOutputBytes, ErrorOutput errors = ErrorOutput::Discard);

// What a command said, for a log line: its output on one line, or, when it
// said nothing, a translated sentence naming `program` and its exit code as
// run() returned it (-1: it could not be started).
QString said(const QString &program, const QByteArray &output, int status);

// Runs a constant command line (see splitWords) to its end; the result as run().
int runLine(const QString &commandLine, QByteArray *output = nullptr, qint64 maxOutputBytes = defaultOutputBytes,
            ErrorOutput errors = ErrorOutput::Discard);

} // namespace HostCommand
