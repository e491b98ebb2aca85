// A daemon configuration file the program did not write is kept beside the
// generated one, the first time the program replaces it: on the first start,
// at a Save and in the editor. Real files under /etc and /root, so it runs
// only inside the host sandbox, which starts with Debian's own
// /etc/dnsmasq.conf.

#include "config/Masks.h"
#include "gui/EditorConfig.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "settings/Settings.h"
#include "support/BoxWatcher.h"
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/TestWidgets.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString hostapdConf = QStringLiteral("/etc/hostapd/hostapd.conf");
const QString dnsmasqConf = QStringLiteral("/etc/dnsmasq.conf");
const QString hostapdKept = QStringLiteral("/etc/hostapd/hostapd.conf.aeriso-orig");
const QString dnsmasqKept = QStringLiteral("/etc/dnsmasq.conf.aeriso-orig");
const QString dnsmasqKept2 = QStringLiteral("/etc/dnsmasq.conf.aeriso-orig.2");
const QString record = QStringLiteral("/root/.Aeriso/generated.sha256");
const QString victim = QStringLiteral("/root/victim");

// A hostapd file written by hand, as its owner left it.
const QByteArray handWrittenHostapd = "# my own access point\n"
                                      "interface=wlan1\n"
                                      "driver=nl80211\n"
                                      "ssid=Home\n"
                                      "wpa=2\n"
                                      "wpa_passphrase=my own secret\n";

const QString keptDnsmasqLine =
    QStringLiteral("Options|Aeriso did not write /etc/dnsmasq.conf: the file found there is "
                   "kept as /etc/dnsmasq.conf.aeriso-orig, readable by root only.|0");
const QString keptHostapdLine =
    QStringLiteral("Options|Aeriso did not write /etc/hostapd/hostapd.conf: the file found there is kept as "
                   "/etc/hostapd/hostapd.conf.aeriso-orig, readable by root only.|0");

// What must not change about a kept file: its bytes, mode, owner, inode and
// modification time.
struct FileState {
    QByteArray content;
    int mode = -1;
    uid_t owner = 0;
    ino_t inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileState &other) const
    {
        return content == other.content && mode == other.mode && owner == other.owner && inode == other.inode
            && modifiedNs == other.modifiedNs;
    }
};

FileState stateOf(const QString &path)
{
    FileState state;
    struct stat info {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return state;
    state.content = TestFiles::contentOf(path);
    state.mode = int(info.st_mode & 07777);
    state.owner = info.st_uid;
    state.inode = info.st_ino;
    state.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return state;
}

// Names in a folder that begin with `prefix`, hidden ones included.
QStringList namesStartingWith(const QString &folder, const QString &prefix)
{
    QStringList names;
    for (const QString &name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (name.startsWith(prefix))
            names.append(name);
    }
    return names;
}

using TestWidgets::child;

} // namespace

class TestKeepOriginal : public QObject
{
    Q_OBJECT

private:
    // Debian's /etc/dnsmasq.conf as the sandbox started with it.
    QByteArray m_packageFile;

    static void removeCopies()
    {
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /etc/dnsmasq.conf.aeriso-orig* "
                                               "/etc/hostapd/hostapd.conf.aeriso-orig* /root/victim")));
    }

    // A fresh installation's state: no settings, no record; the daemons' files
    // as the packages and their owner left them.
    void freshHost()
    {
        QVERIFY(QDir(Settings::programFolder).removeRecursively() || !QFile::exists(Settings::programFolder));
        removeCopies();
        QVERIFY(QDir().mkpath(QStringLiteral("/etc/hostapd")));
        QFile::remove(hostapdConf);
        // Whatever a test left there (a FIFO would hold the writer).
        QVERIFY(HostFixture::sh(QStringLiteral("rm -f /etc/dnsmasq.conf")));
        QVERIFY(HostFixture::writeFile(dnsmasqConf, m_packageFile));
        QVERIFY(QFile::setPermissions(dnsmasqConf, QFileDevice::Permissions(0x6444)));
    }

