#include "../HostFixture.h"
#include "../SandboxRecord.h"

#include "host/UndoRecord.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using UndoRecord::Change;

Q_DECLARE_METATYPE(Change)

namespace
{

const QString folder = QStringLiteral("/run/aeriso");
const QString record = QStringLiteral("/run/aeriso/undo");

// The file's bytes, read by the shell (not by the code under test).
QByteArray onDisk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// "type mode owner", as stat(1) shows it, links not followed.
QString statLine(const QString &path)
{
    return HostFixture::output(QStringLiteral("stat -c '%F %a %u' '%1' 2>/dev/null || echo missing").arg(path));
}

} // namespace

// The undo record: its line rules on their own, then the file under /run in
// the sandbox, hostile forms of it included.
class TestUndoRecord : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox"); }
    void init() { QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /run/aeriso /tmp/undo-elsewhere"))); }

    void formatLine_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("unmasked unit") << UndoRecord::unmasked(QStringLiteral("hostapd.service"))
                                       << QByteArray("unmasked hostapd.service");
        QTest::newRow("no arguments") << Change{QStringLiteral("marker"), {}} << QByteArray("marker");
        QTest::newRow("value") << Change{QStringLiteral("forwarding"), {QStringLiteral("0")}}
                               << QByteArray("forwarding 0");
        QTest::newRow("rule with a blank in one argument")
            << Change{QStringLiteral("rule-added"),
                      {QStringLiteral("-t"), QStringLiteral("nat"), QStringLiteral("-A"), QStringLiteral("POSTROUTING"),
                       QStringLiteral("-o"), QStringLiteral("up link;$(x)"), QStringLiteral("-j"),
                       QStringLiteral("MASQUERADE")}}
            << QByteArray("rule-added -t nat -A POSTROUTING -o up%20link;$(x) -j MASQUERADE");
        QTest::newRow("empty argument") << Change{QStringLiteral("address"), {QStringLiteral("wlan0"), QString()}}
                                        << QByteArray("address wlan0 %");
        QTest::newRow("percent sign") << Change{QStringLiteral("a1"), {QStringLiteral("100%")}}
                                      << QByteArray("a1 100%25");
        QTest::newRow("line feed, tab, DEL")
            << Change{QStringLiteral("a"), {QStringLiteral("x\ny\tz\x7f")}} << QByteArray("a x%0Ay%09z%7F");
        QTest::newRow("UTF-8") << Change{QStringLiteral("address"), {QStringLiteral("wlän")}}
                               << QByteArray("address wl%C3%A4n");
        QTest::newRow("action with upper case")
            << Change{QStringLiteral("Unmasked"), {QStringLiteral("x")}} << QByteArray();
        QTest::newRow("action with a blank") << Change{QStringLiteral("un masked"), {}} << QByteArray();
        QTest::newRow("action starting with a digit") << Change{QStringLiteral("1x"), {}} << QByteArray();
        QTest::newRow("empty action") << Change{QString(), {QStringLiteral("x")}} << QByteArray();
    }
    void formatLine()
    {
        QFETCH(Change, change);
        QFETCH(QByteArray, line);
        QCOMPARE(UndoRecord::formatLine(change), line);
        // What is written reads back as the same change.
        if (!line.isEmpty()) {
            const std::optional<Change> back = UndoRecord::parseLine(line);
            QVERIFY(back.has_value());
            QCOMPARE(back->action, change.action);
            QCOMPARE(back->arguments, change.arguments);
        }
    }

    void parseLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unmasked") << QByteArray("unmasked dnsmasq.service") << true << QStringLiteral("unmasked")
                                  << QStringList{QStringLiteral("dnsmasq.service")};
        QTest::newRow("escapes") << QByteArray("address a%20b % %25%0A") << true << QStringLiteral("address")
                                 << QStringList{QStringLiteral("a b"), QString(), QStringLiteral("%\n")};
        QTest::newRow("empty line") << QByteArray() << false << QString() << QStringList();
        QTest::newRow("two blanks") << QByteArray("unmasked  x") << false << QString() << QStringList();
        QTest::newRow("trailing blank") << QByteArray("unmasked x ") << false << QString() << QStringList();
        QTest::newRow("leading blank") << QByteArray(" unmasked x") << false << QString() << QStringList();
        QTest::newRow("short escape") << QByteArray("unmasked %4") << false << QString() << QStringList();
        QTest::newRow("bad escape") << QByteArray("unmasked %zz") << false << QString() << QStringList();
        QTest::newRow("lower-case escape") << QByteArray("unmasked %2a") << false << QString() << QStringList();
        QTest::newRow("two percent signs") << QByteArray("unmasked %%") << false << QString() << QStringList();
        QTest::newRow("not UTF-8") << QByteArray("unmasked %C3") << false << QString() << QStringList();
        QTest::newRow("raw tab") << QByteArray("unmasked a\tb") << false << QString() << QStringList();
        QTest::newRow("carriage return") << QByteArray("unmasked x\r") << false << QString() << QStringList();
        QTest::newRow("raw DEL") << QByteArray("unmasked a\x7f" "b") << false << QString() << QStringList();
        QTest::newRow("raw DEL at the end") << QByteArray("unmasked x\x7f") << false << QString() << QStringList();
        QTest::newRow("raw DEL alone") << QByteArray("address wlan0 \x7f") << false << QString() << QStringList();
        QTest::newRow("escaped DEL") << QByteArray("unmasked a%7F" "b") << true << QStringLiteral("unmasked")
                                     << QStringList{QStringLiteral("a\x7f" "b")};
        QTest::newRow("raw UTF-8 byte") << QByteArray("unmasked wl\xc3\xa4n") << false << QString() << QStringList();
        QTest::newRow("upper-case action") << QByteArray("UNMASKED x") << false << QString() << QStringList();
    }
    void parseLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, readable);
        QFETCH(QString, action);
        QFETCH(QStringList, arguments);
        const std::optional<Change> change = UndoRecord::parseLine(line);
        QCOMPARE(change.has_value(), readable);
        if (readable) {
            QCOMPARE(change->action, action);
            QCOMPARE(change->arguments, arguments);
        }
    }

    void parseAndFormatContent()
    {
        const UndoRecord::Parsed parsed =
            UndoRecord::parse("unmasked hostapd.service\n\nnot a%zz line\nforwarding 1\n\nunmasked dnsmasq.service");
        const QList<Change> expected = {UndoRecord::unmasked(QStringLiteral("hostapd.service")),
                                        Change{QStringLiteral("forwarding"), {QStringLiteral("1")}},
                                        UndoRecord::unmasked(QStringLiteral("dnsmasq.service"))};
        QCOMPARE(parsed.changes, expected);
        QCOMPARE(parsed.unreadable, QList<QByteArray>{QByteArray("not a%zz line")});
        QCOMPARE(UndoRecord::format(expected),
                 QByteArray("unmasked hostapd.service\nforwarding 1\nunmasked dnsmasq.service\n"));
        // A change that cannot be written is left out.
        QCOMPARE(UndoRecord::format({Change{QStringLiteral("Bad"), {}}, Change{QStringLiteral("ok"), {}}}),
                 QByteArray("ok\n"));
        QVERIFY(UndoRecord::parse(QByteArray()).changes.isEmpty());
    }

    void missingRecordIsEmpty()
    {
        QList<Change> changes{Change{QStringLiteral("stale"), {}}};
        QString error = QStringLiteral("untouched");
        QVERIFY(UndoRecord::load(&changes, &error));
        QVERIFY(changes.isEmpty());
        QCOMPARE(error, QStringLiteral("untouched"));
        // Removing from or clearing a missing record creates nothing.
        QVERIFY(UndoRecord::remove(UndoRecord::unmasked(QStringLiteral("hostapd.service"))));
        QVERIFY(UndoRecord::clear());
        QCOMPARE(statLine(folder), QStringLiteral("missing"));
    }

    // Owner-only folder and file; no line twice; the file goes with its
    // last line.
    void addAndRemove()
    {
        const Change hostapd = UndoRecord::unmasked(QStringLiteral("hostapd.service"));
        const Change dnsmasq = UndoRecord::unmasked(QStringLiteral("dnsmasq.service"));
        QVERIFY(UndoRecord::add(hostapd));
        QCOMPARE(statLine(folder), QStringLiteral("directory 700 0"));
        QCOMPARE(statLine(record), QStringLiteral("regular file 600 0"));
        QCOMPARE(onDisk(record), QByteArray("unmasked hostapd.service\n"));
        QVERIFY(UndoRecord::add(hostapd));
        QVERIFY(UndoRecord::add(dnsmasq));
        QCOMPARE(onDisk(record), QByteArray("unmasked hostapd.service\nunmasked dnsmasq.service\n"));
        QList<Change> changes;
        QVERIFY(UndoRecord::load(&changes));
        QCOMPARE(changes, (QList<Change>{hostapd, dnsmasq}));

        QVERIFY(UndoRecord::remove(hostapd));
        QCOMPARE(onDisk(record), QByteArray("unmasked dnsmasq.service\n"));
        QCOMPARE(statLine(record), QStringLiteral("regular file 600 0"));
        QVERIFY(UndoRecord::remove(dnsmasq));
        QCOMPARE(statLine(record), QStringLiteral("missing"));
        QVERIFY(UndoRecord::load(&changes));
        QVERIFY(changes.isEmpty());

        QVERIFY(UndoRecord::add(dnsmasq));
        QVERIFY(UndoRecord::clear());
        QCOMPARE(statLine(record), QStringLiteral("missing"));

        // A change with no action word is not written.
        QString error;
        QVERIFY(!UndoRecord::add(Change{QStringLiteral("No Word"), {}}, &error));
        QCOMPARE(error, QStringLiteral("/run/aeriso/undo was not changed: the change cannot be written."));
        QCOMPARE(statLine(record), QStringLiteral("missing"));
    }

    // Lines the program cannot read are not its to drop: they stay when the
    // record is rewritten.
    void unreadableLinesStay()
    {
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -m 700 /run/aeriso && printf 'some other%%zz line\\n"
                                               "unmasked hostapd.service\\n' > /run/aeriso/undo && "
                                               "chmod 600 /run/aeriso/undo")));
        QList<Change> changes;
        QVERIFY(UndoRecord::load(&changes));
        QCOMPARE(changes, QList<Change>{UndoRecord::unmasked(QStringLiteral("hostapd.service"))});
        QVERIFY(UndoRecord::add(UndoRecord::unmasked(QStringLiteral("dnsmasq.service"))));
        QCOMPARE(onDisk(record),
                 QByteArray("some other%zz line\nunmasked hostapd.service\nunmasked dnsmasq.service\n"));
        QVERIFY(UndoRecord::remove(UndoRecord::unmasked(QStringLiteral("hostapd.service"))));
        QVERIFY(UndoRecord::remove(UndoRecord::unmasked(QStringLiteral("dnsmasq.service"))));
        QCOMPARE(onDisk(record), QByteArray("some other%zz line\n"));
    }

    // Whatever stands in the record's place that the program did not write is
    // refused by every operation, with a sentence that says why, and is left
    // exactly as it was; nothing waits on a FIFO or reads a huge file.
    void hostileRecordRefused_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("error");
        // The script prints a description of what the test must find unchanged.
        QTest::addColumn<QString>("unchanged");
        const QString target = QStringLiteral(
            "mkdir -p /tmp/undo-elsewhere && printf 'unmasked hostapd.service\\n' > /tmp/undo-elsewhere/undo && "
            "chmod 600 /tmp/undo-elsewhere/undo");
        QTest::newRow("link to a record")
            << QStringLiteral("mkdir -m 700 /run/aeriso && %1 && ln -s /tmp/undo-elsewhere/undo /run/aeriso/undo")
                   .arg(target)
            << QStringLiteral("/run/aeriso/undo is a symbolic link.")
            << QStringLiteral("readlink /run/aeriso/undo; cat /tmp/undo-elsewhere/undo");
        QTest::newRow("link to /dev/zero")
            << QStringLiteral("mkdir -m 700 /run/aeriso && ln -s /dev/zero /run/aeriso/undo")
            << QStringLiteral("/run/aeriso/undo is a symbolic link.") << QStringLiteral("readlink /run/aeriso/undo");
        QTest::newRow("FIFO") << QStringLiteral("mkdir -m 700 /run/aeriso && mkfifo -m 600 /run/aeriso/undo")
                              << QStringLiteral("/run/aeriso/undo is not a regular file.")
                              << QStringLiteral("stat -c '%F %a' /run/aeriso/undo");
        QTest::newRow("folder") << QStringLiteral("mkdir -m 700 -p /run/aeriso/undo")
                                << QStringLiteral("/run/aeriso/undo is not a regular file.")
                                << QStringLiteral("stat -c '%F %a' /run/aeriso/undo");
        QTest::newRow("huge") << QStringLiteral("mkdir -m 700 /run/aeriso && head -c 65537 /dev/zero | tr '\\0' 'a' "
                                                "> /run/aeriso/undo && chmod 600 /run/aeriso/undo")
                              << QStringLiteral("/run/aeriso/undo is larger than 65536 bytes.")
                              << QStringLiteral("stat -c '%s %a' /run/aeriso/undo; md5sum < /run/aeriso/undo");
        QTest::newRow("readable by others")
            << QStringLiteral("mkdir -m 700 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
                              "chmod 644 /run/aeriso/undo")
            << QStringLiteral("/run/aeriso/undo may be read or written by other users.")
            << QStringLiteral("stat -c '%a' /run/aeriso/undo; cat /run/aeriso/undo");
        QTest::newRow("writable by the group")
            << QStringLiteral("mkdir -m 700 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
                              "chmod 620 /run/aeriso/undo")
            << QStringLiteral("/run/aeriso/undo may be read or written by other users.")
            << QStringLiteral("stat -c '%a' /run/aeriso/undo; cat /run/aeriso/undo");
        QTest::newRow("another owner")
            << QStringLiteral("mkdir -m 700 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
                              "chmod 600 /run/aeriso/undo && chown 65534 /run/aeriso/undo")
            << QStringLiteral("/run/aeriso/undo belongs to another user.")
            << QStringLiteral("stat -c '%a %u' /run/aeriso/undo; cat /run/aeriso/undo");
        QTest::newRow("linked folder") << QStringLiteral("%1 && ln -s /tmp/undo-elsewhere /run/aeriso").arg(target)
                                       << QStringLiteral("/run/aeriso is a symbolic link.")
                                       << QStringLiteral("readlink /run/aeriso; cat /tmp/undo-elsewhere/undo");
        QTest::newRow("folder open to everyone")
            << QStringLiteral("mkdir -m 777 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
                              "chmod 600 /run/aeriso/undo")
            << QStringLiteral("/run/aeriso may be read or written by other users.")
            << QStringLiteral("stat -c '%a' /run/aeriso; cat /run/aeriso/undo");
        QTest::newRow("file in place of the folder")
            << QStringLiteral("echo 'x' > /run/aeriso") << QStringLiteral("/run/aeriso is not a folder.")
            << QStringLiteral("stat -c '%F' /run/aeriso; cat /run/aeriso");
    }
    void hostileRecordRefused()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, error);
        QFETCH(QString, unchanged);
        QVERIFY(HostFixture::sh(setUp));
        const QString before = HostFixture::output(unchanged);
        QVERIFY(!before.isEmpty());

        const Change hostapd = UndoRecord::unmasked(QStringLiteral("hostapd.service"));
        QElapsedTimer clock;
        clock.start();
        QList<Change> changes{Change{QStringLiteral("stale"), {}}};
        QString message;
        QVERIFY(!UndoRecord::load(&changes, &message));
        QCOMPARE(message, error);
        QVERIFY(changes.isEmpty());
        message.clear();
        QVERIFY(!UndoRecord::add(UndoRecord::unmasked(QStringLiteral("dnsmasq.service")), &message));
        QCOMPARE(message, error);
        message.clear();
        QVERIFY(!UndoRecord::remove(hostapd, &message));
        QCOMPARE(message, error);
        message.clear();
        QVERIFY(!UndoRecord::clear(&message));
        QCOMPARE(message, error);
        // No operation waited for a writer or read without end.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(HostFixture::output(unchanged), before);
    }
};

QTEST_GUILESS_MAIN(TestUndoRecord)
#include "tst_undorecord.moc"
