// The log viewer on the real log folder /root/.Aeriso/logs: runs only inside
// the host sandbox, where /root is a private copy.

#include "support/HostFixture.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/Watchdog.h"

#include "gui/LogSystem.h"
#include "gui/MainWindow.h"
#include "log/LogText.h"
#include "support/ProgramWindow.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <ctime>

namespace {

// The shell commands in init(), vanishedDayRebuildsOnce_data() and the hostile-state tests spell
// this folder out again, so a change here or in logRoot has to be repeated there.
const QString programFolder = QStringLiteral("/root/.Aeriso");
const QString logRoot = QStringLiteral("/root/.Aeriso/logs");

// 2025-12-15 12:00:00 UTC; the tests run with the local time zone set to UTC.
const QByteArray noon = "1765800000";

// The day has no leading zero: 9 May 2026 gives "2026.05.9" and the tenth gives "2026.05.10". The
// date is read anew at each call, so it follows a time zone that a TimeZone has set in the
// meantime.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy.MM.d"));
}

QString logFile(const QString &day)
{
    return logRoot + QLatin1Char('/') + day + QStringLiteral("/log.txt");
}

// mkpath() also succeeds when the folder is already there, so a day can be written twice. If the
// folder cannot be made, the file is not tried and the result is false.
bool putLog(const QString &day, const QByteArray &content)
{
    return QDir().mkpath(logRoot + QLatin1Char('/') + day) && HostFixture::writeFile(logFile(day), content);
}

// What `stat` says a path is, without following a link.
QString kindOf(const QString &path)
{
    // Without -L, stat reports a link as "symbolic link" whatever it points to. If stat fails, its
    // error text is dropped and the echo gives "missing". The path stands in single quotes, so it
    // must not contain one.
    return HostFixture::output(QStringLiteral("stat -c %F '%1' 2>/dev/null || echo missing").arg(path));
}

// Sets the local time zone as a POSIX TZ value for a scope.
class TimeZone final
{
public:
    // The initialisers save the old state before the body overwrites it. tzset() makes the C
    // library read TZ again; changing the variable alone need not reach code that uses the cached
    // zone.
    explicit TimeZone(const QByteArray &zone)
        : m_old(qgetenv("TZ"))
        , m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    // Runs on every way out of the scope, also when a failed check returns early from the test.
    // The tests after it then find the UTC zone from initTestCase() again. A variable that was
    // absent is removed, not set to an empty value.
    ~TimeZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    // A copy would put the old zone back a second time, possibly after another TimeZone has taken
    // effect.
    TimeZone(const TimeZone &) = delete;
    TimeZone &operator=(const TimeZone &) = delete;

private:
    QByteArray m_old;
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so m_old
    // alone cannot tell which of the two to restore.
    bool m_wasSet;
};

// The viewer as the user sees it: shown, with its widgets by object name.
class Viewer
{
public:
    // show() returns at once, unlike exec(), so the test goes on and drives the dialog itself. The
    // log folder has to be prepared before a Viewer is made, as its days and rows are read
    // straight after construction.
    Viewer() { dialog.show(); }

    // Finds a widget at any depth below the dialog, by type and object name together. A missing
    // one ends the whole test program through qFatal(), so callers use the result without a null
    // check.
    template <typename T>
    T *child(const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QComboBox *chooser() { return child<QComboBox>("DataChooser"); }
    QPushButton *deleteButton() { return child<QPushButton>("DelLog"); }
    QTableView *table() { return child<QTableView>("LogView"); }
    // The signal spies below are attached to this object once and count its resets across several
    // rebuilds. The counts hold only as long as the viewer keeps one model and resets it, and does
    // not give the table a new one.
    QAbstractItemModel *model() { return table()->model(); }

    QStringList days()
    {
        QStringList names;
        for (int i = 0; i < chooser()->count(); ++i)
            names.append(chooser()->itemText(i));
        return names;
    }
    QString shownDay() { return chooser()->currentText(); }

    QVariant cell(int row, int column, int role = Qt::DisplayRole)
    {
        return model()->data(model()->index(row, column), role);
    }

    // Each row as "type|sender|time|message", as the cells show them.
    QStringList rows()
    {
        // The texts come from the model, not from the painted cells, so a message shortened on
        // screen is still whole here. A bar cannot come from inside a field, because lines with an
        // extra bar are not shown; the joined text is therefore unambiguous.
        QStringList lines;
        for (int row = 0; row < model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells.append(cell(row, column).toString());
            lines.append(cells.join(QLatin1Char('|')));
        }
        return lines;
    }

    QStringList headers()
    {
        QStringList labels;
        for (int column = 0; column < model()->columnCount(); ++column)
            labels.append(model()->headerData(column, Qt::Horizontal).toString());
        return labels;
    }

    // Picks a day from the drop-down list as the user would: opening it and
    // going up or down with the keys until the day is current.
    // A day that vanishes from the list on the way (the viewer rebuilt it)
    // ends the walk too.
    bool choose(const QString &day)
    {
        chooser()->setFocus();
        // Both the position of the day and the current index are read again at each step, since a
        // key press can make the viewer refill the list. With three items, going from index 2 to 0
        // takes two key presses and a third pass that finds the day current. Each day passed on
        // the way becomes current too, and so has its log loaded.
        for (int step = 0; step <= chooser()->count(); ++step) {
            const int target = chooser()->findText(day);
            // On the first pass a missing day was never listed, which is a failure. On a later
            // pass it was there before the last key press, so the viewer dropped it on reaching
            // it; vanishedDayRebuildsOnce() relies on this counting as success.
            if (target < 0)
                return step > 0;
            // A day that is already current needs no key press, so nothing is loaded again in that
            // case.
            if (chooser()->currentIndex() == target)
                return true;
            QTest::keyClick(chooser(), chooser()->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
        // Reached when the keys did not bring the list to the day. The bound on the steps turns
        // that into a failed check in the caller and not an endless loop.
        return false;
    }

    // Sends a real mouse click, which a disabled button ignores as it would for the user.
    // todayCannotBeDeleted() needs this difference from calling the slot.
    void clickDelete() { QTest::mouseClick(deleteButton(), Qt::LeftButton); }

    // Open to the tests, which also call AddRowsToTable() and InstallLogToday() directly. As a
    // plain member it is destroyed with the Viewer at the end of the test's scope, before
    // cleanup() looks for a modal window left over.
    LogSystem dialog;
};

// QIcon has no comparison of its own, so icons are compared by their pixels, drawn at one fixed
// size.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage();
}

// A path that is not among the resources gives a null image and no error; the caller has to check
// for that before comparing.
QImage resourcePicture(const QString &path)
{
    return picture(QIcon(path));
}

} // namespace

// Qt Test runs init() before and cleanup() after each test, and after each row of a test that has
// a _data slot. The first tests feed single lines or bytes to the LogText functions. The others
// build a state on disk, open a Viewer on it, act through its widgets and then compare both what
// it shows and what is left on disk. No test may depend on files of another, because init()
// removes them.
class TestLogSystem : public QObject
{
    Q_OBJECT

private:
    // Folders under a read-only mount, in the order they were mounted. They must be unmounted
    // before the next init(), whose rm -rf cannot remove anything beneath such a mount.
    QStringList m_mounts;

    // A read-only mount over a folder: even the superuser cannot write there.
    bool makeReadOnly(const QString &folder)
    {
        // Only a mount that succeeded is noted, so cleanup() does not unmount something this test
        // never mounted.
        if (!HostFixture::bindReadOnly(folder))
            return false;
        m_mounts.append(folder);
        return true;
    }

private slots:
    void initTestCase()
    {
        // When initTestCase() fails, Qt Test runs none of the tests. That matters here because
        // init() deletes the whole program folder, which outside the sandbox would be the user's
        // real one.
        QVERIFY2(qEnvironmentVariableIsSet("AERISO_SANDBOX"), "runs only inside tools/aeriso-sandbox");
        // Times are shown in local time; the expectations are in UTC.
        qputenv("TZ", "UTC0");
        ::tzset();
    }

