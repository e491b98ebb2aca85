/*
 * Tests the record of changes that are to be undone later: a text file under /run, plus one under
 * /var/lib in which unmasked units stand below the id of the boot that made them. The first slots
 * check the line format in memory; the others act on the real paths and compare bytes, modes and
 * error sentences. Before each test and each row, init() restores the boot id and deletes both
 * folders, so no case depends on another. The program can also start itself as a child process
 * that only adds changes, which main() decides before any test runs. It expects to run as user 0
 * in the sandbox.
 */
#include "support/BootId.h"
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"

#include "host/UndoRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using UndoRecord::Change;

// Lets a Change be a table column and be fetched by QFETCH. The macro has to stand at global
// scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(Change)

namespace {

// The shell scripts and expected messages below spell these paths out again, so a changed path has
// to be changed there too.
const QString folder = QStringLiteral("/run/aeriso");
const QString record = QStringLiteral("/run/aeriso/undo");
const QString persistentFolder = QStringLiteral("/var/lib/aeriso");
const QString persistent = QStringLiteral("/var/lib/aeriso/undo");
// Boot ids of other boots, as the kernel writes them.
const QByteArray earlierBoot = "0b5cbe0e-1d0a-4c4e-8b1e-4a43d6d0c2f1";
// Differs from the id above so that one file can hold two earlier boots; it also serves as the
// kernel's answer when a test plays a reboot.
const QByteArray laterBoot = "9f0e6a43-77c2-4f5e-9d8b-2c6a1e5b7d30";

// The argument by which this test starts itself as one of several writers.
constexpr char addChangesArgument[] = "--add-changes";

// The file's bytes, read by the shell (not by the code under test).
QByteArray onDisk(const QString &path)
{
    // A file that cannot be opened gives "<missing>", which an empty file does not; the tables
    // below use the same word for a file that must be gone.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// "type mode owner", as stat(1) shows it, links not followed.
QString statLine(const QString &path)
{
    // A link shows up as a link and not as its target, so a record replaced by one cannot pass as
    // a regular file. The path is put between single quotes and must not contain one.
    return HostFixture::output(QStringLiteral("stat -c '%F %a %u' '%1' 2>/dev/null || echo missing").arg(path));
}

// The change the writer `writer` adds as its `index`th: a unit for the even
// ones, so that both files are written, a rule for the odd ones.
Change writersChange(const QString &writer, int index)
{
    // Writer and index together make each change unique: for writer w1, index 0 gives unmasked
    // w1-0.service and index 1 gives rule filter w1 1.
    if (index % 2 == 0)
        return UndoRecord::unmasked(QStringLiteral("%1-%2.service").arg(writer).arg(index));
    return Change{QStringLiteral("rule"), {QStringLiteral("filter"), writer, QString::number(index)}};
}

// The part this test plays as one of several writer processes: adds `count`
// changes of its own, then says how many it could add.
int addChanges(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The writer's name and the count follow the argument, as in --add-changes w0 20.
    const qsizetype at = arguments.indexOf(QString::fromLatin1(addChangesArgument));
    const QString writer = arguments.value(at + 1);
    // A missing or unreadable count becomes 0, and then nothing is added; the parent notices
    // because it compares the printed number with the one it asked for.
    const int count = arguments.value(at + 2).toInt();
    int added = 0;
    for (int i = 0; i < count; ++i) {
        // Failures go to stderr and the loop carries on, so one refused change does not hide how
        // the later ones fared.
        QString error;
        if (UndoRecord::add(writersChange(writer, i), &error))
            ++added;
        else
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }
    // This number is all that goes to stdout, because the parent compares that output byte for
    // byte.
    std::printf("%d\n", added);
    return added == count ? 0 : 1;
}

} // namespace

// The undo record: its line rules on their own, then the file under /run in
// the sandbox, hostile forms of it included.
class TestUndoRecord : public QObject
{
    Q_OBJECT

private slots:
    // When this fails, Qt Test runs none of the tests, and so init() does not delete the folders
    // of a real host.
    void initTestCase() { QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox"); }
    void init()
    {
        // A test that failed halfway may have left a pretended boot id behind, so it is reset here
        // and not at the end of each test. The removal deletes a linked folder's link, not what it
        // points at; the target under /tmp is therefore named separately.
        QVERIFY(BootId::restore());
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /run/aeriso /var/lib/aeriso /tmp/undo-elsewhere")));
    }
    // No init() follows the last test, so a boot id it pretended is taken back here.
    void cleanupTestCase() { QVERIFY(BootId::restore()); }

    void formatLine_data()
    {
        // An empty expected line means that the change cannot be written at all.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("unmasked unit") << UndoRecord::unmasked(QStringLiteral("hostapd.service"))
                                       << QByteArray("unmasked hostapd.service");
        // No blank follows the action word, since parseLine refuses a trailing blank.
        QTest::newRow("no arguments") << Change{QStringLiteral("marker"), {}} << QByteArray("marker");
        QTest::newRow("value") << Change{QStringLiteral("forwarding"), {QStringLiteral("0")}}
                               << QByteArray("forwarding 0");
        // Only the blank is escaped, because it would split the argument in two. The characters a
        // shell would act on stay as they are: the escapes serve the line format and are no shell
        // quoting.
        QTest::newRow("rule with a blank in one argument")
            << Change{QStringLiteral("rule-added"),
                      {QStringLiteral("-t"), QStringLiteral("nat"), QStringLiteral("-A"), QStringLiteral("POSTROUTING"),
                       QStringLiteral("-o"), QStringLiteral("up link;$(x)"), QStringLiteral("-j"),
                       QStringLiteral("MASQUERADE")}}
            << QByteArray("rule-added -t nat -A POSTROUTING -o up%20link;$(x) -j MASQUERADE");
        // An empty argument needs a mark of its own. Written as nothing, it would leave a trailing
        // blank, which does not read back.
        QTest::newRow("empty argument") << Change{QStringLiteral("address"), {QStringLiteral("wlan0"), QString()}}
                                        << QByteArray("address wlan0 %");
        // A percent sign starts an escape, so it has to be escaped itself to come back as text.
        QTest::newRow("percent sign") << Change{QStringLiteral("a1"), {QStringLiteral("100%")}}
                                      << QByteArray("a1 100%25");
        // A raw line feed would end the record's line early and turn the rest into a second line.
        QTest::newRow("line feed, tab, DEL")
            << Change{QStringLiteral("a"), {QStringLiteral("x\ny\tz\x7f")}} << QByteArray("a x%0Ay%09z%7F");
        // The letter ä is the two bytes C3 A4 in UTF-8, and each is escaped on its own, which
        // keeps the line in ASCII.
        QTest::newRow("UTF-8") << Change{QStringLiteral("address"), {QStringLiteral("wlän")}}
                               << QByteArray("address wl%C3%A4n");
        // The rows from here on are refused because of the action word alone. Earlier rows show
        // that a digit or a hyphen is accepted after the first letter, as in a1 and rule-added.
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
            // The round trip is run on each row that yields a line, so a new formatLine row tests
            // parseLine as well. Lines that are empty are left out, since they stand for a
            // refusal.
            const std::optional<Change> back = UndoRecord::parseLine(line);
            QVERIFY(back.has_value());
            QCOMPARE(back->action, change.action);
            // A null QString compares equal to an empty one, so the row with the empty argument
            // passes whichever of the two the parser returns.
            QCOMPARE(back->arguments, change.arguments);
        }
    }

