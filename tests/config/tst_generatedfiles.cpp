// Every road that writes the daemons' files, judged by the real hostapd: the
// first start (window and command line), the options window's Save, the
// template editor's install and save, and Block. Each gives the same client
// lines and a control interface that hostapd opens; a hand edit saved in the
// editor survives a later Block and Save, in the file or in a kept copy.
// Writes /etc and /root and starts hostapd on the sandbox's wlan0 (a link
// without a radio, hence the "wired" driver): runs only in the sandbox.

#include "apcontrol/AccessPoint.h"
#include "apcontrol/ClientControl.h"
#include "config/HostapdFile.h"
#include "config/Masks.h"
#include "gui/EditorConfig.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "settings/Settings.h"
#include "support/BoxWatcher.h"
#include "support/HostFixture.h"
#include "support/HostapdJudge.h"
#include "support/ProgramWindow.h"
#include "support/SandboxRecord.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/TestWidgets.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

using HostapdJudge::complained;
using HostapdJudge::judge;
using HostapdJudge::Judgement;
using TestWidgets::child;

namespace {

const QString hostapdConf = QStringLiteral("/etc/hostapd/hostapd.conf");
const QString kept = QStringLiteral("/etc/hostapd/hostapd.conf.aeriso-orig");
const QString kept2 = QStringLiteral("/etc/hostapd/hostapd.conf.aeriso-orig.2");
const QString controlDir = QStringLiteral("/run/hostapd");
const QString guest = QStringLiteral("02:aa:00:00:00:07");

// The worked example of the default mask as an earlier version wrote it,
// with the wired driver: no client line, no control interface.
const QByteArray earlierFile = "#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=wired\nssid=MyWiFI_AP\n"
                               "country_code=RU\nhw_mode=g\nchannel=7\nmacaddr_acl=0\n\nwpa=3\n"
                               "wpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\nwpa_passphrase=Example-pass9";

// The value hostapd keeps for `key` in `file` (its last assignment); "<none>"
// when the file assigns it nowhere.
QString setting(const QByteArray &file, const char *key)
{
    QByteArray value;
    return HostapdFile::lastValue(file, key, &value) ? QString::fromUtf8(value) : QStringLiteral("<none>");
}

QStringList namesStartingWith(const QString &folder, const QString &prefix)
{
    QStringList names;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.startsWith(prefix))
            names.append(name);
    }
    return names;
}

// The editor, shown on the live hostapd file.
struct Editor {
    EditorConfig dialog;
    Editor()
    {
        dialog.show();
        (void)QTest::qWaitForWindowExposed(&dialog);
    }
    QTextEdit *area() { return child<QTextEdit>(dialog, "textEdit"); }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton); }
    void showMasks() { QTest::mouseClick(child<QRadioButton>(dialog, "Config_Set_View_2"), Qt::LeftButton); }
};

} // namespace

class TestGeneratedFiles : public QObject
{
    Q_OBJECT

    QStringList m_log;
    EventLog::Callback logger()
    {
        return [this](EventLog::Type type, const QString &message) {
            m_log.append(QString::number(int(type)) + QLatin1Char('|') + message);
        };
    }

    static void settings(const QList<QPair<QString, QVariant>> &values)
    {
        SettingsStore store;
        for (const auto &value : values)
            store.setValue(value.first, value.second);
    }

    // hostapd on `path`: it must read the file without a complaint and open
    // its control socket in /run/hostapd, where the client actions look.
    static Judgement judged(const QString &path, const QStringList &commands = QStringList())
    {
        const Judgement read = judge(path, controlDir, QString(), commands);
        if (complained(read.output) || !read.reached)
            qWarning().noquote() << read.output;
        return read;
    }

private slots:
    void initTestCase()
    {
        if (!SandboxRecord::available())
            QFAIL("this test writes /root and /etc and starts hostapd: it runs only inside tools/aeriso-sandbox");
        QVERIFY(HostFixture::sh(QStringLiteral("ip link set wlan0 up")));
    }