    // Every test and every data row starts with no program folder at all. The two "outside" paths
    // are the targets that the link tests point to; a leftover there would spoil the checks that
    // nothing was made through a link.
    void init() { QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /root/.Aeriso /root/outside /root/outside.txt"))); }

    void cleanup()
    {
        // Runs after a failed test too. The last mount is undone first, and takeLast() shortens
        // the list even if umount fails, so the loop ends.
        while (!m_mounts.isEmpty())
            HostFixture::sh(QStringLiteral("umount '%1'").arg(m_mounts.takeLast()));
        // A modal window left open would take the input meant for the next test's viewer.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The rules that need no widget and no file.

    void typeOf_data()
    {
        QTest::addColumn<QString>("field");
        // The type travels as a plain int, so the table and QCOMPARE need no meta type for the
        // enumeration and a mismatch prints as a number.
        QTest::addColumn<int>("type");
        const int info = int(LogText::Type::Info), ok = int(LogText::Type::Ok), error = int(LogText::Type::Error);
        // The fields keep their line end here because splitLine() hands the type over with it. The
        // rule in these rows: blanks at both ends are ignored, the rest must be one whole decimal
        // number, 1 means Ok, 2 means Error, and whatever else means Info.
        QTest::newRow("0 and line feed") << "0\n" << info;
        QTest::newRow("1 and line feed") << "1\n" << ok;
        QTest::newRow("2 and line feed") << "2\n" << error;
        QTest::newRow("last line without line feed") << "2" << error;
        QTest::newRow("carriage return and line feed") << "1\r\n" << ok;
        QTest::newRow("blanks around") << " 2 \n" << error;
        QTest::newRow("leading zero") << "01\n" << ok;
        QTest::newRow("plus sign") << "+2\n" << error;
        QTest::newRow("another number") << "3\n" << info;
        QTest::newRow("negative") << "-1\n" << info;
        QTest::newRow("twelve") << "12\n" << info;
        QTest::newRow("empty") << "" << info;
        QTest::newRow("only a line feed") << "\n" << info;
        QTest::newRow("word") << "OK\n" << info;
        QTest::newRow("decimal point") << "1.0\n" << info;
        // Pins the number base to ten: a parser that detects the base from the prefix would read 2
        // and give Error.
        QTest::newRow("hexadecimal") << "0x2\n" << info;
        QTest::newRow("two numbers") << "1 2\n" << info;
        // This is 2^32 + 1. Cut down to 32 bits it would become 1 and pass for Ok, so a number out
        // of range has to be refused, not shortened.
        QTest::newRow("too large") << "4294967297\n" << info;
        // Built from two parts because a plain literal would end at the NUL. A parser that stops
        // there would see "2" and give Error; the whole field counts, so it is Info.
        QTest::newRow("NUL after 2") << QString(QStringLiteral("2") + QChar(0)) << info;
    }
    void typeOf()
    {
        QFETCH(QString, field);
        QFETCH(int, type);
        QCOMPARE(int(LogText::typeOf(field)), type);
    }

    void secondsOf_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("seconds");
        // Whatever is not a whole decimal number in the 64-bit range gives 0, which is also the
        // valid result for "0". A caller cannot tell the two apart, and such a line is still
        // shown, with the time of the epoch.
        QTest::newRow("time stamp") << "1765800000" << qint64(1765800000);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("before the epoch") << "-60" << qint64(-60);
        QTest::newRow("blanks around") << " 42 " << qint64(42);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("word") << "noon" << qint64(0);
        // A parser for floating-point numbers would accept this and the next row, giving
        // 1000000000 and 1765800000.
        QTest::newRow("exponent") << "1e9" << qint64(0);
        QTest::newRow("decimal point") << "1765800000.5" << qint64(0);
        // The largest signed 64-bit value is 9223372036854775807. Beyond it the result falls to 0
        // and does not stop at the limit.
        QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(0);
        QTest::newRow("NUL inside") << QString(QStringLiteral("1765797296") + QChar(0) + QLatin1Char('x')) << qint64(0);
    }
    void secondsOf()
    {
        QFETCH(QString, field);
        QFETCH(qint64, seconds);
        QCOMPARE(LogText::secondsOf(field), seconds);
    }

    void timeOfDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("shown");
        // Five hours behind UTC, four in summer. Summer time begins on the second Sunday of March
        // (M3.2.0) and ends on the first Sunday of November (M11.1.0). The rule is part of the
        // value, so no time zone files are needed.
        const QByteArray newYork = "EST5EDT,M3.2.0,M11.1.0";
        QTest::newRow("UTC noon") << QByteArray("UTC0") << qint64(1765800000) << "12:00:00";
        // In a POSIX zone the sign is reversed: -5:30 lies east of Greenwich, so 12:00 UTC becomes
        // 17:30.
        QTest::newRow("India") << QByteArray("IST-5:30") << qint64(1765800000) << "17:30:00";
        QTest::newRow("New York in winter") << newYork << qint64(1765800000) << "07:00:00";
        // 2025-07-15 12:00:00 UTC.
        QTest::newRow("New York in summer") << newYork << qint64(1752580800) << "08:00:00";
        QTest::newRow("epoch") << QByteArray("UTC0") << qint64(0) << "00:00:00";
        // Times before the epoch count backwards from midnight: -1 is the last second of the
        // previous day, not 00:00:01 or a negative time.
        QTest::newRow("a second before the epoch") << QByteArray("UTC0") << qint64(-1) << "23:59:59";
        // The seconds fit into 64 bits, but a thousand times as many milliseconds is
        // 9223372036854776000, which is 193 above the largest signed value. Such a time is shown
        // as the epoch.
        QTest::newRow("beyond any date") << QByteArray("UTC0") << qint64(9223372036854776) << "00:00:00";
        // Shows that the fallback is the moment zero in local time and not a fixed text: midnight
        // UTC is 05:30 in India.
        QTest::newRow("beyond any date, India") << QByteArray("IST-5:30") << qint64(9223372036854776) << "05:30:00";
    }
    void timeOfDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(qint64, seconds);
        QFETCH(QString, shown);
        // Has to stand before the call under test and live until after it; the old zone returns
        // when the function ends, also after a failed comparison.
        const TimeZone local(zone);
        QCOMPARE(LogText::timeOfDay(seconds), shown);
    }