    void parseLine_data()
    {
        // Action and arguments are compared only for readable lines; the other rows leave them
        // empty.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unmasked") << QByteArray("unmasked dnsmasq.service") << true << QStringLiteral("unmasked")
                                  << QStringList{QStringLiteral("dnsmasq.service")};
        // The three arguments decode to "a b", to nothing for the lone percent sign, and to a
        // percent sign followed by a line feed.
        QTest::newRow("escapes") << QByteArray("address a%20b % %25%0A") << true << QStringLiteral("address")
                                 << QStringList{QStringLiteral("a b"), QString(), QStringLiteral("%\n")};
        QTest::newRow("empty line") << QByteArray() << false << QString() << QStringList();
        // Two blanks are not taken as an empty argument, which is written as a lone percent sign;
        // the same goes for a blank at either end.
        QTest::newRow("two blanks") << QByteArray("unmasked  x") << false << QString() << QStringList();
        QTest::newRow("trailing blank") << QByteArray("unmasked x ") << false << QString() << QStringList();
        QTest::newRow("leading blank") << QByteArray(" unmasked x") << false << QString() << QStringList();
        QTest::newRow("short escape") << QByteArray("unmasked %4") << false << QString() << QStringList();
        QTest::newRow("bad escape") << QByteArray("unmasked %zz") << false << QString() << QStringList();
        // formatLine writes its hex digits in upper case, and the parser takes no other form.
        QTest::newRow("lower-case escape") << QByteArray("unmasked %2a") << false << QString() << QStringList();
        QTest::newRow("two percent signs") << QByteArray("unmasked %%") << false << QString() << QStringList();
        // The escape is well formed, but C3 only begins a two-byte character, so the decoded
        // argument is not valid UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("unmasked %C3") << false << QString() << QStringList();
        QTest::newRow("raw tab") << QByteArray("unmasked a\tb") << false << QString() << QStringList();
        QTest::newRow("carriage return") << QByteArray("unmasked x\r") << false << QString() << QStringList();
        // The literal is split because b is a hex digit: "\x7fb" would be read as one longer
        // escape.
        QTest::newRow("raw DEL") << QByteArray("unmasked a\x7f"
                                               "b")
                                 << false << QString() << QStringList();
        QTest::newRow("raw DEL at the end") << QByteArray("unmasked x\x7f") << false << QString() << QStringList();
        QTest::newRow("raw DEL alone") << QByteArray("address wlan0 \x7f") << false << QString() << QStringList();
        // The same byte is accepted once it is escaped, so the refusals above concern its raw form
        // and not the character.
        QTest::newRow("escaped DEL") << QByteArray("unmasked a%7F"
                                                   "b")
                                     << true << QStringLiteral("unmasked")
                                     << QStringList{QStringLiteral("a\x7f"
                                                                   "b")};
        // The bytes of an ä are refused when raw, although formatLine can write the same text as
        // wl%C3%A4n.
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
        // A mismatch returns from the test here, so the value below is taken only when there is
        // one.
        QCOMPARE(change.has_value(), readable);
        if (readable) {
            QCOMPARE(change->action, action);
            QCOMPARE(change->arguments, arguments);
        }
    }

    void parseAndFormatContent()
    {
        // Of the six lines, two are empty and vanish, one is unreadable and is kept apart word for
        // word, and three become changes in their old order. The last one counts although no line
        // feed ends it.
        const UndoRecord::Parsed parsed =
            UndoRecord::parse("unmasked hostapd.service\n\nnot a%zz line\nforwarding 1\n\nunmasked dnsmasq.service");
        const QList<Change> expected = {UndoRecord::unmasked(QStringLiteral("hostapd.service")),
                                        Change{QStringLiteral("forwarding"), {QStringLiteral("1")}},
                                        UndoRecord::unmasked(QStringLiteral("dnsmasq.service"))};
        QCOMPARE(parsed.changes, expected);
        QCOMPARE(parsed.unreadable, QList<QByteArray>{QByteArray("not a%zz line")});
        // Each line written ends with a line feed, the last one included, unlike in the text
        // parsed above.
        QCOMPARE(UndoRecord::format(expected),
                 QByteArray("unmasked hostapd.service\nforwarding 1\nunmasked dnsmasq.service\n"));
        // A change that cannot be written is left out.
        QCOMPARE(UndoRecord::format({Change{QStringLiteral("Bad"), {}}, Change{QStringLiteral("ok"), {}}}),
                 QByteArray("ok\n"));
        QVERIFY(UndoRecord::parse(QByteArray()).changes.isEmpty());
    }

    void missingRecordIsEmpty()
    {
        // The stale entry shows that load() empties the list it is given, and the preset message
        // that success leaves the error text alone.
        QList<Change> changes{Change{QStringLiteral("stale"), {}}};
        QString error = QStringLiteral("untouched");
        QVERIFY(UndoRecord::load(&changes, &error));
        QVERIFY(changes.isEmpty());
        QCOMPARE(error, QStringLiteral("untouched"));
        // Removing from or clearing a missing record creates nothing.
        QVERIFY(UndoRecord::remove(UndoRecord::unmasked(QStringLiteral("hostapd.service"))));
        QVERIFY(UndoRecord::clear());
        // Not even the folders may appear, which would happen if the operations prepared the place
        // before looking for a record.
        QCOMPARE(statLine(folder), QStringLiteral("missing"));
        QCOMPARE(statLine(persistentFolder), QStringLiteral("missing"));
    }

