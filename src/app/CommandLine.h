#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// The program without its window: "aeriso --activate", "--deactivate",
// "--status [--json]", "--share [--show-passphrase]", "--disconnect MAC",
// "--block MAC", "--let-back MAC", "--help", "--version".
// These need no display: they run with a QCoreApplication only, print what
// they do and end with an exit status a script can test.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Action { Window, Activate, Deactivate, Status, Share, Disconnect, Block, LetBack, Help, Version };

    // Exit statuses.
    static constexpr int Succeeded = 0;
    static constexpr int Failed = 1;     // the action did not do what it was for
    static constexpr int UsageError = 2; // unknown or conflicting options
    static constexpr int Busy = 3;       // another instance's sequence did not end in time

    struct Request {
        Action action = Action::Window;
        bool json = false;
        bool showPassphrase = false;
        // The client's address for --disconnect, --block and --let-back, in
        // lower case.
        QString mac;
        // Set for a usage error: what is wrong, in the user's language.
        QString error;
    };

    // Reads the arguments (without the program's name). Without a long option
    // or "-h" they are the window's start (which looks only for a last "-su");
    // otherwise one action option, with the options that belong to it.
    static Request parse(const QStringList &arguments);

    // The text of --help.
    static QString helpText(const QString &programName);

    // Carries out a request other than the window's start and returns the
    // process's exit status. Builds its own QCoreApplication from argc/argv.
    // An ordinary user's call starts the program again through the same
    // elevation programs as the window's start and returns its status.
    static int run(const Request &request, int argc, char **argv);
};
