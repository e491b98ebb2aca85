// The program without its window: the options' rules, and the real program
// started with no display at all inside the sandbox, bringing the access
// point up for a real DHCP client, reporting it (as text and as JSON), showing
// the network's QR code in the terminal, taking it down again, waiting for
// another instance's sequence and failing with its reason.

#include "BuildConfig.h"
#include "apcontrol/AccessPoint.h"
#include "apcontrol/ActivateAP.h"
#include "app/CommandLine.h"
#include "settings/Settings.h"
#include "support/HostFixture.h"
#include "support/ProgramRun.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/TestLog.h"
#include "support/WiredStations.h"
#include "support/ZbarReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>

using namespace SequenceFixture;
using Action = CommandLine::Action;

// Lets the enum travel inside a QVariant, so that parse_data can keep it in a column and parse can
// read it back with QFETCH. The macro specialises a template of Qt's, so it has to stand at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

using ProgramRun::Run;
using ProgramRun::withoutDisplay;

// Runs the built program under the test's own user and hands back its exit status and both
// outputs. The program is a separate process: what it should find (settings, the daemons' files,
// PATH) has to be in place before the call, and what it changed is read back from the host
// afterwards.
Run aeriso(const QStringList &arguments)
{
    return ProgramRun::run(QStringLiteral(AERISO_BINARY), arguments);
}

// An ordinary user (nobody, 65534) in the sandbox: a copy of the program
// anyone may run, a home of nobody's own and a PATH folder (empty unless a
// test puts stand-ins there).
const QString nobodyBase = QStringLiteral("/run/aeriso-cli");

// Finds setpriv and tries the switch to 65534 once with the harmless command "true". Finding the
// file is not enough, since changing ids needs rights a sandbox may lack. An empty string means no
// switch is possible; the cases that need an ordinary user then skip themselves. QProcess::execute
// gives a negative number when the program does not start or crashes, so that counts as a refusal
// too.
QString setprivProgram()
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()
        || QProcess::execute(setpriv, {"--reuid=65534", "--regid=65534", "--clear-groups", "true"}) != 0)
        return QString();
    return setpriv;
}

// Builds the folder anew and has to run before aerisoAsNobody, which takes the program, HOME and
// PATH from it. False comes back at the first step that fails, and the later steps are then not
// tried. The cases remove the folder at their end or leave that to the next call here.
bool prepareNobody()
{
    QDir(nobodyBase).removeRecursively();
    if (!QDir().mkpath(nobodyBase + QStringLiteral("/bin")) || !QDir().mkpath(nobodyBase + QStringLiteral("/home"))
        || !QDir().mkpath(nobodyBase + QStringLiteral("/path")))
        return false;
    const QString binary = nobodyBase + QStringLiteral("/bin/aeriso");
    return QFile::copy(QStringLiteral(AERISO_BINARY), binary)
        && QFile::setPermissions(binary, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                             | QFile::ReadGroup | QFile::ExeGroup)
        && QProcess::execute(QStringLiteral("chown"), {"-R", "65534:65534", nobodyBase + QStringLiteral("/home")}) == 0;
}

// The copy run by nobody, without a display, in the language `locale`
// names (LC_ALL).
Run aerisoAsNobody(const QStringList &arguments, const QString &locale = QStringLiteral("C"))
{
    QProcess program;
    // setpriv changes the ids and leaves the environment as it is. Without these three values the
    // ordinary user's run would get the caller's HOME and PATH, and its texts would follow
    // whatever language the test was started in.
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("HOME"), nobodyBase + QStringLiteral("/home"));
    environment.insert(QStringLiteral("PATH"), nobodyBase + QStringLiteral("/path"));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    program.setProcessEnvironment(environment);
    // The words up to the path of the copy are setpriv's own; the program's arguments have to
    // follow that path. --clear-groups drops the supplementary groups, which would otherwise let
    // the process read files open to the caller's groups. setpriv replaces itself with the
    // program, so the exit status seen here is the program's.
    program.start(setprivProgram(), QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                                nobodyBase + QStringLiteral("/bin/aeriso")}
                                        + arguments);
    Run run;
    // Up to 10 s to start and 60 s to end. A run over its time is killed and waited for, so that
    // no child outlives the QProcess object. The Run goes back as it was constructed, without
    // status or texts taken from the process.
    if (!program.waitForStarted(10000) || !program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    // The exit code means nothing after a crash. -1 lies outside the 0 to 255 a process can end
    // with, so a crash cannot pass for one of the expected statuses.
    run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

// A file that is missing or cannot be opened gives the same empty bytes as an empty file. The
// callers compare contents before and after a run, so a file that vanishes in between still shows
// as a change if it had any content.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The store object lives for this one statement, so the test keeps none of its own open while the
// started program reads or writes the same settings. For the value to count, the call has to come
// before the program's start.
void setSetting(const QString &key, const QVariant &value)
{
    SettingsStore().setValue(key, value);
}

// Reads one statistics file of wlan0 from sysfs. A file that cannot be read, or text that is no
// number, turns into 0, which is why wholeRoadWithoutDisplay checks the first received count for
// being above 0.
quint64 kernelCounter(const char *name)
{
    return HostFixture::output(QStringLiteral("cat /sys/class/net/wlan0/statistics/%1").arg(QLatin1String(name)))
        .toULongLong();
}

// The terminal's text as the screen shows it: a character cell is two
// modules high, the upper half dark for "▀" and "█", the lower half for "▄"
// and "█". Drawn 4 pixels a module.
QImage screenOf(const QString &text)
{
    // Collects the first unbroken run of lines that look like part of the code, and stops at the
    // first other line after it. Text before the code is passed over, and the network's name and
    // passphrase printed below it stay out of the picture.
    QStringList rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // A line made of spaces counts as a row, since the light margin and a row without a dark
        // module look like that. A line with nothing in it at all does not count: before the code
        // it is passed over, after it, it ends the code.
        if (!line.isEmpty()
            && (line.contains(QChar(0x2588)) || line.contains(QChar(0x2580)) || line.contains(QChar(0x2584))
                || line.trimmed().isEmpty()))
            rows.append(line);
        else if (!rows.isEmpty())
            break;
    }
    // The longest row sets the width. A shorter one, with its trailing spaces missing, simply
    // leaves the white background at its right. The three block characters take one UTF-16 unit
    // each, so size() counts cells.
    int width = 0;
    for (const QString &row : rows)
        width = qMax(width, int(row.size()));
    const int scale = 4;
    // One character becomes 4 pixels wide and 8 high, two square modules on top of each other. A
    // code of 33 columns and 17 rows of text gives an image of 132 by 136 pixels. It starts white,
    // so the loop below has to draw the dark modules only.
    QImage image(width * scale, int(rows.size()) * 2 * scale, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows.at(y).size(); ++x) {
            const QChar c = rows.at(y).at(x);
            const bool upper = c == QChar(0x2588) || c == QChar(0x2580);
            const bool lower = c == QChar(0x2588) || c == QChar(0x2584);
            // Half 0 is the upper module and half 1 the lower. For a "▄" at column 2 of row 1 half
            // 0 is skipped, and half 1 fills x 8 to 11 and y (1 * 2 + 1) * 4 = 12 to 15.
            for (int half = 0; half < 2; ++half) {
                if (!(half == 0 ? upper : lower))
                    continue;
                for (int py = 0; py < scale; ++py)
                    for (int px = 0; px < scale; ++px)
                        image.setPixel(x * scale + px, (y * 2 + half) * scale + py, qRgb(0, 0, 0));
            }
        }
    }
    return image;
}

} // namespace

