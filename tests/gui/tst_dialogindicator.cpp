#include "support/SandboxRecord.h"
#include "support/SequenceFixture.h"

#include "gui/DialogIndicator.h"
#include "host/Daemons.h"
#include "host/UndoRecord.h"
#include "settings/Settings.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>

// The progress dialog: its form, the worker it starts, what it shows and
// relays, and when it may be closed.
class TestDialogIndicator : public QObject
{
    Q_OBJECT

private:
    static QPushButton *closeButton(DialogIndicator &dialog)
    {
        return dialog.findChild<QPushButton *>(QStringLiteral("ExitDialog"));
    }
    static QLabel *stepLabel(DialogIndicator &dialog) { return dialog.findChild<QLabel *>(QStringLiteral("Log")); }
    static QProgressBar *bar(DialogIndicator &dialog)
    {
        return dialog.findChild<QProgressBar *>(QStringLiteral("ProgressDo"));
    }
    // Tries every way a user has of closing the window: Escape, the window's
    // close control, reject.
    static void tryToClose(DialogIndicator &dialog)
    {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        dialog.reject();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(SequenceFixture::saveRealScripts());
    }
    void init()
    {
        QVERIFY(SequenceFixture::reset());
        QDir(Settings::programFolder).removeRecursively();
    }
    void cleanupTestCase() { SequenceFixture::reset(); }

    void form()
    {
        AccessPoint accessPoint;
        DialogIndicator dialog(accessPoint);
        QCOMPARE(dialog.objectName(), QStringLiteral("DialogIndicator"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Working..."));
        QCOMPARE(dialog.size(), QSize(393, 110));
        QCOMPARE(dialog.minimumSize(), QSize(393, 110));
        QCOMPARE(dialog.maximumSize(), QSize(393, 110));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QCOMPARE(dialog.contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!dialog.isSizeGripEnabled());
        QCOMPARE(dialog.parent(), nullptr);

        QPushButton *button = closeButton(dialog);
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("Выход"));
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->geometry(), QRect(130, 80, 121, 24));
        QCOMPARE(button->maximumSize(), QSize(500, 16777215));

        auto *holder = dialog.findChild<QWidget *>(QStringLiteral("layoutWidget"));
        QVERIFY(holder);
        QCOMPARE(holder->geometry(), QRect(0, 10, 391, 61));
        QLayout *layout = holder->layout();
        QCOMPARE(layout->objectName(), QStringLiteral("verticalLayout"));
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(layout->itemAt(0)->widget(), stepLabel(dialog));
        QCOMPARE(layout->itemAt(1)->widget(), bar(dialog));

        QCOMPARE(stepLabel(dialog)->text(), QString());
        QCOMPARE(stepLabel(dialog)->alignment(), Qt::AlignCenter);
        QCOMPARE(bar(dialog)->value(), 0);
        QVERIFY(!dialog.isWorking());
        QCOMPARE(dialog.worker(), nullptr);
    }

