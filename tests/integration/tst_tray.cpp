// The tray icon on a real system tray: the real program on a private X
// display in the sandbox, with trayer as the desktop's tray (an XEmbed tray,
// the kind the toolkit uses when no StatusNotifierItem watcher is on the
// session bus), the real network tools and daemons. The icon's menu is
// opened with the pointer and its entries chosen with the keyboard, as a
// user does.

#include "TraySelection.h"
#include "XProbe.h"
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"
#include "support/TestLog.h"

#include "settings/Settings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <optional>

using namespace SequenceFixture;

namespace {

const QString displayName = QStringLiteral(":43");
const QString lockFile = QStringLiteral("/run/aeriso/instance.lock");

const QString readyLine = QStringLiteral("Aeriso|Programm loaded and ready|0");
const QString closedLine = QStringLiteral("Aeriso|Programm closed|0");
const QString activatedLine = QStringLiteral("Activate system|Activation sequence is completed|0");
const QString onlineLine = QStringLiteral("Programm|AP online|0");
const QString hiddenLine = QStringLiteral("Aeriso|The window was closed; the access point keeps running. The tray "
                                          "icon shows the window again or ends the program.|0");
const QString raisedLine = QStringLiteral("Aeriso|The program was started again while it runs; this window was "
                                          "brought to the front instead.|0");
const QString startActiveLine = QStringLiteral("Aeriso|Bringing the access point up, as the options ask at start.|0");

QProcessEnvironment displayEnvironment()
{
    return XProbe::programEnvironment(displayName);
}

// The real program on the private display, killed should a test end before it.
struct ProgramRun : XProbe::ProgramRun {
    ProgramRun()
        : XProbe::ProgramRun(displayEnvironment())
    {
    }
};

int countLine(const QString &line)
{
    return int(TestLog::todaysLinesWithoutTime().count(line));
}

// The host's network state the program changes and puts back: firewall,
// forwarding, addresses, routes, the daemons' processes, the unit files.
QString hostState()
{
    return HostFixture::output(QStringLiteral("iptables-save | grep -v '^#'; sysctl net.ipv4.ip_forward; "
                                              "ip -4 -o addr show | sed 's/ valid_lft.*//'; ip route; "
                                              "pgrep -a -x 'dnsmasq|hostapd'; ls -l /etc/systemd/system"));
}

bool daemonsRunning()
{
    return HostFixture::sh(QStringLiteral("pgrep -x hostapd >/dev/null && pgrep -x dnsmasq >/dev/null"));
}

bool daemonsGone()
{
    return HostFixture::sh(QStringLiteral("! pgrep -x hostapd >/dev/null && ! pgrep -x dnsmasq >/dev/null"));
}

QList<XProbe::Window> windowsOnScreen()
{
    return XProbe::Display(displayName).viewableTopLevels();
}

// The program's main window on the display, 0 while there is none.
unsigned long mainWindow()
{
    return XProbe::windowOfSize(displayName, 410, 330);
}

unsigned long dialogWindow()
{
    return XProbe::dialogWindow(displayName);
}

// One window of `xwininfo -root -tree`: its depth in the tree, its class and
// where it is on the screen.
struct TreeWindow {
    int depth = 0;
    unsigned long id = 0;
    QString classes;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};

QList<TreeWindow> windowTree()
{
    QProcess xwininfo;
    xwininfo.setProcessEnvironment(displayEnvironment());
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!xwininfo.waitForFinished(10000) || xwininfo.exitCode() != 0)
        return {};
    // "     0x200006 "aeriso": ("aeriso" "aeriso")  22x22+0+0  +1001+1"
    static const QRegularExpression line(
        QStringLiteral(R"(^( *)(0x[0-9a-f]+) .*: \(([^)]*)\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)$)"));
    QList<TreeWindow> windows;
    for (const QString &text : QString::fromLocal8Bit(xwininfo.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (!match.hasMatch())
            continue;
        TreeWindow window;
        window.depth = int(match.captured(1).size());
        window.id = match.captured(2).toULong(nullptr, 16);
        window.classes = match.captured(3);
        window.width = match.captured(4).toInt();
        window.height = match.captured(5).toInt();
        window.x = match.captured(6).toInt();
        window.y = match.captured(7).toInt();
        windows.append(window);
    }
    return windows;
}

// The program's tray icon as the tray embedded it: a window of the program
// inside trayer's panel (not a top-level window of its own), or none.
std::optional<TreeWindow> embeddedIcon()
{
    const QList<TreeWindow> tree = windowTree();
    for (qsizetype i = 0; i < tree.size(); ++i) {
        if (tree.at(i).classes != QLatin1String("\"panel\" \"trayer\""))
            continue;
        for (qsizetype j = i + 1; j < tree.size() && tree.at(j).depth > tree.at(i).depth; ++j) {
            if (tree.at(j).classes == QLatin1String("\"aeriso\" \"aeriso\""))
                return tree.at(j);
        }
    }
    return std::nullopt;
}

bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(displayEnvironment());
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("xdotool"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// What the tray icon shows now, as the X server has it in the icon's window
// (ImageMagick's import reads it back); a null image without an icon.
QImage iconPicture()
{
    const std::optional<TreeWindow> icon = embeddedIcon();
    if (!icon)
        return {};
    QProcess import;
    import.setProcessEnvironment(displayEnvironment());
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QString::number(icon->id), QStringLiteral("png:-")});
    if (!import.waitForFinished(10000) || import.exitCode() != 0)
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

// The number of different colours in `image`: a drawn icon has many, an
// empty window one.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// Whether the tray icon's menu is on screen: the toolkit maps it as a
// top-level window of the normal type, smaller than the main window (the
// tray's panel is a dock, message boxes are dialogs).
bool menuShown()
{
    for (const XProbe::Window &window : windowsOnScreen()) {
        if (window.type == QLatin1String("normal") && window.height < 330 && window.width < 410)
            return true;
    }
    return false;
}

// Opens the tray icon's menu with the right button and chooses an entry with
// the keyboard: `keys` as xdotool names them ("Down Return" is the first
// enabled entry, "Up Return" the last).
void chooseFromTrayMenu(const QStringList &keys)
{
    const std::optional<TreeWindow> icon = embeddedIcon();
    QVERIFY(icon);
    QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(icon->x + icon->width / 2),
                     QString::number(icon->y + icon->height / 2), QStringLiteral("click"), QStringLiteral("3")}));
    QTRY_VERIFY_WITH_TIMEOUT(menuShown(), 10000);
    QStringList arguments = {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")};
    arguments += keys;
    QVERIFY(xdotool(arguments));
    QTRY_VERIFY_WITH_TIMEOUT(!menuShown(), 10000);
}