    // Owner-only folder and file; no line twice; the file goes with its
    // last line.
    void addAndRemove()
    {
        const Change hostapd = UndoRecord::unmasked(QStringLiteral("hostapd.service"));
        const Change dnsmasq = UndoRecord::unmasked(QStringLiteral("dnsmasq.service"));
        QVERIFY(UndoRecord::add(hostapd));
        // The mode must be 700 and the owner user 0; the program refuses folders that are open to
        // others, so it must not create one.
        QCOMPARE(statLine(folder), QStringLiteral("directory 700 0"));
        QCOMPARE(statLine(record), QStringLiteral("regular file 600 0"));
        QCOMPARE(onDisk(record), QByteArray("unmasked hostapd.service\n"));
        // A change that is already on the record counts as success and leaves the file with one
        // line for it.
        QVERIFY(UndoRecord::add(hostapd));
        QVERIFY(UndoRecord::add(dnsmasq));
        QCOMPARE(onDisk(record), QByteArray("unmasked hostapd.service\nunmasked dnsmasq.service\n"));
        QList<Change> changes;
        QVERIFY(UndoRecord::load(&changes));
        // The inner parentheses keep the commas of the list from being taken as further macro
        // arguments.
        QCOMPARE(changes, (QList<Change>{hostapd, dnsmasq}));

        QVERIFY(UndoRecord::remove(hostapd));
        QCOMPARE(onDisk(record), QByteArray("unmasked dnsmasq.service\n"));
        // The rewrite after a removal must keep the owner-only mode, or the next operation would
        // refuse the program's own file.
        QCOMPARE(statLine(record), QStringLiteral("regular file 600 0"));
        QVERIFY(UndoRecord::remove(dnsmasq));
        QCOMPARE(statLine(record), QStringLiteral("missing"));
        // A record that has lost its last line loads like one that never existed: success and no
        // changes.
        QVERIFY(UndoRecord::load(&changes));
        QVERIFY(changes.isEmpty());

        QVERIFY(UndoRecord::add(dnsmasq));
        QVERIFY(UndoRecord::clear());
        QCOMPARE(statLine(record), QStringLiteral("missing"));

        // A change with no action word is not written.
        QString error;
        // The word has capitals and a blank. The sentence names the record's file, and none has
        // been created by the attempt.
        QVERIFY(!UndoRecord::add(Change{QStringLiteral("No Word"), {}}, &error));
        QCOMPARE(error, QStringLiteral("/run/aeriso/undo was not changed: the change cannot be written."));
        QCOMPARE(statLine(record), QStringLiteral("missing"));
    }

