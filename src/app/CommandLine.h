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
    static constexpr int Failed = 1;      // the action did not do what it was for
    static constexpr int UsageError = 2;  // unknown or conflicting options
    static constexpr int Busy = 3;        // another instance's sequence did not end in time
    static constexpr int NotElevated = 4; // an ordinary user's call got no superuser's rights

    // What is wrong with the options. The text is made only when it is
    // printed (problemText), once the call's catalogue is installed: the
    // options are read before any application object exists.
    enum class Problem {
        None,
        TwoActions,             // two different actions
        NoClient,               // a client's option without its address (word: the option)
        NotAMac,                // the word after a client's option is no address (word: that word)
        TwoClients,             // one client's option with two addresses (word: the option)
        UnknownOption,          // word: the option
        NoAction,               // --json or --show-passphrase alone
        JsonWithoutStatus,      // --json with another action
        PassphraseWithoutShare, // --show-passphrase with another action
    };

    struct Request {
        Action action = Action::Window;
        bool json = false;
        bool showPassphrase = false;
        // The client's address for --disconnect, --block and --let-back, in
        // lower case.
        QString mac;
        // Set for a usage error: what is wrong, and the word it is about.
        Problem problem = Problem::None;
        QString word;
        bool usageError() const { return problem != Problem::None; }
    };

    // Reads the arguments (without the program's name). Without a long option
    // or "-h" they are the window's start (which looks only for a last "-su");
    // otherwise one action option, with the options that belong to it.
    static Request parse(const QStringList &arguments);

    // The text of --help.
    static QString helpText(const QString &programName);

    // What the usage error of `request` says, in the language installed.
    static QString problemText(const Request &request);

    // What a usage error says on standard error: problemText(), then where
    // the options are listed; each line ends in a line break.
    static QString usageErrorText(const Request &request, const QString &programName);

    // Run as the superuser, the program takes only its own arguments: the
    // window's "-su", and the options above. The toolkit reads options of its
    // own from the command line (-platformpluginpath, -plugin,
    // -platformtheme, -style...) and would load code from where they say,
    // with the superuser's rights. Returns what such a start says on standard
    // error before it ends with UsageError: the usage error of `request`
    // (read from `arguments`), or, for the window's start, which takes any
    // words otherwise, the refusal of the first one that is not "-su". Empty
    // when the start may go on. In the language installed.
    static QString superuserRefusal(const Request &request, const QStringList &arguments, const QString &programName);

    // Whether a superuser's start with `arguments` is refused (see
    // superuserRefusal). Reads nothing but the arguments.
    static bool refusedForSuperuser(const Request &request, const QStringList &arguments);

    // The superuser's refused start: prints superuserRefusal() on standard
    // error in the superuser's language and returns UsageError. The
    // toolkit never sees the refused arguments: the application object it
    // builds for the catalogue is given the program's name alone, and no
    // widget, plugin or host file is touched but the settings' language,
    // read.
    static int refuseForSuperuser(const Request &request, const QStringList &arguments, const char *argv0);

    // Carries out a request other than the window's start and returns the
    // process's exit status. Builds its own QCoreApplication from argc/argv.
    // An ordinary user's --status answers from what anyone may read; the
    // other actions start the program again through the same elevation
    // programs as the window's start and return its status, or NotElevated
    // with the reason when pkexec did not run it.
    static int run(const Request &request, int argc, char **argv);
};
