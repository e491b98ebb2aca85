#include "../TestLog.h"
#include "log/LogWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestLogWriter : public QObject
{
    Q_OBJECT

private:
    static QByteArray readLog(const QString &root, const QDate &day)
    {
        QFile file(root + QLatin1Char('/') + EventLog::dayFolderName(day) + QStringLiteral("/log.txt"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void dayFolderName_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("single-digit day") << QDate(2026, 3, 5) << QStringLiteral("2026.03.5");
        QTest::newRow("two-digit day") << QDate(2026, 12, 15) << QStringLiteral("2026.12.15");
        QTest::newRow("new year") << QDate(2027, 1, 1) << QStringLiteral("2027.01.1");
        QTest::newRow("leap day") << QDate(2028, 2, 29) << QStringLiteral("2028.02.29");
    }
    void dayFolderName()
    {
        QFETCH(QDate, day);
        QFETCH(QString, name);
        QCOMPARE(EventLog::dayFolderName(day), name);
    }

    void line_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("expected");
        QTest::newRow("info") << QStringLiteral("Aeriso") << qint64(1765782000) << QStringLiteral("Programm closed")
                              << 0 << QStringLiteral("Aeriso|1765782000|Programm closed|0");
        QTest::newRow("success") << QStringLiteral("Options") << qint64(5) << QStringLiteral("Configs created succesfully.")
                                 << 1 << QStringLiteral("Options|5|Configs created succesfully.|1");
        // Placeholders inside a field are text, never substituted again.
        QTest::newRow("percent in fields") << QStringLiteral("%2") << qint64(7) << QStringLiteral("100% %1 %4") << 2
                                           << QStringLiteral("%2|7|100% %1 %4|2");
        QTest::newRow("separator in message") << QStringLiteral("Programm") << qint64(1) << QStringLiteral("a|b") << 0
                                              << QStringLiteral("Programm|1|a|b|0");
        QTest::newRow("utf-8 text") << QStringLiteral("Aeriso") << qint64(2)
                                    << QStringLiteral("Программа завершила работу") << 0
                                    << QStringLiteral("Aeriso|2|Программа завершила работу|0");
    }
    void line()
    {
        QFETCH(QString, sender);
        QFETCH(qint64, time);
        QFETCH(QString, message);
        QFETCH(int, type);
        QFETCH(QString, expected);
        QCOMPARE(EventLog::line(sender, time, message, static_cast<EventLog::Type>(type)), expected);
    }

    void lineNowUsesCurrentTime()
    {
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QStringList fields = EventLog::lineNow(QStringLiteral("A"), QStringLiteral("m"), EventLog::Type::Info)
                                       .split(QLatin1Char('|'));
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(fields.size(), 4);
        QVERIFY(fields[1].toLongLong() >= before && fields[1].toLongLong() <= after);
    }

    void firstLineCreatesFoldersPrivately()
    {
        QTemporaryDir home;
        const mode_t oldMask = umask(022);
        const QString root = home.path() + QStringLiteral("/.Aeriso/logs");
        const QDate day(2026, 3, 5);
        QVERIFY(EventLog::append(root, day, QStringLiteral("Aeriso|1|Programm loaded and ready|0")));
        umask(oldMask);

        QCOMPARE(readLog(root, day), QByteArray("Aeriso|1|Programm loaded and ready|0\n"));
        QVERIFY(QFileInfo(root + QStringLiteral("/2026.03.5")).isDir());
        // The program's folder holds the passphrase too: nobody else may enter it.
        QCOMPARE(TestLog::modeOf(home.path() + QStringLiteral("/.Aeriso")), 0700);
    }

    void appendsWithoutTruncating()
    {
        QTemporaryDir home;
        const QString root = home.path() + QStringLiteral("/logs");
        const QDate day(2026, 12, 15);
        QVERIFY(EventLog::append(root, day, QStringLiteral("one")));
        QVERIFY(EventLog::append(root, day, QStringLiteral("two")));
        QCOMPARE(readLog(root, day), QByteArray("one\ntwo\n"));
    }

    void writtenAsGiven_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("line feeds removed, nothing in their place")
            << QStringLiteral("Activate|1|AP is running!\n|1\n") << QByteArray("Activate|1|AP is running!|1\n");
        QTest::newRow("only line feeds") << QStringLiteral("\n\n") << QByteArray("\n");
        QTest::newRow("empty line") << QString() << QByteArray("\n");
        QTest::newRow("three fields unchecked") << QStringLiteral("a|b|c") << QByteArray("a|b|c\n");
        QTest::newRow("carriage return kept") << QStringLiteral("a\r\nb") << QByteArray("a\rb\n");
        QTest::newRow("utf-8") << QStringLiteral("Aeriso|1|程序已关闭|0") << QByteArray("Aeriso|1|程序已关闭|0\n");
    }
    void writtenAsGiven()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, written);
        QTemporaryDir home;
        const QDate day(2026, 6, 1);
        QVERIFY(EventLog::append(home.path(), day, text));
        QCOMPARE(readLog(home.path(), day), written);
    }

    void eachDayHasItsOwnFile()
    {
        QTemporaryDir home;
        // The last second of one day and the first of the next.
        QVERIFY(EventLog::append(home.path(), QDate(2026, 12, 31), QStringLiteral("late")));
        QVERIFY(EventLog::append(home.path(), QDate(2027, 1, 1), QStringLiteral("early")));
        QCOMPARE(readLog(home.path(), QDate(2026, 12, 31)), QByteArray("late\n"));
        QCOMPARE(readLog(home.path(), QDate(2027, 1, 1)), QByteArray("early\n"));
    }

    void unwritableRootLosesTheLine()
    {
        QTemporaryDir home;
        QFile blocker(home.path() + QStringLiteral("/logs"));
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        QVERIFY(!EventLog::append(blocker.fileName(), QDate(2026, 1, 2), QStringLiteral("lost")));
    }
};

QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