// Tests the options in two ways: parse calls the parser in this process, and the other cases start
// the real program or drive an AccessPoint object here and then look at the host: daemons, rules,
// files, log and the record of commands. init gives each case and each data row a host put back
// and fresh settings, so the cases do not build on one another. Within a case the order counts: a
// snapshot is taken after the preparation and before the run it judges.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the cases. When a check here fails, Qt Test runs none of the test
    // functions, so nothing touches a host that is not the sandbox.
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(saveRealScripts());
        m_path = qgetenv("PATH");
    }

    void init()
    {
        qputenv("PATH", m_path);
        QVERIFY(reset());
        QDir(Settings::programFolder).removeRecursively();
        // English texts; wlan0 is a veth: no radio for the pre-flight check.
        setSetting(Settings::Key::Language, 1);
        setSetting(Settings::Key::Drive, QStringLiteral("wired"));
        // Tells the program that its first start is over, so an activation leaves the daemons'
        // files as it finds them. firstStartWritesTheDaemonsFilesOnce needs the opposite and
        // removes the value again.
        setSetting(Settings::Key::FirstLoad, false);
    }

    // Runs after a case whether it passed or failed. With no copies there the patterns match
    // nothing, and rm -f still ends with success, so this check fails on a real error only.
    void cleanup()
    {
        // The copies a first start keeps of the files it found are no later
        // case's.
        QVERIFY(HostFixture::sh(QStringLiteral("rm -f /etc/dnsmasq.conf.aeriso-orig* "
                                               "/etc/hostapd/hostapd.conf.aeriso-orig*")));
    }

    // init resets before each case, and nothing follows the last one; this call clears what that
    // one left on the sandbox's host.
    void cleanupTestCase() { reset(); }

    // One row per rule of the command line. Where the error column is not empty, parse compares
    // the text and stops, so the action and the two flags written in those rows are not checked. A
    // row that should check them has to have an empty error.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("json");
        QTest::addColumn<bool>("showPassphrase");
        QTest::addColumn<QString>("error");

        QTest::newRow("nothing: the window") << QStringList() << Action::Window << false << false << QString();
        QTest::newRow("the root dialog's -su: the window")
            << QStringList{"-su"} << Action::Window << false << false << QString();
        QTest::newRow("other words: the window, as always")
            << QStringList{"x", "-su"} << Action::Window << false << false << QString();
        // A word that begins with two dashes is refused even without an action beside it, so a
        // misspelt --activate does not quietly open the window. Words such as "x" and "-su" in the
        // rows above still lead to the window without an error.
        QTest::newRow("unknown long option alone")
            << QStringList{"--actvate"} << Action::Window << false << false << "Unknown option \"--actvate\".";
        QTest::newRow("activate") << QStringList{"--activate"} << Action::Activate << false << false << QString();
        QTest::newRow("deactivate") << QStringList{"--deactivate"} << Action::Deactivate << false << false << QString();
        QTest::newRow("status") << QStringList{"--status"} << Action::Status << false << false << QString();
        QTest::newRow("status as JSON, either order")
            << QStringList{"--json", "--status"} << Action::Status << true << false << QString();
        QTest::newRow("share") << QStringList{"--share"} << Action::Share << false << false << QString();
        QTest::newRow("share with the passphrase")
            << QStringList{"--share", "--show-passphrase"} << Action::Share << false << true << QString();
        QTest::newRow("help") << QStringList{"--help"} << Action::Help << false << false << QString();
        QTest::newRow("short help") << QStringList{"-h"} << Action::Help << false << false << QString();
        QTest::newRow("version") << QStringList{"--version"} << Action::Version << false << false << QString();
        // Repeating one action is no conflict. The next row shows the limit: two different actions
        // are refused with the list of all of them.
        QTest::newRow("the same action twice")
            << QStringList{"--status", "--status"} << Action::Status << false << false << QString();
        QTest::newRow("two actions") << QStringList{"--activate", "--deactivate"} << Action::Deactivate << false
                                     << false
                                     << "Only one of --activate, --deactivate, --status, --share, --disconnect, "
                                        "--block, --let-back, --help and --version may be given.";
        // Given in capitals on purpose: parse expects "02:aa:00:00:00:07" for this row, so the
        // parser has to bring the address to lower case.
        QTest::newRow("disconnect") << QStringList{"--disconnect", "02:AA:00:00:00:07"} << Action::Disconnect << false
                                    << false << QString();
        QTest::newRow("block") << QStringList{"--block", "02:aa:00:00:00:07"} << Action::Block << false << false
                               << QString();
        QTest::newRow("let back") << QStringList{"--let-back", "02:aa:00:00:00:07"} << Action::LetBack << false << false
                                  << QString();
        QTest::newRow("block without an address")
            << QStringList{"--block"} << Action::Block << false << false << "--block needs a client's MAC address.";
        QTest::newRow("block with five pairs")
            << QStringList{"--block", "02:aa:00:00:07"} << Action::Block << false << false
            << "\"02:aa:00:00:07\" is no MAC address: six pairs of hexadecimal digits joined by \":\" "
               "(02:aa:00:00:00:01, say).";
        QTest::newRow("disconnect with dashes")
            << QStringList{"--disconnect", "02-aa-00-00-00-07"} << Action::Disconnect << false << false
            << "\"02-aa-00-00-00-07\" is no MAC address: six pairs of hexadecimal digits joined by \":\" "
               "(02:aa:00:00:00:01, say).";
        // The word after --let-back is taken as its address whatever it looks like. "--status" is
        // therefore reported as a wrong address and not as a second action.
        QTest::newRow("an option is no address")
            << QStringList{"--let-back", "--status"} << Action::LetBack << false << false
            << "\"--status\" is no MAC address: six pairs of hexadecimal digits joined by \":\" "
               "(02:aa:00:00:00:01, say).";
        QTest::newRow("block and disconnect")
            << QStringList{"--block", "02:aa:00:00:00:07", "--disconnect", "02:aa:00:00:00:07"} << Action::Block
            << false << false
            << "Only one of --activate, --deactivate, --status, --share, --disconnect, --block, --let-back, --help "
               "and --version may be given.";
        // Unlike --status given twice, a repeated --block is refused, since each one brings an
        // address of its own and a request has room for a single one.
        QTest::newRow("block two clients")
            << QStringList{"--block", "02:aa:00:00:00:07", "--block", "02:aa:00:00:00:08"} << Action::Block << false
            << false << "--block takes one client.";
        QTest::newRow("--json with --block") << QStringList{"--block", "02:aa:00:00:00:07", "--json"} << Action::Block
                                             << true << false << "--json goes with --status only.";
        QTest::newRow("unknown option") << QStringList{"--activate", "--force"} << Action::Activate << false << false
                                        << "Unknown option \"--force\".";
        // "-su" opens the window when no action is given, as the second row shows. Beside an
        // action it is an unknown option like any other, so the tolerance for foreign words ends
        // where an action begins.
        QTest::newRow("-su with an action")
            << QStringList{"-su", "--status"} << Action::Window << false << false << "Unknown option \"-su\".";
        // Two different texts for a misplaced --json: without an action the answer names the
        // actions it could go with; with the wrong action, as in the next row, it says that
        // --status is the only one.
        QTest::newRow("--json alone") << QStringList{"--json"} << Action::Window << true << false
                                      << "--json and --show-passphrase go with an action: --status or --share.";
        QTest::newRow("--json with --share")
            << QStringList{"--share", "--json"} << Action::Share << true << false << "--json goes with --status only.";
        QTest::newRow("--show-passphrase with --status")
            << QStringList{"--status", "--show-passphrase"} << Action::Status << false << true
            << "--show-passphrase goes with --share only.";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(bool, json);
        QFETCH(bool, showPassphrase);
        QFETCH(QString, error);
        const CommandLine::Request request = CommandLine::parse(arguments);
        // Compared first and for each row: a valid request has to give an empty text, so an
        // unexpected error shows up here with its wording and not as a wrong action further down.
        QCOMPARE(CommandLine::problemText(request), error);
        if (!error.isEmpty())
            return;
        QCOMPARE(request.action, action);
        QCOMPARE(request.json, json);
        QCOMPARE(request.showPassphrase, showPassphrase);
        // Each valid row with a client means this same address, in small or capital letters. A new
        // valid row for another client would fail here unless the address became a column.
        if (action == Action::Disconnect || action == Action::Block || action == Action::LetBack)
            QCOMPARE(request.mac, QStringLiteral("02:aa:00:00:00:07"));
    }

    // Checks which output a call uses as well as its status: a usage error gives 2 and writes to
    // standard error alone, help and version give 0 and write to standard output. init removed the
    // program's folder, so a log found at the end could only come from these three calls.
    void usageErrorsAndHelp()
    {
        const Run wrong = aeriso({QStringLiteral("--bogus")});
        QCOMPARE(wrong.status, 2);
        QCOMPARE(wrong.out, QString());
        QCOMPARE(wrong.err, QStringLiteral("Unknown option \"--bogus\".\n\"aeriso --help\" lists the options.\n"));

        const Run help = aeriso({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("Usage: aeriso [OPTION]\n")), qPrintable(help.out));
        // The options are looked for as the help prints them, with their optional parts and the
        // MAC placeholder. A failure names the missing one.
        for (const char *option : {"--activate", "--deactivate", "--status [--json]", "--share [--show-passphrase]",
                                   "--disconnect MAC", "--block MAC", "--let-back MAC", "--version"})
            QVERIFY2(help.out.contains(QLatin1String(option)), option);

        const Run version = aeriso({QStringLiteral("--version")});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringLiteral("Aeriso " AERISO_VERSION "\n"));
        // Nothing was touched: no log, no record.
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso/logs")));
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // Every text of a call in the language the call chooses: the
    // superuser's settings (whatever the system's language), or for an
    // ordinary user, who may not read them, the system's. The option errors
    // too, which are found before any catalogue is installed.
    void textsInTheLanguageOfTheCall_data()
    {
        QTest::addColumn<bool>("superuser");
        QTest::addColumn<int>("language");   // Programm/Language
        QTest::addColumn<QString>("locale"); // LC_ALL
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err"); // the whole of standard error
        QTest::addColumn<QString>("out"); // how standard output begins; empty: nothing on it

        const QStringList bogus{"--bogus"};
        const QStringList wrongMac{"--block", "02:aa:00:00:07"};
        const QStringList help{"--help"};
        // An option of the interface library and its value. The program refuses it when it runs as
        // the superuser, and the expected message names the first foreign word, "-style", without
        // going on to "fusion".
        const QStringList foreign{"-style", "fusion"};
        // In the rows the language stored (1 English, 2 Chinese, 3 Russian) differs from the one
        // LC_ALL names, so that only the right source gives the expected text. Here 1 is stored
        // under a Chinese system: a program that looked at the locale would answer in Chinese and
        // fail.
        QTest::newRow("en: unknown option") << true << 1 << "zh_CN.UTF-8" << bogus << 2
                                            << "Unknown option \"--bogus\".\n\"aeriso --help\" lists the options.\n"
                                            << "";
        QTest::newRow("ru: unknown option")
            << true << 3 << "C" << bogus << 2
            << "Неизвестный параметр «--bogus».\n«aeriso --help» перечисляет параметры.\n"
            << "";
        QTest::newRow("zh: unknown option")
            << true << 2 << "ru_RU.UTF-8" << bogus << 2 << "未知选项“--bogus”。\n“aeriso --help”列出所有选项。\n"
            << "";
        QTest::newRow("en: wrong MAC")
            << true << 1 << "C" << wrongMac << 2
            << "\"02:aa:00:00:07\" is no MAC address: six pairs of hexadecimal digits joined by \":\" "
               "(02:aa:00:00:00:01, say).\n\"aeriso --help\" lists the options.\n"
            << "";
        QTest::newRow("ru: wrong MAC") << true << 3 << "C" << wrongMac << 2
                                       << "«02:aa:00:00:07» — не MAC-адрес: нужны шесть пар шестнадцатеричных цифр, "
                                          "разделённых «:» (например, 02:aa:00:00:00:01).\n«aeriso --help» "
                                          "перечисляет параметры.\n"
                                       << "";
        QTest::newRow("zh: wrong MAC") << true << 2 << "C" << wrongMac << 2
                                       << "“02:aa:00:00:07”不是 MAC 地址：应为六组以“:”连接的十六进制数字对（例如 "
                                          "02:aa:00:00:00:01）。\n“aeriso --help”列出所有选项。\n"
                                       << "";
        QTest::newRow("en: help") << true << 1 << "ru_RU.UTF-8" << help << 0 << ""
                                  << "Usage: aeriso [OPTION]\nTurns a wireless interface into a Wi-Fi access point.";
        QTest::newRow("ru: help") << true << 3 << "C" << help << 0 << ""
                                  << "Использование: aeriso [ПАРАМЕТР]\nПревращает беспроводной интерфейс в точку "
                                     "доступа Wi-Fi.";
        QTest::newRow("zh: help") << true << 2 << "C" << help << 0 << ""
                                  << "用法：aeriso [选项]\n将无线接口变为 Wi-Fi 接入点。";
        QTest::newRow("ru: a foreign word refused")
            << true << 3 << "C" << foreign << 2
            << "Запущенная с правами суперпользователя, программа aeriso принимает только свои собственные "
               "аргументы: «-style» не из их числа, поэтому ничего не сделано. Параметры библиотеки интерфейса "
               "(-platform, -style и подобные) тоже не принимаются: с их помощью программу можно заставить "
               "загрузить чужой код с правами суперпользователя; «aeriso --help» перечисляет собственные параметры "
               "программы.\n"
            << "";
        // An ordinary user: the system's language; the settings (Chinese)
        // are root's.
        QTest::newRow("ordinary user, ru: unknown option")
            << false << 2 << "ru_RU.UTF-8" << bogus << 2
            << "Неизвестный параметр «--bogus».\n«aeriso --help» перечисляет параметры.\n"
            << "";
        // The stored language is 3, Russian, and the Chinese locale has to win, the reverse of the
        // superuser's rows. The program must neither read the superuser's settings nor fail for
        // being unable to.
        QTest::newRow("ordinary user, zh: wrong MAC")
            << false << 3 << "zh_CN.UTF-8" << wrongMac << 2
            << "“02:aa:00:00:07”不是 MAC 地址：应为六组以“:”连接的十六进制数字对（例如 "
               "02:aa:00:00:00:01）。\n“aeriso --help”列出所有选项。\n"
            << "";
        QTest::newRow("ordinary user, en: help") << false << 3 << "en_GB.UTF-8" << help << 0 << ""
                                                 << "Usage: aeriso [OPTION]\n";
    }

    void textsInTheLanguageOfTheCall()
    {
        QFETCH(bool, superuser);
        QFETCH(int, language);
        QFETCH(QString, locale);
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        QFETCH(QString, out);
        // Stored for the ordinary user's rows as well. There the value is a decoy: its language
        // must not show up in the answer.
        setSetting(Settings::Key::Language, language);
        Run run;
        // aeriso() takes no environment, so the superuser's rows start the program here with their
        // own LC_ALL on top of the environment without a display.
        if (superuser) {
            QProcess program;
            QProcessEnvironment environment = withoutDisplay();
            environment.insert(QStringLiteral("LC_ALL"), locale);
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral(AERISO_BINARY), arguments);
            QVERIFY(program.waitForStarted() && program.waitForFinished(30000));
            run.status = program.exitCode();
            run.out = QString::fromUtf8(program.readAllStandardOutput());
            run.err = QString::fromUtf8(program.readAllStandardError());
        } else {
            // Without a way to switch users the row is skipped and not failed: the sandbox lacks
            // the means, which says nothing about the program.
            if (setprivProgram().isEmpty())
                QSKIP("this sandbox cannot switch to an ordinary user");
            QVERIFY(prepareNobody());
            run = aerisoAsNobody(arguments, locale);
        }
        // The texts are compared before the status, so that a wrong run is reported with the
        // program's own words and not just with a number.
        QCOMPARE(run.err, err);
        // An empty column demands an empty standard output. It needs this branch of its own,
        // because startsWith("") is true for any text and would let stray output through. The
        // other rows compare the beginning only, which spares them the whole help text.
        if (out.isEmpty())
            QCOMPARE(run.out, QString());
        else
            QVERIFY2(run.out.startsWith(out), qPrintable(run.out));
        QCOMPARE(run.status, status);
    }

    // Up, a real client served, reported, down again: the host as before.
    void wholeRoadWithoutDisplay()
    {
        // The name of the network namespace that holds the client's end of the link. It is needed
        // below to ask for the client's own MAC address, and is checked here so that a missing
        // variable fails with a clear cause.
        const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));
        QVERIFY(!clientNs.isEmpty());
        QVERIFY(prepareWirelessPair());
        // Taken after the wireless pair exists, since making it changes the host, and compared
        // again after the deactivation. Traffic counters are left out, because the client's
        // packets move them in any case.
        const QString before = hostStateWithoutCounters();

        const Run on = aeriso({QStringLiteral("--activate")});
        QVERIFY2(on.status == 0, qPrintable(on.out + on.err));
        // Every step's text, in order, and nothing on standard error.
        const QStringList steps = on.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The whole list is compared, so a step that is added, dropped, reworded or moved fails
        // here. Skipping empty parts removes the piece after the last line break, which is no
        // step.
        QCOMPARE(steps,
                 (QStringList{"Preparation of the device has successfully completed", "Address setting is completed",
                              "The device is ready for use", "IP Forward is successfully activated",
                              "NAT is successfully activated", "DNSMASQ successfully launched",
                              "Hostapd successfully launched", "AP successfully activated"}));
        QCOMPARE(on.err, QString());
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));

        // A real client asks for a lease.
        const QString ip = clientLease();
        // The address has to come from the access point's own network. A client that got no lease
        // fails here too, before its address is searched for in the reports.
        QVERIFY2(ip.startsWith(QStringLiteral("192.168.112.")), qPrintable(ip));
        // The brief form of "ip link" prints the name, the state and the address, so the third
        // column is the MAC. It is read from the client's side to compare the program's report
        // with a source of its own.
        const QString mac =
            HostFixture::output(QStringLiteral("ip -n %1 -br link show wlan0c | awk '{print $3}'").arg(clientNs));

        const Run status = aeriso({QStringLiteral("--status")});
        QCOMPARE(status.status, 0);
        // Compares the report from its first line up to the client's MAC address; what follows on
        // that line and below it is not looked at here.
        QVERIFY2(status.out.startsWith(QStringLiteral("Access point: up\n  Interface wlan0: up\n  dnsmasq: running\n"
                                                      "  hostapd: running\n  IP forwarding: on\nClients: 1\n  ")
                                       + ip + QStringLiteral("  ") + mac),
                 qPrintable(status.out));

        // The counters can grow while the program runs, so an exact comparison would fail by
        // chance. They are read on both sides of the call instead, and the reported number has to
        // lie between: with 1000 before and 1100 after, 1040 passes and 900 does not.
        const quint64 receivedBefore = kernelCounter("rx_bytes");
        const quint64 sentBefore = kernelCounter("tx_bytes");
        const Run json = aeriso({QStringLiteral("--status"), QStringLiteral("--json")});
        const quint64 receivedAfter = kernelCounter("rx_bytes");
        const quint64 sentAfter = kernelCounter("tx_bytes");
        QCOMPARE(json.status, 0);
        // Read by another JSON reader as well (Python's strict one).
        QProcess python;
        // Python prints True only for a JSON true, so a 1 or the text "true" in the report would
        // fail the comparison. A missing key ends the script with an error and leaves its output
        // empty.
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"), QStringLiteral("import json, sys\n"
                                                           "d = json.load(sys.stdin)\n"
                                                           "print(d['active'], d['clients'][0]['ip'], "
                                                           "d['parts']['hostapd'], sep=' ')")});
        QVERIFY(python.waitForStarted());
        python.write(json.out.toUtf8());
        // json.load reads up to the end of its input. Without closing the channel Python would
        // wait for more, and waitForFinished would run into its time limit.
        python.closeWriteChannel();
        QVERIFY(python.waitForFinished());
        QCOMPARE(QString::fromUtf8(python.readAllStandardOutput()), QStringLiteral("True %1 True\n").arg(ip));
        QJsonParseError parseError;
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8(), &parseError).object();
        QCOMPARE(parseError.error, QJsonParseError::NoError);
        QCOMPARE(report.value(QLatin1String("interface")).toString(), QStringLiteral("wlan0"));
        QCOMPARE(report.value(QLatin1String("active")).toBool(), true);
        const QJsonObject parts = report.value(QLatin1String("parts")).toObject();
        // Each part is asked for by name, so a failure tells which of them was reported as not
        // running or is missing from the report.
        for (const char *part : {"interface", "dnsmasq", "hostapd", "forwarding"})
            QVERIFY2(parts.value(QLatin1String(part)).toBool(), part);
        const QJsonArray clients = report.value(QLatin1String("clients")).toArray();
        QCOMPARE(clients.size(), 1);
        const QJsonObject client = clients.at(0).toObject();
        QCOMPARE(client.value(QLatin1String("ip")).toString(), ip);
        QCOMPARE(client.value(QLatin1String("mac")).toString(), mac);
        // dnsmasq's lease of one hour, as the working file says.
        QCOMPARE(client.value(QLatin1String("leaseEnds")).toInteger()
                     - client.value(QLatin1String("connectedAt")).toInteger(),
                 qint64(3600));
        // Driver "wired": hostapd has no stations to tell of.
        QVERIFY(client.value(QLatin1String("associated")).isNull());
        const QJsonObject traffic = report.value(QLatin1String("traffic")).toObject();
        // QJsonValue gives the number as a double, which is exact for whole numbers up to 2^53.
        // The byte counts of this short run stay far below that, so converting them to quint64
        // loses nothing.
        const auto received = quint64(traffic.value(QLatin1String("received")).toDouble());
        const auto sent = quint64(traffic.value(QLatin1String("sent")).toDouble());
        // A count of 0 before the call would mean that the counter could not be read or that no
        // traffic came, and the lower bound would then prove nothing. The client's request for a
        // lease has already put packets on the link.
        QVERIFY2(receivedBefore > 0 && receivedBefore <= received && received <= receivedAfter,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(receivedBefore).arg(received).arg(receivedAfter)));
        QVERIFY(sentBefore <= sent && sent <= sentAfter);

        const Run off = aeriso({QStringLiteral("--deactivate")});
        QVERIFY2(off.status == 0, qPrintable(off.out + off.err));
        QVERIFY2(off.out.endsWith(QStringLiteral("AP successfully deactivated\n")), qPrintable(off.out));
        // After the deactivation three things have to hold together: neither daemon runs, the
        // record of what to undo is gone, and the host reads the same as in the snapshot taken
        // before the activation.
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(hostStateWithoutCounters(), before);

        // The day's log has the window's senders.
        const QString log = HostFixture::output(QStringLiteral("cat /root/.Aeriso/logs/*/log.txt"));
        // The option makes ^ and $ match at each line of the log; without it they would stand for
        // the beginning and end of the whole text. The digits in the second field are the time,
        // which differs from run to run.
        QVERIFY2(log.contains(QRegularExpression(QStringLiteral("^Activate system\\|[0-9]+\\|Hostapd successfully "
                                                                "launched\\|1$"),
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(log));
        QVERIFY2(log.contains(QRegularExpression(QStringLiteral("^Disactivate system\\|[0-9]+\\|Shutdown sequence "
                                                                "is completed\\|0$"),
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(log));
    }

    // The first start of a fresh install, from the command line: no
    // settings file, FirstLoad missing. It writes the daemons' files from
    // the settings once and clears FirstLoad; the user's edits to them
    // afterwards outlive a deactivation and the next activation, which keeps
    // no copy of them either.
    void firstStartWritesTheDaemonsFilesOnce()
    {
        // Activates twice with the user's edits in between. The first run has to write both files
        // from the settings, and the second has to find the edited files and leave them byte for
        // byte as they are.
        QVERIFY(prepareWirelessPair());
        // Only what the sandbox needs: English texts and the wired driver.
        QDir(Settings::programFolder).removeRecursively();
        setSetting(Settings::Key::Language, 1);
        setSetting(Settings::Key::Drive, QStringLiteral("wired"));
        // init stored this key, so its absence shows that the folder's removal really gave a fresh
        // install. With the key still there the activation would count as a later start and leave
        // the files alone.
        QVERIFY(!SettingsStore().contains(Settings::Key::FirstLoad));
        const QString hostapdFile = QStringLiteral("/etc/hostapd/hostapd.conf");
        const QString dnsmasqFile = QStringLiteral("/etc/dnsmasq.conf");
        // Compared with the files after the activation. Finding the expected lines would not prove
        // that the program wrote them, since the files on the host could have held them already.
        const QByteArray hostapdBefore = fileBytes(hostapdFile);
        const QByteArray dnsmasqBefore = fileBytes(dnsmasqFile);

        const Run on = aeriso({QStringLiteral("--activate")});
        QVERIFY2(on.status == 0, qPrintable(on.out + on.err));
        QVERIFY(SettingsStore().contains(Settings::Key::FirstLoad));
        // The default passed is true, so a key that is missing or was not stored cannot pass for
        // one that was cleared. Only a stored false gives false here.
        QCOMPARE(SettingsStore().boolean(Settings::Key::FirstLoad, true), false);
        const QByteArray hostapdWritten = fileBytes(hostapdFile);
        const QByteArray dnsmasqWritten = fileBytes(dnsmasqFile);
        // Written from the settings: the first start's interfaces, wlan0 and
        // eth0 on this host.
        QVERIFY2(hostapdWritten != hostapdBefore && hostapdWritten.contains("interface=wlan0\n"),
                 hostapdWritten.constData());
        QVERIFY2(hostapdWritten.contains("driver=wired\n"), hostapdWritten.constData());
        QVERIFY2(dnsmasqWritten != dnsmasqBefore && dnsmasqWritten.contains("interface=wlan0"),
                 dnsmasqWritten.constData());
        // The uplink was not set by the test, so eth0 is the program's own choice. The space after
        // the name keeps a longer one such as eth01 from matching, and -w makes iptables wait for
        // its lock instead of failing.
        const QString nat = HostFixture::output(QStringLiteral("iptables -w -t nat -S POSTROUTING"));
        QVERIFY2(nat.contains(QStringLiteral("-o eth0 ")), qPrintable(nat));
        // The names of the copies after the first start, however many it kept. The second
        // activation is measured against this list, so a further copy of the edited files would
        // show.
        const QStringList keptCopies =
            QDir(QStringLiteral("/etc")).entryList({QStringLiteral("dnsmasq.conf.aeriso-orig*")}, QDir::Files)
            + QDir(QStringLiteral("/etc/hostapd"))
                  .entryList({QStringLiteral("hostapd.conf.aeriso-orig*")}, QDir::Files);

        const Run off = aeriso({QStringLiteral("--deactivate")});
        QVERIFY2(off.status == 0, qPrintable(off.out + off.err));
        // The user's own lines, as hostapd and dnsmasq still read them (the
        // written file may end without a line break).
        const auto edited = [](QByteArray text) {
            // Without the line break the comment would be glued to the last setting:
            // "driver=wired" would become "driver=wired# the user's own line", and the daemon
            // would read another value.
            if (!text.endsWith('\n'))
                text.append('\n');
            return text + "# the user's own line\n";
        };
        const QByteArray hostapdEdited = edited(hostapdWritten);
        const QByteArray dnsmasqEdited = edited(dnsmasqWritten);
        // Edited while the access point is down, so the daemons read the new files at their next
        // start. Both daemons have to run after the second activation, which shows that they
        // accept the edited files.
        QVERIFY(HostFixture::writeFile(hostapdFile, hostapdEdited));
        QVERIFY(HostFixture::writeFile(dnsmasqFile, dnsmasqEdited));

        const Run again = aeriso({QStringLiteral("--activate")});
        QVERIFY2(again.status == 0, qPrintable(again.out + again.err));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        QVERIFY(daemonRuns(QStringLiteral("dnsmasq")));
        QCOMPARE(fileBytes(hostapdFile), hostapdEdited);
        QCOMPARE(fileBytes(dnsmasqFile), dnsmasqEdited);
        QCOMPARE(QDir(QStringLiteral("/etc")).entryList({QStringLiteral("dnsmasq.conf.aeriso-orig*")}, QDir::Files)
                     + QDir(QStringLiteral("/etc/hostapd"))
                           .entryList({QStringLiteral("hostapd.conf.aeriso-orig*")}, QDir::Files),
                 keptCopies);
        QVERIFY(SettingsStore().contains(Settings::Key::FirstLoad));
        QCOMPARE(SettingsStore().boolean(Settings::Key::FirstLoad, true), false);
        const Run down = aeriso({QStringLiteral("--deactivate")});
        QVERIFY2(down.status == 0, qPrintable(down.out + down.err));
    }

    // An access point brought up from the command line (or the boot unit)
    // is not cut off when the window starts: hostapd's service is left
    // alone, the window shows it up, and the window's close takes it down.
    void windowStartKeepsTheAccessPointUp()
    {
        QVERIFY(prepareWirelessPair());
        const Run on = aeriso({QStringLiteral("--activate")});
        QVERIFY2(on.status == 0, qPrintable(on.out + on.err));
        // The process id of the hostapd that the command line started. Finding the same id after
        // the window's start shows that the daemon was not restarted, which a mere look for a
        // running hostapd would miss.
        const QString hostapdPid = HostFixture::output(QStringLiteral("cat /run/hostapd.pid"));
        // Empties the record of commands after the activation, so that what is read from it below
        // comes from the window's start.
        SandboxRecord::reset();

        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The real window with no display server behind it: Qt's offscreen platform draws into
        // memory. The rest of the environment is the test's own, unlike the runs that use
        // withoutDisplay.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(environment);
        window.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(window.waitForStarted());
        const auto logHas = [](const char *text) {
            return HostFixture::output(QStringLiteral("cat /root/.Aeriso/logs/*/log.txt"))
                .contains(QLatin1String(text));
        };
        // Waits until the window has logged the access point's state. The next check says that
        // something did not happen, and would pass for no reason if it were made before the window
        // had started up.
        QTRY_VERIFY_WITH_TIMEOUT(logHas("|AP online|"), 20000);
        QVERIFY(!SandboxRecord::lines().contains(QStringLiteral("systemctl stop hostapd.service")));
        QCOMPARE(HostFixture::output(QStringLiteral("cat /run/hostapd.pid")), hostapdPid);
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));

        ::kill(pid_t(window.processId()), SIGTERM);
        // SIGTERM has to lead to the window's ordinary close: exit code 0, the closing line in the
        // log, the daemons stopped and the record gone. A process simply ended by the signal would
        // leave no such line, and the daemons would go on running.
        QVERIFY(window.waitForFinished(30000));
        QCOMPARE(window.exitCode(), 0);
        QVERIFY(logHas("|Programm closed|"));
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
    }

    // An ordinary user's call of an action that needs the superuser goes
    // through the elevation program with its options, and ends with its exit
    // status; when pkexec did not run the program (its own statuses 126 and
    // 127), or there is none to start, it says so in its own words and ends
    // with the status the help lists for it (4).
    void ordinaryUserElevatesWithTheOptions_data()
    {
        QTest::addColumn<QString>("pkexec"); // the stand-in's script; empty: none on PATH
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");   // standard error; null: not looked at
        QTest::addColumn<QString>("locale"); // LC_ALL
        QTest::newRow("recorded, succeeds") << "" << 0 << ""
                                            << "en_US.UTF-8";
        // 3 is neither 126 nor 127, so it counts as the status of the elevated program and is
        // passed on unchanged. The rows below show those two turned into 4.
        QTest::newRow("its status passed on") << "exit 3" << 3 << ""
                                              << "en_US.UTF-8";
        QTest::newRow("not authorised")
            << "echo 'Error getting authority: Error initializing authority: Could not connect' >&2; exit 127" << 4
            << "Error getting authority: Error initializing authority: Could not connect\n"
               "The program was not started as the superuser: pkexec was not authorised (a wrong password, no right "
               "to run it, or no polkit authentication agent).\n"
            << "en_US.UTF-8";
        QTest::newRow("password dialog dismissed")
            << "exit 126" << 4
            << "The program was not started as the superuser: the pkexec password dialog was closed.\n"
            << "en_US.UTF-8";
        // A system language without a catalogue (a shell's C locale): the
        // program's words in English, not its Russian source texts.
        QTest::newRow("C locale: English")
            << "exit 126" << 4
            << "The program was not started as the superuser: the pkexec password dialog was closed.\n"
            << "C";
        QTest::newRow("no elevation program")
            << "none" << 4
            << "Could not obtain superuser privileges: none of the elevation programs could be started (tried: gksu, "
               "pkexec). Install pkexec and start the program again.\n"
            << "en_US.UTF-8";
    }
    void ordinaryUserElevatesWithTheOptions()
    {
        QFETCH(QString, pkexec);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(QString, locale);
        if (setprivProgram().isEmpty())
            QSKIP("this sandbox cannot switch to an ordinary user");
        QVERIFY(prepareNobody());
        const QString binary = nobodyBase + QStringLiteral("/bin/aeriso");
        const QString standIn = QFileInfo(SandboxRecord::path()).absolutePath() + QStringLiteral("/bin/pkexec");
        if (pkexec.isEmpty()) {
            // Only pkexec is linked into the otherwise empty folder. gksu, which the program also
            // tries, is therefore not found, and the one call that is recorded has to be pkexec's.
            QVERIFY(QFile::link(standIn, nobodyBase + QStringLiteral("/path/pkexec")));
        } else if (pkexec != QLatin1String("none")) {
            // "exit 3" becomes a file with the lines "#!/bin/sh" and "exit 3". The shell is named
            // by its full path, and echo and exit are built into it, so the script works although
            // PATH holds nothing but this folder.
            QVERIFY(HostFixture::writeFile(nobodyBase + QStringLiteral("/path/pkexec"),
                                           QStringLiteral("#!/bin/sh\n%1\n").arg(pkexec).toUtf8()));
            // The test's user owns the script and 65534 runs it, so the bits for others are the
            // ones that count. Without them the program could not start the file and would take
            // the road of the missing elevation program.
            QVERIFY(QFile::setPermissions(nobodyBase + QStringLiteral("/path/pkexec"),
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        }
        SandboxRecord::reset();

        const Run run = aerisoAsNobody({QStringLiteral("--share")}, locale);
        QCOMPARE(run.status, status);
        if (pkexec.isEmpty())
            QCOMPARE(SandboxRecord::lines(), QStringList{QStringLiteral("pkexec ") + binary + " --share"});
        else
            QCOMPARE(SandboxRecord::lines(), QStringList());
        if (!said.isEmpty())
            QCOMPARE(run.err, said);
        // The ordinary user touched nothing of the superuser's.
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso/logs")));
        QDir(nobodyBase).removeRecursively();
    }

    // --status asked by an ordinary user needs no superuser: with the access
    // point up on the real daemons and a real client's lease, it answers
    // from what anyone may read (the pid files, /proc, /sys, the lease file,
    // the generated dnsmasq file), the same facts as the superuser's, marks
    // what it could not read, shows nothing of the superuser's (the
    // passphrase) and changes nothing. A file the superuser closed is marked
    // unread, not taken as "not running" or "no clients".
    void statusForAnOrdinaryUser_data()
    {
        QTest::addColumn<QString>("closed"); // a file made root's only; empty: as the daemons left them
        QTest::newRow("as the daemons left them") << QString();
        QTest::newRow("lease file closed") << QStringLiteral("/var/lib/misc/dnsmasq.leases");
        QTest::newRow("hostapd's pid file closed") << QStringLiteral("/run/hostapd.pid");
    }
    // Brings the access point up as the superuser, closes one file where the row asks for it, and
    // compares the ordinary user's two reports with the superuser's and with the host. The
    // branches below hold what differs between the rows; what comes before them applies to all
    // three.
    void statusForAnOrdinaryUser()
    {
        QFETCH(QString, closed);
        if (setprivProgram().isEmpty())
            QSKIP("this sandbox cannot switch to an ordinary user");
        QVERIFY(prepareWirelessPair());
        // A word that occurs nowhere else in a report, so that searching for it in the output
        // finds nothing but a real leak. It is stored before the activation, while the access
        // point is still down.
        const QString passphrase = QStringLiteral("Only-root-42");
        setSetting(Settings::Key::Password, passphrase);
        QVERIFY2(aeriso({QStringLiteral("--activate")}).status == 0, "the access point did not come up");
        const QString ip = clientLease();
        QVERIFY2(ip.startsWith(QStringLiteral("192.168.112.")), qPrintable(ip));
        const QString mac = HostFixture::output(
            QStringLiteral("ip -n \"$AERISO_SANDBOX_CLIENT_NS\" -br link show wlan0c | awk '{print $3}'"));
        // Gives the file the mode 0600. It has to wait until the daemons have started and the
        // client has its lease, because the files are made by then. The superuser still reads
        // them, so the report taken next stays complete.
        if (!closed.isEmpty())
            QVERIFY(QFile::setPermissions(closed, QFile::ReadOwner | QFile::WriteOwner));
        // The superuser's own view, for the facts both may read.
        const QJsonObject root = QJsonDocument::fromJson(aeriso({"--status", "--json"}).out.toUtf8()).object();
        QCOMPARE(root.value(QLatin1String("active")).toBool(), true);
        // Has to come before the snapshot, since hostNow lists the ordinary user's home, which is
        // made anew here.
        QVERIFY(prepareNobody());
        const QString settingsFile = QStringLiteral("/root/.Aeriso/Aeriso.conf");
        // Joins the facts a report could disturb into one text: network, processes, record, the
        // contents of four files and a listing of three folders. The listing has sizes and times,
        // so a new file or a rewritten one shows even with the same contents. A folder that is
        // missing adds ls's message, the same before and after.
        const auto hostNow = [&settingsFile] {
            return hostStateWithoutCounters() + daemonProcesses() + undoRecord()
                 + QString::fromUtf8(fileBytes(settingsFile) + fileBytes(QStringLiteral("/etc/dnsmasq.conf"))
                                     + fileBytes(QStringLiteral("/etc/hostapd/hostapd.conf"))
                                     + fileBytes(QStringLiteral("/var/lib/misc/dnsmasq.leases")))
                 + HostFixture::output(QStringLiteral("ls -lR --time-style=+%s /root/.Aeriso /run/aeriso "
                                                      "/run/aeriso-cli/home 2>&1"));
        };
        const QString before = hostNow();
        // Emptied after the preparation, so that an entry found later can only come from the two
        // reports or the second snapshot.
        SandboxRecord::reset();

        const Run text = aerisoAsNobody({QStringLiteral("--status")});
        const Run json = aerisoAsNobody({QStringLiteral("--status"), QStringLiteral("--json")});
        QCOMPARE(text.status, 0);
        QCOMPARE(json.status, 0);
        QCOMPARE(text.err, QString());
        QCOMPARE(json.err, QString());
        // Nothing was asked of an elevation program, nothing changed.
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QCOMPARE(hostNow(), before);
        // Looks through the text and the JSON, whichever file the row closed.
        for (const Run *run : {&text, &json})
            QVERIFY2(!run->out.contains(passphrase), qPrintable(run->out));

        const QString stations = QStringLiteral("hostapd's stations (which devices are associated)");
        const QString blocked = QStringLiteral("the blocked devices (a blocked device's lease is listed too)");
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
        const QJsonObject parts = report.value(QLatin1String("parts")).toObject();
        QCOMPARE(report.value(QLatin1String("interface")).toString(), QStringLiteral("wlan0"));
        QVERIFY(parts.value(QLatin1String("interface")).toBool());
        QVERIFY(parts.value(QLatin1String("dnsmasq")).toBool());
        QVERIFY(parts.value(QLatin1String("forwarding")).toBool());
        QVERIFY(report.value(QLatin1String("traffic")).isObject());
        if (closed.isEmpty()) {
            // The comparison covers the order as well as the names. A closed file adds its own
            // entry in front of these two, as the branches below show.
            QCOMPARE(report.value(QLatin1String("unread")).toArray(), (QJsonArray{"stations", "blocked"}));
            QCOMPARE(report.value(QLatin1String("active")).toBool(), true);
            QVERIFY(parts.value(QLatin1String("hostapd")).toBool());
            const QJsonArray clients = report.value(QLatin1String("clients")).toArray();
            QCOMPARE(clients.size(), 1);
            const QJsonObject client = clients.at(0).toObject();
            const QJsonObject rootClient = root.value(QLatin1String("clients")).toArray().at(0).toObject();
            QCOMPARE(client.value(QLatin1String("ip")).toString(), ip);
            QCOMPARE(client.value(QLatin1String("mac")).toString(), mac);
            // The lease length the dnsmasq file gives ("1h"), as the
            // superuser's settings do.
            QCOMPARE(client.value(QLatin1String("leaseEnds")).toInteger()
                         - client.value(QLatin1String("connectedAt")).toInteger(),
                     qint64(3600));
            // The end of the lease comes from the same line of the lease file for both users, so
            // the two reports must agree to the second.
            QCOMPARE(client.value(QLatin1String("leaseEnds")), rootClient.value(QLatin1String("leaseEnds")));
            QVERIFY(client.value(QLatin1String("associated")).isNull());
            // No IPv6 for clients: the dnsmasq file announces no routers, as
            // the superuser's settings ask for none.
            const QJsonObject noIpv6{{"served", false}, {"prefix", QJsonValue()}, {"gateway", QJsonValue()}};
            // Whole objects are compared: "prefix" and "gateway" have to be there with the value
            // null, and a missing or additional key would fail.
            QCOMPARE(report.value(QLatin1String("ipv6")).toObject(), noIpv6);
            QCOMPARE(root.value(QLatin1String("ipv6")).toObject(), noIpv6);
            QCOMPARE(client.value(QLatin1String("ipv6")), rootClient.value(QLatin1String("ipv6")));
            QVERIFY2(text.out.contains(QLatin1String("\nIPv6 for clients: off\n")), qPrintable(text.out));
            QVERIFY2(text.out.startsWith(QStringLiteral("Access point: up\n  Interface wlan0: up\n  dnsmasq: running\n"
                                                        "  hostapd: running\n  IP forwarding: on\nClients: 1\n  ")
                                         + ip + QStringLiteral("  ") + mac),
                     qPrintable(text.out));
            QVERIFY2(text.out.endsWith(QStringLiteral("Not read without the superuser's rights: ") + stations
                                       + QStringLiteral("; ") + blocked + QStringLiteral(".\n")),
                     qPrintable(text.out));
        } else if (closed.endsWith(QLatin1String(".leases"))) {
            QCOMPARE(report.value(QLatin1String("unread")).toArray(), (QJsonArray{"leases", "stations", "blocked"}));
            QCOMPARE(report.value(QLatin1String("active")).toBool(), true);
            // null means unknown; an empty list would claim that there are no clients. isNull is
            // also false for a key that is missing, so the report has to name the clients and give
            // them as null.
            QVERIFY(report.value(QLatin1String("clients")).isNull());
            QVERIFY2(text.out.contains(QStringLiteral("\nClients: unknown (needs the superuser)\nTraffic on wlan0: ")),
                     qPrintable(text.out));
            QVERIFY2(text.out.endsWith(QStringLiteral("Not read without the superuser's rights: the lease file; ")
                                       + stations + QStringLiteral("; ") + blocked + QStringLiteral(".\n")),
                     qPrintable(text.out));
            QVERIFY2(!text.out.contains(ip), qPrintable(text.out));
        } else {
            QCOMPARE(report.value(QLatin1String("unread")).toArray(), (QJsonArray{"hostapd", "stations", "blocked"}));
            // Running or not is unknown, and so is the whole.
            QVERIFY(report.value(QLatin1String("active")).isNull());
            QVERIFY(parts.value(QLatin1String("hostapd")).isNull());
            // The lease file is still open in this row, so the client is listed although hostapd's
            // state is unknown. One unreadable file must not take the other facts with it.
            QCOMPARE(report.value(QLatin1String("clients")).toArray().size(), 1);
            QVERIFY2(text.out.startsWith(QStringLiteral("Access point: unknown (needs the superuser)\n  Interface "
                                                        "wlan0: up\n  dnsmasq: running\n  hostapd: unknown (needs "
                                                        "the superuser)\n  IP forwarding: on\nClients: 1\n")),
                     qPrintable(text.out));
        }
        // Gives the mode 0644 back, so that the deactivation and the cases after this one find the
        // file readable again.
        if (!closed.isEmpty())
            QVERIFY(QFile::setPermissions(closed,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup));
        QCOMPARE(aeriso({QStringLiteral("--deactivate")}).status, 0);
        QDir(nobodyBase).removeRecursively();
    }

    // A lease left in the file with the access point down is nobody on the
    // network: --status lists no client, as text or as JSON.
    void statusListsNoClientWhileDown()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("/var/lib/misc")));
        // A line as dnsmasq keeps it: the end of the lease in seconds since the epoch, the MAC
        // address, the IP address, the name and the client id. The end lies well ahead, so that
        // the client is left out because the access point is down and not because its lease ran
        // out.
        QVERIFY(HostFixture::writeFile(QStringLiteral("/var/lib/misc/dnsmasq.leases"),
                                       "1893456000 02:aa:00:00:00:07 192.168.112.7 tablet *\n"));
        const Run status = aeriso({QStringLiteral("--status")});
        QCOMPARE(status.status, 0);
        QVERIFY2(status.out.startsWith(QStringLiteral("Access point: down\n")), qPrintable(status.out));
        QVERIFY2(status.out.contains(QStringLiteral("\nClients: 0\nTraffic on wlan0: ")), qPrintable(status.out));
        QVERIFY2(!status.out.contains(QStringLiteral("192.168.112.7")), qPrintable(status.out));
        const Run json = aeriso({QStringLiteral("--status"), QStringLiteral("--json")});
        QCOMPARE(json.status, 0);
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
        // The default is true, so a report without "active", or with null in its place, fails
        // here. Only a real false passes.
        QCOMPARE(report.value(QLatin1String("active")).toBool(true), false);
        QCOMPARE(report.value(QLatin1String("clients")).toArray(), QJsonArray());
    }

    // --disconnect, --block and --let-back on the real hostapd (its wired
    // driver, a station in the client namespace), through the same actions
    // as the window's, with their lines on the terminal and in the log.
    void clientActions()
    {
        const QString mac = QStringLiteral("02:aa:00:00:00:07");
        // hostapd is started by the test and not by the program, so its configuration is one the
        // program did not write. The station becomes known to the wired driver through an EAPOL
        // start frame, which takes a moment; hence the waiting comparison.
        QVERIFY(WiredStations::addClient(QStringLiteral("sta7"), mac));
        QVERIFY(WiredStations::startHostapd(QStringLiteral("/etc/hostapd/hostapd.conf")));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList{mac}, 5000);

        // Given in capitals and answered in small letters: the address is brought to one form
        // before hostapd is asked and before it is printed.
        const Run off = aeriso({QStringLiteral("--disconnect"), QStringLiteral("02:AA:00:00:00:07")});
        QCOMPARE(off.status, 0);
        QCOMPARE(off.out, QStringLiteral("02:aa:00:00:00:07 was disconnected.\n"));
        QCOMPARE(off.err, QString());
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList(), 15000);

        // The station joins again first. Otherwise blocking would find nobody to put off, and the
        // empty station list below would prove nothing.
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList{mac}, 5000);
        const Run block = aeriso({QStringLiteral("--block"), mac});
        QCOMPARE(block.status, 0);
        // The file hostapd runs on is none the program wrote: it is kept
        // first, and the lines it lacks are added to it.
        QCOMPARE(block.out,
                 QStringLiteral(
                     "Aeriso did not write /etc/hostapd/hostapd.conf: the file found there is kept as "
                     "/etc/hostapd/hostapd.conf.aeriso-orig, readable by root only.\n"
                     "Aeriso added the lines the client settings need at the end of "
                     "/etc/hostapd/hostapd.conf: macaddr_acl=0, deny_mac_file=/etc/hostapd/aeriso.deny.\n"
                     "02:aa:00:00:00:07 is blocked: the access point refuses it until it is let back in.\n"));
        QVERIFY(QFileInfo::exists(QStringLiteral("/etc/hostapd/hostapd.conf.aeriso-orig")));
        // A block has to arrive in three places: the stored settings, the deny list, and hostapd's
        // own stations, where the client disappears. Letting it back in clears the first two; the
        // station is not made to join again here.
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), QStringList{mac});
        QCOMPARE(WiredStations::denied(), QStringList{mac});
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList(), 15000);

        const Run back = aeriso({QStringLiteral("--let-back"), mac});
        QCOMPARE(back.status, 0);
        QCOMPARE(back.out, QStringLiteral("02:aa:00:00:00:07 is let back in: it may join the access point again.\n"));
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), QStringList());
        QCOMPARE(WiredStations::denied(), QStringList());

        // A wrong address changes nothing and says so.
        const Run wrong = aeriso({QStringLiteral("--block"), QStringLiteral("02:aa:00:00:00")});
        // 2 is the status of a wrong call, found before hostapd is asked. The failure further down
        // is of a correct call and ends with 1.
        QCOMPARE(wrong.status, 2);
        QVERIFY2(wrong.err.startsWith(QStringLiteral("\"02:aa:00:00:00\" is no MAC address")), qPrintable(wrong.err));

        // hostapd gone: Disconnect fails with the reason, status 1.
        QVERIFY(WiredStations::stopHostapd());
        // The address is valid and hostapd does not run, so the reason has to name its control
        // socket's folder. Standard output stays empty: a failure is not also reported as a
        // result.
        const Run failed = aeriso({QStringLiteral("--disconnect"), mac});
        QCOMPARE(failed.status, 1);
        QCOMPARE(failed.out, QString());
        QVERIFY2(failed.err.startsWith(QStringLiteral("02:aa:00:00:00:07 could not be disconnected: /run/hostapd/")),
                 qPrintable(failed.err));
        WiredStations::removeClient(QStringLiteral("sta7"));

        // The day's log has each line, under the clients' sender.
        QCOMPARE(TestLog::senderLines(QStringLiteral("Clients")),
                 (QStringList{"Clients|02:aa:00:00:00:07 was disconnected.|1",
                              "Clients|Aeriso did not write /etc/hostapd/hostapd.conf: the file found there is kept "
                              "as /etc/hostapd/hostapd.conf.aeriso-orig, readable by root only.|0",
                              "Clients|Aeriso added the lines the client settings need at the end of "
                              "/etc/hostapd/hostapd.conf: macaddr_acl=0, deny_mac_file=/etc/hostapd/aeriso.deny.|0",
                              "Clients|02:aa:00:00:00:07 is blocked: the access point refuses it until it is let "
                              "back in.|1",
                              "Clients|02:aa:00:00:00:07 is let back in: it may join the access point again.|1",
                              "Clients|" + failed.err.trimmed() + "|2"}));
    }

    // A blocking pre-flight finding: status 1, the reason on standard error,
    // and printed once (a terminal shows both outputs), nothing changed.
    void failingActivation()
    {
        // An interface that does not exist on the host, so the check made before the first step
        // has to stop the activation. Its name is then looked for in the message.
        setSetting(Settings::Key::Iface, QStringLiteral("nosuch0"));
        const QString before = hostNetworkState();
        const Run on = aeriso({QStringLiteral("--activate")});
        QCOMPARE(on.status, 1);
        QVERIFY2(on.err.contains(QStringLiteral("nosuch0")), qPrintable(on.err));
        // One line break means one line: the reason alone, without a second message after it.
        QCOMPARE(on.err.count(QLatin1Char('\n')), 1);
        const QString reason = on.err.trimmed();
        // Counted over both outputs joined, because a terminal shows them mixed. The reason
        // printed as a step and again as an error would give 2.
        QVERIFY2((on.out + on.err).count(reason) == 1, qPrintable(on.out + on.err));
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(hostNetworkState(), before);
    }

    // A stored setting the daemons refuse blocks as well: the finding names
    // the setting and its rule, once, on standard error, and the host stays
    // as it was.
    void refusedSettingIsPrinted_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("finding");
        // 33 letters of one byte each, a single byte over the limit of 32 that the message names.
        // The number stands in the expected text too, so the two have to be changed together.
        QTest::newRow("33-byte SSID")
            << Settings::Key::SSID << QString(33, QLatin1Char('n'))
            << QStringLiteral("The network name (SSID) takes 33 bytes: it must take 1 to 32. A Latin letter, a digit "
                              "or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese "
                              "character 3, an emoji 4). Correct the setting AP/SSID in the options and save it, then "
                              "activate again.");
        // wlan0 is the access point's interface on this host, so naming it as the uplink would
        // lead the network to itself. Each interface is valid alone; the rule is about the pair.
        QTest::newRow("uplink is the access point")
            << Settings::Key::InternetIface << QStringLiteral("wlan0")
            << QStringLiteral("The interface to access the Internet, wlan0, is the access point's own interface (WiFi "
                              "device for AP). Choose the interface that leads to the Internet. Correct the setting "
                              "DHCP/Internet_iface in the options and save it, then activate again.");
    }
    void refusedSettingIsPrinted()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, finding);
        setSetting(key, value);
        const QString before = hostNetworkState();
        const Run on = aeriso({QStringLiteral("--activate")});
        QCOMPARE(on.status, 1);
        // Compares all of standard error, so nothing may stand beside the finding. The next line
        // makes sure that it is not repeated on standard output.
        QCOMPARE(on.err, finding + QLatin1Char('\n'));
        QVERIFY2(!on.out.contains(finding), qPrintable(on.out));
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(hostNetworkState(), before);
    }

    // An earlier version stored the network's broadcast address as the
    // range's end (its default): the check refuses that end, so the start
    // moves it to the address below and the access point comes up.
    void earlierVersionsRangeEndStillActivates()
    {
        QVERIFY(prepareWirelessPair());
        setSetting(Settings::Key::IpClient2, QStringLiteral("192.168.112.255"));
        const Run on = aeriso({QStringLiteral("--activate")});
        QVERIFY2(on.status == 0, qPrintable(on.out + on.err));
        // Read from the store and not from the log: the corrected end has to be saved, so that the
        // next start finds nothing left to move. The empty default makes a missing value fail.
        QCOMPARE(SettingsStore().string(Settings::Key::IpClient2, QString()), QStringLiteral("192.168.112.254"));
        QVERIFY2(TestLog::todaysLinesWithoutTime().contains(QStringLiteral(
                     "Options|The IP range for clients ended at 192.168.112.255, the network's broadcast address, "
                     "which no client can be given; it now ends at 192.168.112.254, which serves the same "
                     "clients.|0")),
                 qPrintable(TestLog::todaysLinesWithoutTime().join(QLatin1Char('\n'))));
        QCOMPARE(aeriso({QStringLiteral("--deactivate")}).status, 0);
        QCOMPARE(daemonProcesses(), QString());
    }

    void shareInTheTerminal()
    {
        // The network is read from hostapd's file and not from the settings, which still hold
        // other values. The name was chosen with a letter outside ASCII and a semicolon, the sign
        // that ends a field in the code's text.
        QVERIFY(HostFixture::writeFile(QStringLiteral("/etc/hostapd/hostapd.conf"),
                                       "interface=wlan0\ndriver=wired\nssid=Café; net\nwpa=2\n"
                                       "wpa_passphrase=Secret-pass-42\n"));
        // The doubled backslash is one backslash in the string: "Café; net" becomes "Café\; net",
        // so that a phone does not end the name at "Café". The two semicolons at the end close the
        // passphrase field and the whole text.
        const QString full = QStringLiteral("WIFI:T:WPA;S:Café\\; net;P:Secret-pass-42;;");

        const Run hidden = aeriso({QStringLiteral("--share")});
        QCOMPARE(hidden.status, 0);
        // The code itself holds the passphrase: a phone needs it.
        const ZbarReader::Result read = ZbarReader::readImage(screenOf(hidden.out));
        // First makes sure that the reader was started and found a code. Otherwise the comparison
        // below would only show an empty text and hide the cause.
        QVERIFY2(read.ran && read.exitCode == 0, read.errors.constData());
        QCOMPARE(QString::fromUtf8(read.data), full);
        // The printed line shows eight stars for a passphrase of 14 characters, so not even its
        // length can be read from it. The picture above it still holds the real one.
        QVERIFY2(hidden.out.endsWith(QStringLiteral("Network: Café; net\n"
                                                    "Passphrase: hidden (--show-passphrase shows it)\n"
                                                    "WIFI:T:WPA;S:Café\\; net;P:********;;\n")),
                 qPrintable(hidden.out));
        QVERIFY(!hidden.out.contains(QStringLiteral("Secret-pass-42")));

        const Run shown = aeriso({QStringLiteral("--share"), QStringLiteral("--show-passphrase")});
        QCOMPARE(shown.status, 0);
        QVERIFY2(shown.out.endsWith(QStringLiteral("Passphrase: Secret-pass-42\n") + full + QLatin1Char('\n')),
                 qPrintable(shown.out));

        // Without hostapd's file there is no network to show. The call has to fail with status 1
        // and the file's name, and print no code made from the settings.
        QVERIFY(QFile::remove(QStringLiteral("/etc/hostapd/hostapd.conf")));
        const Run none = aeriso({QStringLiteral("--share")});
        QCOMPARE(none.status, 1);
        QCOMPARE(none.out, QString());
        QVERIFY2(none.err.contains(QStringLiteral("/etc/hostapd/hostapd.conf")), qPrintable(none.err));
    }

    // Another instance's sequence holds the lock: the call waits for it, says
    // so, and runs once it is free.
    void waitsForAnotherSequence()
    {
        QVERIFY(prepareWirelessPair());
        QProcess holder;
        // The holder is a process of its own that keeps the lock until its input is closed, so for
        // the program it looks just like another instance.
        QVERIFY(holdSequenceLock(holder));

        QProcess program;
        program.setProcessEnvironment(withoutDisplay());
        program.start(QStringLiteral(AERISO_BINARY), {QStringLiteral("--activate")});
        QVERIFY(program.waitForStarted());
        QString out;
        const QString waiting = QStringLiteral(
            "Another instance of the program is activating or deactivating the access point; waiting for it to "
            "end...\n");
        // Each try empties the pipe, so the pieces are added to "out"; a plain read would lose
        // what earlier tries had already fetched. The text can also arrive in parts, which is why
        // the sum is searched.
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(program.readAllStandardOutput())).contains(waiting), 30000);
        // Still waiting: nothing of the activation has happened.
        QVERIFY(!daemonRuns(QStringLiteral("dnsmasq")));
        // The message has to be all there is: the program waits before its first step, and it says
        // so once.
        QCOMPARE(out, waiting);

        // Closing its input ends the holder and with it the lock. The program then has to go on by
        // itself, without being started again.
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished());
        QVERIFY(program.waitForFinished(60000));
        out += QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(out.endsWith(QStringLiteral("AP successfully activated\n")), qPrintable(out));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(aeriso({QStringLiteral("--deactivate")}).status, 0);
    }

    // The window's activation (its own worker, as the progress dialog runs
    // it) holds the host: a call from the command line meanwhile waits for it
    // and then runs its own.
    void waitsForTheWindowsActivation()
    {
        QVERIFY(prepareWirelessPair());
        // The window's run finds the interface never coming up (an ifconfig
        // that does nothing, first on its PATH) and gives up after 3 s.
        QVERIFY(installIdleIfconfig());
        // The AccessPoint below works in this process, so the process's own PATH has to be changed
        // for it to find the idle ifconfig. The original value is kept for the program started
        // later and for the end of the case.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", records.toLocal8Bit() + "/bin:" + path);
        SequenceTiming timing;
        // The idle ifconfig makes the wait for the interface certain to run out. Shortening it to
        // 3 s leaves the program time to start and meet the lock, without making the test slow.
        timing.interfaceLimit = std::chrono::seconds(3);
        AccessPoint window(timing);
        QSignalSpy ended(&window, &AccessPoint::finished);
        QVERIFY(window.activate());
        // activate() returns before the work is done, so the lock may not be taken yet. flock -n
        // fails while another holds it, and "!" turns that into success. Without this wait the
        // program could get the lock first, and nothing would be left to wait for.
        QTRY_VERIFY(HostFixture::sh(QStringLiteral("! flock -n /run/aeriso/sequence.lock true")));

        // The call finds the host's own ifconfig.
        QProcess program;
        QProcessEnvironment environment = withoutDisplay();
        // Overrides the changed PATH for this one process, so that its activation succeeds where
        // the window's fails.
        environment.insert(QStringLiteral("PATH"), QString::fromLocal8Bit(path));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(AERISO_BINARY), {QStringLiteral("--activate")});
        QVERIFY(program.waitForStarted());
        QString out;
        QTRY_VERIFY_WITH_TIMEOUT((out += QString::fromUtf8(program.readAllStandardOutput()))
                                     .startsWith(QStringLiteral("Another instance of the program is activating")),
                                 10000);
        // The waiting comparison keeps the event loop running, which delivers the signal of the
        // finished sequence to the spy.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 20000);
        qputenv("PATH", path);
        // The window's run must have failed: the access point that is up at the end is then
        // certainly the work of the program that waited.
        QCOMPARE(ended.at(0).at(0).value<AccessPoint::Outcome>(), AccessPoint::Outcome::Failed);
        QVERIFY(program.waitForFinished(60000));
        out += QString::fromUtf8(program.readAllStandardOutput());
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(out.endsWith(QStringLiteral("AP successfully activated\n")), qPrintable(out));
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        QCOMPARE(aeriso({QStringLiteral("--deactivate")}).status, 0);
    }

    // A holder that never lets go: the sequence gives up after its wait
    // (shortened here), does nothing, and says why.
    void givesUpOnAHolderThatStays()
    {
        QProcess holder;
        QVERIFY(holdSequenceLock(holder));

        AccessPoint accessPoint(shortWait());
        QStringList steps;
        // Runs in this process and not through the program, because the time limit can be
        // shortened in the AccessPoint's timing. With the holder alive the whole time, the wait
        // has to run out after 1 s.
        const AccessPoint::Outcome outcome =
            runThrough(accessPoint, AccessPoint::Sequence::Activate, AccessPoint::Extent::Sequence, &steps);
        QCOMPARE(outcome, AccessPoint::Outcome::RefusedBusy);
        QCOMPARE(accessPoint.failure(), givenUp());
        // Two texts: the announcement that it waits and the reason for giving up. A third would
        // mean that a step of the activation had begun.
        QCOMPARE(steps.size(), 2);
        QCOMPARE(steps.last(), givenUp());
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));

        // Also brings the holder to its end, so the next line can take the lock without waiting.
        // The lock belongs to the process and not to the file, which may stay.
        QVERIFY(releaseSequenceLock(holder));
        // A holder that ended (crashed alike): the lock is free at once.
        QVERIFY(HostFixture::sh(QStringLiteral("flock -n /run/aeriso/sequence.lock true")));
    }

    // With the access point up and another sequence holding the lock, a
    // deactivation that puts the whole host back (the command line's) and the
    // close steps both give up after their wait and change nothing at all:
    // both daemons, the rules, forwarding, the address and the record stay.
    void busyRoadsChangeNothing_data()
    {
        QTest::addColumn<bool>("closeSteps");
        QTest::newRow("deactivation") << false;
        QTest::newRow("close steps") << true;
    }

    void busyRoadsChangeNothing()
    {
        QFETCH(bool, closeSteps);
        QVERIFY(prepareWirelessPair());
        QCOMPARE(aeriso({QStringLiteral("--activate")}).status, 0);
        const QString record = undoRecord();
        const QStringList nat = natRules();
        const QString state = hostStateWithoutCounters();
        const QString daemons = daemonProcesses();
        // These checks keep the comparisons below from being empty: with the access point down,
        // "missing" would equal "missing" and no rules would equal no rules, and the case would
        // pass without showing anything.
        QVERIFY(record != QLatin1String("missing"));
        QVERIFY(!nat.isEmpty());
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        QProcess holder;
        QVERIFY(holdSequenceLock(holder));
        // Emptied last, after the activation, the snapshots and the holder's start, so that an
        // entry found afterwards would be a command of the road under test.
        SandboxRecord::reset();

        AccessPoint accessPoint(shortWait());
        QStringList lines;
        // The time is cut from each line before it is kept, so that the whole list can be
        // compared. The connection is made before either road starts and catches its first line
        // too.
        connect(&accessPoint, &AccessPoint::logLine, this,
                [&lines](const QString &line) { lines.append(TestLog::withoutTime(line)); });
        if (closeSteps) {
            // The close steps take their limit as an argument, and false means that they were left
            // out. The third line expected below shows that the program's end is logged all the
            // same: the close goes on, only the host is left alone.
            QVERIFY(!accessPoint.shutDown(std::chrono::seconds(1)));
            QCOMPARE(lines,
                     (QStringList{"Aeriso|Another instance of the program is activating or deactivating the access "
                                  "point; the close steps wait for it to end...|0",
                                  "Aeriso|Another instance of the program did not end its activation or "
                                  "deactivation in time (1 s); the close steps were left out and the host was left "
                                  "as it is.|2",
                                  "Aeriso|Programm closed|0"}));
        } else {
            QStringList steps;
            // WholeHost is the extent of the command line's deactivation. It is the road that
            // would change most, so it is the one to show that a busy lock stops it before
            // anything is touched.
            QCOMPARE(runThrough(accessPoint, AccessPoint::Sequence::Deactivate, AccessPoint::Extent::WholeHost, &steps),
                     AccessPoint::Outcome::RefusedBusy);
            QCOMPARE(steps.last(), givenUp());
        }
        QCOMPARE(SandboxRecord::lines(), QStringList());
        QCOMPARE(daemonProcesses(), daemons);
        QCOMPARE(natRules(), nat);
        QCOMPARE(hostStateWithoutCounters(), state);
        QCOMPARE(undoRecord(), record);

        // Once the other one has ended, the same road does its work.
        QVERIFY(releaseSequenceLock(holder));
        // The same road again with the lock free, now with the full effect. It proves that the
        // first attempt was stopped by the lock and not by something else in the preparation.
        if (closeSteps)
            QVERIFY(AccessPoint(shortWait()).shutDown(std::chrono::seconds(1)));
        else
            QCOMPARE(aeriso({QStringLiteral("--deactivate")}).status, 0);
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QCOMPARE(natRules(), QStringList());
    }

    // An access point that is up already is left as it is, its daemons (and
    // their clients) included; one that is down is not taken down again.
    void answersAboutTheStateItFinds()
    {
        QVERIFY(prepareWirelessPair());
        // Asked for while nothing runs. The wish is already fulfilled, so the status is 0 and the
        // text says that nothing was done.
        const Run down = aeriso({QStringLiteral("--deactivate")});
        QCOMPARE(down.status, 0);
        QCOMPARE(down.out, QStringLiteral("The access point is down already; nothing was changed.\n"));
        QCOMPARE(down.err, QString());

        QCOMPARE(aeriso({QStringLiteral("--activate")}).status, 0);
        // Taken while the access point is up and compared after the second activation. An
        // activation that tore down and rebuilt would end in the same state but with other
        // processes, and would cut off the clients.
        const QString daemons = daemonProcesses();
        const QString record = undoRecord();
        QVERIFY(daemonRuns(QStringLiteral("hostapd")));
        const Run again = aeriso({QStringLiteral("--activate")});
        QCOMPARE(again.status, 0);
        QCOMPARE(again.out, QStringLiteral("The access point is up already; nothing was changed.\n"));
        QCOMPARE(again.err, QString());
        // The same processes: nothing was restarted.
        QCOMPARE(daemonProcesses(), daemons);
        QCOMPARE(undoRecord(), record);
        QCOMPARE(aeriso({QStringLiteral("--deactivate")}).status, 0);
        QCOMPARE(daemonProcesses(), QString());
    }

    // Another interface stored while the access point is up: the state
    // shown is that of the interface it runs on, and deactivation takes it
    // down.
    void statusFollowsWhatRuns()
    {
        QVERIFY(prepareWirelessPair());
        QCOMPARE(aeriso({QStringLiteral("--activate")}).status, 0);
        // Changes the stored interface under a running access point. No wlan9 is set up by this
        // case, so a report or a deactivation that went by the setting would miss the one that
        // runs on wlan0.
        setSetting(Settings::Key::Iface, QStringLiteral("wlan9"));
        const Run status = aeriso({QStringLiteral("--status")});
        QCOMPARE(status.status, 0);
        QVERIFY2(status.out.startsWith(QStringLiteral("Access point: up\n  Interface wlan0: up\n")),
                 qPrintable(status.out));
        // The state a view is told of: once when it changes, not at every look.
        AccessPoint accessPoint;
        QSignalSpy changed(&accessPoint, &AccessPoint::statusChanged);
        // The first look counts as a change, since the object was told of no state before: the
        // count becomes 1. The second look finds the same state and leaves it at 1, and the one
        // after the deactivation raises it to 2.
        const AccessPoint::Status up = accessPoint.refreshStatus();
        QCOMPARE(up.iface, QStringLiteral("wlan0"));
        QVERIFY(up.up());
        QCOMPARE(changed.count(), 1);
        QVERIFY(accessPoint.refreshStatus() == up);
        QCOMPARE(changed.count(), 1);

        const Run off = aeriso({QStringLiteral("--deactivate")});
        QCOMPARE(off.status, 0);
        QVERIFY2(off.out.endsWith(QStringLiteral("AP successfully deactivated\n")), qPrintable(off.out));
        QCOMPARE(daemonProcesses(), QString());
        QCOMPARE(undoRecord(), QStringLiteral("missing"));
        QVERIFY(!wlan0Up());
        // Nothing runs: the stored interface, down.
        const AccessPoint::Status down = accessPoint.refreshStatus();
        QCOMPARE(changed.count(), 2);
        // With no daemon left to follow, the setting decides again, so the name changes from wlan0
        // to wlan9 in the same step in which the state turns to down.
        QCOMPARE(down.iface, QStringLiteral("wlan9"));
        QVERIFY(!down.parts.hostapdRunning && !down.parts.dnsmasqRunning && !down.up());
        // The signal has to carry the very state that refreshStatus returned, so a view that
        // listens and one that asks see the same.
        QCOMPARE(changed.at(1).at(0).value<AccessPoint::Status>(), down);
    }

