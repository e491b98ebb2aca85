// What the program refuses among its own files (a settings file that is a
// link, a log folder that is a link) reaches the user once, in a warning box
// that appears after the window is shown and blocks nothing. A process of its
// own: a refused store stays refused for the rest of the run.
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"

#include "gui/MainWindow.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <memory>

using namespace HostFixture;

class TestWindowWarnings : public QObject
{
    Q_OBJECT

private:
    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static QList<QMessageBox *> boxes(const MainWindow &window) { return window.findChildren<QMessageBox *>(); }

    std::unique_ptr<MainWindow> m_window;

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QDir(Settings::programFolder).removeRecursively();
    }
    void cleanupTestCase() { m_window.reset(); }

    void refusedSettingsFileShownOnceAfterShow()
    {
        const QString outside = QStringLiteral("/etc/aeriso-outside.conf");
        const QByteArray kept("[AP]\nSSID=Outside\n");
        QVERIFY(QDir().mkpath(Settings::programFolder));
        QVERIFY(writeFile(outside, kept));
        QVERIFY(QFile::link(outside, Settings::mainStorePath));

        m_window = std::make_unique<ProgramWindow>();
        // Building the window shows nothing and waits for nobody.
        QVERIFY(!QApplication::activeModalWidget());
        QTest::qWait(200);
        QVERIFY(boxes(*m_window).isEmpty());

        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_COMPARE(boxes(*m_window).size(), 1);
        QMessageBox *box = boxes(*m_window).constFirst();
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QVERIFY(!box->isModal());
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY2(box->text().contains(Settings::mainStorePath), qPrintable(box->text()));
        // Taken from the list: nothing left to show.
        QVERIFY(Settings::takeWarnings().isEmpty());

        // The window goes on working behind the box.
        QVERIFY(WindowReadings::call(*m_window, "checkStatus"));
        QVERIFY(WindowReadings::call(*m_window, "ClientPriseUpdate"));
        QCOMPARE(boxes(*m_window).size(), 1);

        box->close();
        QTRY_VERIFY(boxes(*m_window).isEmpty());
        // Once: more work, more log lines, no second box.
        QVERIFY(WindowReadings::call(*m_window, "checkStatus"));
        m_window->LogSystemAppend(
            EventLog::lineNow(QStringLiteral("Test"), QStringLiteral("one more"), EventLog::Type::Info));
        QTest::qWait(200);
        QVERIFY(boxes(*m_window).isEmpty());

        QVERIFY(QFileInfo(Settings::mainStorePath).isSymLink());
        QCOMPARE(contentOf(outside), kept);
    }

    // A problem that comes up while the window is open is shown then.
    void logProblemShownWhileOpen()
    {
        QVERIFY(m_window && m_window->isVisible());
        const QString outside = QStringLiteral("/etc/aeriso-outside-logs");
        QVERIFY(QDir().mkpath(outside));
        QDir(EventLog::logRoot).removeRecursively();
        QVERIFY(QFile::link(outside, EventLog::logRoot));

        m_window->LogSystemAppend(
            EventLog::lineNow(QStringLiteral("Test"), QStringLiteral("lost"), EventLog::Type::Info));
        QTRY_COMPARE(boxes(*m_window).size(), 1);
        QMessageBox *box = boxes(*m_window).constFirst();
        QTRY_VERIFY(box->isVisible());
        QVERIFY(!box->isModal());
        QVERIFY2(box->text().contains(EventLog::logRoot), qPrintable(box->text()));
        QVERIFY(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

        // The next problem joins the open box instead of opening another.
        Settings::warnOnce(QStringLiteral("test topic"), [] { return QStringLiteral("A later problem."); });
        m_window->LogSystemAppend(
            EventLog::lineNow(QStringLiteral("Test"), QStringLiteral("lost"), EventLog::Type::Info));
        QCOMPARE(boxes(*m_window).size(), 1);
        QVERIFY2(box->text().contains(EventLog::logRoot) && box->text().endsWith(QLatin1String("A later problem.")),
                 qPrintable(box->text()));

        // The box goes with the window.
        const QPointer<QMessageBox> watched(box);
        m_window.reset();
        QVERIFY(watched.isNull());
    }
};

QTEST_MAIN(TestWindowWarnings)
#include "tst_windowwarnings.moc"