    void splitLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("fields");
        // A line is accepted if it has exactly three bars and more than ten characters, its line
        // end counted. The line end stays in the last field.
        QTest::newRow("program start") << "Aeriso|1765800000|Programm loaded and ready|0\n"
                                       << true
                                       << QStringList{"Aeriso", "1765800000", "Programm loaded and ready", "0\n"};
        QTest::newRow("last line without line feed") << "Aeriso|1765800000|Programm closed|0" << true
                                                     << QStringList{"Aeriso", "1765800000", "Programm closed", "0"};
        QTest::newRow("carriage return kept") << "Options|1|Configs|1\r\n"
                                              << true << QStringList{"Options", "1", "Configs", "1\r\n"};
        // Empty fields are allowed; only the number of bars and the length of the line decide.
        QTest::newRow("empty fields") << "|||0123456789\n" << true << QStringList{"", "", "", "0123456789\n"};
        // Two, two, two and one characters with three bars make ten, and the line feed is the
        // eleventh. The same text without it, as in the next row, is too short, so a very short
        // last line can depend on its line feed.
        QTest::newRow("eleven with the line feed") << "ab|cd|ef|g\n" << true << QStringList{"ab", "cd", "ef", "g\n"};
        QTest::newRow("ten without line feed") << "ab|cd|ef|g" << false << QStringList();
        QTest::newRow("short") << "a|b|c|d\n" << false << QStringList();
        // 10 characters, 14 bytes: characters are counted.
        QTest::newRow("ten Cyrillic characters") << QString::fromUtf8("Жж|12|Жж|0") << false << QStringList();
        QTest::newRow("eleven Cyrillic characters")
            << QString::fromUtf8("Жж|12|Жж|0\n") << true
            << QStringList{QString::fromUtf8("Жж"), "12", QString::fromUtf8("Жж"), "0\n"};
        // The extra bar makes five fields. The line is refused as a whole; the message is not put
        // together again from its parts.
        QTest::newRow("bar inside the message") << "Aeriso|1765800000|a|b|0\n" << false << QStringList();
        QTest::newRow("three fields") << "Aeriso|1765800000|no type at all\n" << false << QStringList();
        QTest::newRow("no bar") << "a line of plain text\n" << false << QStringList();
        QTest::newRow("empty line") << "\n" << false << QStringList();
        QTest::newRow("nothing") << "" << false << QStringList();
    }
    void splitLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, shown);
        QFETCH(QStringList, fields);
        const std::optional<LogText::Fields> split = LogText::splitLine(line);
        // Compared before the fields: on a mismatch the macro returns from the function. For
        // refused lines the "fields" column is empty and not looked at.
        QCOMPARE(split.has_value(), shown);
        if (split) {
            // The extra parentheses keep the commas between the braces from being taken as
            // separate arguments of the macro. The other comparisons with a list in braces need
            // them for the same reason.
            QCOMPARE((QStringList{split->sender.toString(), split->time.toString(), split->message.toString(),
                                  split->type.toString()}),
                     fields);
        }
    }

    void parse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QStringList>("rows"); // type number|sender|seconds|message
        QTest::addColumn<bool>("cut");
        const QByteArray two = "Aeriso|100|first line|0\nOptions|200|second line|1\n"; // 24 + 26 bytes
        QTest::newRow("two lines") << two << qint64(1000)
                                   << QStringList{"0|Aeriso|100|first line", "1|Options|200|second line"} << false;
        // All 50 bytes fit, so nothing is cut: the flag means that bytes were left over, not that
        // the bound was reached.
        QTest::newRow("exactly the bound")
            << two << qint64(50) << QStringList{"0|Aeriso|100|first line", "1|Options|200|second line"} << false;
        // Only the last line feed falls outside. The 25 characters read would still split into
        // four fields, but a line that the bound has cut is left out, since its end is not known.
        QTest::newRow("bound inside the second line")
            << two << qint64(49) << QStringList{"0|Aeriso|100|first line"} << true;
        // No line is broken here, yet the log counts as cut because the second line was never
        // read.
        QTest::newRow("bound right after the first line")
            << two << qint64(24) << QStringList{"0|Aeriso|100|first line"} << true;
        QTest::newRow("bound inside the first line") << two << qint64(23) << QStringList() << true;
        // Skipped in turn: an empty line, one of 8 characters, one with four bars and one with
        // none. Skipping a line does not set the cut flag, and the lines after it are still read.
        QTest::newRow("skipped lines between")
            << QByteArray("Aeriso|100|first line|0\n\ns|1|2|3\nA|1|x|y|2\nno bars at all here\n"
                          "Programm|300|AP online|2\n")
            << qint64(1000) << QStringList{"0|Aeriso|100|first line", "2|Programm|300|AP online"} << false;
        // The counterpart to the bound inside a line: here the data itself ends without a line
        // feed, so the last line is complete and is kept.
        QTest::newRow("last line without line feed")
            << QByteArray("Aeriso|100|first line|0\nAeriso|400|Programm closed|0") << qint64(1000)
            << QStringList{"0|Aeriso|100|first line", "0|Aeriso|400|Programm closed"} << false;
        // Unreadable numbers do not cost the line: "soon" becomes time 0 and "x" becomes Info,
        // which is type number 0.
        QTest::newRow("bad time and type")
            << QByteArray("Aeriso|soon|a message|x\n") << qint64(1000) << QStringList{"0|Aeriso|0|a message"} << false;
        QTest::newRow("UTF-8") << QByteArray("\xd0\x96\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb|5|"
                                             "\xd0\x93\xd0\xbe\xd1\x82\xd0\xbe\xd0\xb2\xd0\xbe|1\n")
                               << qint64(1000) << QStringList{QString::fromUtf8("1|Журнал|5|Готово")} << false;
        // The byte E9 followed by a blank is no valid UTF-8. It becomes one replacement character
        // (U+FFFD) and the rest of the line survives.
        QTest::newRow("not UTF-8") << QByteArray("Aeriso|5|caf\xe9 au lait|0\n") << qint64(1000)
                                   << QStringList{QStringLiteral("0|Aeriso|5|caf") + QChar(0xfffd)
                                                  + QStringLiteral(" au lait")}
                                   << false;
        // The length is given because a byte array made from the bare literal would end at the
        // first NUL. NUL bytes stay in the fields and do not end the text.
        QTest::newRow("NUL bytes") << QByteArray("Aer\0iso|5|a\0message|0\n", 23) << qint64(1000)
                                   << QStringList{QStringLiteral("0|Aer") + QChar(0) + QStringLiteral("iso|5|a")
                                                  + QChar(0) + QStringLiteral("message")}
                                   << false;
        QTest::newRow("nothing") << QByteArray() << qint64(1000) << QStringList() << false;
        // Without a line feed in the 32 bytes read there is no whole line, so the result is empty
        // but marked as cut.
        QTest::newRow("no line feed, longer than the bound")
            << QByteArray(64, 'x') << qint64(32) << QStringList() << true;
    }
    void parse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, bound);
        QFETCH(QStringList, rows);
        QFETCH(bool, cut);
        const LogText::Log log = LogText::parse(bytes, bound);
        QStringList parsed;
        // A row gives its texts only through its log, so the log is kept in a variable while the
        // rows are read. The numbers are made strings first so that arg() fills all four places in
        // one pass; chained calls could replace a "%2" that came in with a message.
        for (const LogText::Row &row : log.rows)
            parsed.append(QStringLiteral("%1|%2|%3|%4")
                              .arg(QString::number(int(row.type)), log.sender(row).toString(),
                                   QString::number(row.time), log.message(row).toString()));
        QCOMPARE(parsed, rows);
        QCOMPARE(log.cut, cut);
    }

    void sortedDays_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("days");
        // Plain text order, not date order: "1" sorts before "9", so the tenth comes before the
        // ninth. With the unpadded day in the folder names this also puts 2026.01.15 before
        // 2026.01.2.
        QTest::newRow("tenth before ninth")
            << QStringList{"2026.05.9", "2026.05.10"} << QStringList{"2026.05.10", "2026.05.9"};
        QTest::newRow("months and years") << QStringList{"2026.12.1", "2025.12.31", "2026.01.15", "2026.01.2"}
                                          << QStringList{"2025.12.31", "2026.01.15", "2026.01.2", "2026.12.1"};
        QTest::newRow("dot entries left out") << QStringList{".", "2026.05.9", ".."} << QStringList{"2026.05.9"};
        QTest::newRow("letter case ignored") << QStringList{"notes", "Zeta", "archive2", "Archive"}
                                             << QStringList{"Archive", "archive2", "notes", "Zeta"};
        // Names equal but for case get a fixed order, the capital first. Without that second rule
        // their order would hang on the order in which the folder was read.
        QTest::newRow("same but for case") << QStringList{"b", "A", "a", "B"} << QStringList{"A", "a", "B", "b"};
        // A hidden folder is a day like any other; the dot sorts before the digits. Only "." and
        // ".." are left out.
        QTest::newRow("hidden folder") << QStringList{"2026.05.9", ".old"} << QStringList{".old", "2026.05.9"};
        QTest::newRow("none") << QStringList() << QStringList();
    }
    void sortedDays()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, days);
        QCOMPARE(LogText::sortedDays(names), days);
    }

    void todayIndex_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("today");
        QTest::addColumn<int>("index");
        QTest::newRow("listed") << QStringList{"2026.05.10", "2026.05.9", "Archive"} << "2026.05.9" << 1;
        QTest::newRow("first") << QStringList{"2026.05.10", "2026.05.9"} << "2026.05.10" << 0;
        QTest::newRow("not listed") << QStringList{"2026.05.10"} << "2026.05.9" << -1;
        // The search does not stop at the first match, so of the indexes 0 and 2 the later one
        // wins.
        QTest::newRow("listed twice: the last") << QStringList{"t", "x", "t"} << "t" << 2;
        // An empty item ends the search, so the match at index 2 is not found and the result is
        // -1.
        QTest::newRow("after an empty item") << QStringList{"a", "", "t"} << "t" << -1;
        QTest::newRow("no items") << QStringList() << "t" << -1;
    }
    void todayIndex()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, today);
        QFETCH(int, index);
        QCOMPARE(LogText::todayIndex(items, today), index);
    }

    // The viewer on the real log folder.

    void form()
    {
        Viewer viewer;
        QCOMPARE(viewer.dialog.objectName(), QStringLiteral("LogSystem"));
        QCOMPARE(viewer.dialog.windowTitle(), QStringLiteral("Журнал"));
        // The modality is a property of the dialog itself: the Viewer opens it with show(), not
        // exec(), and it still has to be modal.
        QVERIFY(viewer.dialog.isModal());
        QVERIFY(viewer.dialog.isSizeGripEnabled());
        QCOMPARE(viewer.dialog.minimumSize(), QSize(650, 450));
        QCOMPARE(viewer.dialog.size(), QSize(950, 450));
        QCOMPARE(viewer.child<QLabel>("LabelLogWindowDataSet")->text(), QStringLiteral("Дата:"));
        QCOMPARE(viewer.deleteButton()->text(), QStringLiteral("Стереть"));
        QCOMPARE(viewer.child<QPushButton>("ExitLogButton")->text(), QStringLiteral("Закрыть"));
        QTableView *table = viewer.table();
        QCOMPARE(viewer.model()->columnCount(), 4);
        QCOMPARE(viewer.headers(), (QStringList{"Тип", "Отправитель", "Время", "Сообщение"}));
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(table->showGrid());
        QCOMPARE(table->gridStyle(), Qt::SolidLine);
        QVERIFY(!table->wordWrap());
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QVERIFY(!(viewer.model()->flags(viewer.model()->index(0, 0)) & Qt::ItemIsEditable));
        // The chooser, the delete button and the close button share the row under the table.
        const int rowY = viewer.chooser()->geometry().center().y();
        QVERIFY(viewer.chooser()->geometry().top() > table->geometry().bottom());
        // The button's own centre serves as x, so only the height is tested: the chooser's middle
        // line has to run through the button.
        QVERIFY(viewer.deleteButton()->geometry().contains(viewer.deleteButton()->geometry().center().x(), rowY));
        // The close button stands well apart from the delete button, by more than 100 pixels
        // between their right edges.
        QVERIFY(viewer.child<QPushButton>("ExitLogButton")->geometry().right()
                > viewer.deleteButton()->geometry().right() + 100);
    }

    void noLogFolderAtAll()
    {
        // Guards the precondition from init(): with a folder left over, the checks on what the
        // viewer creates would prove nothing.
        QVERIFY(!QFileInfo::exists(programFolder));
        Viewer viewer;
        QCOMPARE(viewer.days(), QStringList{today()});
        QCOMPARE(viewer.shownDay(), today());
        QCOMPARE(viewer.rows(), QStringList());
        QVERIFY(!viewer.deleteButton()->isEnabled());
        // The empty log was opened: the headers show.
        QVERIFY(viewer.table()->horizontalHeader()->isVisible());
        QVERIFY(viewer.table()->verticalHeader()->isVisible());
        QCOMPARE(TestFiles::contentOf(logFile(today())), QByteArray());
        // As private as the log writer makes them.
        QCOMPARE(TestLog::modeOf(programFolder), 0700);
        QCOMPARE(TestLog::modeOf(logRoot), 0700);
        QCOMPARE(TestLog::modeOf(logRoot + QLatin1Char('/') + today()), 0700);
        QCOMPARE(TestLog::modeOf(logFile(today())), 0600);
    }

    void todaysLogLeftAsItIs()
    {
        const QByteArray content = "Aeriso|" + noon + "|Programm loaded and ready|0\n";
        QVERIFY(putLog(today(), content));
        Viewer viewer;
        // Today's log is made only when it is missing. An existing one must come through the
        // opening byte for byte, neither emptied nor added to.
        QCOMPARE(TestFiles::contentOf(logFile(today())), content);
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|Programm loaded and ready"});
    }

    void todayMadeInAFolderWithoutLog()
    {
        // Only the folder exists, so the viewer has to make the file on its own and may not take
        // the folder as proof that the log is there.
        QVERIFY(QDir().mkpath(logRoot + QLatin1Char('/') + today()));
        Viewer viewer;
        QCOMPARE(viewer.days(), QStringList{today()});
        QCOMPARE(TestFiles::contentOf(logFile(today())), QByteArray());
    }

    void foldersInNameOrder()
    {
        // Names that are no dates count as days too. They are created out of order, so the list
        // cannot come out right just by following the order of creation.
        for (const char *day : {"2001.05.9", "2001.05.10", "2001.12.1", "notes", "Zeta", "archive2", "Archive"})
            QVERIFY(putLog(QLatin1String(day), "Aeriso|" + noon + "|x|0\n"));
        QVERIFY(putLog(today(), QByteArray()));
        // A file and a link in the log root are no day folders.
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -p /root/outside/2001.01.1"
                                               " && touch /root/outside/2001.01.1/log.txt"
                                               " && ln -s /root/outside/2001.01.1 %1/2001.01.1"
                                               " && echo x > %1/stray.txt")
                                    .arg(logRoot)));
        Viewer viewer;
        // Any year from 2002 on sorts after 2001 and before the letters.
        QCOMPARE(viewer.days(), (QStringList{"2001.05.10", "2001.05.9", "2001.12.1", today(), "Archive", "archive2",
                                             "notes", "Zeta"}));
        QCOMPARE(viewer.shownDay(), today());
    }

    void todayAddedAfterTheListedDays()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|x|0\n"));
        QVERIFY(putLog(QStringLiteral("2001.05.10"), "Aeriso|" + noon + "|x|0\n"));
        Viewer viewer;
        QCOMPARE(viewer.days(), (QStringList{"2001.05.10", "2001.05.9", today()}));
        QCOMPARE(viewer.shownDay(), today());
        // Today is not merely added to the list: its empty log is made on disk as well, which is
        // why the table has no rows.
        QVERIFY(QFileInfo::exists(logFile(today())));
        QCOMPARE(viewer.rows(), QStringList());
    }

    void typeIconsAndTexts()
    {
        // The third time is 3723 seconds after noon, that is 1 hour, 2 minutes and 3 seconds,
        // hence 13:02:03. The last two lines carry types outside the known numbers and fall back
        // to INFO.
        QVERIFY(putLog(today(), "Aeriso|" + noon
                                    + "|Programm loaded and ready|0\n"
                                      "Options|1765800001|Configs created succesfully.|1\n"
                                      "Activate system|1765803723|Failed to start Hostapd!|2\n"
                                      "Programm|1765800000|Odd type|7\n"
                                      "Programm|1765800000|No type number|OK\n"));
        Viewer viewer;
        QCOMPARE(viewer.rows(),
                 (QStringList{"INFO|Aeriso|12:00:00|Programm loaded and ready",
                              "OK|Options|12:00:01|Configs created succesfully.",
                              "ERROR|Activate system|13:02:03|Failed to start Hostapd!",
                              "INFO|Programm|12:00:00|Odd type", "INFO|Programm|12:00:00|No type number"}));

        const QImage info = resourcePicture(QStringLiteral(":/pic/icons/dialog-information.png"));
        const QImage ok = resourcePicture(QStringLiteral(":/pic/icons/dialog-ok-apply.png"));
        const QImage error = resourcePicture(QStringLiteral(":/pic/icons/application-exit.png"));
        // A missing picture gives a null image, and two null images compare equal. These checks
        // keep the icon comparison below from passing on absent or identical pictures.
        QVERIFY(!info.isNull() && !ok.isNull() && !error.isNull());
        QVERIFY(info != ok && ok != error && info != error);
        const QList<QImage> expected = {info, ok, error, info, info};
        for (int row = 0; row < expected.size(); ++row)
            QVERIFY2(picture(viewer.cell(row, 0, Qt::DecorationRole).value<QIcon>()) == expected[row],
                     qPrintable(QStringLiteral("icon of row %1").arg(row)));

        QCOMPARE(viewer.cell(2, 1, Qt::ToolTipRole).toString(), QStringLiteral("Activate system"));
        // The day in the tooltip is the name of the chosen folder, not the date of the time stamp:
        // the stamp belongs to 15 December 2025, yet the tooltip starts with today.
        QCOMPARE(viewer.cell(2, 2, Qt::ToolTipRole).toString(), today() + QStringLiteral(" 13:02:03"));
        QCOMPARE(viewer.cell(2, 3, Qt::ToolTipRole).toString(), QStringLiteral("Failed to start Hostapd!"));
    }

    void timesInLocalTime()
    {
        // The zone first: the viewer opens the log of the local date, which
        // in India is already tomorrow during the last hours of a UTC day.
        const TimeZone india("IST-5:30");
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|Programm loaded and ready|0\n"));
        Viewer viewer;
        QCOMPARE(viewer.cell(0, 2).toString(), QStringLiteral("17:30:00"));
        QCOMPARE(viewer.cell(0, 2, Qt::ToolTipRole).toString(), today() + QStringLiteral(" 17:30:00"));
    }

    void linesNotOfFourFieldsSkipped()
    {
        // Dropped are the empty line, the one of 8 characters and those with two, four or five
        // bars. "ab|cd|ef|1" just passes, with 11 characters including its line feed, and its
        // unreadable time "cd" shows as 00:00:00. The carriage return does not spoil the type 1,
        // and the last line needs no line feed.
        QVERIFY(putLog(today(), "Aeriso|" + noon
                                    + "|first|0\n"
                                      "\n"
                                      "a|b|c|d\n"
                                      "Aeriso|"
                                    + noon
                                    + "|three fields\n"
                                      "Aeriso|"
                                    + noon
                                    + "|a message with | inside|2\n"
                                      "Aeriso|"
                                    + noon
                                    + "|x|y|z|1\n"
                                      "ab|cd|ef|1\n"
                                      "Options|"
                                    + noon
                                    + "|windows line|1\r\n"
                                      "Aeriso|"
                                    + noon + "|last, no line feed|2"));
        Viewer viewer;
        QCOMPARE(viewer.rows(),
                 (QStringList{"INFO|Aeriso|12:00:00|first", "OK|ab|00:00:00|ef", "OK|Options|12:00:00|windows line",
                              "ERROR|Aeriso|12:00:00|last, no line feed"}));
    }

    void olderDayEnablesDeleteAndDeletingShowsToday()
    {
        // This stamp is noon UTC on 9 May 2001, so it agrees with the folder name.
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|989409600|an old day|1\n"));
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|today|0\n"));
        Viewer viewer;
        QCOMPARE(viewer.shownDay(), today());
        QVERIFY(!viewer.deleteButton()->isEnabled());

        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        QVERIFY(viewer.deleteButton()->isEnabled());
        QCOMPARE(viewer.rows(), QStringList{"OK|Aeriso|12:00:00|an old day"});
        QCOMPARE(viewer.cell(0, 2, Qt::ToolTipRole).toString(), QStringLiteral("2001.05.9 12:00:00"));

        // Going back to today has to take the delete button away again; it follows the chosen day,
        // not the first change of it.
        QVERIFY(viewer.choose(today()));
        QVERIFY(!viewer.deleteButton()->isEnabled());
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|today"});

        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        viewer.clickDelete();
        // With its log gone the day's folder is empty and is removed as well.
        // folderWithOtherFilesStays() covers the other case.
        QVERIFY(!QFileInfo::exists(logRoot + QStringLiteral("/2001.05.9")));
        QCOMPARE(viewer.days(), QStringList{today()});
        QCOMPARE(viewer.shownDay(), today());
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|today"});
        QVERIFY(!viewer.deleteButton()->isEnabled());
        // Nothing is logged about it.
        QCOMPARE(TestFiles::contentOf(logFile(today())), "Aeriso|" + noon + "|today|0\n");
    }

    void emptySelectionShowsToday_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("empty") << "";
        QTest::newRow("one character") << "x";
    }
    void emptySelectionShowsToday()
    {
        QFETCH(QString, data);
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|old|0\n"));
        // A real folder with this name and a row in it: if the one-character text were looked up
        // as a day, this row would show and the test would fail.
        QVERIFY(putLog(QStringLiteral("x"), "Aeriso|" + noon + "|a folder named x|0\n"));
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|today|0\n"));
        Viewer viewer;
        // Leaves today first, so that today's row afterwards proves a new load and is not just the
        // first one still standing.
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|old"});
        viewer.dialog.AddRowsToTable(data);
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|today"});
    }

    void folderWithOtherFilesStays()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|old|0\n"));
        QVERIFY(HostFixture::writeFile(logRoot + QStringLiteral("/2001.05.9/notes.txt"), "keep me"));
        Viewer viewer;
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        viewer.clickDelete();
        QVERIFY(!QFileInfo::exists(logFile(QStringLiteral("2001.05.9"))));
        QCOMPARE(TestFiles::contentOf(logRoot + QStringLiteral("/2001.05.9/notes.txt")), QByteArray("keep me"));
        // The day stays in the list because its folder still exists, though its log is gone; the
        // viewer goes back to today all the same.
        QCOMPARE(viewer.days(), (QStringList{"2001.05.9", today()}));
        QCOMPARE(viewer.shownDay(), today());
    }

    void todayCannotBeDeleted()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|old|0\n"));
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|today|0\n"));
        Viewer viewer;
        QVERIFY(!viewer.deleteButton()->isEnabled());
        viewer.clickDelete();
        QCOMPARE(TestFiles::contentOf(logFile(today())), "Aeriso|" + noon + "|today|0\n");
        QCOMPARE(viewer.days(), (QStringList{"2001.05.9", today()}));
        // Not even when called while today is chosen.
        QMetaObject::invokeMethod(viewer.deleteButton(), "clicked");
        QCOMPARE(TestFiles::contentOf(logFile(today())), "Aeriso|" + noon + "|today|0\n");
    }

    void enterAfterChoosingADayDeletesNothing()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|old|0\n"));
        Viewer viewer;
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        // Return presses the default button of a QDialog. The delete button is checked to be
        // enabled first, otherwise it could not have been pressed anyway and the test would prove
        // nothing.
        QVERIFY(viewer.deleteButton()->isEnabled());
        QTest::keyClick(viewer.chooser(), Qt::Key_Return);
        // The close button is the default one.
        QVERIFY(!viewer.dialog.isVisible());
        QCOMPARE(TestFiles::contentOf(logFile(QStringLiteral("2001.05.9"))), "Aeriso|" + noon + "|old|0\n");
    }

    // The sender column shows every sender the program writes whole, in the
    // chosen language, whichever senders the day's log holds.
    void senderColumnFitsTheSenders_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("senders");
        QTest::newRow("en") << "app_en"
                            << QStringList{"Activate system", "Disactivate system", "Aeriso", "Options", "Clients",
                                           "Editor"};
        QTest::newRow("ru") << "app_ru"
                            << QStringList{"Система запуска", "Система отключения", "Aeriso", "Настройки", "Клиенты",
                                           "Редактор"};
        QTest::newRow("zh") << "app_zh" << QStringList{"启动系统", "停用系统", "Aeriso", "设置", "客户端", "编辑器"};
    }
    void senderColumnFitsTheSenders()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, senders);
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        // A failed check returns from the function at once. The guard removes the translator on
        // that way out too, so the next row and the later tests start in the source language.
        const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        // Only short senders in the log: the column is wide enough for the others all the same.
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|Programm loaded and ready|0\n"));
        Viewer viewer;
        // Column widths and fonts are measured only once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer.dialog));
        QTableView *table = viewer.table();
        QCOMPARE(viewer.model()->rowCount(), 1);
        // The standard item delegate leaves the focus frame margin plus one pixel on either side
        // of a text. The text has to fit beside these margins or it would be shortened.
        const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        for (const QString &sender : std::as_const(senders))
            QVERIFY2(table->fontMetrics().horizontalAdvance(sender) + margins <= table->columnWidth(1),
                     qPrintable(sender));
        // The other columns as wide as their texts, header included.
        const QString header = viewer.model()->headerData(0, Qt::Horizontal).toString();
        QVERIFY(table->horizontalHeader()->fontMetrics().horizontalAdvance(header) <= table->columnWidth(0));
        QVERIFY(table->fontMetrics().horizontalAdvance(QStringLiteral("12:00:00")) + margins <= table->columnWidth(2));
    }

    // A message longer than its column is shortened in its middle on screen;
    // its tooltip and a copy (Ctrl+C, or Copy in the table's menu) have it
    // whole: every column of each chosen row, apart by tabs, a line per row.
    void longMessageShortenedButCopiedWhole()
    {
        QString message = QStringLiteral("The start of a long message");
        // Grown to at least 600 characters; the check against the column width further down makes
        // sure that this is enough for it to be shortened on the font in use.
        while (message.size() < 600)
            message += QStringLiteral(", and then some more words about the access point");
        message += QStringLiteral(" and its end");
        QVERIFY(putLog(today(), "Activate system|" + noon
                                    + "|Address setting is completed|1\n"
                                      "Aeriso|1765800001|"
                                    + message.toUtf8()
                                    + "|0\n"
                                      "Options|1765800002|Configs created succesfully.|1\n"));
        Viewer viewer;
        QVERIFY(QTest::qWaitForWindowExposed(&viewer.dialog));
        QTableView *table = viewer.table();
        QCOMPARE(viewer.model()->rowCount(), 3);
        QCOMPARE(table->textElideMode(), Qt::ElideMiddle);
        QVERIFY(!table->wordWrap());
        QVERIFY(table->fontMetrics().horizontalAdvance(message) > table->columnWidth(3));
        QCOMPARE(viewer.cell(1, 3).toString(), message);
        QCOMPARE(viewer.cell(1, 3, Qt::ToolTipRole).toString(), message);

        QClipboard *clipboard = QGuiApplication::clipboard();
        // A known text in place first shows that the clipboard works here and that the later text
        // comes from the copy.
        clipboard->setText(QStringLiteral("before"));
        QCOMPARE(clipboard->text(), QStringLiteral("before"));
        table->setFocus();
        table->selectRow(1);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("INFO\tAeriso\t12:00:01\t") + message);

        // Two rows, chosen from the bottom up, copied in the table's order.
        table->clearSelection();
        table->selectionModel()->select(viewer.model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->selectionModel()->select(viewer.model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The action is found by the standard Copy shortcut among the table's own actions. With
        // the ActionsContextMenu policy those same actions make up the context menu, so triggering
        // it stands for choosing Copy there.
        QAction *copy = nullptr;
        for (QAction *action : table->actions()) {
            if (action->shortcut() == QKeySequence(QKeySequence::Copy))
                copy = action;
        }
        QVERIFY(copy);
        QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QCOMPARE(copy->text(), QStringLiteral("Copy"));
        copy->trigger();
        // Rows 0 and 2 in table order, though row 2 was chosen first. The line feed stands between
        // rows only, with none after the last.
        QCOMPARE(clipboard->text(), QStringLiteral("OK\tActivate system\t12:00:00\tAddress setting is completed\n"
                                                   "OK\tOptions\t12:00:02\tConfigs created succesfully."));
        // Nothing chosen: nothing to copy, and the clipboard keeps its text.
        table->clearSelection();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("OK\tActivate system\t12:00:00\tAddress setting is completed\n"
                                                   "OK\tOptions\t12:00:02\tConfigs created succesfully."));
    }

    void closeButtonCloses()
    {
        Viewer viewer;
        QTest::mouseClick(viewer.child<QPushButton>("ExitLogButton"), Qt::LeftButton);
        QVERIFY(!viewer.dialog.isVisible());
    }

    // The list is refilled with its change notifications held back: one
    // load of the table for each rebuild, and no day listed twice.

    void oneTableLoadPerRebuild()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|ninth|0\n"));
        QVERIFY(putLog(QStringLiteral("2001.05.10"), "Aeriso|" + noon + "|tenth|0\n"));
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|today|0\n"));
        Viewer viewer;
        // Attached after the viewer is built, so the load at opening is not counted.
        QSignalSpy loads(viewer.model(), &QAbstractItemModel::modelReset);

        viewer.dialog.InstallLogToday();
        QCOMPARE(loads.size(), 1);
        QCOMPARE(viewer.days(), (QStringList{"2001.05.10", "2001.05.9", today()}));
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|today"});

        loads.clear();
        // Today is the third item and this day the second, so one key press is enough. A day
        // further up would pass over another one and load twice.
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9"))); // the next item up
        QCOMPARE(loads.size(), 1);

        loads.clear();
        viewer.clickDelete();
        QCOMPARE(loads.size(), 1);
        QCOMPARE(viewer.days(), (QStringList{"2001.05.10", today()}));
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|today"});
    }

    void vanishedDayRebuildsOnce_data()
    {
        QTest::addColumn<QString>("removal");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<QStringList>("rows");
        const QString todayLine = QStringLiteral("INFO|Aeriso|12:00:00|today");
        QTest::newRow("the chosen day") << "rm -rf /root/.Aeriso/logs/2001.05.9" << QStringList{"2001.05.10", today()}
                                        << QStringList{todayLine};
        // Today's folder goes as well, so the rebuild has to make it again. Its new log is empty,
        // which is why no rows are expected.
        QTest::newRow("the chosen day and today") << "rm -rf /root/.Aeriso/logs/2001.05.9 /root/.Aeriso/logs/" + today()
                                                  << QStringList{"2001.05.10", today()} << QStringList();
        QTest::newRow("the whole log folder") << "rm -rf /root/.Aeriso/logs" << QStringList{today()} << QStringList();
        // The folder is moved away whole, log included, and a link of the same name leads to it. A
        // link is no day folder, so the day drops out of the list though its log could still be
        // reached.
        QTest::newRow("a link in its place")
            << "mv /root/.Aeriso/logs/2001.05.9 /root/outside && ln -s /root/outside /root/.Aeriso/logs/2001.05.9"
            << QStringList{"2001.05.10", today()} << QStringList{todayLine};
    }
    void vanishedDayRebuildsOnce()
    {
        QFETCH(QString, removal);
        QFETCH(QStringList, days);
        QFETCH(QStringList, rows);
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|ninth|0\n"));
        QVERIFY(putLog(QStringLiteral("2001.05.10"), "Aeriso|" + noon + "|tenth|0\n"));
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|today|0\n"));
        Viewer viewer;
        // Done after the viewer is open, so its list still offers the day that is gone. Choosing
        // it is what makes the viewer notice and rebuild.
        QVERIFY(HostFixture::sh(removal));
        QSignalSpy loads(viewer.model(), &QAbstractItemModel::modelReset);
        // The key press selects the ninth, the viewer rebuilds and the day leaves the list;
        // choose() then ends with success because a step had been made.
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        QCOMPARE(loads.size(), 1);
        QCOMPARE(viewer.days(), days);
        QCOMPARE(viewer.shownDay(), today());
        QCOMPARE(viewer.rows(), rows);
        QVERIFY(!viewer.deleteButton()->isEnabled());
        // Whatever was removed, today's log exists again after the rebuild.
        QVERIFY(QFileInfo::exists(logFile(today())));
    }

    void todayThatCannotBeMadeRebuildsOnce()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|ninth|0\n"));
        // Mounted only after the ninth's log is written. From here on making today's folder fails,
        // which file permissions alone could not bring about for the superuser.
        QVERIFY(makeReadOnly(logRoot));
        const Watchdog watchdog("a rebuild whose day folder cannot be made");
        Viewer viewer;
        // Today is offered even though its folder could not be made, so the list always has an
        // item to fall back on.
        QCOMPARE(viewer.days(), (QStringList{"2001.05.9", today()}));
        QCOMPARE(viewer.shownDay(), today());
        QCOMPARE(viewer.rows(), QStringList());
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        QCOMPARE(viewer.rows(), QStringList{"INFO|Aeriso|12:00:00|ninth"});

        // Back to today, whose folder is missing: one rebuild, not one
        // inside the other without end, and the ninth's rows are gone.
        QSignalSpy loads(viewer.model(), &QAbstractItemModel::modelReset);
        // Today has no folder, so choosing it asks for a rebuild, and the rebuild chooses today
        // again. The count below shows that this second choice does not start another rebuild.
        QVERIFY(viewer.choose(today()));
        QCOMPARE(loads.size(), 1);
        QCOMPARE(viewer.days(), (QStringList{"2001.05.9", today()}));
        QCOMPARE(viewer.shownDay(), today());
        QCOMPARE(viewer.rows(), QStringList());
    }

    // Hostile state in the log folder.

    void hostileLogRoot_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::newRow("log folder is a link")
            << "mkdir -p /root/.Aeriso /root/outside/2001.05.9 && echo 'A|1765800000|outside|0' > "
               "/root/outside/2001.05.9/log.txt && ln -s /root/outside /root/.Aeriso/logs";
        QTest::newRow("program folder is a link")
            << "mkdir -p /root/outside/logs/2001.05.9 && echo 'A|1765800000|outside|0' > "
               "/root/outside/logs/2001.05.9/log.txt && ln -s /root/outside /root/.Aeriso";
        QTest::newRow("log folder is a file") << "mkdir -p /root/.Aeriso /root/outside && echo x > /root/.Aeriso/logs";
        // The folder is real and readable for the superuser; only its owner differs. That is
        // enough for the viewer to leave it alone and not list the day in it.
        QTest::newRow("log folder of another user")
            << "mkdir -p /root/.Aeriso/logs/2001.05.9 /root/outside && chown -R 65534:65534 /root/.Aeriso/logs";
    }
    void hostileLogRoot()
    {
        QFETCH(QString, setUp);
        QVERIFY(HostFixture::sh(setUp));
        // A listing of everything, hidden entries included, with owners as numbers. Comparing it
        // before and after catches anything the viewer made, removed or changed in mode, owner or
        // size. The setups all make /root/outside so that it can be listed.
        const QString before = HostFixture::output(QStringLiteral("ls -lanR /root/outside /root/.Aeriso"));
        const Watchdog watchdog("a log folder that cannot be used");
        Viewer viewer;
        QCOMPARE(viewer.days(), QStringList{today()});
        QCOMPARE(viewer.rows(), QStringList());
        QVERIFY(!viewer.deleteButton()->isEnabled());
        // Nothing made or removed through the link or in the other user's folder.
        QCOMPARE(HostFixture::output(QStringLiteral("ls -lanR /root/outside /root/.Aeriso")), before);
    }

    void hostileLogFile_data()
    {
        QTest::addColumn<QString>("setUp"); // $F is the log file
        QTest::addColumn<QString>("kind");  // what $F is afterwards
        QTest::addColumn<bool>("readable");
        // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the
        // viewer.
        QTest::newRow("FIFO") << "mkfifo \"$F\""
                              << "fifo" << false;
        // Reading through this link would never come to an end.
        QTest::newRow("link to /dev/zero") << "ln -s /dev/zero \"$F\""
                                           << "symbolic link" << false;
        QTest::newRow("link to a file with log lines")
            << "printf 'Outside|1765800000|not ours|0\\n' > /root/outside.txt && ln -s /root/outside.txt \"$F\""
            << "symbolic link" << false;
        // Creating the log through this link would make the file it points to; the end of the test
        // checks that /root/outside.txt has not appeared.
        QTest::newRow("dangling link") << "ln -s /root/outside.txt \"$F\""
                                       << "symbolic link" << false;
        QTest::newRow("folder") << "mkdir \"$F\""
                                << "directory" << false;
        // The socket's file stays in the folder after the process that bound it has ended.
        QTest::newRow("socket")
            << "python3 -c 'import socket,sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' \"$F\""
            << "socket" << false;
        // 4 GiB of zeros without a line feed: read up to the bound, no row.
        QTest::newRow("endless sparse file") << "truncate -s 4G \"$F\""
                                             << "regular file" << true;
    }
    void hostileLogFile()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, kind);
        QFETCH(bool, readable);
        const QString todayLine = QStringLiteral("INFO|Aeriso|12:00:00|today");

        // As an older day's log: choosing it neither hangs nor shows anything
        // of it; an unreadable one leaves the table as it was.
        QVERIFY(putLog(today(), "Aeriso|" + noon + "|today|0\n"));
        QVERIFY(QDir().mkpath(logRoot + QStringLiteral("/2001.05.9")));
        // F is set and used in the same shell command, so each setup can name the log file as "$F"
        // and the same text serves for both halves of the test.
        QVERIFY(HostFixture::sh(QStringLiteral("F=%1; %2").arg(logFile(QStringLiteral("2001.05.9")), setUp)));
        {
            const Watchdog watchdog("choosing a day with a hostile log file");
            Viewer viewer;
            QCOMPARE(viewer.rows(), QStringList{todayLine});
            QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
            // An unreadable log keeps today's row in the table. A readable one without a whole
            // line is loaded and empties it.
            QCOMPARE(viewer.rows(), readable ? QStringList() : QStringList{todayLine});
            // A day whose log cannot be read can still be chosen for deletion.
            QVERIFY(viewer.deleteButton()->isEnabled());
        }
        QCOMPARE(kindOf(logFile(QStringLiteral("2001.05.9"))), kind);

        // As today's log: opening the viewer neither hangs nor replaces it.
        QVERIFY(HostFixture::sh(
            QStringLiteral("rm -rf /root/.Aeriso/logs/%1/log.txt; F=%2; %3").arg(today(), logFile(today()), setUp)));
        {
            const Watchdog watchdog("opening the viewer on a hostile log file");
            Viewer viewer;
            QCOMPARE(viewer.shownDay(), today());
            QCOMPARE(viewer.rows(), QStringList());
        }
        QCOMPARE(kindOf(logFile(today())), kind);
        // In the row that writes the outside file, its line must be unchanged. In the other rows
        // the file must not exist: if the viewer had made it through the dangling link, its
        // content would not match.
        if (QFileInfo::exists(QStringLiteral("/root/outside.txt")))
            QCOMPARE(TestFiles::contentOf(QStringLiteral("/root/outside.txt")),
                     QByteArray("Outside|1765800000|not ours|0\n"));
        else
            QVERIFY(!setUp.contains(QStringLiteral("printf")));
    }

    void hugeLogReadUpToTheBound()
    {
        // 200,000 lines of exactly 100 bytes: 20,000,000 bytes. The viewer
        // reads 16 MiB (16,777,216 bytes), that is 167,772 whole lines; the
        // 167,773rd is cut by the bound and left out.
        QByteArray content;
        content.reserve(20000000);
        for (int i = 0; i < 200000; ++i) {
            // The first part takes 7 + 10 + 6 + 6 + 1 = 30 bytes. The dots fill up to 97 (99 - 2 -
            // 30 = 67 of them), and the ending of 3 bytes makes 100. The padded number gives each
            // line the same length and shows which row it became.
            QByteArray line = "Aeriso|" + noon + "|line " + QByteArray::number(i).rightJustified(6, '0') + ' ';
            line.append(QByteArray(99 - 2 - line.size(), '.'));
            line.append("|0\n");
            content.append(line);
        }
        QCOMPARE(content.size(), 20000000);
        QVERIFY(putLog(QStringLiteral("2001.05.9"), content));
        // Lets go of the 20 million bytes before the viewer loads its own share.
        content = QByteArray();
        Viewer viewer;
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        QCOMPARE(viewer.model()->rowCount(), 167772);
        QVERIFY(viewer.cell(0, 3).toString().startsWith(QStringLiteral("line 000000 ")));
        // Rows count from 0, so this is the last of the 167,772. Its text shows that no line was
        // lost or doubled on the way.
        QVERIFY(viewer.cell(167771, 3).toString().startsWith(QStringLiteral("line 167771 ")));
    }

    void deletingNeverLeavesTheLogFolder()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|old|0\n"));
        QVERIFY(putLog(QStringLiteral("2001.05.10"), "Aeriso|" + noon + "|older|0\n"));
        QVERIFY(putLog(today(), QByteArray()));
        QVERIFY(HostFixture::sh(QStringLiteral("mkdir -p /root/outside/day && echo keep > /root/outside/day/log.txt"
                                               " && echo keep > /root/outside.txt")));
        Viewer viewer;

        // The chosen day's folder is swapped for a link after it was listed.
        QVERIFY(viewer.choose(QStringLiteral("2001.05.9")));
        QVERIFY(HostFixture::sh(
            QStringLiteral("rm -rf %1/2001.05.9 && ln -s /root/outside/day %1/2001.05.9").arg(logRoot)));
        viewer.clickDelete();
        QCOMPARE(TestFiles::contentOf(QStringLiteral("/root/outside/day/log.txt")), QByteArray("keep\n"));
        // The link that took the folder's place is neither followed nor removed, and it no longer
        // counts as a day.
        QCOMPARE(kindOf(logRoot + QStringLiteral("/2001.05.9")), QStringLiteral("symbolic link"));
        QCOMPARE(viewer.days(), (QStringList{"2001.05.10", today()}));

        // A log file that is a link: the link goes, its target stays.
        QVERIFY(HostFixture::sh(
            QStringLiteral("rm %1/2001.05.10/log.txt && ln -s /root/outside.txt %1/2001.05.10/log.txt").arg(logRoot)));
        // The log is a link now and is not read, but the day itself is still a real folder and can
        // be deleted.
        QVERIFY(viewer.choose(QStringLiteral("2001.05.10")));
        viewer.clickDelete();
        QCOMPARE(TestFiles::contentOf(QStringLiteral("/root/outside.txt")), QByteArray("keep\n"));
        QCOMPARE(kindOf(logRoot + QStringLiteral("/2001.05.10")), QStringLiteral("missing"));
        QCOMPARE(viewer.days(), QStringList{today()});

        // A day name that would lead out of the log folder is no day.
        viewer.dialog.AddRowsToTable(QStringLiteral("../../outside/day"));
        QCOMPARE(viewer.days(), QStringList{today()});
        QCOMPARE(viewer.shownDay(), today());
        QCOMPARE(viewer.rows(), QStringList());
        QCOMPARE(TestFiles::contentOf(QStringLiteral("/root/outside/day/log.txt")), QByteArray("keep\n"));
    }

    void translatedTexts_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QStringList>("texts"); // title, date, delete, exit
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("types"); // OK, ERROR, INFO
        QTest::newRow("English") << "app_en" << QStringList{"Logs", "Date:", "Delete", "Exit"}
                                 << QStringList{"Type", "Send", "Time", "Messeger"}
                                 << QStringList{"Ok", "Error", "Info"};
        QTest::newRow("Russian") << "app_ru" << QStringList{"Журнал", "Дата:", "Удалить", "Закрыть"}
                                 << QStringList{"Тип", "Отправитель", "Время", "Сообщение"}
                                 << QStringList{"Ok", "Ошибка", "Инфо"};
        QTest::newRow("Chinese") << "app_zh" << QStringList{"日志", "日期：", "删除", "关闭"}
                                 << QStringList{"类型", "发送者", "时间", "消息"}
                                 << QStringList{"成功", "错误", "信息"};
        // The texts as they stand in the source. They differ from the Russian catalogue in the
        // delete button and the type names, so this row cannot pass with that catalogue still
        // installed.
        QTest::newRow("no catalogue") << "" << QStringList{"Журнал", "Дата:", "Стереть", "Закрыть"}
                                      << QStringList{"Тип", "Отправитель", "Время", "Сообщение"}
                                      << QStringList{"OK", "ERROR", "INFO"};
    }
    void translatedTexts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, types);
        // Types 1, 2 and 0 in this order, to match the order of the "types" column.
        QVERIFY(putLog(today(), "A|" + noon + "|m|1\nA|" + noon + "|m|2\nA|" + noon + "|m|0\n"));
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            // Installed before the viewer is built, so that its texts are translated from the
            // start.
            QCoreApplication::installTranslator(&translator);
        }
        Viewer viewer;
        // All texts are collected first and the translator is removed before the first comparison.
        // A failed comparison returns at once and would otherwise skip the removal.
        const QStringList shown = {viewer.dialog.windowTitle(), viewer.child<QLabel>("LabelLogWindowDataSet")->text(),
                                   viewer.deleteButton()->text(), viewer.child<QPushButton>("ExitLogButton")->text()};
        const QStringList shownHeaders = viewer.headers();
        const QStringList shownTypes = {viewer.cell(0, 0).toString(), viewer.cell(1, 0).toString(),
                                        viewer.cell(2, 0).toString()};
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(shown, texts);
        QCOMPARE(shownHeaders, headers);
        QCOMPARE(shownTypes, types);
    }

    void logActionOpensTheViewer()
    {
        QVERIFY(putLog(QStringLiteral("2001.05.9"), "Aeriso|" + noon + "|old|0\n"));
        ProgramWindow window;
        window.show();
        QString title;
        QStringList days;
        bool parentless = false;
        // Triggering the action does not return while the modal viewer is open. The timer is
        // therefore set beforehand and fires inside the viewer's own event loop. The results are
        // copied into locals, since the viewer may be gone once trigger() is back.
        QTimer::singleShot(0, &window, [&] {
            if (auto *viewer = qobject_cast<LogSystem *>(QApplication::activeModalWidget())) {
                title = viewer->windowTitle();
                parentless = viewer->parent() == nullptr;
                const auto *chooser = viewer->findChild<QComboBox *>(QStringLiteral("DataChooser"));
                for (int i = 0; i < chooser->count(); ++i)
                    days.append(chooser->itemText(i));
                // Ends the viewer's event loop; without it trigger() would not return.
                viewer->reject();
            }
        });
        window.findChild<QAction *>(QStringLiteral("Log"))->trigger();
        // Stays empty if the active modal window was not the log viewer, so this check also proves
        // that the viewer opened at all.
        QCOMPARE(title, QStringLiteral("Журнал"));
        QVERIFY(parentless);
        QCOMPARE(days, (QStringList{"2001.05.9", today()}));
    }
};

// Makes the main function, with a QApplication because widgets are used. The class is declared in
// a source file, so its moc output has to be included below it.
QTEST_MAIN(TestLogSystem)
#include "tst_logsystem.moc"