private:
    // Shortens only the wait for another sequence to 1 s; the other limits keep their defaults.
    // givenUp has the same second in its text, so the two have to be changed together.
    static SequenceTiming shortWait()
    {
        SequenceTiming timing;
        timing.otherSequenceLimit = std::chrono::seconds(1);
        return timing;
    }

    static QString givenUp()
    {
        return QStringLiteral("Another instance of the program did not end its activation or deactivation in time "
                              "(1 s); nothing was done.");
    }

    // Runs `which` to its end, its step texts in `steps`.
    static AccessPoint::Outcome runThrough(AccessPoint &accessPoint, AccessPoint::Sequence which,
                                           AccessPoint::Extent extent, QStringList *steps)
    {
        // A receiver that lives as long as this call. The connection goes with it, so a later step
        // of the same AccessPoint cannot write through a pointer the caller may no longer own.
        QObject receiver;
        connect(&accessPoint, &AccessPoint::step, &receiver, [steps](const QString &text) { steps->append(text); });
        // Has to exist before the start, or a sequence that ends quickly would send its signal
        // with nobody listening.
        QSignalSpy finished(&accessPoint, &AccessPoint::finished);
        // Failed also stands for a sequence that could not be started and for one that did not end
        // within 60 s. Callers that expect another outcome fail in those cases as well, but they
        // cannot tell them from a real failure.
        if (!accessPoint.start(which, extent) || !finished.wait(60000))
            return AccessPoint::Outcome::Failed;
        return finished.at(0).at(0).value<AccessPoint::Outcome>();
    }

    // The PATH the test was started with, stored once by initTestCase and put back by init before
    // each case.
    QByteArray m_path;
};

// The test itself has a core application without a GUI, so it runs with no display. It still gives
// the event loop that the waiting checks, the processes and the signals of AccessPoint need; a
// window exists in the started program alone.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