    void formTexts_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("English") << "app_en"
                                 << "Working..."
                                 << "Close"
                                 << "Process...";
        QTest::newRow("Russian") << "app_ru"
                                 << "Выполняется..."
                                 << "Закрыть"
                                 << "Process...";
        QTest::newRow("Chinese") << "app_zh"
                                 << "正在执行..."
                                 << "关闭"
                                 << "处理中...";
    }
    void formTexts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, title);
        QFETCH(QString, button);
        QFETCH(QString, placeholder);
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        AccessPoint accessPoint;
        DialogIndicator dialog(accessPoint);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(closeButton(dialog)->text(), button);
        // The label's form text, cleared as the dialog opens.
        QCOMPARE(translator.translate("DialogIndicator", "Process..."), placeholder);
        QCOMPARE(stepLabel(dialog)->text(), QString());
    }

    // A failing activation (an interface that never comes up): the dialog
    // refuses to close while it runs, shows where it stopped, every log line
    // reaches the access point's one road to the log unchanged, and the
    // dialog closes with its button afterwards. The worker is
    // deleted once its run has ended.
    void failedActivation()
    {
        SettingsStore().setValue(Settings::Key::Drive, QStringLiteral("wired"));
        QVERIFY(SequenceFixture::installIdleIfconfig());
        const QByteArray path = qgetenv("PATH");
        const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
        qputenv("PATH", (SequenceFixture::records + QStringLiteral("/bin:")).toUtf8() + path);
        AccessPoint accessPoint;
        DialogIndicator dialog(accessPoint);
        QSignalSpy ended(&dialog, &DialogIndicator::to_Mainwindow);
        QSignalSpy relayed(&accessPoint, &AccessPoint::logLine);
        dialog.StartThread(AccessPoint::Sequence::Activate);
        QPointer<QObject> worker = dialog.worker();
        QVERIFY(worker);
        // The worker runs on the access point's thread, not on this one.
        QVERIFY(worker->thread() != QThread::currentThread());
        QSignalSpy sent(worker.data(), SIGNAL(toLog(QString)));
        QSignalSpy done(worker.data(), SIGNAL(done()));
        bool deleted = false;
        connect(
            worker, &QObject::destroyed, this, [&] { deleted = done.count() == 1; }, Qt::DirectConnection);
        QVERIFY(dialog.isWorking());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        tryToClose(dialog);
        QVERIFY(dialog.isVisible());
        QVERIFY(!closeButton(dialog)->isEnabled());

        QVERIFY(ended.wait(20000));
        QCOMPARE(ended.count(), 1);
        QVERIFY(!dialog.isWorking());
        QVERIFY(closeButton(dialog)->isEnabled());
        QCOMPARE(stepLabel(dialog)->text(), QStringLiteral("The device is not ready for use!"));
        QCOMPARE(bar(dialog)->value(), 20);
        QTRY_VERIFY(worker.isNull());
        QVERIFY(deleted);
        // Two step lines, the error line, the report that what the run
        // changed was put back (the idle ifconfig set no address, so none is
        // claimed as removed), the closing line.
        QCOMPARE(relayed.count(), 5);
        QCOMPARE(relayed, sent);
        QVERIFY(relayed.at(3).at(0).toString().endsWith(
            QLatin1String("|The activation failed: what it had changed on the host has been put back.|0")));
        QVERIFY(relayed.at(4).at(0).toString().endsWith(QLatin1String("|Activation sequence is completed|0")));

        QTest::mouseClick(closeButton(dialog), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // As the main window runs it: the blocking loop, Escape refused while
    // the worker runs, the close button once it has ended. The record holds
    // an activation's forwarding entry (so the access point is no access
    // point that is down already), dnsmasq stops at its first stop command (a
    // second's pause), hostapd is not running, so the deactivation ends at
    // 100 %.
    void deactivationInItsOwnLoop()
    {
        QVERIFY(HostFixture::bringUpWireless());
        QVERIFY(HostFixture::startDnsmasq());
        QVERIFY(UndoRecord::add({Daemons::Undo::forwarding, {QStringLiteral("0")}}));
        AccessPoint accessPoint;
        DialogIndicator dialog(accessPoint);
        QSignalSpy ended(&dialog, &DialogIndicator::to_Mainwindow);
        QSignalSpy relayed(&accessPoint, &AccessPoint::logLine);
        dialog.StartThread(AccessPoint::Sequence::Deactivate);
        QVERIFY(dialog.worker());
        bool stayedOpen = false;
        QTimer::singleShot(0, &dialog, [&] {
            tryToClose(dialog);
            stayedOpen = dialog.isVisible() && dialog.isWorking();
        });
        QTimer poll;
        connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (closeButton(dialog)->isEnabled() && relayed.count() == 5)
                QTest::mouseClick(closeButton(dialog), Qt::LeftButton);
        });
        poll.start(20);
        QTimer::singleShot(20000, &dialog, [&] { dialog.done(100); }); // a way out should the run hang
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(stayedOpen);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(stepLabel(dialog)->text(), QStringLiteral("AP successfully deactivated"));
        QCOMPARE(bar(dialog)->value(), 100);
        QCOMPARE(relayed.count(), 5);
        QVERIFY(relayed.at(4).at(0).toString().endsWith(QLatin1String("|Shutdown sequence is completed|0")));
        QTRY_COMPARE(dialog.worker(), nullptr);
        QVERIFY(!SequenceFixture::daemonRuns(QStringLiteral("dnsmasq")));
    }

    // After the end, Escape closes the dialog like the button does.
    void escapeClosesAfterTheEnd()
    {
        SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan7"));
        AccessPoint accessPoint;
        DialogIndicator dialog(accessPoint);
        QSignalSpy ended(&dialog, &DialogIndicator::to_Mainwindow);
        dialog.StartThread(AccessPoint::Sequence::Activate);
        dialog.show();
        QVERIFY(ended.wait(20000));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // While the access point runs a sequence, a dialog starts no second one
    // and has nothing to wait for.
    void busyAccessPointStartsNothing()
    {
        SettingsStore().setValue(Settings::Key::Iface, QStringLiteral("wlan7"));
        AccessPoint accessPoint;
        QSignalSpy finished(&accessPoint, &AccessPoint::finished);
        QVERIFY(accessPoint.activate());
        DialogIndicator dialog(accessPoint);
        dialog.StartThread(AccessPoint::Sequence::Deactivate);
        QCOMPARE(dialog.worker(), nullptr);
        QVERIFY(!dialog.isWorking());
        dialog.show();
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).value<AccessPoint::Outcome>(), AccessPoint::Outcome::Failed);
    }
};

QTEST_MAIN(TestDialogIndicator)
#include "tst_dialogindicator.moc"
