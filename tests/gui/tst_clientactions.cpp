// The owner's actions on the clients table, with the real hostapd in the
// sandbox: hostapd drives wlan0 with its wired driver and two clients in the
// client namespace are its stations (see WiredStations); the lease file names
// them as dnsmasq would. The access point is up: wlan0 with its address, the
// real dnsmasq serving it, hostapd and forwarding on.

#include "support/BoxWatcher.h"
#include "support/SandboxRecord.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/WiredStations.h"

#include "apcontrol/ClientControl.h"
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
// A client that writes the laptop's address into its DHCP requests.
const QString borrower = QStringLiteral("02:aa:00:00:00:09");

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
    bool refresh() const { return WindowReadings::call(*m_window, "ClientPriseUpdate"); }
    // The window looks at the access point's state again, as its client
    // timer would.
    bool recheckStatus() const { return WindowReadings::call(*m_window, "refreshStatusIfChanged"); }
    // The row whose IP address is `ip`; -1 when none.
    int rowOfIp(const QString &ip) const
    {
        for (int row = 0; row < table()->rowCount(); ++row) {
            if (table()->item(row, 0) && table()->item(row, 0)->text() == ip)
                return row;
        }
        return -1;
    }
    QAction *menuAction(const char *name) const { return m_window->findChild<QAction *>(QString::fromLatin1(name)); }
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
    // An action on a client runs off the window's thread: while it runs
    // both actions are disabled, and its end is shown afterwards.
    bool actionEnds() const
    {
        return !button("DisconnectClient")->isEnabled() && !button("BlockClient")->isEnabled()
            && !menuAction("disconnectClientAction")->isEnabled() && WindowReadings::settle(*m_window);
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
        QVERIFY(WiredStations::addClient(QStringLiteral("sta9"), borrower));
        QDir(Settings::programFolder).removeRecursively();
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
        // The access point's other parts: hostapd (below) makes it up.
        QVERIFY(HostFixture::bringUpWireless());
        QVERIFY(HostFixture::startDnsmasq());
        QVERIFY(HostFixture::setForwarding(true));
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
        HostFixture::stopDnsmasq();
        HostFixture::setForwarding(false);
        WiredStations::removeClient(QStringLiteral("sta7"));
        WiredStations::removeClient(QStringLiteral("sta8"));
        WiredStations::removeClient(QStringLiteral("sta9"));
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
        QVERIFY(actionEnds());

        const QString line = QStringLiteral("kitchen-tablet (02:aa:00:00:00:07) was disconnected.");
        QCOMPARE(m_window->statusBar()->currentMessage(), line);
        QCOMPARE(clientLines(), QStringList{QStringLiteral("Clients|") + line + QStringLiteral("|1")});
        // hostapd lets a station go a few seconds after sending it away: the
        // next test waits for that together with the block's.
    }

    // Block asks first; No changes nothing. Yes puts the address on the
    // blocked list, tells the running hostapd, which sends the client away,
    // makes the file in use read the deny file, and takes the row away; the
    // list logs that the client was sent away, and later refreshes do not
    // log it as having left. hostapd's list is empty after: the client
    // disconnected in the test above is gone too.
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
            QVERIFY(actionEnds());
        }
        const QString line =
            QStringLiteral("02:aa:00:00:00:08 is blocked: the access point refuses it until it is let back in.");
        // The file in use is none the program wrote: it is kept first, and
        // the lines it lacks are added to it, each said in the log. Two more
        // refreshes follow, where a client that went from the list twice in a
        // row would be one that left.
        QVERIFY(refresh());
        QVERIFY(refresh());
        QCOMPARE(clientLines().mid(linesBefore),
                 (QStringList{QStringLiteral("Clients|Aeriso did not write /etc/hostapd/hostapd.conf: the file found "
                                             "there is kept as /etc/hostapd/hostapd.conf.aeriso-orig, readable by "
                                             "root only.|0"),
                              QStringLiteral("Clients|Aeriso added the lines the client settings need at the end of "
                                             "/etc/hostapd/hostapd.conf: macaddr_acl=0, "
                                             "deny_mac_file=/etc/hostapd/aeriso.deny.|0"),
                              QStringLiteral("Clients|") + line + QStringLiteral("|1"),
                              QStringLiteral("Clients|Client unknown (02:aa:00:00:00:08, 192.168.112.8) was sent "
                                             "away: it is blocked|0")}));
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
        bool waitedForTheEnd = false;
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
            auto *letBack = options->findChild<QPushButton *>(QStringLiteral("LetBack"));
            letBack->click();
            // It runs off the window's thread, the button disabled until
            // its end reads the list again.
            waitedForTheEnd = !letBack->isEnabled() && WindowReadings::settle(*m_window);
            for (int row = 0; row < list->count(); ++row)
                shownList.append(QStringLiteral("after: ") + list->item(row)->text());
            options->reject();
        });
        poll.start();
        const int linesBefore = clientLines().size();
        m_window->findChild<QAction *>(QStringLiteral("OptW"))->trigger();
        QVERIFY(done);
        QVERIFY(waitedForTheEnd);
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
        // Back with the lease it had: it did not join anew.
        QVERIFY(refresh());
        QCOMPARE(clientLines().size(), linesBefore + 1);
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

    // dnsmasq writes a lease of other hardware than Ethernet's with its
    // type first ("06-" for IEEE 802): the device is the station of that
    // address, and the actions act on it.
    void leaseOfHardwareType6()
    {
        QVERIFY(writeLeases(
            {{QStringLiteral("06-") + tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")}}));
        QVERIFY(refresh());
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(table()->item(0, 2)->text(), QStringLiteral("06-") + tablet);
        QCOMPARE(table()->item(0, 5)->text(), QStringLiteral("yes"));
        table()->selectRow(0);
        QVERIFY(actionsEnabled());
        BoxWatcher boxes;
        button("DisconnectClient")->click();
        QVERIFY(actionEnds());
        QCOMPARE(boxes.texts(), QStringList());
        QCOMPARE(m_window->statusBar()->currentMessage(),
                 QStringLiteral("kitchen-tablet (02:aa:00:00:00:07) was disconnected."));
        // Gone from hostapd's list a few seconds later; then it joins again.
        QTRY_VERIFY_WITH_TIMEOUT(!WiredStations::cli(QStringLiteral("list_sta")).contains(tablet), 15000);
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta7")));
        QTRY_VERIFY_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")).contains(tablet), 5000);
    }

    // A real DHCP client on its own device (the borrower) writes the
    // laptop's address into its request: the lease names the laptop. The
    // row says which device uses its address, and Block falls on that
    // device, not on the laptop, which stays associated.
    void actionsActOnTheDevice()
    {
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta8")));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta9")));
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")),
                                  (QStringList{tablet, laptop, borrower}), 5000);
        const QString ip = WiredStations::leaseWithChaddr(QStringLiteral("sta9"), laptop);
        QVERIFY2(ip.startsWith(QStringLiteral("192.168.112.")), qPrintable(ip));
        QVERIFY(HostFixture::output(QStringLiteral("cat ") + Daemons::Dnsmasq::leaseFile)
                    .contains(laptop + QLatin1Char(' ') + ip + QLatin1Char(' ')));
        QVERIFY(WiredStations::useAddress(QStringLiteral("sta9"), ip, borrower));

        QVERIFY(refresh());
        const int row = rowOfIp(ip);
        QVERIFY(row >= 0);
        QTableWidgetItem *device = table()->item(row, 2);
        // The row is the borrower's, and Block falls on the borrower.
        table()->selectRow(row);
        QVERIFY(actionsEnabled());
        const int linesBefore = clientLines().size();
        {
            BoxWatcher boxes({QMessageBox::No});
            button("BlockClient")->click();
            QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Block 02:aa:00:00:00:09? The access point sends it "
                                                               "away and refuses it until you let it back in "
                                                               "(Options, Clients).")});
        }
        QCOMPARE(device->text(), laptop + QStringLiteral(", device ") + borrower);
        QCOMPARE(device->toolTip(), QStringLiteral("The DHCP request named %1, but the device that uses %2 is %3: "
                                                   "Disconnect and Block act on %3.")
                                        .arg(laptop, ip, borrower));
        QCOMPARE(table()->item(row, 5)->text(), QStringLiteral("yes"));

        {
            BoxWatcher boxes({QMessageBox::Yes});
            button("BlockClient")->click();
            QCOMPARE(boxes.seen.size(), 1);
            QVERIFY(actionEnds());
        }
        QCOMPARE(clientLines().mid(linesBefore, 1),
                 QStringList{QStringLiteral("Clients|02:aa:00:00:00:09 is blocked: the access point refuses it until "
                                            "it is let back in.|1")});
        QCOMPARE(SettingsStore().stringList(Settings::Key::Blocked), QStringList{borrower});
        QCOMPARE(WiredStations::denied(), QStringList{borrower});
        QCOMPARE(rowOfIp(ip), -1);
        QTRY_COMPARE_WITH_TIMEOUT(WiredStations::cli(QStringLiteral("list_sta")), (QStringList{tablet, laptop}), 15000);

        // The borrower back in, and the leases of the tests below.
        QVERIFY(ClientControl(nullptr).letBack(borrower));
        QVERIFY(writeLeases({{tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")},
                             {laptop, QStringLiteral("192.168.112.8"), QStringLiteral("*")}}));
        QVERIFY(refresh());
        QCOMPARE(table()->rowCount(), 2);
    }

    // A lease no device on the access point holds (no station of its
    // address, no neighbour for its IP address) is listed, and the actions
    // say why they cannot act on it.
    void leaseWithoutDevice()
    {
        QVERIFY(writeLeases(
            {{tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")},
             {QStringLiteral("02:aa:00:00:00:44"), QStringLiteral("192.168.112.44"), QStringLiteral("*")}}));
        QVERIFY(refresh());
        const int row = rowOf(QStringLiteral("02:aa:00:00:00:44"));
        QVERIFY(row >= 0);
        QCOMPARE(table()->item(row, 5)->text(), QStringLiteral("no"));
        const QString why = QStringLiteral(
            "No device on the access point holds the lease of 02:aa:00:00:00:44 now: hostapd lists no such station "
            "and the interface's neighbour table has no entry for its IP address. Disconnect and Block cannot act "
            "on it.");
        QCOMPARE(table()->item(row, 2)->toolTip(), why);
        table()->selectRow(row);
        QVERIFY(!button("DisconnectClient")->isEnabled());
        QVERIFY(!button("BlockClient")->isEnabled());
        QCOMPARE(button("BlockClient")->toolTip(), why);
        QVERIFY(!menuAction("disconnectClientAction")->isEnabled());
        QCOMPARE(menuAction("blockClientAction")->toolTip(), why);
        table()->selectRow(rowOf(tablet));
        QVERIFY(actionsEnabled());
        QCOMPARE(button("BlockClient")->toolTip(), QString());
        QVERIFY(writeLeases({{tablet, QStringLiteral("192.168.112.7"), QStringLiteral("kitchen-tablet")},
                             {laptop, QStringLiteral("192.168.112.8"), QStringLiteral("*")}}));
        QVERIFY(refresh());
    }

    // With the access point down (forwarding off) the list is empty and
    // neither action can be used, from the buttons or the menu; up again,
    // the clients are back.
    void accessPointDown()
    {
        table()->selectRow(rowOf(tablet));
        QVERIFY(actionsEnabled());
        QVERIFY(HostFixture::setForwarding(false));
        QVERIFY(recheckStatus());
        QVERIFY(!button("DisconnectClient")->isEnabled());
        QVERIFY(!button("BlockClient")->isEnabled());
        QVERIFY(!menuAction("disconnectClientAction")->isEnabled());
        QVERIFY(!menuAction("blockClientAction")->isEnabled());
        QCOMPARE(button("DisconnectClient")->toolTip(),
                 QStringLiteral("The access point is down: there is no client to act on."));
        QCOMPARE(table()->rowCount(), 0);
        QVERIFY(refresh());
        QCOMPARE(table()->rowCount(), 0);
        QVERIFY(!button("BlockClient")->isEnabled());

        QVERIFY(HostFixture::setForwarding(true));
        QVERIFY(recheckStatus());
        QCOMPARE(table()->rowCount(), 2);
        table()->selectRow(rowOf(tablet));
        QVERIFY(actionsEnabled());
    }

    // With hostapd gone, Disconnect says why in a warning box and the log.
    void failureIsShown()
    {
        QVERIFY(WiredStations::stopHostapd());
        table()->selectRow(rowOf(tablet));
        const int linesBefore = clientLines().size();
        BoxWatcher boxes;
        button("DisconnectClient")->click();
        QVERIFY(actionEnds());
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