// Closes the progress dialog once its sequence has ended. The dialog refuses
// to close while the sequence runs, and what the test waits for before (the
// daemons gone, say) may come before its last steps: the close is asked again
// until the dialog goes.
void closeProgressDialog()
{
    unsigned long dialog = 0;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = dialogWindow()) != 0, 10000);
    const auto closed = [dialog] {
        if (dialogWindow() == 0)
            return true;
        XProbe::Display(displayName).close(dialog);
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(closed(), 30000);
}

} // namespace

class TestTray : public QObject
{
    Q_OBJECT

private:
    QProcess m_xserver;
    QProcess m_tray;

    bool startTray()
    {
        m_tray.setProcessEnvironment(displayEnvironment());
        m_tray.setStandardOutputFile(QProcess::nullDevice());
        m_tray.setStandardErrorFile(QProcess::nullDevice());
        m_tray.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                      QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--heighttype"),
                      QStringLiteral("pixel"), QStringLiteral("--height"), QStringLiteral("24")});
        if (!m_tray.waitForStarted(10000))
            return false;
        // The tray is there once it owns the display's tray selection, which
        // is what the toolkit asks for, and its panel is on screen.
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            const QList<TreeWindow> tree = windowTree();
            const bool panel = std::any_of(tree.cbegin(), tree.cend(), [](const TreeWindow &window) {
                return window.classes == QLatin1String("\"panel\" \"trayer\"");
            });
            if (panel && traySelectionOwned(displayName))
                return true;
            if (m_tray.waitForFinished(50))
                return false;
        }
        return false;
    }

    void stopTray()
    {
        if (m_tray.state() == QProcess::NotRunning)
            return;
        m_tray.terminate();
        m_tray.waitForFinished(10000);
    }

    // Waits for a start's main window: its log line, the window on screen
    // and, where a tray runs, the icon in it.
    static bool waitUntilReady(ProgramRun &run, bool withIcon, int readyLines = 1)
    {
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (countLine(readyLine) >= readyLines && mainWindow() != 0 && (!withIcon || embeddedIcon()))
                return true;
            if (run.process.waitForFinished(50))
                return false;
        }
        return false;
    }

    static void activateFromTray()
    {
        const int before = countLine(activatedLine);
        chooseFromTrayMenu({QStringLiteral("Down"), QStringLiteral("Return")});
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(countLine(activatedLine) == before + 1, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(countLine(onlineLine) >= 1, 10000);
        closeProgressDialog();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(daemonsRunning());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY2(XProbe::startServer(m_xserver, displayName), "Xvfb cannot be started");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty(), "xdotool is not installed");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty(), "trayer is not installed");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty(), "xwininfo is not installed");
        QVERIFY(saveRealScripts());
        QVERIFY(HostFixture::sh(QStringLiteral("sysctl -qw net.ipv6.conf.wlan0.disable_ipv6=1")));
    }

    void cleanupTestCase()
    {
        stopTray();
        reset();
        m_xserver.terminate();
        m_xserver.waitForFinished(10000);
    }

    void init()
    {
        QVERIFY(reset());
        QVERIFY(HostFixture::sh(
            QStringLiteral("rm -f /var/lib/misc/dnsmasq.leases /etc/hostapd/hostapd.conf /etc/dnsmasq.conf")));
        QDir(Settings::programFolder).removeRecursively();
        // No radio on the veth: hostapd's "none" driver runs on the
        // generated file as it stands.
        SettingsStore().setValue(Settings::Key::Drive, QStringLiteral("none"));
        if (m_tray.state() == QProcess::NotRunning)
            QVERIFY2(startTray(), "trayer did not come up");
    }

    void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(mainWindow() == 0, 10000); }

    // The icon is embedded in the tray; its menu's Activate brings the
    // access point up and its Disactive takes it down again; the icon's
    // picture follows.
    void menuActivatesAndDeactivates()
    {
        const QString before = hostState();
        ProgramRun run;
        QVERIFY(waitUntilReady(run, true));
        QImage down;
        QTRY_VERIFY_WITH_TIMEOUT(colourCount(down = iconPicture()) > 10, 10000);
        activateFromTray();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(hostState() != before);
        QImage up;
        QTRY_VERIFY_WITH_TIMEOUT(colourCount(up = iconPicture()) > 10 && up != down, 10000);

        // Activate is disabled now: the first enabled entry is Disactive.
        chooseFromTrayMenu({QStringLiteral("Down"), QStringLiteral("Return")});
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(daemonsGone(), 60000);
        closeProgressDialog();
        QTRY_COMPARE_WITH_TIMEOUT(hostState(), before, 10000);
        QCOMPARE(run.process.state(), QProcess::Running);
        QTRY_COMPARE_WITH_TIMEOUT(iconPicture(), down, 10000);

        ::kill(run.pid(), SIGTERM);
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitCode(), 0);
    }

    // With the access point up, the first close asks; "keep running in the
    // tray" is remembered, the window hides, the daemons and the program run
    // on and nothing is logged as closed. A second start shows the window
    // again, and so does a click on the icon; the next closes hide it without
    // asking; the tray's Exit runs the close steps and ends the program with
    // the host put back.
    void closeKeepsRunningInTray()
    {
        const QString before = hostState();
        ProgramRun run;
        QVERIFY(waitUntilReady(run, true));
        activateFromTray();
        if (QTest::currentTestFailed())
            return;

        const unsigned long window = mainWindow();
        QVERIFY(XProbe::Display(displayName).close(window));
        unsigned long box = 0;
        QTRY_VERIFY_WITH_TIMEOUT((box = dialogWindow()) != 0, 10000);
        // Its default button keeps the program in the tray.
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(box),
                         QStringLiteral("key"), QStringLiteral("Return")}));
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow() == 0 && dialogWindow() == 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(countLine(hiddenLine), 1, 10000);
        QCOMPARE(SettingsStore().integer(Settings::Key::CloseToTray, -1), 1);
        QVERIFY(embeddedIcon());
        QCOMPARE(run.process.state(), QProcess::Running);
        QVERIFY(daemonsRunning());
        QCOMPARE(countLine(closedLine), 0);

        // A second start brings the hidden window back and ends.
        QProcess second;
        second.setProcessEnvironment(displayEnvironment());
        second.setStandardOutputFile(QProcess::nullDevice());
        second.start(QStringLiteral(AERISO_BINARY), {});
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow() != 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(countLine(raisedLine), 1, 10000);

        // Closed again: hidden at once, as remembered.
        QVERIFY(XProbe::Display(displayName).close(mainWindow()));
        QTRY_COMPARE_WITH_TIMEOUT(countLine(hiddenLine), 2, 10000);
        QVERIFY(mainWindow() == 0);
        QVERIFY(dialogWindow() == 0);
        QCOMPARE(run.process.state(), QProcess::Running);
        QVERIFY(daemonsRunning());

        // A click on the icon shows the window too; closed again, it hides.
        const std::optional<TreeWindow> icon = embeddedIcon();
        QVERIFY(icon);
        QVERIFY(xdotool({QStringLiteral("mousemove"), QString::number(icon->x + icon->width / 2),
                         QString::number(icon->y + icon->height / 2), QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow() != 0, 10000);
        QVERIFY(XProbe::Display(displayName).close(mainWindow()));
        QTRY_COMPARE_WITH_TIMEOUT(countLine(hiddenLine), 3, 10000);
        QVERIFY(mainWindow() == 0);
        QCOMPARE(run.process.state(), QProcess::Running);

        // The tray's Exit, the menu's last entry.
        chooseFromTrayMenu({QStringLiteral("Up"), QStringLiteral("Return")});
        if (QTest::currentTestFailed())
            return;
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);
        QCOMPARE(countLine(closedLine), 1);
        QVERIFY(daemonsGone());
        QCOMPARE(hostState(), before);
        QVERIFY(!QFile::exists(lockFile));
    }

    // A request to end (SIGTERM) ends a program hidden in the tray with its
    // close steps.
    void signalEndsProgramInTray()
    {
        const QString before = hostState();
        SettingsStore().setValue(Settings::Key::CloseToTray, 1);
        ProgramRun run;
        QVERIFY(waitUntilReady(run, true));
        activateFromTray();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(XProbe::Display(displayName).close(mainWindow()));
        QTRY_COMPARE_WITH_TIMEOUT(countLine(hiddenLine), 1, 10000);
        QCOMPARE(run.process.state(), QProcess::Running);

        QCOMPARE(::kill(run.pid(), SIGTERM), 0);
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);
        QCOMPARE(countLine(closedLine), 1);
        QVERIFY(daemonsGone());
        QCOMPARE(hostState(), before);
    }

    // The options' "start with the access point up": the start brings it up
    // without a click.
    void startsWithAccessPointUp()
    {
        SettingsStore().setValue(Settings::Key::StartActive, true);
        // Generated first: the first start writes the daemons' files before
        // the activation reads them.
        ProgramRun run;
        QTRY_VERIFY_WITH_TIMEOUT(countLine(activatedLine) == 1, 60000);
        QCOMPARE(countLine(startActiveLine), 1);
        QTRY_VERIFY_WITH_TIMEOUT(countLine(onlineLine) >= 1, 10000);
        QVERIFY(daemonsRunning());
        closeProgressDialog();

        ::kill(run.pid(), SIGTERM);
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitCode(), 0);
        QVERIFY(daemonsGone());
    }

    // Without a tray, closing the window with the access point up ends the
    // program as it always did, whatever the stored answer says.
    void withoutTrayClosingEnds()
    {
        stopTray();
        QTRY_VERIFY_WITH_TIMEOUT(!traySelectionOwned(displayName), 10000);
        const QString before = hostState();
        SettingsStore().setValue(Settings::Key::CloseToTray, 1);
        ProgramRun run;
        QVERIFY(waitUntilReady(run, false));
        // The Activate button through the display: 10, 43 below the menu
        // bar, half the row wide.
        QVERIFY(xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(mainWindow()),
                         QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("click"), QStringLiteral("1")}));
        QTRY_VERIFY_WITH_TIMEOUT(countLine(activatedLine) == 1, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(countLine(onlineLine) >= 1, 10000);
        closeProgressDialog();
        QVERIFY(daemonsRunning());

        QVERIFY(XProbe::Display(displayName).close(mainWindow()));
        QVERIFY(run.process.waitForFinished(30000));
        QCOMPARE(run.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process.exitCode(), 0);
        QCOMPARE(countLine(hiddenLine), 0);
        QCOMPARE(countLine(closedLine), 1);
        QVERIFY(daemonsGone());
        QCOMPARE(hostState(), before);
    }
};

QTEST_GUILESS_MAIN(TestTray)
#include "tst_tray.moc"