    // Lines the program cannot read are not its to drop: they stay when the
    // record is rewritten.
    void unreadableLinesStay()
    {
        // The doubled percent sign is for the shell's printf, which writes a single one, so the
        // file holds "some other%zz line". The modes are set because a record open to others would
        // be refused before its lines were read.
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -m 700 /run/aeriso && printf 'some other%%zz line\\n"
                                               "unmasked hostapd.service\\n' > /run/aeriso/undo && "
                                               "chmod 600 /run/aeriso/undo")));
        QList<Change> changes;
        // The unreadable line neither makes load() fail nor shows up among the changes.
        QVERIFY(UndoRecord::load(&changes));
        QCOMPARE(changes, QList<Change>{UndoRecord::unmasked(QStringLiteral("hostapd.service"))});
        QVERIFY(UndoRecord::add(UndoRecord::unmasked(QStringLiteral("dnsmasq.service"))));
        // The foreign line keeps its place at the top while the new change is added at the end.
        QCOMPARE(onDisk(record),
                 QByteArray("some other%zz line\nunmasked hostapd.service\nunmasked dnsmasq.service\n"));
        QVERIFY(UndoRecord::remove(UndoRecord::unmasked(QStringLiteral("hostapd.service"))));
        QVERIFY(UndoRecord::remove(UndoRecord::unmasked(QStringLiteral("dnsmasq.service"))));
        // With both units removed no change is left, yet the file stays because the foreign line
        // is still in it.
        QCOMPARE(onDisk(record), QByteArray("some other%zz line\n"));
    }

    // Whatever stands in the record's place that the program did not write is
    // refused by every operation, with a sentence that says why, and is left
    // exactly as it was; nothing waits on a FIFO or reads a huge file.
    void hostileRecordRefused_data()
    {
        // Each row holds a script that builds the obstacle, the exact sentence expected from all
        // four operations, and a command whose output must be the same before and after.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("error");
        // The script prints a description of what the test must find unchanged.
        QTest::addColumn<QString>("unchanged");
        // A record that is in order by itself, with mode 600 and a readable line, so that only the
        // link leading to it can be the cause of a refusal.
        const QString target = QStringLiteral(
            "mkdir -p /tmp/undo-elsewhere && printf 'unmasked hostapd.service\\n' > /tmp/undo-elsewhere/undo && "
            "chmod 600 /tmp/undo-elsewhere/undo");
        QTest::newRow("link to a record")
            << QStringLiteral("mkdir -m 700 /run/aeriso && %1 && ln -s /tmp/undo-elsewhere/undo /run/aeriso/undo")
                   .arg(target)
            << QStringLiteral("/run/aeriso/undo is a symbolic link.")
            << QStringLiteral("readlink /run/aeriso/undo; cat /tmp/undo-elsewhere/undo");
        // Following this link would give bytes without end.
        QTest::newRow("link to /dev/zero")
            << QStringLiteral("mkdir -m 700 /run/aeriso && ln -s /dev/zero /run/aeriso/undo")
            << QStringLiteral("/run/aeriso/undo is a symbolic link.") << QStringLiteral("readlink /run/aeriso/undo");
        // Mode and owner are what a record should have, so the type alone decides; an ordinary
        // open for reading would wait for a writer.
        QTest::newRow("FIFO") << QStringLiteral("mkdir -m 700 /run/aeriso && mkfifo -m 600 /run/aeriso/undo")
                              << QStringLiteral("/run/aeriso/undo is not a regular file.")
                              << QStringLiteral("stat -c '%F %a' /run/aeriso/undo");
        QTest::newRow("folder") << QStringLiteral("mkdir -m 700 -p /run/aeriso/undo")
                                << QStringLiteral("/run/aeriso/undo is not a regular file.")
                                << QStringLiteral("stat -c '%F %a' /run/aeriso/undo");
        // 65537 bytes are one more than the limit in the message. A checksum stands in for the
        // content, which would be unwieldy to compare as text.
        QTest::newRow("huge") << QStringLiteral("mkdir -m 700 /run/aeriso && head -c 65537 /dev/zero | tr '\\0' 'a' "
                                                "> /run/aeriso/undo && chmod 600 /run/aeriso/undo")
                              << QStringLiteral("/run/aeriso/undo is larger than 65536 bytes.")
                              << QStringLiteral("stat -c '%s %a' /run/aeriso/undo; md5sum < /run/aeriso/undo");
        // The content is a valid record, so the refusal rests on the mode 644 alone.
        QTest::newRow("readable by others")
            << QStringLiteral("mkdir -m 700 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
                              "chmod 644 /run/aeriso/undo")
            << QStringLiteral("/run/aeriso/undo may be read or written by other users.")
            << QStringLiteral("stat -c '%a' /run/aeriso/undo; cat /run/aeriso/undo");
        // Mode 620 lets the group write but not read, so a check that looked only for read
        // permission would miss it.
        QTest::newRow("writable by the group")
            << QStringLiteral("mkdir -m 700 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
                              "chmod 620 /run/aeriso/undo")
            << QStringLiteral("/run/aeriso/undo may be read or written by other users.")
            << QStringLiteral("stat -c '%a' /run/aeriso/undo; cat /run/aeriso/undo");
        // Mode 600 passes the check on permissions, which leaves the owner as the one thing wrong.
        // Giving the file away with chown needs user 0.
        QTest::newRow("another owner") << QStringLiteral(
            "mkdir -m 700 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
            "chmod 600 /run/aeriso/undo && chown 65534 /run/aeriso/undo")
                                       << QStringLiteral("/run/aeriso/undo belongs to another user.")
                                       << QStringLiteral("stat -c '%a %u' /run/aeriso/undo; cat /run/aeriso/undo");
        // The folder must not exist before ln runs, or the link would be created inside it instead
        // of in its place.
        QTest::newRow("linked folder") << QStringLiteral("%1 && ln -s /tmp/undo-elsewhere /run/aeriso").arg(target)
                                       << QStringLiteral("/run/aeriso is a symbolic link.")
                                       << QStringLiteral("readlink /run/aeriso; cat /tmp/undo-elsewhere/undo");
        // The record itself is private, but anyone who may write in the folder could replace it,
        // so the folder's mode counts too. mkdir -m sets 777 whatever the umask is.
        QTest::newRow("folder open to everyone")
            << QStringLiteral("mkdir -m 777 /run/aeriso && echo 'unmasked hostapd.service' > /run/aeriso/undo && "
                              "chmod 600 /run/aeriso/undo")
            << QStringLiteral("/run/aeriso may be read or written by other users.")
            << QStringLiteral("stat -c '%a' /run/aeriso; cat /run/aeriso/undo");
        // The message names the folder's path and not the record's, so the folder has to be
        // examined first.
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
        // If the describing command printed nothing, the comparison at the end would hold without
        // proving anything.
        QVERIFY(!before.isEmpty());

        const Change hostapd = UndoRecord::unmasked(QStringLiteral("hostapd.service"));
        QElapsedTimer clock;
        clock.start();
        // A refused load must empty the list as well, so that a caller cannot go on with old
        // entries.
        QList<Change> changes{Change{QStringLiteral("stale"), {}}};
        QString message;
        QVERIFY(!UndoRecord::load(&changes, &message));
        QCOMPARE(message, error);
        QVERIFY(changes.isEmpty());
        // Cleared before each operation, so that a sentence left by the previous one cannot pass
        // for this one's.
        message.clear();
        QVERIFY(!UndoRecord::add(UndoRecord::unmasked(QStringLiteral("dnsmasq.service")), &message));
        QCOMPARE(message, error);
        message.clear();
        // Several rows do hold this unit, so the removal would have something to do if the record
        // were accepted.
        QVERIFY(!UndoRecord::remove(hostapd, &message));
        QCOMPARE(message, error);
        message.clear();
        QVERIFY(!UndoRecord::clear(&message));
        QCOMPARE(message, error);
        // No operation waited for a writer or read without end.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(HostFixture::output(unchanged), before);
    }

    // Which changes outlive a boot: only a unit unmasked under /etc.
    void outlivesBoot_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("outlives");
        QTest::newRow("unmasked unit") << UndoRecord::unmasked(QStringLiteral("hostapd.service")) << true;
        QTest::newRow("forwarding") << Change{QStringLiteral("forwarding"), {QStringLiteral("0")}} << false;
        QTest::newRow("firewall rule") << Change{QStringLiteral("rule"),
                                                 {QStringLiteral("nat"), QStringLiteral("POSTROUTING")}}
                                       << false;
        QTest::newRow("address") << Change{QStringLiteral("address"), {QStringLiteral("wlan0")}} << false;
        QTest::newRow("NetworkManager's hold")
            << Change{QStringLiteral("nm-unmanaged"), {QStringLiteral("wlan0"), QStringLiteral("up")}} << false;
        // The argument is a unit name here too, but the action word decides: a stopped unit does
        // not outlive the boot, an unmasked one does.
        QTest::newRow("NetworkManager stopped")
            << Change{QStringLiteral("nm-stopped"), {QStringLiteral("NetworkManager.service")}} << false;
        QTest::newRow("firewalld zone") << Change{QStringLiteral("zone"), {QStringLiteral("wlan0"), QString()}}
                                        << false;
    }
    void outlivesBoot()
    {
        QFETCH(Change, change);
        QFETCH(bool, outlives);
        // The answer is checked twice: as the function's return value, and below by where add()
        // really puts the change.
        QCOMPARE(UndoRecord::outlivesBoot(change), outlives);
        QVERIFY(UndoRecord::add(change));
        QCOMPARE(onDisk(record), UndoRecord::formatLine(change) + '\n');
        // A change that lasts only for this boot leaves /var/lib without even a folder.
        if (outlives)
            QCOMPARE(onDisk(persistent), "boot " + BootId::current() + '\n' + UndoRecord::formatLine(change) + '\n');
        else
            QCOMPARE(statLine(persistentFolder), QStringLiteral("missing"));
        // One call has to clean both files, since for the unmasked unit the change stands in each
        // of them.
        QVERIFY(UndoRecord::remove(change));
        QCOMPARE(statLine(record), QStringLiteral("missing"));
        QCOMPARE(statLine(persistent), QStringLiteral("missing"));
    }

    // The file under /var/lib: owner-only folder and file, this boot's line
    // above its units, each unit once; removing a unit takes it out of both
    // files; the file goes with its last unit.
    void persistentFile()
    {
        const QByteArray boot = BootId::current();
        // The id is returned without the line feed that the kernel's file ends with.
        QCOMPARE(UndoRecord::currentBoot(), QString::fromLatin1(boot));
        const Change hostapd = UndoRecord::unmasked(QStringLiteral("hostapd.service"));
        const Change dnsmasq = UndoRecord::unmasked(QStringLiteral("dnsmasq.service"));
        // Stands between the two units in the order of adding, to show that it reaches the file
        // under /run and is left out of the other.
        const Change forwarding{QStringLiteral("forwarding"), {QStringLiteral("1")}};
        QVERIFY(UndoRecord::add(hostapd));
        QVERIFY(UndoRecord::add(forwarding));
        QVERIFY(UndoRecord::add(dnsmasq));
        // Repeats the first unit at the end; neither file may get a second line for it, nor may
        // its place change.
        QVERIFY(UndoRecord::add(hostapd));
        QCOMPARE(statLine(persistentFolder), QStringLiteral("directory 700 0"));
        QCOMPARE(statLine(persistent), QStringLiteral("regular file 600 0"));
        QCOMPARE(onDisk(persistent), "boot " + boot + "\nunmasked hostapd.service\nunmasked dnsmasq.service\n");
        QCOMPARE(onDisk(record), QByteArray("unmasked hostapd.service\nforwarding 1\nunmasked dnsmasq.service\n"));

        QVERIFY(UndoRecord::remove(hostapd));
        // The boot line has to stay as long as one unit below it is left.
        QCOMPARE(onDisk(persistent), "boot " + boot + "\nunmasked dnsmasq.service\n");
        QCOMPARE(onDisk(record), QByteArray("forwarding 1\nunmasked dnsmasq.service\n"));
        // A crash without a reboot: /run keeps its record; a run's own road
        // (deactivation, the close) removes the unit from both.
        QVERIFY(UndoRecord::remove(dnsmasq));
        QCOMPARE(statLine(persistent), QStringLiteral("missing"));
        QCOMPARE(onDisk(record), QByteArray("forwarding 1\n"));

        // After a reboot /run is empty; removing a unit still reaches the
        // file under /var/lib, in every boot's part of it.
        QVERIFY(UndoRecord::add(hostapd));
        // Deleting the folder and changing the boot id together play the reboot: /run starts empty
        // while /var/lib keeps its file.
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /run/aeriso")));
        QVERIFY(BootId::pretend(laterBoot + '\n'));
        // A unit is listed once per boot and not once per file, so the second boot gets its own
        // part with the same unit.
        QVERIFY(UndoRecord::add(hostapd));
        QCOMPARE(onDisk(persistent),
                 "boot " + boot + "\nunmasked hostapd.service\nboot " + laterBoot + "\nunmasked hostapd.service\n");
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /run/aeriso")));
        // Nothing is on record under /run at this point, so remove() must not stop there. It takes
        // the unit out of both boots' parts, and as no unit is left the boot lines go with the
        // file.
        QVERIFY(UndoRecord::remove(hostapd));
        QCOMPARE(statLine(persistent), QStringLiteral("missing"));

        // clear() empties both.
        QVERIFY(UndoRecord::add(hostapd));
        QVERIFY(UndoRecord::add(forwarding));
        QVERIFY(UndoRecord::clear());
        QCOMPARE(statLine(record), QStringLiteral("missing"));
        QCOMPARE(statLine(persistent), QStringLiteral("missing"));
    }

    // The first start in a boot: what the file under /var/lib keeps from
    // earlier boots is handed over to be put back, and leaves both files when
    // that worked.
    void takeOverEarlierBoots_data()
    {
        QTest::addColumn<QByteArray>("file");       // "%this%" stands for this boot's id
        QTest::addColumn<QByteArray>("runRecord");  // the record under /run, or empty for none
        QTest::addColumn<QByteArray>("kernelBoot"); // what boot_id reads as, or empty for the kernel's own
        QTest::addColumn<QStringList>("refused");   // units whose putting back fails
        QTest::addColumn<QStringList>("offered");   // the units handed over, in order
        QTest::addColumn<QByteArray>("fileAfter");  // or "<missing>"
        QTest::addColumn<QByteArray>("runAfter");   // or "<missing>"

        const QStringList none;
        // The unit is offered once and accepted, and the file goes although /run held no record of
        // it.
        QTest::newRow("reboot after a kill")
            << QByteArray("boot " + earlierBoot + "\nunmasked hostapd.service\n") << QByteArray() << QByteArray()
            << none << QStringList{"hostapd.service"} << QByteArray("<missing>") << QByteArray("<missing>");
        // The part carries this boot's id, so nothing is offered: no reboot has happened, and both
        // files stay byte for byte.
        QTest::newRow("crash without a reboot: left to this boot's road")
            << QByteArray("boot %this%\nunmasked hostapd.service\n")
            << QByteArray("forwarding 0\nunmasked hostapd.service\n") << QByteArray() << none << none
            << QByteArray("boot %this%\nunmasked hostapd.service\n")
            << QByteArray("forwarding 0\nunmasked hostapd.service\n");
        // Both earlier units are offered in file order, and their boot line leaves with them.
        QTest::newRow("this boot's part stays, the earlier one goes")
            << QByteArray("boot " + earlierBoot
                          + "\nunmasked hostapd.service\nunmasked dnsmasq.service\n"
                            "boot %this%\nunmasked other.service\n")
            << QByteArray("unmasked other.service\n") << QByteArray() << none
            << QStringList{"hostapd.service", "dnsmasq.service"} << QByteArray("boot %this%\nunmasked other.service\n")
            << QByteArray("unmasked other.service\n");
        // A refusal affects only its own unit: hostapd.service stays below its boot line, while
        // dnsmasq.service, which was put back, is dropped.
        QTest::newRow("not put back: stays for the next start")
            << QByteArray("boot " + earlierBoot + "\nunmasked hostapd.service\nunmasked dnsmasq.service\n")
            << QByteArray() << QByteArray() << QStringList{"hostapd.service"}
            << QStringList{"hostapd.service", "dnsmasq.service"}
            << QByteArray("boot " + earlierBoot + "\nunmasked hostapd.service\n") << QByteArray("<missing>");
        // The unit is not offered, because this boot has unmasked it as well and its own line
        // still accounts for it; putting it back now would undo a change still in use.
        QTest::newRow("unmasked again in this boot: only the older line goes")
            << QByteArray("boot " + earlierBoot + "\nunmasked hostapd.service\nboot %this%\nunmasked hostapd.service\n")
            << QByteArray("unmasked hostapd.service\n") << QByteArray() << none << none
            << QByteArray("boot %this%\nunmasked hostapd.service\n") << QByteArray("unmasked hostapd.service\n");
        // The unit has to leave the record under /run too, or it would be undone a second time.
        // The forwarding change is not part of the takeover and remains.
        QTest::newRow("a /run that outlived the boot is put back too")
            << QByteArray("boot " + earlierBoot + "\nunmasked hostapd.service\n")
            << QByteArray("forwarding 1\nunmasked hostapd.service\n") << QByteArray() << none
            << QStringList{"hostapd.service"} << QByteArray("<missing>") << QByteArray("forwarding 1\n");
        // Neither id is the current one, so both parts are handled in the order of the file.
        QTest::newRow("two earlier boots")
            << QByteArray("boot " + earlierBoot + "\nunmasked a.service\nboot " + laterBoot + "\nunmasked b.service\n")
            << QByteArray() << QByteArray() << none << QStringList{"a.service", "b.service"} << QByteArray("<missing>")
            << QByteArray("<missing>");
        // The boot line stays above the foreign line, so that line keeps its place in the part it
        // came from.
        QTest::newRow("unreadable lines stay")
            << QByteArray("boot " + earlierBoot + "\nsome other%zz line\nunmasked hostapd.service\n") << QByteArray()
            << QByteArray() << none << QStringList{"hostapd.service"}
            << QByteArray("boot " + earlierBoot + "\nsome other%zz line\n") << QByteArray("<missing>");
        // Without a boot id to tell by, a unit the record under /run lacks
        // counts as from an earlier boot.
        QTest::newRow("no boot line") << QByteArray("unmasked hostapd.service\nunmasked dnsmasq.service\n")
                                      << QByteArray("unmasked dnsmasq.service\n") << QByteArray() << none
                                      << QStringList{"hostapd.service"} << QByteArray("unmasked dnsmasq.service\n")
                                      << QByteArray("unmasked dnsmasq.service\n");
        // With no usable id the boot line in the file decides nothing. The record under /run does:
        // dnsmasq.service is on it and stays, hostapd.service is not and is offered.
        QTest::newRow("kernel's boot id unreadable")
            << QByteArray("boot " + earlierBoot + "\nunmasked hostapd.service\nunmasked dnsmasq.service\n")
            << QByteArray("unmasked dnsmasq.service\n") << QByteArray("not a boot id!\n") << none
            << QStringList{"hostapd.service"} << QByteArray("boot " + earlierBoot + "\nunmasked dnsmasq.service\n")
            << QByteArray("unmasked dnsmasq.service\n");
    }
    void takeOverEarlierBoots()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, runRecord);
        QFETCH(QByteArray, kernelBoot);
        QFETCH(QStringList, refused);
        QFETCH(QStringList, offered);
        QFETCH(QByteArray, fileAfter);
        QFETCH(QByteArray, runAfter);
        // Read before the boot id is pretended below, so the placeholder stands for the real one.
        const QByteArray boot = BootId::current();
        file.replace("%this%", boot);
        fileAfter.replace("%this%", boot);
        QVERIFY(QDir().mkpath(persistentFolder));
        // mkpath leaves the mode to the umask, and a folder open to others would be refused before
        // the takeover began. The file and the folder under /run get their modes for the same
        // reason.
        QVERIFY(QFile::setPermissions(persistentFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(HostFixture::writeFile(persistent, file));
        QVERIFY(QFile::setPermissions(persistent, QFile::ReadOwner | QFile::WriteOwner));
        // An empty column creates no folder either, as /run would be after a reboot.
        if (!runRecord.isEmpty()) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(HostFixture::writeFile(record, runRecord));
            QVERIFY(QFile::setPermissions(record, QFile::ReadOwner | QFile::WriteOwner));
        }
        if (!kernelBoot.isEmpty())
            QVERIFY(BootId::pretend(kernelBoot));

        QStringList handed;
        QString error;
        QVERIFY2(UndoRecord::takeOverEarlierBoots(
                     [&](const Change &change) {
                         // Each offer is noted, whatever the answer, so the list shows the order
                         // and any unit offered twice. Returning true tells the takeover that the
                         // unit has been put back.
                         handed.append(change.arguments.value(0));
                         return change.action == QLatin1String("unmasked")
                             && !refused.contains(change.arguments.value(0));
                     },
                     &error),
                 qPrintable(error));
        QCOMPARE(handed, offered);
        QCOMPARE(onDisk(persistent), fileAfter);
        QCOMPARE(onDisk(record), runAfter);
        // A file that was rewritten with fewer lines must still be open to its owner only.
        if (fileAfter != "<missing>")
            QCOMPARE(statLine(persistent), QStringLiteral("regular file 600 0"));

        // Once done, a second start in the same boot finds nothing more to
        // do unless a unit could not be put back.
        handed.clear();
        // This callback refuses everything, so whatever is offered stays in the file and can be
        // compared. The call still succeeds: a unit that could not be put back is not an error.
        QVERIFY(UndoRecord::takeOverEarlierBoots(
            [&](const Change &change) {
                handed.append(change.arguments.value(0));
                return false;
            },
            &error));
        // Only units refused the first time may come again, in the same order. In the row where
        // hostapd.service was refused, the list is that one unit.
        QStringList again;
        for (const QString &unit : std::as_const(offered)) {
            if (refused.contains(unit))
                again.append(unit);
        }
        QCOMPARE(handed, again);
        QCOMPARE(onDisk(persistent), fileAfter);
    }

    // The file under /var/lib is refused as the one under /run is; a unit is
    // then on neither, and neither file changes.
    void hostilePersistentFileRefused_data()
    {
        // The columns work as in the table for the record under /run: a script, the sentence
        // expected, and a command that describes what must stay.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("unchanged");
        QTest::newRow("link to /dev/zero")
            << QStringLiteral("mkdir -m 700 /var/lib/aeriso && ln -s /dev/zero /var/lib/aeriso/undo")
            << QStringLiteral("/var/lib/aeriso/undo is a symbolic link.")
            << QStringLiteral("readlink /var/lib/aeriso/undo");
        QTest::newRow("FIFO") << QStringLiteral("mkdir -m 700 /var/lib/aeriso && mkfifo -m 600 /var/lib/aeriso/undo")
                              << QStringLiteral("/var/lib/aeriso/undo is not a regular file.")
                              << QStringLiteral("stat -c '%F %a' /var/lib/aeriso/undo");
        QTest::newRow("readable by others")
            << QStringLiteral("mkdir -m 700 /var/lib/aeriso && echo 'unmasked x.service' > /var/lib/aeriso/undo && "
                              "chmod 644 /var/lib/aeriso/undo")
            << QStringLiteral("/var/lib/aeriso/undo may be read or written by other users.")
            << QStringLiteral("stat -c '%a' /var/lib/aeriso/undo; cat /var/lib/aeriso/undo");
        QTest::newRow("another owner") << QStringLiteral(
            "mkdir -m 700 /var/lib/aeriso && echo 'unmasked x.service' > /var/lib/aeriso/undo && "
            "chmod 600 /var/lib/aeriso/undo && chown 65534 /var/lib/aeriso/undo")
                                       << QStringLiteral("/var/lib/aeriso/undo belongs to another user.")
                                       << QStringLiteral(
                                              "stat -c '%a %u' /var/lib/aeriso/undo; cat /var/lib/aeriso/undo");
        // The listing would show a record or other file created through the link in the folder it
        // points to.
        QTest::newRow("linked folder")
            << QStringLiteral("mkdir -p /tmp/undo-elsewhere && ln -s /tmp/undo-elsewhere /var/lib/aeriso")
            << QStringLiteral("/var/lib/aeriso is a symbolic link.")
            << QStringLiteral("readlink /var/lib/aeriso; ls -A /tmp/undo-elsewhere; echo listed");
        // The folder is empty, so its mode alone is the cause, and the listing shows that nothing
        // was put into it.
        QTest::newRow("folder open to everyone")
            << QStringLiteral("mkdir -m 777 /var/lib/aeriso")
            << QStringLiteral("/var/lib/aeriso may be read or "
                              "written by other users.")
            << QStringLiteral("stat -c '%a' /var/lib/aeriso; ls -A /var/lib/aeriso; echo listed");
    }
    void hostilePersistentFileRefused()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, error);
        QFETCH(QString, unchanged);
        const Change forwarding{QStringLiteral("forwarding"), {QStringLiteral("0")}};
        // Goes first, while nothing is in the way. It must not create the folder under /var/lib,
        // because the scripts make it with a plain mkdir that fails if it exists.
        QVERIFY(UndoRecord::add(forwarding));
        QVERIFY(HostFixture::sh(setUp));
        const QString before = HostFixture::output(unchanged);
        QVERIFY(!before.isEmpty());

        const Change hostapd = UndoRecord::unmasked(QStringLiteral("hostapd.service"));
        QString message;
        QVERIFY(!UndoRecord::add(hostapd, &message));
        QCOMPARE(message, error);
        // A unit has to be on both files or on neither: recorded under /run alone, it would be
        // forgotten by a reboot.
        QCOMPARE(onDisk(record), QByteArray("forwarding 0\n"));
        message.clear();
        // The unit was never recorded, yet this is no quiet success as with a missing file: the
        // program cannot tell what the refused file holds.
        QVERIFY(!UndoRecord::remove(hostapd, &message));
        QCOMPARE(message, error);
        message.clear();
        // The callback would accept any unit, so the failure can only come from the file itself.
        QVERIFY(!UndoRecord::takeOverEarlierBoots([](const Change &) { return true; }, &message));
        QCOMPARE(message, error);
        message.clear();
        QVERIFY(!UndoRecord::clear(&message));
        QCOMPARE(message, error);
        // clear() must not empty the record under /run when it cannot empty the other one.
        QCOMPARE(onDisk(record), QByteArray("forwarding 0\n"));
        QCOMPARE(HostFixture::output(unchanged), before);
        // Changes that stay in /run are not held up by it.
        QVERIFY(UndoRecord::remove(forwarding));
        QCOMPARE(statLine(record), QStringLiteral("missing"));
    }

    // The lock: something else in its place is refused at once, and a
    // holder that never lets go does not hold up a writer for good.
    void hostileLockRefused_data()
    {
        // No column describes what must stay, since the test checks instead that neither record
        // came into being.
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("error");
        QTest::newRow("FIFO") << QStringLiteral("mkdir -m 700 /run/aeriso && mkfifo -m 600 /run/aeriso/undo.lock")
                              << QStringLiteral("/run/aeriso/undo.lock is not a regular file.");
        QTest::newRow("link") << QStringLiteral("mkdir -m 700 /run/aeriso && ln -s /dev/zero /run/aeriso/undo.lock")
                              << QStringLiteral("/run/aeriso/undo.lock is a symbolic link.");
        // touch makes an ordinary file, so the owner is the one thing wrong with it.
        QTest::newRow("another owner") << QStringLiteral("mkdir -m 700 /run/aeriso && touch /run/aeriso/undo.lock && "
                                                         "chown 65534 /run/aeriso/undo.lock")
                                       << QStringLiteral("/run/aeriso/undo.lock belongs to another user.");
    }
    void hostileLockRefused()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, error);
        QVERIFY(HostFixture::sh(setUp));
        QElapsedTimer clock;
        clock.start();
        QString message;
        // An unmasked unit is used because it would be written to both files, so both can be
        // checked below.
        QVERIFY(!UndoRecord::add(UndoRecord::unmasked(QStringLiteral("hostapd.service")), &message));
        QCOMPARE(message, error);
        // The refusal has to come at once, not after waiting on the FIFO or for a lock that can
        // never be had.
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(statLine(record), QStringLiteral("missing"));
        QCOMPARE(statLine(persistent), QStringLiteral("missing"));
    }

    // While another process holds the lock, a writer waits; when that
    // process is killed, the kernel lets go of its lock and the writer goes
    // on, nothing lost.
    void crashedHolderLetsGo()
    {
        // Creates the folder in which flock opens the lock file, and leaves a line that has to
        // survive what follows.
        QVERIFY(UndoRecord::add(Change{QStringLiteral("forwarding"), {QStringLiteral("0")}}));
        QProcess holder;
        // One process that holds the lock and is killed: no fork in between.
        holder.start(QStringLiteral("flock"),
                     {QStringLiteral("--no-fork"), QStringLiteral("/run/aeriso/undo.lock"), QStringLiteral("sh"),
                      QStringLiteral("-c"), QStringLiteral("echo held; exec sleep infinity")});
        QVERIFY(holder.waitForStarted(10000));
        // The word is printed only once flock has the lock, so waiting for it makes sure that the
        // writer comes second.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAllStandardOutput(), QByteArray("held\n"));

        // Set by the thread as it begins, so the check below is not made before the writer runs at
        // all.
        std::atomic<bool> started{false};
        auto writer = std::async(std::launch::async, [&started] {
            started = true;
            QString error;
            const bool added = UndoRecord::add(UndoRecord::unmasked(QStringLiteral("hostapd.service")), &error);
            return added ? QString() : error;
        });
        QTRY_VERIFY(started);
        // The holder has it: the writer cannot have finished.
        QVERIFY(writer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready);
        QCOMPARE(onDisk(record), QByteArray("forwarding 0\n"));

        // SIGKILL cannot be caught, so the holder gets no chance to unlock. The kernel releases
        // the lock when it closes the dead process's descriptors.
        QCOMPARE(::kill(pid_t(holder.processId()), SIGKILL), 0);
        QVERIFY(holder.waitForFinished(10000));
        // Waits for the writer to finish. An empty text means success; otherwise the comparison
        // shows the writer's own error.
        QCOMPARE(writer.get(), QString());
        // The older line comes first and is still there, so the writer added to the record and did
        // not replace it.
        QCOMPARE(onDisk(record), QByteArray("forwarding 0\nunmasked hostapd.service\n"));
        QCOMPARE(onDisk(persistent), "boot " + BootId::current() + "\nunmasked hostapd.service\n");
    }

    // Writers in several threads and several processes at once: every
    // change each of them added is on the record, none twice.
    void concurrentWritersLoseNothing_data()
    {
        QTest::addColumn<bool>("processes");
        // Both rows are needed: a lock that belongs to a whole process would hold processes apart
        // but not the threads inside one.
        QTest::newRow("threads") << false;
        QTest::newRow("processes") << true;
    }
    void concurrentWritersLoseNothing()
    {
        QFETCH(bool, processes);
        constexpr int writers = 6;
        // Has to stay even, because the sums below count half of each writer's changes as units:
        // with 6 writers, 60 units and 60 rules.
        constexpr int each = 20;
        if (processes) {
            std::vector<std::unique_ptr<QProcess>> children;
            // The first loop only starts the children and a second one waits for them, so that
            // their work overlaps.
            for (int w = 0; w < writers; ++w) {
                auto child = std::make_unique<QProcess>();
                // Error messages pass through to this program's stderr, while stdout stays
                // separate and holds just the count.
                child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                child->start(QCoreApplication::applicationFilePath(),
                             {QString::fromLatin1(addChangesArgument), QStringLiteral("w%1").arg(w),
                              QString::number(each)});
                children.push_back(std::move(child));
            }
            for (const auto &child : children) {
                QVERIFY(child->waitForFinished(120000));
                QCOMPARE(child->exitCode(), 0);
                // Exit code and count are checked apart: the count shows that the child worked
                // through the number it was given, here 20.
                QCOMPARE(child->readAllStandardOutput(), QByteArray::number(each) + '\n');
            }
        } else {
            std::atomic<int> go{0};
            std::vector<std::future<int>> threads;
            for (int w = 0; w < writers; ++w) {
                // Each writer needs a thread of its own. Under a deferred launch the others would
                // spin for ever, waiting for one that had not started.
                threads.push_back(std::async(std::launch::async, [w, &go] {
                    // All begin together.
                    ++go;
                    // Spins until the counter reaches 6, so that no writer is done before the last
                    // one starts.
                    while (go.load() < writers)
                        std::this_thread::yield();
                    int added = 0;
                    for (int i = 0; i < each; ++i)
                        added += UndoRecord::add(writersChange(QStringLiteral("w%1").arg(w), i)) ? 1 : 0;
                    return added;
                }));
            }
            for (auto &thread : threads)
                QCOMPARE(thread.get(), each);
        }

        QList<Change> changes;
        QVERIFY(UndoRecord::load(&changes));
        // 120 changes in all. Together with the count of each change below, this also rules out
        // lines that no writer added.
        QCOMPARE(changes.size(), writers * each);
        // The boot line has the shape of a change with the action boot, so the same parser reads
        // this file too. Here that makes 61 entries.
        const UndoRecord::Parsed kept = UndoRecord::parse(onDisk(persistent));
        QCOMPARE(kept.changes.size(), 1 + writers * each / 2); // this boot's line and the units
        QCOMPARE(kept.changes.first(), (Change{QStringLiteral("boot"), {QString::fromLatin1(BootId::current())}}));
        for (int w = 0; w < writers; ++w) {
            for (int i = 0; i < each; ++i) {
                const Change change = writersChange(QStringLiteral("w%1").arg(w), i);
                // A count of 0 would be a lost change, and 2 a check for duplicates made outside
                // the lock.
                QVERIFY2(changes.count(change) == 1, qPrintable(UndoRecord::formatLine(change)));
                QCOMPARE(kept.changes.count(change), i % 2 == 0 ? 1 : 0);
            }
        }

        // Removing at once as well: each writer takes back its odd half.
        std::vector<std::future<bool>> removers;
        // Each thread removes the even indexes 0 to 18, which are its ten units, so each removal
        // has to rewrite both files.
        for (int w = 0; w < writers; ++w) {
            removers.push_back(std::async(std::launch::async, [w] {
                bool all = true;
                // remove() stands left of the &&, so it runs for each index even after one has
                // failed.
                for (int i = 0; i < each; i += 2)
                    all = UndoRecord::remove(writersChange(QStringLiteral("w%1").arg(w), i)) && all;
                return all;
            }));
        }
        for (auto &remover : removers)
            QVERIFY(remover.get());
        QVERIFY(UndoRecord::load(&changes));
        // The 60 rules are left, one half of what was added, and the loop below confirms that no
        // unit is among them.
        QCOMPARE(changes.size(), writers * each / 2);
        for (const Change &change : std::as_const(changes))
            QCOMPARE(change.action, QStringLiteral("rule"));
        // The last removal takes the file away with its boot line, whichever thread happens to
        // make it.
        QCOMPARE(statLine(persistent), QStringLiteral("missing"));
    }
};

int main(int argc, char *argv[])
{
    // Decided before the tests are set up: a child that ran them would delete the folders in
    // init() while the other writers are using them.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], addChangesArgument) == 0)
            return addChanges(argc, argv);
    }
    // Has to exist before the tests, which start processes and ask for this program's own path.
    QCoreApplication application(argc, argv);
    TestUndoRecord test;
    // Part of what QTEST_MAIN does by itself; main() is written by hand here because of the writer
    // mode.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_undorecord.moc"