    // A fresh installation with the wired driver (the sandbox's link has no
    // radio), the first start already done unless a test does it.
    void init()
    {
        QVERIFY(QDir(Settings::programFolder).removeRecursively() || !QFile::exists(Settings::programFolder));
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -p /etc/hostapd && rm -rf /etc/hostapd/hostapd.conf* "
                                               "/etc/hostapd/aeriso.deny /run/hostapd")));
        settings({{Settings::Key::Iface, QStringLiteral("wlan0")},
                  {Settings::Key::Drive, QStringLiteral("wired")},
                  {Settings::Key::Password, QStringLiteral("Example-pass9")},
                  {Settings::Key::FirstLoad, false}});
        m_log.clear();
    }

    // With no client rule at all, the hostapd file every road writes names
    // its control interface, and hostapd opens it where Disconnect and the
    // "associated" column look.
    void defaultFileNamesAControlInterface_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("first start, command line") << "prepare";
        QTest::newRow("first start, window") << "window";
        QTest::newRow("options, Save") << "save";
        QTest::newRow("editor, install of the default template") << "install";
    }
    void defaultFileNamesAControlInterface()
    {
        QFETCH(QString, road);
        BoxWatcher boxes({}, BoxWatcher::Fallback::DefaultButton);
        if (road == QLatin1String("prepare") || road == QLatin1String("window"))
            settings({{Settings::Key::FirstLoad, true}});
        if (road == QLatin1String("prepare")) {
            AccessPoint accessPoint;
            QStringList steps;
            connect(&accessPoint, &AccessPoint::step, this, [&steps](const QString &text) { steps.append(text); });
            QVERIFY(accessPoint.prepare());
            QCOMPARE(steps, QStringList());
        } else if (road == QLatin1String("window")) {
            ProgramWindow window;
        } else if (road == QLatin1String("save")) {
            OptionsWindow options;
            QVERIFY(options.WriteConfig(Masks::Hostapd, true));
        } else {
            Editor editor;
            editor.showMasks();
            QVERIFY(editor.area()->toPlainText().startsWith(QStringLiteral("#Name:Default\n#Type:Hostapd\n")));
            editor.click("load_mask");
        }
        const QByteArray file = TestFiles::contentOf(hostapdConf);
        QVERIFY2(file.startsWith("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=wired\n"), file.constData());
        // The mask as filled, then the control interface on a line of its own.
        QVERIFY2(file.endsWith("\nwpa_passphrase=Example-pass9\nctrl_interface=/run/hostapd\n"), file.constData());
        QCOMPARE(file.count("ctrl_interface="), 1);
        QCOMPARE(ClientControl(logger()).controlSocket(), QStringLiteral("/run/hostapd/wlan0"));

        const Judgement read = judged(hostapdConf);
        QVERIFY(!complained(read.output));
        QVERIFY(read.reached);
        QCOMPARE(read.config.value(QStringLiteral("ssid")), QStringLiteral("MyWiFI_AP"));
    }

    // With a blocked device, clients kept apart and a limit of 4 stored,
    // every road gives hostapd the same rules: it refuses the device, keeps
    // the clients apart, takes at most 4, and can be asked through its
    // control interface.
    void everyRoadWritesTheClientLines_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("first start, command line") << "prepare";
        QTest::newRow("first start, window") << "window";
        QTest::newRow("options, Save of the access point") << "save ap";
        QTest::newRow("options, Save of the clients") << "save clients";
        QTest::newRow("editor, install of the default template") << "install";
        QTest::newRow("Block, on an earlier version's file") << "block";
    }
    void everyRoadWritesTheClientLines()
    {
        QFETCH(QString, road);
        settings({{Settings::Key::Isolate, true}, {Settings::Key::MaxClients, 4}});
        if (road != QLatin1String("block"))
            settings({{Settings::Key::Blocked, QStringList{guest}}});
        BoxWatcher boxes({}, BoxWatcher::Fallback::DefaultButton);
        if (road == QLatin1String("prepare") || road == QLatin1String("window"))
            settings({{Settings::Key::FirstLoad, true}});
        if (road == QLatin1String("prepare")) {
            AccessPoint accessPoint;
            QVERIFY(accessPoint.prepare());
        } else if (road == QLatin1String("window")) {
            ProgramWindow window;
        } else if (road == QLatin1String("save ap")) {
            OptionsWindow options;
            QVERIFY(options.on_APSave_clicked(true));
        } else if (road == QLatin1String("save clients")) {
            OptionsWindow options;
            QVERIFY(options.on_ClientsSave_clicked(true));
        } else if (road == QLatin1String("install")) {
            Editor editor;
            editor.showMasks();
            editor.click("load_mask");
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
        } else {
            QVERIFY(HostFixture::writeFile(hostapdConf, earlierFile));
            QVERIFY(ClientControl(logger()).block(guest));
            // An earlier version's file is the program's: changed in place,
            // no copy kept.
            QCOMPARE(m_log, QStringList{QStringLiteral("1|02:aa:00:00:00:07 is blocked: the access point refuses "
                                                       "it from its next start until it is let back in.")});
            QVERIFY(!QFile::exists(kept));
        }
        const QByteArray file = TestFiles::contentOf(hostapdConf);
        QCOMPARE(setting(file, "ap_isolate"), QStringLiteral("1"));
        QCOMPARE(setting(file, "max_num_sta"), QStringLiteral("4"));
        QCOMPARE(setting(file, "macaddr_acl"), QStringLiteral("0"));
        QCOMPARE(setting(file, "deny_mac_file"), QStringLiteral("/etc/hostapd/aeriso.deny"));
        QCOMPARE(setting(file, "ctrl_interface"), QStringLiteral("/run/hostapd"));
        for (const char *key : {"ap_isolate=", "max_num_sta=", "deny_mac_file=", "ctrl_interface="})
            QVERIFY2(file.count(key) == 1, key);
        QVERIFY2(file.endsWith("ap_isolate=1\nmax_num_sta=4\ndeny_mac_file=/etc/hostapd/aeriso.deny\n"
                               "ctrl_interface=/run/hostapd\n"),
                 file.constData());
        QCOMPARE(TestFiles::contentOf(Masks::denyFile), QByteArray("02:aa:00:00:00:07\n"));

        const Judgement read = judged(hostapdConf, {QStringLiteral("deny_acl SHOW")});
        QVERIFY(!complained(read.output));
        QVERIFY(read.reached);
        QCOMPARE(read.answers.value(QStringLiteral("deny_acl SHOW")).trimmed(),
                 QStringLiteral("02:aa:00:00:00:07 VLAN_ID=0"));
    }

    // The editor saves a hand edit of the live file; Block then adds only
    // the line the file lacks (the edit stays in the file in use) and keeps
    // the hand-edited file as it was; hostapd runs on it, with the edit and
    // the blocked device. A later Save of the options, which generates the
    // file anew, keeps the edited one again: nothing of the edit is lost.
    void blockKeepsAHandEditedFile()
    {
        {
            OptionsWindow options;
            QVERIFY(options.WriteConfig(Masks::Hostapd, true));
        }
        BoxWatcher boxes({}, BoxWatcher::Fallback::DefaultButton);
        QByteArray edited;
        {
            Editor editor;
            const QString shown = editor.area()->toPlainText();
            QVERIFY(shown.startsWith(QStringLiteral("#Name:Default\n#Type:Hostapd\ninterface=wlan0\n")));
            editor.area()->setPlainText(shown
                                        + QStringLiteral("# a longer beacon interval for old phones\n"
                                                         "beacon_int=200\n"));
            edited = editor.area()->toPlainText().toUtf8();
            editor.click("saveConfig");
        }
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
        // Written as it is; the file found there was the program's own.
        QCOMPARE(TestFiles::contentOf(hostapdConf), edited);
        QCOMPARE(namesStartingWith(QStringLiteral("/etc/hostapd"), QStringLiteral("hostapd.conf.")), QStringList());

        ClientControl control(logger());
        QVERIFY(control.block(guest, QStringLiteral("guest-phone")));
        const QByteArray blocked = edited + "deny_mac_file=/etc/hostapd/aeriso.deny\n";
        QCOMPARE(TestFiles::contentOf(hostapdConf), blocked);
        QCOMPARE(TestFiles::contentOf(kept), edited);
        QCOMPARE(TestLog::modeOf(kept), 0600);
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);
        QCOMPARE(m_log, (QStringList{QStringLiteral("0|/etc/hostapd/hostapd.conf held text of your own: it is kept as "
                                                    "/etc/hostapd/hostapd.conf.aeriso-orig, readable by root only."),
                                     QStringLiteral("0|Aeriso added the lines the client settings need at the end of "
                                                    "/etc/hostapd/hostapd.conf: "
                                                    "deny_mac_file=/etc/hostapd/aeriso.deny."),
                                     QStringLiteral("1|guest-phone (02:aa:00:00:00:07) is blocked: the access point "
                                                    "refuses it from its next start until it is let back in.")}));

        const Judgement read = judged(hostapdConf, {QStringLiteral("STATUS"), QStringLiteral("deny_acl SHOW")});
        QVERIFY(!complained(read.output));
        QVERIFY(read.reached);
        QVERIFY2(read.answers.value(QStringLiteral("STATUS")).contains(QLatin1String("\nbeacon_int=200\n")),
                 qPrintable(read.answers.value(QStringLiteral("STATUS"))));
        QCOMPARE(read.answers.value(QStringLiteral("deny_acl SHOW")).trimmed(),
                 QStringLiteral("02:aa:00:00:00:07 VLAN_ID=0"));

        // Another block finds the line there: the file stays as it is.
        m_log.clear();
        QVERIFY(control.block(QStringLiteral("02:aa:00:00:00:08")));
        QCOMPARE(m_log.size(), 1);
        QCOMPARE(TestFiles::contentOf(hostapdConf), blocked);

        // Generated anew from the mask, the file in use goes to a copy first.
        {
            OptionsWindow options;
            QVERIFY(options.WriteConfig(Masks::Hostapd, true));
        }
        QCOMPARE(TestFiles::contentOf(kept), edited);
        QCOMPARE(TestFiles::contentOf(kept2), blocked);
        const QByteArray generated = TestFiles::contentOf(hostapdConf);
        QVERIFY(!generated.contains("beacon_int"));
        QCOMPARE(setting(generated, "deny_mac_file"), QStringLiteral("/etc/hostapd/aeriso.deny"));
        QVERIFY(TestLog::todaysLinesWithoutTime().contains(
            QStringLiteral("Options|/etc/hostapd/hostapd.conf held text of your own: it is kept as "
                           "/etc/hostapd/hostapd.conf.aeriso-orig.2, readable by root only.|0")));
    }

    // The editor's save replaces what the editor saved before without a
    // copy (the user edits their own text), but keeps a file changed since
    // by anyone else.
    void editorSavesOverItsOwnSave()
    {
        {
            OptionsWindow options;
            QVERIFY(options.WriteConfig(Masks::Hostapd, true));
        }
        BoxWatcher boxes({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        const QString generated = editor.area()->toPlainText();
        for (const char *line : {"beacon_int=200\n", "dtim_period=3\n"}) {
            editor.area()->setPlainText(editor.area()->toPlainText() + QString::fromLatin1(line));
            editor.click("saveConfig");
        }
        QCOMPARE(TestFiles::contentOf(hostapdConf), (generated + "beacon_int=200\ndtim_period=3\n").toUtf8());
        QCOMPARE(namesStartingWith(QStringLiteral("/etc/hostapd"), QStringLiteral("hostapd.conf.")), QStringList());
        QCOMPARE(boxes.seen.size(), 2);

        // Changed behind the program's back: that version is kept.
        QVERIFY(HostFixture::sh(QStringLiteral("echo 'max_listen_interval=50' >> /etc/hostapd/hostapd.conf")));
        const QByteArray byHand = TestFiles::contentOf(hostapdConf);
        editor.click("restore");
        editor.area()->setPlainText(editor.area()->toPlainText() + QStringLiteral("#\n"));
        editor.click("saveConfig");
        QCOMPARE(TestFiles::contentOf(kept), byHand);
        QCOMPARE(TestFiles::contentOf(hostapdConf), byHand + "#\n");
        QCOMPARE(boxes.seen.size(), 3);
        QVERIFY2(boxes.seen[2].informative.endsWith(
                     QStringLiteral("Aeriso did not write /etc/hostapd/hostapd.conf: the file found there is kept as "
                                    "/etc/hostapd/hostapd.conf.aeriso-orig, readable by root only.")),
                 qPrintable(boxes.seen[2].informative));
    }
};

QTEST_MAIN(TestGeneratedFiles)
#include "tst_generatedfiles.moc"
