// The owner's actions on the clients table, with the real hostapd in the
// sandbox: hostapd drives wlan0 with its wired driver and two clients in the
// client namespace are its stations (see WiredStations); the lease file names
// them as dnsmasq would.

#include "support/BoxWatcher.h"
#include "support/SandboxRecord.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/WiredStations.h"

#include "config/Masks.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "host/Daemons.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QString tablet = QStringLiteral("02:aa:00:00:00:07");
const QString laptop = QStringLiteral("02:aa:00:00:00:08");

// Writes the lease file with one line per (mac, ip, name); name "*" is none.
bool writeLeases(const QList<QStringList> &clients)
{
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 3600;
    QByteArray text;
    for (const QStringList &client : clients)
        text += QStringLiteral("%1 %2 %3 %4 *\n").arg(expiry).arg(client[0], client[1], client[2]).toUtf8();
    return QDir().mkpath(QStringLiteral("/var/lib/misc")) && HostFixture::writeFile(Daemons::Dnsmasq::leaseFile, text);
}

// The lines the client list and the actions on clients logged, without their time.
QStringList clientLines()
{
    return TestLog::senderLines(QStringLiteral("Clients"));
}

} // namespace

class TestClientActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> m_window;

    QTableWidget *table() const { return m_window->findChild<QTableWidget *>(QStringLiteral("Clients")); }
    QPushButton *button(const char *name) const
    {
        return m_window->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    bool refresh() const { return QMetaObject::invokeMethod(m_window.get(), "ClientPriseUpdate"); }
    // The row of the client with address `mac`; -1 when it is not listed.
    int rowOf(const QString &mac) const
    {
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (table()->item(row, 2) && table()->item(row, 2)->text() == mac)
                return row;
        }
        return -1;
    }
    QString chosenMac() const
    {
        const QList<QTableWidgetItem *> chosen = table()->selectedItems();
        return chosen.isEmpty() ? QString() : table()->item(chosen.first()->row(), 2)->text();
    }
    bool actionsEnabled() const
    {
        return button("DisconnectClient")->isEnabled() && button("BlockClient")->isEnabled();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(WiredStations::addClient(QStringLiteral("sta7"), tablet));
        QVERIFY(WiredStations::addClient(QStringLiteral("sta8"), laptop));
        QDir(Settings::programFolder).removeRecursively();
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
        // The file in use names the control interface and reads no deny file.
        QVERIFY(WiredStations::startHostapd(Masks::targetFile(Masks::Hostapd)));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta8")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), (QStringList{tablet, laptop}), 5000);
        QVERIFY(writeLeases({{tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")},
                             {laptop, QStringLiteral("192.168.112.8"), QStringLiteral("*")}}));

        m_window = std::make_unique<ProgramWindow>();
        // The list is refreshed by the tests alone: no join or leave line of
        // a timed refresh comes between an action and its line.
        m_window->findChild<QTimer *>(QStringLiteral("clientTimer"))->stop();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        QVERIFY(refresh());
        QCOMPARE(table()->rowCount(), 2);
        QCOMPARE(table()->item(rowOf(tablet), 5)->text(), QStringLiteral("yes"));
        QCOMPARE(table()->item(rowOf(laptop), 5)->text(), QStringLiteral("yes"));
    }

    void cleanupTestCase()
    {
        m_window.reset();
        WiredStations::stopHostapd();
        WiredStations::removeClient(QStringLiteral("sta7"));
        WiredStations::removeClient(QStringLiteral("sta8"));
    }

    // Nothing chosen, nothing to act on; the context menu opened over a row
    // chooses it and offers both actions; Disconnect sends the client away.
    void contextMenuDisconnects()
    {
        table()->clearSelection();
        QVERIFY(!button("DisconnectClient")->isEnabled());
        QVERIFY(!button("BlockClient")->isEnabled());

        const int row = rowOf(tablet);
        const QPoint over = table()->visualItemRect(table()->item(row, 0)).center();
        emit table()->customContextMenuRequested(over);
        auto *menu = m_window->findChild<QMenu *>(QStringLiteral("clientMenu"));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(chosenMac(), tablet);
        QVERIFY(actionsEnabled());
        QStringList offered;
        for (const QAction *action : menu->actions())
            offered.append(action->text());
        QCOMPARE(offered, (QStringList{QStringLiteral("Disconnect"), QStringLiteral("Block")}));
        menu->close();
        menu->actions().constFirst()->trigger();

        const QString line = QStringLiteral("kitchen-tablet (02:aa:00:00:00:07) was disconnected.");
        QCOMPARE(m_window->statusBar()->currentMessage(), line);
        QCOMPARE(clientLines(), QStringList{QStringLiteral("Clients|") + line + QStringLiteral("|1")});
        // hostapd lets a station go a few seconds after sending it away: the
        // next test waits for that together with the block's.
    }

    // Block asks first; No changes nothing. Yes puts the address on the
    // blocked list, tells the running hostapd, which sends the client away,
    // makes the file in use read the deny file, and takes the row away.
    // hostapd's list is empty after: the client disconnected in the test
    // above is gone too.
    void blockAsksThenBlocks()
    {
        table()->selectRow(rowOf(laptop));
        QCOMPARE(chosenMac(), laptop);
        {
            BoxWatcher boxes({QMessageBox::No});
            button("BlockClient")->click();
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral(
                                        "Block 02:aa:00:00:00:08? The access point sends it away and refuses it "
                                        "until you let it back in (Options, Clients).")});
        }
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), QStringList());
        QCOMPARE(WiredStations::denied(), QStringList());
        QCOMPARE(table()->rowCount(), 2);

        const int linesBefore = clientLines().size();
        {
            BoxWatcher boxes({QMessageBox::Yes});
            button("BlockClient")->click();
            QCOMPARE(boxes.seen.size(), 1);
        }
        const QString line =
            QStringLiteral("02:aa:00:00:00:08 is blocked: the access point refuses it until it is let back in.");
        // The file in use is none the program wrote: it is kept first, and
        // the lines it lacks are added to it, each said in the log.
        QCOMPARE(clientLines().mid(linesBefore),
                 (QStringList{QStringLiteral("Clients|Aeriso did not write /etc/hostapd/hostapd.conf: the file found "
                                             "there is kept as /etc/hostapd/hostapd.conf.aeriso-orig, readable by "
                                             "root only.|0"),
                              QStringLiteral("Clients|Aeriso added the lines the client settings need at the end of "
                                             "/etc/hostapd/hostapd.conf: macaddr_acl=0, "
                                             "deny_mac_file=/etc/hostapd/aeriso.deny.|0"),
                              QStringLiteral("Clients|") + line + QStringLiteral("|1")}));
        QCOMPARE(m_window->statusBar()->currentMessage(), line);
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), QStringList{laptop});
        QCOMPARE(WiredStations::denied(), QStringList{laptop});
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(rowOf(laptop), -1);
        QVERIFY(chosenMac().isEmpty());
        QVERIFY(!actionsEnabled());
        QCOMPARE(TestFiles::contentOf(Masks::targetFile(Masks::Hostapd)),
                 WiredStations::config + "macaddr_acl=0\ndeny_mac_file=/etc/hostapd/aeriso.deny\n");
        QCOMPARE(TestFiles::contentOf(Masks::targetFile(Masks::Hostapd) + QStringLiteral(".aeriso-orig")),
                 WiredStations::config);
        // Both gone: the one disconnected before and the one blocked now.
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), QStringList(), 15000);
    }

    // "Let back in" in the options window goes through the same road: the
    // running hostapd hears it at once, and the client may join again (as
    // may the one disconnected).
    void letBackFromTheOptions()
    {
        QStringList shownList;
        bool done = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *options = qobject_cast<OptionsWindow *>(QApplication::activeModalWidget());
            if (!options || done)
                return;
            done = true;
            auto *list = options->findChild<QListWidget *>(QStringLiteral("BlockedList"));
            for (int row = 0; row < list->count(); ++row)
                shownList.append(list->item(row)->text());
            list->setCurrentRow(0);
            options->findChild<QPushButton *>(QStringLiteral("LetBack"))->click();
            for (int row = 0; row < list->count(); ++row)
                shownList.append(QStringLiteral("after: ") + list->item(row)->text());
            options->reject();
        });
        poll.start();
        const int linesBefore = clientLines().size();
        m_window->findChild<QAction *>(QStringLiteral("OptW"))->trigger();
        QVERIFY(done);
        QCOMPARE(shownList, QStringList{laptop});
        QCOMPARE(clientLines().mid(linesBefore),
                 QStringList{QStringLiteral("Clients|02:aa:00:00:00:08 is let back in: it may join the access point "
                                            "again.|1")});
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), QStringList());
        QCOMPARE(WiredStations::denied(), QStringList());
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta8")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), (QStringList{tablet, laptop}), 5000);
        QVERIFY(refresh());
        QCOMPARE(table()->item(rowOf(laptop), 5)->text(), QStringLiteral("yes"));
    }

    // The choice stays on its client when rows move, and goes when the
    // client leaves the list: an action never falls on another client.
    void choiceFollowsTheClient()
    {
        QVERIFY(writeLeases({{tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")},
                             {laptop, QStringLiteral("192.168.112.8"), QStringLiteral("*")}}));
        QVERIFY(refresh());
        table()->selectRow(rowOf(laptop));
        QCOMPARE(table()->selectedItems().first()->row(), 1);
        QVERIFY(writeLeases({{laptop, QStringLiteral("192.168.112.8"), QStringLiteral("*")},
                             {tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")}}));
        QVERIFY(refresh());
        QCOMPARE(rowOf(laptop), 0);
        QCOMPARE(chosenMac(), laptop);
        QVERIFY(actionsEnabled());
        QVERIFY(writeLeases({{tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")}}));
        QVERIFY(refresh());
        QCOMPARE(table()->rowCount(), 1);
        QVERIFY(chosenMac().isEmpty());
        QVERIFY(!actionsEnabled());
    }

    // With hostapd gone, Disconnect says why in a warning box and the log.
    void failureIsShown()
    {
        QVERIFY(WiredStations::stopHostapd());
        table()->selectRow(rowOf(tablet));
        const int linesBefore = clientLines().size();
        BoxWatcher boxes;
        button("DisconnectClient")->click();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
        QVERIFY2(boxes.seen.first().text.startsWith(
                     QStringLiteral("kitchen-tablet (02:aa:00:00:00:07) could not be disconnected: /run/hostapd/")),
                 qPrintable(boxes.seen.first().text));
        const QStringList lines = clientLines().mid(linesBefore);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines.first(), QStringLiteral("Clients|") + boxes.seen.first().text + QStringLiteral("|2"));
    }
};

QTEST_MAIN(TestClientActions)
#include "tst_clientactions.moc"
