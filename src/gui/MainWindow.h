#pragma once

#include "apcontrol/AccessPoint.h"
#include "apcontrol/AccessPointWatch.h"
#include "apcontrol/ClientControl.h"
#include "log/LogWriter.h"
#include "monitor/ApStatus.h"
#include "monitor/ClientWatch.h"
#include "monitor/Traffic.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class OptionsWindow;
class QAction;
class QCloseEvent;
class QMenu;
class QMessageBox;
class QSystemTrayIcon;
class QTimer;

namespace Ui {
class MainWindow;
}

// The program's only top-level window: the access point's state, its traffic
// and DHCP clients, the two buttons that bring it up and down, and the menus
// that open the program's dialogs. It is a view of the access point given to
// it: the life-cycle (first start's files, sequences, close steps) and the
// state come from there. Building it runs the host checks of the start.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AccessPoint &accessPoint, QWidget *parent = nullptr);
    ~MainWindow() override;

    // True when the user refused, at the host checks of the start, what the
    // program needs to run: the window must then not be shown, and the program
    // ends.
    bool refusedToRun() const { return m_refusedToRun; }

    // True while the window is hidden with the access point kept running in
    // the tray: it is not closing, and showing it again is what a second
    // start asks for.
    bool hiddenInTray() const { return m_hiddenInTray; }

    // Ends the program as the menu's Exit does, also from the tray: the
    // window closes (hidden or not); start-up then has the access point run
    // the close steps. While a sequence runs, the close waits for its end.
    void exitProgram();

    // How many readings the window has asked its watch for and not shown
    // yet (the state, the clients, the traffic, a client action's end).
    // What a slot such as ClientPriseUpdate() asked for is on screen once
    // this comes back to 0.
    int readingsPending() const { return m_readingsPending; }

signals:
    // readingsPending() came back to 0.
    void readingsShown();

public slots:
    // Checks the access point's state again one second from now (after a
    // sequence has ended and the daemons have settled).
    void FromIndicator();
    // Recomputes the six traffic figures and rewrites their cells.
    void SetTrafficInformation();
    // Computes traffic figure N (0..5) and its unit into display slot N.
    void GetSI(int N);
    // Appends one complete log line to the day's log file.
    void LogSystemAppend(QString line);

protected:
    void showEvent(QShowEvent *event) override;
    // With the access point up and a tray there, closing may keep the program
    // running in the tray (asked once, then as stored); otherwise, and when
    // the program is being ended, the window closes as it always did.
    void closeEvent(QCloseEvent *event) override;

private slots:
    // The host adjustments of every start, before the window is shown (see
    // HostAdjust). The first asks the user, on the one Ubuntu release whose
    // NetworkManager runs a dnsmasq of its own, to switch that dnsmasq off;
    // a refusal sets refusedToRun(). The second makes hostapd's start-up
    // script name the configuration file this program writes.
    void CheckUbuntuPrecsisNM();
    void CheckHostapdInitdScript();
    void ClientPriseUpdate();
    // The two buttons, connected by name: bring the access point up or take
    // it down behind the progress dialog.
    void on_Activate_clicked();
    // Runs a constant command line to its end, its exit status ignored.
    // What it prints is appended to `ret` until `ret` holds `room` bytes;
    // then the command's output is closed. Without `ret` the output is
    // discarded.
    void console(const QString &cmd, QByteArray *ret = nullptr, qint64 room = consoleRoom);
    void checkStatus();
    void on_Disactive_clicked();
    void TrafficUpdate();
    // Probes the four parts without a trace; when they differ from what the
    // window shows, reports that state.
    void refreshStatusIfChanged();