private slots:
    void initTestCase()
    {
        if (!SandboxRecord::available())
            QFAIL("this test writes /root and /etc: it runs only inside tools/aeriso-sandbox");
        // The package's file: options described in comments only.
        m_packageFile = TestFiles::contentOf(dnsmasqConf);
        QVERIFY2(m_packageFile.size() > 1000, "the sandbox lacks Debian's /etc/dnsmasq.conf");
        for (const QByteArray &line : m_packageFile.split('\n'))
            QVERIFY2(line.isEmpty() || line.startsWith('#'), line.constData());
    }

    void init() { freshHost(); }

    void cleanupTestCase() { removeCopies(); }

    // The first start keeps the package's dnsmasq file and a hand-written
    // hostapd file, byte for byte and root-only; later starts and saves leave
    // those copies as they are and keep nothing of the program's own files.
    void firstStartKeepsWhatItDidNotWrite()
    {
        QVERIFY(HostFixture::writeFile(hostapdConf, handWrittenHostapd));
        QVERIFY(QFile::setPermissions(hostapdConf, QFileDevice::Permissions(0x6640)));
        BoxWatcher boxes;
        {
            MainWindow window;
        }
        // A box would have been modal: answered before the window was built.
        QCOMPARE(boxes.seen.size(), 0);

        QCOMPARE(TestFiles::contentOf(dnsmasqKept), m_packageFile);
        QCOMPARE(TestFiles::contentOf(hostapdKept), handWrittenHostapd);
        for (const QString &kept : {dnsmasqKept, hostapdKept}) {
            QCOMPARE(TestLog::modeOf(kept), 0600);
            QCOMPARE(stateOf(kept).owner, uid_t(0));
        }
        QVERIFY(TestFiles::contentOf(dnsmasqConf).startsWith("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"));
        QVERIFY(TestFiles::contentOf(hostapdConf).startsWith("#Name:Default\n#Type:Hostapd\ninterface=wlan0\n"));
        QCOMPARE(namesStartingWith(QStringLiteral("/etc"), QStringLiteral("dnsmasq.conf.")),
                 QStringList{QStringLiteral("dnsmasq.conf.aeriso-orig")});
        QCOMPARE(namesStartingWith(QStringLiteral("/etc/hostapd"), QStringLiteral("hostapd.conf.")),
                 QStringList{QStringLiteral("hostapd.conf.aeriso-orig")});

        // The log says where each went, before the first start's outcome.
        const QStringList lines = TestLog::todaysLinesWithoutTime();
        const int created = int(lines.indexOf(QStringLiteral("Options|Configs created succesfully.|1")));
        QVERIFY2(created >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(lines.indexOf(keptHostapdLine) >= 0 && lines.indexOf(keptHostapdLine) < created,
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(lines.indexOf(keptDnsmasqLine) >= 0 && lines.indexOf(keptDnsmasqLine) < created,
                 qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.filter(QStringLiteral("aeriso-orig")).size(), 2);

        const FileState dnsmasqCopy = stateOf(dnsmasqKept);
        const FileState hostapdCopy = stateOf(hostapdKept);
        const auto copiesUnchanged = [&] {
            // Fails the test (and returns) at the first difference.
            QVERIFY(stateOf(dnsmasqKept) == dnsmasqCopy);
            QVERIFY(stateOf(hostapdKept) == hostapdCopy);
            QCOMPARE(namesStartingWith(QStringLiteral("/etc"), QStringLiteral("dnsmasq.conf.")),
                     QStringList{QStringLiteral("dnsmasq.conf.aeriso-orig")});
            QCOMPARE(namesStartingWith(QStringLiteral("/etc/hostapd"), QStringLiteral("hostapd.conf.")),
                     QStringList{QStringLiteral("hostapd.conf.aeriso-orig")});
            QCOMPARE(TestLog::todaysLinesWithoutTime().filter(QStringLiteral("aeriso-orig")).size(), 2);
        };

        // A second start writes nothing.
        {
            MainWindow window;
        }
        copiesUnchanged();
        if (QTest::currentTestFailed())
            return;

        // A start that generates both files again (its settings were reset)
        // replaces the program's own files and keeps nothing.
        SettingsStore().setValue(Settings::Key::FirstLoad, true);
        {
            MainWindow window;
        }
        QVERIFY(!SettingsStore().boolean(Settings::Key::FirstLoad, true));
        copiesUnchanged();
        if (QTest::currentTestFailed())
            return;

        // Save on both tabs, as a user does, with other settings.
        {
            OptionsWindow options;
            QSignalSpy log(&options, &OptionsWindow::toMainLog);
            options.show();
            QVERIFY(QTest::qWaitForWindowExposed(&options));
            child<QLineEdit>(options, "SSID")->setText(QStringLiteral("Changed"));
            QTest::mouseClick(child<QPushButton>(options, "APSave"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(options, "DHCPSave"), Qt::LeftButton);
            QCOMPARE(TestLog::spiedLines(log),
                     (QStringList{QStringLiteral("Options|Hostapd config succesfully update.|1"),
                                  QStringLiteral("Options|DNSMASQ config succesfully update.|1")}));
        }
        QVERIFY(TestFiles::contentOf(hostapdConf).contains("\nssid=Changed\n"));
        copiesUnchanged();
        QCOMPARE(boxes.seen.size(), 2);
        for (const BoxWatcher::Seen &box : boxes.seen)
            QVERIFY2(!box.informative.contains(QLatin1String("aeriso-orig")), qPrintable(box.informative));
    }

    // A generated file edited by hand is the user's: the next Save keeps it
    // under the next free name and tells the user; the first copy stays. Put
    // back by hand and met again, it is not copied a second time.
    void handEditedFileIsKeptAgain()
    {
        {
            MainWindow window;
        }
        const FileState first = stateOf(dnsmasqKept);
        QCOMPARE(first.content, m_packageFile);

        QFile file(dnsmasqConf);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("address=/printer.lan/192.168.112.9\n") > 0);
        file.close();
        const QByteArray edited = TestFiles::contentOf(dnsmasqConf);

        const QString keptAgain = QStringLiteral(
            "Aeriso did not write /etc/dnsmasq.conf: the file found there is kept as /etc/dnsmasq.conf.aeriso-orig.2, "
            "readable by root only.");
        {
            OptionsWindow options;
            QSignalSpy log(&options, &OptionsWindow::toMainLog);
            BoxWatcher boxes;
            QTest::mouseClick(child<QPushButton>(options, "DHCPSave"), Qt::LeftButton);
            QCOMPARE(TestLog::spiedLines(log),
                     (QStringList{QStringLiteral("Options|") + keptAgain + QStringLiteral("|0"),
                                  QStringLiteral("Options|DNSMASQ config succesfully update.|1")}));
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen[0].icon, QMessageBox::Information);
            QVERIFY2(boxes.seen[0].informative.endsWith(QStringLiteral("\n\n") + keptAgain),
                     qPrintable(boxes.seen[0].informative));
        }
        QVERIFY(stateOf(dnsmasqKept) == first);
        QCOMPARE(TestFiles::contentOf(dnsmasqKept2), edited);
        QCOMPARE(TestLog::modeOf(dnsmasqKept2), 0600);
        QVERIFY(TestFiles::contentOf(dnsmasqConf).startsWith("#Name:Default\n"));

        // The user puts the package's file back as the README says.
        QVERIFY(HostFixture::sh(QStringLiteral("cp /etc/dnsmasq.conf.aeriso-orig /etc/dnsmasq.conf")));
        {
            OptionsWindow options;
            QSignalSpy log(&options, &OptionsWindow::toMainLog);
            BoxWatcher boxes;
            QVERIFY(options.WriteConfig(Masks::Dnsmasq, true));
            QCOMPARE(TestLog::spiedLines(log),
                     (QStringList{QStringLiteral("Options|Aeriso did not write /etc/dnsmasq.conf: the file found there "
                                                 "is kept already as /etc/dnsmasq.conf.aeriso-orig.|0"),
                                  QStringLiteral("Options|DNSMASQ config succesfully update.|1")}));
        }
        QVERIFY(stateOf(dnsmasqKept) == first);
        QCOMPARE(TestFiles::contentOf(dnsmasqKept2), edited);
        QCOMPARE(namesStartingWith(QStringLiteral("/etc"), QStringLiteral("dnsmasq.conf.")),
                 (QStringList{QStringLiteral("dnsmasq.conf.aeriso-orig"),
                              QStringLiteral("dnsmasq.conf.aeriso-orig.2")}));
    }

    // With no record of what it wrote (an earlier version wrote the files),
    // a file that begins as the default masks do is the program's own.
    void withoutRecordTheDefaultMasksFirstLinesCount_data()
    {
        QTest::addColumn<QByteArray>("found");
        QTest::addColumn<bool>("kept");
        QTest::newRow("an earlier version's file")
            << QByteArray("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n") << false;
        QTest::newRow("a mask of the user's own name") << QByteArray("#Name:Cafe\n#Type:DNSMASQ\nport=0\n") << false;
        QTest::newRow("the other daemon's type")
            << QByteArray("#Name:Default\n#Type:Hostapd\ninterface=wlan0\n") << true;
        QTest::newRow("a comment first") << QByteArray("# mine\n#Name:Default\n#Type:DNSMASQ\n") << true;
        QTest::newRow("the package's file") << QByteArray() << true;
    }
    void withoutRecordTheDefaultMasksFirstLinesCount()
    {
        QFETCH(QByteArray, found);
        QFETCH(bool, kept);
        const QByteArray before = found.isEmpty() ? m_packageFile : found;
        QVERIFY(HostFixture::writeFile(dnsmasqConf, before));
        QVERIFY(!QFile::exists(record));
        OptionsWindow options;
        QVERIFY(options.WriteConfig(Masks::Dnsmasq, true));
        QCOMPARE(QFile::exists(dnsmasqKept), kept);
        if (kept)
            QCOMPARE(TestFiles::contentOf(dnsmasqKept), before);
        QVERIFY(TestFiles::contentOf(dnsmasqConf).startsWith("#Name:Default\n#Type:DNSMASQ\n"));
        // Now the record knows the file: the next save keeps nothing new.
        QVERIFY(QFile::exists(record));
        QVERIFY(options.WriteConfig(Masks::Dnsmasq, true));
        QCOMPARE(namesStartingWith(QStringLiteral("/etc"), QStringLiteral("dnsmasq.conf.")).size(), kept ? 1 : 0);
    }

    // The record is sha256sum's format: the tool itself confirms each file
    // the program wrote.
    void recordIsReadBySha256sum()
    {
        {
            MainWindow window;
        }
        QVERIFY(HostFixture::sh(QStringLiteral("cd / && sha256sum --strict -c /root/.Aeriso/generated.sha256")));
        QCOMPARE(HostFixture::output(QStringLiteral("cut -d' ' -f3- /root/.Aeriso/generated.sha256 | sort")),
                 QStringLiteral("/etc/dnsmasq.conf\n/etc/hostapd/hostapd.conf"));
        QCOMPARE(TestLog::modeOf(record), 0600);
    }

    // Hostile things in the file's place or the copy's: nothing is lost,
    // nothing is written through a link, the reason is logged.
    void hostileState_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("keptAs");    // where the package's file goes; empty: nowhere
        QTest::addColumn<QString>("errorPart"); // in the logged error
        QTest::addColumn<QString>("unchanged"); // a script whose output must not change

        const QString linkAndVictim = QStringLiteral("printf 'must survive\\n' > /root/victim && ");
        QTest::newRow("file is a link") << linkAndVictim
                                               + "rm /etc/dnsmasq.conf && ln -s /root/victim /etc/dnsmasq.conf"
                                        << false << QString()
                                        << "/etc/dnsmasq.conf was not written: it is a symbolic link."
                                        << "readlink /etc/dnsmasq.conf; cat /root/victim";
        QTest::newRow("file is a FIFO") << "rm /etc/dnsmasq.conf && mkfifo /etc/dnsmasq.conf" << false << QString()
                                        << "/etc/dnsmasq.conf was not written: it is not a regular file."
                                        << "stat -c %F /etc/dnsmasq.conf";
        QTest::newRow("file is huge") << "truncate -s 16777217 /etc/dnsmasq.conf" << false << QString()
                                      << "/etc/dnsmasq.conf was not replaced: Aeriso did not write it, and at 16777217 "
                                         "bytes it is too large to keep a copy of. Move it elsewhere, then save again."
                                      << "stat -c %s /etc/dnsmasq.conf; md5sum < /etc/dnsmasq.conf";
        QTest::newRow("copy name is a link")
            << linkAndVictim + "ln -s /root/victim /etc/dnsmasq.conf.aeriso-orig" << true << dnsmasqKept2 << QString()
            << "readlink /etc/dnsmasq.conf.aeriso-orig; cat /root/victim";
        QTest::newRow("copy name is a dangling link")
            << "ln -s /root/not-there /etc/dnsmasq.conf.aeriso-orig" << true << dnsmasqKept2 << QString()
            << "readlink /etc/dnsmasq.conf.aeriso-orig; ls /root";
        QTest::newRow("copy name is a folder")
            << "mkdir /etc/dnsmasq.conf.aeriso-orig && touch /etc/dnsmasq.conf.aeriso-orig/inside" << true
            << dnsmasqKept2 << QString()
            << "stat -c %F /etc/dnsmasq.conf.aeriso-orig; ls -l /etc/dnsmasq.conf.aeriso-orig";
        QTest::newRow("copy name is a FIFO") << "mkfifo /etc/dnsmasq.conf.aeriso-orig" << true << dnsmasqKept2
                                             << QString() << "stat -c %F /etc/dnsmasq.conf.aeriso-orig";
        QTest::newRow("copy name holds another file")
            << "printf 'older\\n' > /etc/dnsmasq.conf.aeriso-orig" << true << dnsmasqKept2 << QString()
            << "cat /etc/dnsmasq.conf.aeriso-orig";
        QTest::newRow("every copy name taken")
            << "mkdir /etc/dnsmasq.conf.aeriso-orig && for n in $(seq 2 99); do mkdir /etc/dnsmasq.conf.aeriso-orig.$n; "
               "done"
            << false << QString()
            << "/etc/dnsmasq.conf was not replaced: Aeriso did not write it, and every name for a copy of it "
               "(/etc/dnsmasq.conf.aeriso-orig to /etc/dnsmasq.conf.aeriso-orig.99) is taken."
            << "ls -d /etc/dnsmasq.conf*";
        QTest::newRow("folder is read-only")
            << "mount --bind /etc /etc && mount -o remount,bind,ro /etc" << false << QString()
            << "/etc/dnsmasq.conf was not replaced, since no copy of it could be kept: "
               "/etc/dnsmasq.conf.aeriso-orig could not be written: Read-only file system."
            << "ls -d /etc/dnsmasq.conf*";
    }
    void hostileState()
    {
        QFETCH(QString, setUp);
        QFETCH(bool, written);
        QFETCH(QString, keptAs);
        QFETCH(QString, errorPart);
        QFETCH(QString, unchanged);
        QVERIFY(HostFixture::sh(setUp));
        // Unless a link or FIFO took the file's place (a FIFO would hold the
        // reader), the file found there must stay as it is.
        const bool fileStays = !setUp.contains(QLatin1String("rm /etc/dnsmasq.conf "));
        const QByteArray found = fileStays ? TestFiles::contentOf(dnsmasqConf) : QByteArray();
        const QString before = HostFixture::output(unchanged);
        OptionsWindow options;
        QSignalSpy log(&options, &OptionsWindow::toMainLog);
        const bool result = options.WriteConfig(Masks::Dnsmasq, true);
        if (setUp.contains(QLatin1String("remount")))
            QVERIFY(HostFixture::sh(QStringLiteral("umount /etc")));
        QCOMPARE(result, written);
        QCOMPARE(HostFixture::output(unchanged), before);
        if (written) {
            QCOMPARE(TestFiles::contentOf(keptAs), m_packageFile);
            QCOMPARE(TestLog::modeOf(keptAs), 0600);
            QVERIFY(TestFiles::contentOf(dnsmasqConf).startsWith("#Name:Default\n#Type:DNSMASQ\n"));
            QCOMPARE(TestLog::spiedLines(log).first(),
                     QStringLiteral("Options|Aeriso did not write /etc/dnsmasq.conf: the file found there is kept as "
                                    "%1, readable by root only.|0")
                         .arg(keptAs));
        } else {
            QCOMPARE(TestLog::spiedLines(log),
                     QStringList{QStringLiteral("Options|DNSMASQ config could not be written: ") + errorPart
                                 + QStringLiteral("|2")});
            QCOMPARE(options.lastError(), errorPart);
            // A file found there (not a link or FIFO put in its place) stays
            // as it was.
            if (fileStays)
                QCOMPARE(TestFiles::contentOf(dnsmasqConf), found);
            // And no copy was made.
            QCOMPARE(HostFixture::output(
                         QStringLiteral("find /etc -maxdepth 1 -name 'dnsmasq.conf.aeriso-orig*' -type f")),
                     QString());
        }
        // No temporary file is left behind.
        QCOMPARE(namesStartingWith(QStringLiteral("/etc"), QStringLiteral(".dnsmasq.conf")), QStringList());
    }

    // The editor's Save and Set Template keep a file the program did not
    // write, log it and name it in their confirmation.
    void editorKeepsWhatItDidNotWrite_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("save") << "saveConfig";
        QTest::newRow("install") << "load_mask";
    }
    void editorKeepsWhatItDidNotWrite()
    {
        QFETCH(QString, button);
        BoxWatcher boxes;
        EditorConfig editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTest::mouseClick(child<QRadioButton>(editor, "Type_Config_2"), Qt::LeftButton);
        QTest::mouseClick(child<QRadioButton>(editor, "Config_Set_View_2"), Qt::LeftButton);
        QCOMPARE(child<QTextEdit>(editor, "textEdit")->toPlainText().left(14), QStringLiteral("#Name:Default\n"));
        QTest::mouseClick(child<QPushButton>(editor, button.toLatin1().constData()), Qt::LeftButton);

        const QString kept = QStringLiteral("Aeriso did not write /etc/dnsmasq.conf: the file found there is kept as "
                                            "/etc/dnsmasq.conf.aeriso-orig, readable by root only.");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Конфигурационный файл обновлён."));
        QCOMPARE(boxes.seen[0].informative,
                 QStringLiteral("Настройки применены. Для того, чтобы они вступили в силу, перезапустите точку "
                                "доступа.\n\n")
                     + kept);
        QCOMPARE(TestFiles::contentOf(dnsmasqKept), m_packageFile);
        QCOMPARE(TestLog::modeOf(dnsmasqKept), 0600);
        QVERIFY(TestLog::todaysLinesWithoutTime().contains(QStringLiteral("Editor|") + kept + QStringLiteral("|0")));

        // Saved again, the file is the editor's own: nothing more is kept.
        QTest::mouseClick(child<QPushButton>(editor, button.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen[1].informative, QStringLiteral("Настройки применены. Для того, чтобы они вступили в "
                                                           "силу, перезапустите точку доступа."));
        QCOMPARE(namesStartingWith(QStringLiteral("/etc"), QStringLiteral("dnsmasq.conf.")),
                 QStringList{QStringLiteral("dnsmasq.conf.aeriso-orig")});
        QCOMPARE(TestLog::todaysLinesWithoutTime().filter(QStringLiteral("aeriso-orig")).size(), 1);
    }
};

QTEST_MAIN(TestKeepOriginal)
#include "tst_keeporiginal.moc"