private:
    // Room `console` gives the output of a command by default.
    static constexpr qint64 consoleRoom = 8192;

    void fitTrafficColumns();
    void fitTrafficHeight();
    // The tooltip of the clients table's "Associated" header: what that
    // column needs.
    static QString associatedHeaderTip();

    // Menu handlers; connected to the actions' triggered signals.
    void on_AboutW_activated();
    void on_EditorW_activated();
    void on_OptW_activated();
    void on_Log_activated();
    // The menu's Share entry and the button beside the status: the network's
    // QR code, name and passphrase, in a modal dialog gone once it closes.
    void openShareDialog();

    // Runs `which` behind a progress dialog, with both buttons disabled
    // until the status check that follows its end.
    void runSequence(AccessPoint::Sequence which);

    // Logs and announces on the desktop who joined and who left.
    void announceClients(const std::vector<ClientWatch::Change> &changes);

    // The owner's actions on the client chosen in the clients table (from
    // the buttons below it or its context menu). Each writes its line to the
    // log; one that fails also says why in a warning box.
    struct ChosenClient {
        // The lease's address (the row's), the device's address the actions
        // act on (empty when no device holds the lease) and the name.
        QString mac, device, name;
    };
    // The client of the selected row; an empty address when none is chosen.
    ChosenClient chosenClient() const;
    // Enables the actions where the access point is up and the chosen
    // client's device is known, and says why not in their tooltips.
    void updateClientActions();
    // The one switch of the clients list and its actions: while the access
    // point is down the list is empty and nothing can be acted on.
    void setClientsAccessPointUp(bool up);
    void showClientMenu(const QPoint &position);
    void disconnectClient();
    void blockClient();
    // Runs the action on the watch's thread; its end comes to
    // showActionDone(), which logs its lines under the clients' sender.
    void startClientAction(AccessPointWatch::Action action, const QString &mac, const QString &name);

    // The watch's answers, shown.
    void showStatusRead(const AccessPoint::Status &status, AccessPointWatch::StatusPurpose purpose);
    void showClients(const AccessPointWatch::Clients &clients);
    void showTraffic(const AccessPointWatch::TrafficReading &traffic);
    void showActionDone(const AccessPointWatch::ActionResult &result);
    // One reading asked for, and one shown.
    void asked() { ++m_readingsPending; }
    void shown();

    // Traces, shows and logs the state of the four parts.
    void reportStatus(const ApParts &parts);
    void showStatus(const ApParts &parts);

    // The tray icon and its menu, where the desktop has a tray.
    void createTray();
    // The icon and tooltip follow the shown state and the last client count.
    void updateTray();
    // Enables the tray menu's entries as the window's buttons are.
    void updateTrayMenu();
    // Shows the window (from the tray) in front of the others.
    void showFromTray();
    // Hides the window and keeps the program running in the tray.
    void hideToTray();
    // Asks whether to keep running in the tray; stores the answer unless
    // cancelled (Cancel keeps the window as it is).
    enum class CloseAnswer { KeepInTray, Exit, Cancel };
    CloseAnswer askCloseToTray();
    // Brings the access point up right after the first show, where the
    // options ask for it and it is not up already.
    void startActiveIfWanted();

    // Shows what the program refused to use or could not write among its own
    // files (settings, log) in a warning box that does not block, each
    // problem once; nothing before the window has been shown.
    void showPendingWarnings();

    AccessPoint &m_accessPoint;
    std::unique_ptr<Ui::MainWindow> ui;
    // Reads on its own thread what the window shows; stopped first when
    // the window goes.
    AccessPointWatch *m_watch = nullptr;
    int m_readingsPending = 0;
    // Whether the state has been shown once; the start's activation waits
    // for it.
    bool m_statusShown = false;
    bool m_startActiveWhenShown = false;
    // A client action runs: its buttons are disabled until it ends.
    bool m_clientActionRunning = false;
    // The options window open while its let-back runs, for its warning box.
    QPointer<OptionsWindow> m_letBackParent;
    QTimer *m_trafficTimer = nullptr;
    QTimer *m_clientTimer = nullptr;
    int m_trafficIntervalSeconds = 1;
    // The form's least width of a traffic column.
    int m_trafficColumnFloor = 0;

    Traffic::Counters m_traffic;
    std::array<float, 6> m_siValue{};
    std::array<QString, 6> m_siUnit;

    // The clients of the last lease file reading, for join and leave notices.
    ClientWatch::Watch m_clientWatch;
    // Whether the access point is up, as the clients list follows it.
    bool m_clientsApUp = false;
    // The first reading of the clients, at start, only primes the client watch.
    bool m_primingClients = false;

    // What the status label, picture and buttons show now.
    ApParts m_shownParts;

    QMenu *m_clientMenu = nullptr;
    QAction *m_disconnectClient = nullptr;
    QAction *m_blockClient = nullptr;

    QSystemTrayIcon *m_tray = nullptr;
    QAction *m_trayActivate = nullptr;
    QAction *m_trayDisactive = nullptr;
    QAction *m_trayShare = nullptr;
    QAction *m_trayShow = nullptr;
    QAction *m_trayExit = nullptr;
    // The state the tray icon's picture shows; none before it has one.
    std::optional<bool> m_trayShowsUp;
    // The clients of the last client list refresh.
    int m_clientCount = 0;
    bool m_hiddenInTray = false;
    // The program is being ended: the next close is not kept in the tray.
    bool m_ending = false;
    // A close came while a sequence ran: it is carried out at its end.
    bool m_closeAfterSequence = false;

    bool m_refusedToRun = false;
    bool m_everShown = false;
    QPointer<QMessageBox> m_warningBox;
};
