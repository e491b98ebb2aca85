#include "gui/MainWindow.h"
#include "ui_MainWindow.h"

#include "gui/AboutWindow.h"
#include "gui/DialogIndicator.h"
#include "gui/EditorConfig.h"
#include "gui/LogSystem.h"
#include "gui/OptionsWindow.h"
#include "gui/ShareDialog.h"
#include "gui/ThemeIcon.h"
#include "gui/TrayState.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/EndSignals.h"
#include "host/Notice.h"
#include "host/SafeFile.h"
#include "log/LogWriter.h"
#include "monitor/Devices.h"
#include "monitor/HostAdjust.h"
#include "monitor/Leases.h"
#include "settings/Settings.h"
#include "settings/Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDebug>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>

// The window's stored position and size when they are still usable: a valid
// rectangle at least the window's minimum size that fits the available area
// of a screen it overlaps, by at least a corner's worth to grab. Otherwise an
// invalid rectangle: the window then opens at its first size.
static QRect usableWindowGeometry(const QRect &stored, const QSize &minimum)
{
    if (!stored.isValid() || stored.width() < minimum.width() || stored.height() < minimum.height())
        return QRect();
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        const QRect shared = area.intersected(stored);
        if (stored.width() <= area.width() && stored.height() <= area.height() && shared.width() >= 50
            && shared.height() >= 50)
            return stored;
    }
    return QRect();
}

MainWindow::MainWindow(AccessPoint &accessPoint, QWidget *parent)
    : QMainWindow(parent)
    , m_accessPoint(accessPoint)
    , ui(std::make_unique<Ui::MainWindow>())
{
    SettingsStore store;

    ui->setupUi(this);
    if (const QRect geometry = usableWindowGeometry(store.rect(Settings::Key::MainWindowGeometry), minimumSize());
        geometry.isValid())
        setGeometry(geometry);
    connect(ui->Exit, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(ui->AboutW, &QAction::triggered, this, &MainWindow::on_AboutW_activated);
    connect(ui->EditorW, &QAction::triggered, this, &MainWindow::on_EditorW_activated);
    connect(ui->OptW, &QAction::triggered, this, &MainWindow::on_OptW_activated);
    connect(ui->Log, &QAction::triggered, this, &MainWindow::on_Log_activated);
    connect(ui->ShareW, &QAction::triggered, this, &MainWindow::openShareDialog);
    connect(ui->ShareButton, &QPushButton::clicked, this, &MainWindow::openShareDialog);
    ui->tabWidget->setCurrentIndex(0);
    // The traffic figures share the table's width; the columns never get
    // narrower than their texts (fitTrafficColumns).
    ui->TrafficTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_trafficColumnFloor = ui->TrafficTable->horizontalHeader()->minimumSectionSize();
    // As tall as its rows, also while it scrolls sideways in a narrow window.
    connect(ui->TrafficTable->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &MainWindow::fitTrafficHeight);
    fitTrafficHeight();

    if (store.string(Settings::Key::Version, Settings::Default::VersionMainWindow) != programVersion)
        store.setValue(Settings::Key::Version, programVersion);

    CheckUbuntuPrecsisNM();
    if (m_refusedToRun) {
        // The program ends without showing the window: nothing else of the
        // start is done, the other check included.
        return;
    }
    CheckHostapdInitdScript();

    // A log that cannot be written is reported once, through the warnings.
    connect(&m_accessPoint, &AccessPoint::logLine, this, &MainWindow::showPendingWarnings);
    // A close asked for while a sequence ran comes at its end.
    connect(&m_accessPoint, &AccessPoint::finished, this, [this] {
        if (m_closeAfterSequence) {
            m_closeAfterSequence = false;
            QTimer::singleShot(0, this, &QWidget::close);
        }
    });

    // Before the first state check, which sets its icon.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        createTray();

    // Everything the window shows of the host is read there, off this
    // thread, and shown when it comes back.
    m_watch = new AccessPointWatch(this);
    m_watch->setObjectName(QStringLiteral("accessPointWatch"));
    connect(m_watch, &AccessPointWatch::statusRead, this, &MainWindow::showStatusRead);
    connect(m_watch, &AccessPointWatch::clientsRead, this, &MainWindow::showClients);
    connect(m_watch, &AccessPointWatch::trafficRead, this, &MainWindow::showTraffic);
    connect(m_watch, &AccessPointWatch::actionDone, this, &MainWindow::showActionDone);

    LogSystemAppend(EventLog::lineNow(tr("Aeriso"), tr("Programm loaded and ready"), EventLog::Type::Info));

    checkStatus();

    // Both intervals are read once; a change takes effect at the next start.
    // Values outside the options window's range count as its nearer end, for
    // the timer and the speed alike.
    m_trafficIntervalSeconds =
        Traffic::intervalSeconds(store.integer(Settings::Key::UpdateTraffic, Settings::Default::UpdateTraffic));
    m_trafficTimer = new QTimer(this);
    m_trafficTimer->setObjectName(QStringLiteral("trafficTimer"));
    connect(m_trafficTimer, &QTimer::timeout, this, &MainWindow::TrafficUpdate);
    m_trafficTimer->start(m_trafficIntervalSeconds * 1000);

    // Acting on a client: the buttons below the table and its context menu.
    m_disconnectClient = new QAction(tr("Disconnect"), this);
    m_disconnectClient->setObjectName(QStringLiteral("disconnectClientAction"));
    m_blockClient = new QAction(tr("Block"), this);
    m_blockClient->setObjectName(QStringLiteral("blockClientAction"));
    m_clientMenu = new QMenu(this);
    m_clientMenu->setObjectName(QStringLiteral("clientMenu"));
    m_clientMenu->addAction(m_disconnectClient);
    m_clientMenu->addAction(m_blockClient);
    m_clientMenu->setToolTipsVisible(true);
    connect(m_disconnectClient, &QAction::triggered, this, &MainWindow::disconnectClient);
    connect(m_blockClient, &QAction::triggered, this, &MainWindow::blockClient);
    connect(ui->DisconnectClient, &QPushButton::clicked, this, &MainWindow::disconnectClient);
    connect(ui->BlockClient, &QPushButton::clicked, this, &MainWindow::blockClient);
    connect(ui->Clients, &QWidget::customContextMenuRequested, this, &MainWindow::showClientMenu);
    connect(ui->Clients->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MainWindow::updateClientActions);
    updateClientActions();

    m_clientTimer = new QTimer(this);
    m_clientTimer->setObjectName(QStringLiteral("clientTimer"));
    connect(m_clientTimer, &QTimer::timeout, this, &MainWindow::ClientPriseUpdate);
    connect(m_clientTimer, &QTimer::timeout, this, &MainWindow::refreshStatusIfChanged);
    m_clientTimer->start(
        Traffic::intervalSeconds(store.integer(Settings::Key::ClientsUpdateTime, Settings::Default::ClientsUpdateTime))
        * 1000);
    // Who holds a lease already when the window opens is nobody joining: the
    // watch learns it now, not at the first refresh, which may come after
    // the access point has been brought up and its first client has joined.
    m_primingClients = true;
    asked();
    m_watch->readClients(m_clientsApUp);

    ui->Activate->setIcon(themeIcon(QStringLiteral("system-run")));
    ui->Disactive->setIcon(themeIcon(QStringLiteral("dialog-close")));
    ui->Exit->setIcon(themeIcon(QStringLiteral("application-exit")));
    ui->OptW->setIcon(themeIcon(QStringLiteral("configure")));
    ui->Log->setIcon(themeIcon(QStringLiteral("applications-system")));
    ui->EditorW->setIcon(themeIcon(QStringLiteral("document-edit")));
    ui->AboutW->setIcon(themeIcon(QStringLiteral("dialog-information")));
    ui->ShareW->setIcon(themeIcon(QStringLiteral("network-connect")));
    if (m_tray) {
        m_trayActivate->setIcon(ui->Activate->icon());
        m_trayDisactive->setIcon(ui->Disactive->icon());
        m_trayShare->setIcon(ui->ShareW->icon());
        m_trayExit->setIcon(ui->Exit->icon());
        m_tray->show();
    }
}

MainWindow::~MainWindow()
{
    // No reading runs while the window goes, nor later.
    if (m_watch)
        m_watch->stop();
    // Gone from the tray at once: the close steps that follow take a while.
    if (m_tray)
        m_tray->hide();
    m_everShown = false; // no warning box while the window goes
}

void MainWindow::LogSystemAppend(QString line)
{
    EventLog::append(EventLog::logRoot, QDate::currentDate(), line);
    // A log that cannot be written is reported once, through the warnings.
    showPendingWarnings();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_hiddenInTray) {
        // Shown again (from the tray, or by a second start): closing the
        // window ends the program again as usual.
        m_hiddenInTray = false;
        QApplication::setQuitOnLastWindowClosed(true);
    }
    if (!m_everShown) {
        m_everShown = true;
        // Once the window is on screen, not in the middle of showing it.
        QTimer::singleShot(0, this, &MainWindow::showPendingWarnings);
        QTimer::singleShot(0, this, &MainWindow::startActiveIfWanted);
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close steps wait for the sequence: the window goes once it is over
    // (its progress dialog closes by itself when the program is to end).
    if (m_accessPoint.busy()) {
        m_closeAfterSequence = true;
        event->ignore();
        return;
    }
    const bool ending = m_ending || EndSignals::endRequested();
    const SettingsStore store;
    const TrayState::CloseChoice choice =
        TrayState::closeChoice(store.integer(Settings::Key::CloseToTray, Settings::Default::CloseToTray));
    TrayState::CloseAction action =
        TrayState::closeAction(m_tray && m_tray->isVisible(), m_shownParts.allUp(), ending, choice);
    if (action == TrayState::CloseAction::Ask) {
        switch (askCloseToTray()) {
        case CloseAnswer::KeepInTray:
            action = TrayState::CloseAction::HideToTray;
            break;
        case CloseAnswer::Exit:
            action = TrayState::CloseAction::Close;
            break;
        case CloseAnswer::Cancel:
            event->ignore();
            return;
        }
    }
    // Whether it goes to the tray or away, the window's place and size are
    // kept for the next start (not those of a window never shown).
    if (m_everShown) {
        SettingsStore writable;
        writable.setValue(Settings::Key::MainWindowGeometry, normalGeometry());
    }
    if (action == TrayState::CloseAction::HideToTray) {
        event->ignore();
        hideToTray();
        return;
    }
    event->accept();
    QMainWindow::closeEvent(event);
    if (m_tray)
        m_tray->hide();
    if (m_hiddenInTray) {
        // A hidden window's close is no last window closing: the program is
        // ended here, and the window's destruction runs the close steps.
        m_hiddenInTray = false;
        QApplication::setQuitOnLastWindowClosed(true);
        QCoreApplication::exit(0);
    }
}

void MainWindow::exitProgram()
{
    m_ending = true;
    close();
    // Not closed after all (cannot happen today): the next close asks again.
    m_ending = false;
}

MainWindow::CloseAnswer MainWindow::askCloseToTray()
{
    QMessageBox box(QMessageBox::Question, tr("Aeriso"),
                    tr("The access point is up. Keep it running with the program in the tray, or exit and take the "
                       "access point down?"),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("closeToTray"));
    box.setInformativeText(tr("The answer is remembered; it can be changed in the options."));
    QPushButton *keep = box.addButton(tr("Keep running in the tray"), QMessageBox::AcceptRole);
    keep->setObjectName(QStringLiteral("keepInTray"));
    QPushButton *exit = box.addButton(tr("Exit and take the access point down"), QMessageBox::DestructiveRole);
    exit->setObjectName(QStringLiteral("exitProgram"));
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(tr("Cancel"));
    box.setDefaultButton(keep);
    box.setEscapeButton(cancel);
    box.exec();
    // A signal that rejected the box ends the program: its close follows.
    if (EndSignals::endRequested() || box.clickedButton() == cancel || !box.clickedButton())
        return CloseAnswer::Cancel;
    const bool kept = box.clickedButton() == keep;
    SettingsStore store;
    store.setValue(Settings::Key::CloseToTray,
                   int(kept ? TrayState::CloseChoice::KeepInTray : TrayState::CloseChoice::Exit));
    return kept ? CloseAnswer::KeepInTray : CloseAnswer::Exit;
}

void MainWindow::hideToTray()
{
    // No window left on screen must end the program now, nor a dialog opened
    // from the tray and closed again.
    QApplication::setQuitOnLastWindowClosed(false);
    m_hiddenInTray = true;
    hide();
    LogSystemAppend(EventLog::lineNow(
        tr("Aeriso"),
        tr("The window was closed; the access point keeps running. The tray icon shows the window again or ends "
           "the program."),
        EventLog::Type::Info));
}

void MainWindow::showFromTray()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
    // A dialog open over it stays the one to answer first.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void MainWindow::createTray()
{
    m_tray = new QSystemTrayIcon(this);
    m_tray->setObjectName(QStringLiteral("trayIcon"));
    // The tray shows it as a popup of its own; it goes with the window.
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("trayMenu"));
    m_trayActivate = menu->addAction(ui->Activate->text(), this, &MainWindow::on_Activate_clicked);
    m_trayActivate->setObjectName(QStringLiteral("trayActivate"));
    m_trayDisactive = menu->addAction(ui->Disactive->text(), this, &MainWindow::on_Disactive_clicked);
    m_trayDisactive->setObjectName(QStringLiteral("trayDisactive"));
    m_trayShare = menu->addAction(ui->ShareW->text(), this, &MainWindow::openShareDialog);
    m_trayShare->setObjectName(QStringLiteral("trayShare"));
    menu->addSeparator();
    m_trayShow = menu->addAction(tr("Show window"), this, &MainWindow::showFromTray);
    m_trayShow->setObjectName(QStringLiteral("trayShow"));
    m_trayExit = menu->addAction(tr("Exit"), this, &MainWindow::exitProgram);
    m_trayExit->setObjectName(QStringLiteral("trayExit"));
    connect(menu, &QMenu::aboutToShow, this, &MainWindow::updateTrayMenu);
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
            showFromTray();
    });
    updateTray();
    updateTrayMenu();
}

void MainWindow::updateTray()
{
    if (!m_tray)
        return;
    // Called at every refresh of the client list: the tray is told only what
    // changed.
    const bool up = m_shownParts.allUp();
    if (m_trayShowsUp != up) {
        m_tray->setIcon(QIcon(up ? QStringLiteral(":/pic/icons/dialog-ok-apply.png")
                                 : QStringLiteral(":/pic/icons/dialog-close.png")));
        m_trayShowsUp = up;
    }
    const QString toolTip = TrayState::toolTip(up, m_clientCount);
    if (m_tray->toolTip() != toolTip)
        m_tray->setToolTip(toolTip);
}

void MainWindow::updateTrayMenu()
{
    if (!m_tray)
        return;
    const TrayState::Menu menu = TrayState::menu(ui->Activate->isEnabled(), ui->Disactive->isEnabled(),
                                                 QApplication::activeModalWidget() != nullptr);
    m_trayActivate->setEnabled(menu.activate);
    m_trayDisactive->setEnabled(menu.disactive);
    m_trayShare->setEnabled(menu.share);
    m_trayShow->setEnabled(menu.showWindow);
    m_trayExit->setEnabled(menu.exit);
}

void MainWindow::startActiveIfWanted()
{
    const SettingsStore store;
    if (!store.boolean(Settings::Key::StartActive, Settings::Default::StartActive))
        return;
    // Up already (brought up at boot, or by the command line), or a sequence
    // is running: nothing to do.
    if (!m_statusShown) {
        // Asked for when the first state comes.
        m_startActiveWhenShown = true;
        return;
    }
    if (m_shownParts.allUp() || !ui->Activate->isEnabled())
        return;
    LogSystemAppend(EventLog::lineNow(tr("Aeriso"), tr("Bringing the access point up, as the options ask at start."),
                                      EventLog::Type::Info));
    runSequence(AccessPoint::Sequence::Activate);
}

void MainWindow::showPendingWarnings()
{
    if (!m_everShown)
        return; // kept until the window is shown
    const QStringList warnings = Settings::takeWarnings();
    if (warnings.isEmpty())
        return;
    // One box at a time: later warnings join the open one.
    if (m_warningBox) {
        m_warningBox->setText(m_warningBox->text() + QStringLiteral("\n\n") + warnings.join(QStringLiteral("\n\n")));
        return;
    }
    // A child of the window, so that it never outlives it, and not modal.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Aeriso"), warnings.join(QStringLiteral("\n\n")),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("settingsWarnings"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    m_warningBox = box;
    box->show();
}

void MainWindow::CheckUbuntuPrecsisNM()
{
    namespace NetworkManager = Daemons::NetworkManager;

    QByteArray release;
    if (HostAdjust::readHostFile(Daemons::Release::lsbRelease, &release) != HostAdjust::Read::Ok
        || !HostAdjust::isAffectedRelease(release))
        return;
    if (!QFileInfo::exists(NetworkManager::configFile))
        return;
    {
        QByteArray config;
        const HostAdjust::Read status = HostAdjust::readHostFile(NetworkManager::configFile, &config);
        if (!HostAdjust::askAboutDnsmasq(status, config))
            return;
    }

    QMessageBox question;
    question.setIcon(QMessageBox::Warning);
    question.setText(tr("DNSMAQS уже используется"));
    question.setInformativeText(
        tr("1. Внимание! Похоже, что DNSMASQ уже используется в вашей системе, как локальный DNS. \n"
           "Для корректной работы программы необходимо отключить локальный DNS. \n"
           "Перед тем, как продолжить, пожалуйста, закройте все соединения с Интернет. \nПродолжить?"));
    question.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    question.setDefaultButton(QMessageBox::Cancel);
    if (question.exec() != QMessageBox::Ok) {
        // Cancel, or the box closed.
        QMessageBox refusal;
        refusal.setIcon(QMessageBox::Critical);
        refusal.setText(tr("Работа программы невозможна"));
        refusal.setInformativeText(tr("2. Для работы программе нужно иметь полный доступ к DNSMASQ."));
        refusal.exec();
        m_refusedToRun = true;
        return;
    }

    console(Daemons::Dnsmasq::stopLine);
    // Read again: the file is rewritten from what it holds now. The new file
    // is written beside it and renamed over it, so the configuration is never
    // missing, and it keeps the old file's owner, group and mode.
    QByteArray config;
    if (HostAdjust::readHostFile(NetworkManager::configFile, &config) != HostAdjust::Read::Ok)
        return;
    QString error;
    if (!SafeFile::replaceKeepingOwner(NetworkManager::configFile, HostAdjust::withDnsmasqOff(config),
                                       SafeFile::publicRead, &error)) {
        qDebug().noquote() << error;
        return;
    }
    console(NetworkManager::configModeLine);
    LogSystemAppend(EventLog::lineNow(tr("Programm"), tr("DNS is disable succesfully"), EventLog::Type::Success));
    HostCommand::runLine(NetworkManager::restartLine);
}

void MainWindow::CheckHostapdInitdScript()
{
    namespace Hostapd = Daemons::Hostapd;

    QByteArray script;
    const HostAdjust::Read status = HostAdjust::readHostFile(Hostapd::initScript, &script);
    if (status == HostAdjust::Read::Ok && HostAdjust::namesHostapdConfig(script))
        return;
    if (status != HostAdjust::Read::Ok) {
        // Missing, no regular file, or too long to be the script: not copied.
        LogSystemAppend(EventLog::lineNow(tr("Programm"), tr("Error edit Hostapd file."), EventLog::Type::Error));
        QMessageBox warning;
        warning.setIcon(QMessageBox::Warning);
        warning.setText(tr("Error edit Hostapd file."));
        warning.exec();
        return;
    }

    // Replaced at once by the new script, which keeps the old one's owner,
    // group and mode: there is no moment without a start-up script.
    QString error;
    const QFileDevice::Permissions executable =
        SafeFile::publicRead | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!SafeFile::replaceKeepingOwner(Hostapd::initScript, HostAdjust::withHostapdConfigFilled(script), executable,
                                       &error)) {
        qDebug().noquote() << error;
        LogSystemAppend(EventLog::lineNow(tr("Programm"), tr("Error edit Hostapd file."), EventLog::Type::Error));
        return;
    }
    console(Hostapd::initScriptModeLine);
    console(Hostapd::initScriptExecLine);
    LogSystemAppend(
        EventLog::lineNow(tr("Programm"), tr("Hostapd Startup Script will be edited."), EventLog::Type::Success));
}

void MainWindow::console(const QString &cmd, QByteArray *ret, qint64 room)
{
    HostAdjust::runCollecting(cmd, ret, qsizetype(room));
}

void MainWindow::FromIndicator()
{
    QTimer::singleShot(1000, this, &MainWindow::checkStatus);
}

static const char *onOff(bool on)
{
    return on ? "ON" : "OFF";
}

void MainWindow::checkStatus()
{
    // What runs on the interface the access point uses, whatever the
    // settings name now.
    asked();
    m_watch->readStatus(AccessPointWatch::StatusPurpose::Report);
}

void MainWindow::shown()
{
    if (--m_readingsPending == 0)
        emit readingsShown();
}

// The status label's tooltip: whether the clients are served IPv6.
static QString ipv6StatusTip(const Ipv6Service::State &ipv6)
{
    if (ipv6.served)
        return MainWindow::tr("IPv6 for clients: served, network %1, gateway %2").arg(ipv6.prefix, ipv6.gateway);
    if (ipv6.asked)
        return MainWindow::tr("IPv6 for clients: not served (the interface does not hold the gateway's address %1)")
            .arg(ipv6.gateway);
    return MainWindow::tr("IPv6 for clients: off");
}

void MainWindow::showStatusRead(const AccessPoint::Status &status, AccessPointWatch::StatusPurpose purpose)
{
    m_accessPoint.takeStatus(status);
    const QString ipv6Tip = ipv6StatusTip(status.ipv6);
    if (ui->identificator->toolTip() != ipv6Tip)
        ui->identificator->setToolTip(ipv6Tip);
    // A sequence that began since the question was asked brings its own
    // check at its end; until then the buttons stay as its launch left them.
    const bool sequenceLaunched = !ui->Activate->isEnabled() && !ui->Disactive->isEnabled();
    if (purpose == AccessPointWatch::StatusPurpose::Report)
        reportStatus(status.parts);
    else if (!sequenceLaunched && status.parts != m_shownParts)
        reportStatus(status.parts);
    if (!m_statusShown) {
        m_statusShown = true;
        if (m_startActiveWhenShown) {
            m_startActiveWhenShown = false;
            startActiveIfWanted();
        }
    }
    shown();
}

void MainWindow::reportStatus(const ApParts &parts)
{
    qDebug().noquote() << "Testing AP... ";
    qDebug().noquote() << "DEVICE - " << onOff(parts.interfaceUp);
    qDebug().noquote() << "DNSMASQ - " << onOff(parts.dnsmasqRunning);
    qDebug().noquote() << "HOSTAPD - " << onOff(parts.hostapdRunning);
    qDebug().noquote() << "IP FORWARDING - " << onOff(parts.forwardingOn);
    showStatus(parts);

    QString message;
    if (parts.allUp()) {
        qDebug().noquote() << "AP IS RUNNING \n";
        message = tr("AP online");
    } else {
        qDebug().noquote() << "AP IS NOT RUNNING\n";
        ReasonTexts texts;
        texts.opening = tr("AP offline because ");
        texts.interface = tr("network interface is down");
        texts.dnsmasq = tr("DNSMASQ offline");
        texts.hostapd = tr("Hostapd offline");
        texts.forwarding = tr("IP Forward disabled");
        texts.joiner = tr(" and ");
        texts.closing = tr(".");
        message = offlineReason(parts, texts);
    }
    LogSystemAppend(EventLog::lineNow(tr("Programm"), message, EventLog::Type::Info));
}

void MainWindow::showStatus(const ApParts &parts)
{
    const bool up = parts.allUp();
    ui->identificator->setText(up ? tr("<h3><font color=\"green\">Активировано</font></h3>")
                                  : tr("<h3><font color=\"red\">Отключена</font></h3>"));
    // The bundled pictures are larger than the label: shown whole, not cut.
    const QPixmap picture(up ? QStringLiteral(":/pic/icons/dialog-ok-apply.png")
                             : QStringLiteral(":/pic/icons/dialog-close.png"));
    ui->StatusIcon->setPixmap(picture.scaled(ui->StatusIcon->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    ui->Activate->setEnabled(!up);
    ui->Disactive->setEnabled(up);
    m_shownParts = parts;
    updateTray();
    updateTrayMenu();
    setClientsAccessPointUp(up);
}

void MainWindow::refreshStatusIfChanged()
{
    // While a sequence runs both buttons are disabled; its end brings its own
    // check, and the buttons stay as the launch left them until then.
    if (!ui->Activate->isEnabled() && !ui->Disactive->isEnabled())
        return;
    asked();
    m_watch->readStatus(AccessPointWatch::StatusPurpose::IfChanged);
}

// Sizes every column to its widest text, header included. A stretched last
// column takes the room left over but never less than its own text: the
// header takes the last column's size as its floor when stretching is turned
// on, so it is turned on again once the sizes are known.
static void fitColumnsToContents(QTableView *table)
{
    QHeaderView *header = table->horizontalHeader();
    const bool stretch = header->stretchLastSection();
    header->setStretchLastSection(false);
    table->resizeColumnsToContents();
    header->setStretchLastSection(stretch);
}

// The traffic table's columns stretch over its width, each at least as wide
// as the widest text of either column (header included) and never below the
// form's minimum: the figures are shown whole, and the table has something
// to scroll sideways only where the window is too narrow for them.
void MainWindow::fitTrafficColumns()
{
    QTableWidget *table = ui->TrafficTable;
    QHeaderView *header = table->horizontalHeader();
    int widest = m_trafficColumnFloor;
    // A grid line takes a pixel of each column.
    const int grid = table->showGrid() ? 1 : 0;
    for (int column = 0; column < table->columnCount(); ++column) {
        for (int row = 0; row < table->rowCount(); ++row)
            widest = qMax(widest, table->sizeHintForIndex(table->model()->index(row, column)).width() + grid);
        if (header->isVisible())
            widest = qMax(widest, header->sectionSizeHint(column));
    }
    if (header->minimumSectionSize() != widest)
        header->setMinimumSectionSize(widest);
    fitTrafficHeight();
}

// The traffic table is as tall as its header, its rows and its sideways
// scroll bar: the page below it stays free.
void MainWindow::fitTrafficHeight()
{
    QTableWidget *table = ui->TrafficTable;
    int height = 2 * table->frameWidth() + table->verticalHeader()->length();
    const QHeaderView *header = table->horizontalHeader();
    if (!header->isHidden())
        height += qMax(header->minimumHeight(), header->sizeHint().height()); // as the table places it
    // The form keeps the sideways scroll bar always shown.
    const QScrollBar *bar = table->horizontalScrollBar();
    if (table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || bar->maximum() > bar->minimum())
        height += bar->sizeHint().height();
    if (table->height() != height || table->minimumHeight() != height)
        table->setFixedHeight(height);
}

void MainWindow::TrafficUpdate()
{
    // The interface the access point runs on, as its last state check found
    // it (the stored one while nothing runs).
    QString iface = m_accessPoint.lastStatus().iface;
    if (iface.isEmpty())
        iface = SettingsStore().string(Settings::Key::Iface, Settings::Default::Iface);
    ui->TrafficTable->horizontalHeader()->setVisible(true);
    asked();
    m_watch->readTraffic(iface);
}

void MainWindow::showTraffic(const AccessPointWatch::TrafficReading &traffic)
{
    if (!traffic.read)
        qDebug().noquote() << "error!";
    else if (traffic.reading)
        m_traffic.take(*traffic.reading);
    SetTrafficInformation();
    shown();
}

void MainWindow::GetSI(int N)
{
    if (N < 0 || N >= int(m_siValue.size()))
        return;
    quint64 value = 0;
    switch (N) {
    case 0:
        value = m_traffic.receivedNow;
        break;
    case 1:
        value = m_traffic.sentNow;
        break;
    case 2:
        m_traffic.receiveRate =
            Traffic::rate(m_traffic.receivedNow, m_traffic.receivedBefore, m_trafficIntervalSeconds);
        value = m_traffic.receiveRate;
        break;
    case 3:
        m_traffic.sendRate = Traffic::rate(m_traffic.sentNow, m_traffic.sentBefore, m_trafficIntervalSeconds);
        value = m_traffic.sendRate;
        break;
    case 4:
        Traffic::updatePeak(m_traffic.receivePeak, m_traffic.receiveRate, m_traffic.receivedBefore);
        value = m_traffic.receivePeak;
        break;
    case 5:
        Traffic::updatePeak(m_traffic.sendPeak, m_traffic.sendRate, m_traffic.sentBefore);
        value = m_traffic.sendPeak;
        break;
    }
    const Traffic::Scaled scaled = Traffic::scale(value);
    m_siValue[N] = scaled.value;
    m_siUnit[N] = Traffic::unitText(scaled.unit);
}

void MainWindow::SetTrafficInformation()
{
    for (int n = 0; n < int(m_siValue.size()); ++n)
        GetSI(n);
    for (int n = 0; n < int(m_siValue.size()); ++n) {
        QString text = Traffic::numberText(m_siValue[n]) + QLatin1Char(' ') + m_siUnit[n];
        const int row = n / 2;
        if (row > 0)
            text += tr("/S");
        ui->TrafficTable->setItem(row, n % 2, new QTableWidgetItem(text));
    }
    // Whole values: a column grows with its text (never below its minimum).
    fitTrafficColumns();
}

// Puts `text` into a cell, reusing the item the cell already has. Returns
// whether the cell's text changed.
static bool setCellText(QTableWidget *table, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = table->item(row, column)) {
        if (item->text() == text)
            return false;
        item->setText(text);
    } else {
        table->setItem(row, column, new QTableWidgetItem(text));
    }
    return true;
}

// The clients table's column that tells whether a client is associated.
static constexpr int associatedColumn = 5;
static constexpr int ipv6Column = 6;

QString MainWindow::associatedHeaderTip()
{
    return tr("Whether the device is associated with the access point right now, as hostapd's control interface "
              "tells. Empty while that interface cannot be reached.");
}

// Bounds of one refresh: the join and leave lines logged, and the notices
// sent.
static constexpr int maxLoggedChanges = 50;
static constexpr int maxNotices = 3;
// How long the status bar shows the outcome of an action on a client.
static constexpr int statusMessageMs = 8000;
// Where the Device cell keeps the lease's address and its device's.
static constexpr int leaseMacRole = Qt::UserRole;
static constexpr int deviceMacRole = Qt::UserRole + 1;

// Why nothing can be done to the client of the lease with address `mac`.
static QString noDeviceText(const QString &mac)
{
    return MainWindow::tr("No device on the access point holds the lease of %1 now: hostapd lists no such station "
                          "and the interface's neighbour table has no entry for its IP address. Disconnect and Block "
                          "cannot act on it.")
        .arg(ClientWatch::shown(mac));
}

// The Device cell of a row: the lease's address, and where the device that
// uses its IP address has another, that one too, with a tooltip saying
// which the actions act on. Returns whether the cell changed.
static bool setDeviceCell(QTableWidget *table, int row, const QString &mac, const QString &ip,
                          const Devices::Device &device)
{
    QString text = mac;
    QString tip;
    if (device.found == Devices::Device::Found::None) {
        tip = noDeviceText(mac);
    } else if (device.differs) {
        text = MainWindow::tr("%1, device %2").arg(mac, device.mac);
        tip = MainWindow::tr("The DHCP request named %1, but the device that uses %2 is %3: Disconnect and Block act "
                             "on %3.")
                  .arg(ClientWatch::shown(mac), ip, device.mac);
    }
    QTableWidgetItem *item = table->item(row, 2);
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, 2, item);
    }
    const bool changed = item->text() != text;
    if (changed)
        item->setText(text);
    if (item->toolTip() != tip)
        item->setToolTip(tip);
    if (item->data(leaseMacRole).toString() != mac)
        item->setData(leaseMacRole, mac);
    if (item->data(deviceMacRole).toString() != device.mac)
        item->setData(deviceMacRole, device.mac);
    return changed;
}

void MainWindow::ClientPriseUpdate()
{
    const QStringList headers = {tr("IP"),   tr("Connected in"), tr("Device"), tr("Rent to"),
                                 tr("Name"), tr("Associated"),   tr("IPv6")};
    const QString associatedTip = associatedHeaderTip();
    bool headersChanged = false;
    for (int column = 0; column < headers.size() && !headersChanged; ++column) {
        const QTableWidgetItem *item = ui->Clients->horizontalHeaderItem(column);
        headersChanged = !item || item->text() != headers[column];
    }
    const QTableWidgetItem *associatedHeader = ui->Clients->horizontalHeaderItem(associatedColumn);
    if (headersChanged || !associatedHeader || associatedHeader->toolTip() != associatedTip) {
        ui->Clients->setHorizontalHeaderLabels(headers);
        ui->Clients->horizontalHeaderItem(associatedColumn)->setToolTip(associatedTip);
        fitColumnsToContents(ui->Clients);
    }
    ui->Clients->verticalHeader()->setVisible(true);
    asked();
    m_watch->readClients(m_clientsApUp);
}

void MainWindow::showClients(const AccessPointWatch::Clients &clients)
{
    // The watch follows the file whether the access point is up or not, with
    // every reading: a client that takes a lease while it comes up (the
    // progress dialog still open) joins then. While it is down, or coming
    // up, a lease that goes is one the server let run out, and nobody left.
    std::vector<ClientWatch::Change> changes;
    if (clients.read) {
        m_clientWatch.setQuiet(!clients.up);
        changes = m_clientWatch.take(clients.listed, clients.blocked);
    }
    // The reading at start only tells the watch who is there already (no
    // lease file yet: nobody); the table fills at the list's first refresh.
    if (m_primingClients) {
        m_primingClients = false;
        if (!clients.read)
            m_clientWatch.take({}, {});
        shown();
        return;
    }
    // Asked before the access point went up or down: the reading asked for
    // since then is the one to show.
    if (clients.up != m_clientsApUp) {
        announceClients(changes);
        shown();
        return;
    }
    // A lease file that is missing, or no regular file (a FIFO would never
    // deliver), leaves the last list on screen while the access point is up.
    // While it is down the list is empty: a lease left in the file is nobody
    // on the network.
    const bool up = clients.up;
    if (!clients.read && up) {
        shown();
        return;
    }
    const std::vector<Leases::ClientRow> &rows = clients.rows;
    const std::vector<Devices::Device> &devices = clients.devices;
    const std::optional<QSet<QString>> &associated = clients.associated;
    const QString yes = tr("yes");
    const QString no = tr("no");
    const QString unknownAssociationTip =
        tr("Not known: hostapd's control interface cannot be reached (hostapd is not running, or its configuration "
           "file names no ctrl_interface).");

    // The table is sized once and filled in one pass, with drawing held back
    // until the end. A cell keeps its item and gets a new text only when its
    // text changed, so a refresh that finds the same leases as the last one
    // changes nothing. The row labels are the table's own row numbers 1, 2,
    // 3...: no label item per row (setting those one by one costs time that
    // grows with the square of the row count).
    QTableWidget *table = ui->Clients;
    const int count = int(rows.size());
    // The chosen client stays chosen wherever its row moves, and the choice
    // goes when it leaves: an action never falls on the next one in line.
    const QString chosenMac = chosenClient().mac;
    table->setUpdatesEnabled(false);
    bool changed = table->rowCount() != count;
    table->setRowCount(count);
    for (int row = 0; row < count; ++row) {
        const Leases::ClientRow &cells = rows[size_t(row)];
        changed |= setCellText(table, row, 0, cells.ip);
        changed |= setCellText(table, row, 1, cells.connected);
        changed |= setDeviceCell(table, row, cells.mac, cells.ip, devices[size_t(row)]);
        changed |= setCellText(table, row, 3, cells.end);
        changed |= setCellText(table, row, 4, cells.name);
        const QString &device = devices[size_t(row)].mac;
        changed |= setCellText(table, row, associatedColumn,
                               !associated                                         ? QString()
                               : !device.isEmpty() && associated->contains(device) ? yes
                                                                                   : no);
        // An empty cell says why it is empty.
        QTableWidgetItem *associatedItem = table->item(row, associatedColumn);
        const QString tip = associated ? QString() : unknownAssociationTip;
        if (associatedItem->toolTip() != tip)
            associatedItem->setToolTip(tip);
        // The device's IPv6 addresses, as the interface's neighbour table
        // knows them (none where the client has not used IPv6 lately).
        changed |= setCellText(table, row, ipv6Column,
                               row < int(clients.ipv6.size()) ? clients.ipv6[size_t(row)].join(QLatin1String(", "))
                                                              : QString());
    }
    // Every column as wide as its widest text, header included (the last
    // one also takes the room left over): addresses and names are shown whole.
    if (changed)
        fitColumnsToContents(table);
    if (!chosenMac.isEmpty()) {
        int chosenRow = -1;
        for (int row = 0; row < count && chosenRow < 0; ++row) {
            if (rows[size_t(row)].mac == chosenMac)
                chosenRow = row;
        }
        if (chosenRow < 0)
            table->clearSelection();
        else if (chosenClient().mac != chosenMac)
            table->selectRow(chosenRow);
    }
    table->setUpdatesEnabled(true);
    m_clientCount = count;
    updateTray();
    // The chosen client's device may have been found, or lost.
    updateClientActions();

    announceClients(changes);
    shown();
}

MainWindow::ChosenClient MainWindow::chosenClient() const
{
    const QList<QTableWidgetItem *> chosen = ui->Clients->selectedItems();
    if (chosen.isEmpty())
        return {};
    const int row = chosen.first()->row();
    const QTableWidgetItem *mac = ui->Clients->item(row, 2);
    const QTableWidgetItem *name = ui->Clients->item(row, 4);
    if (!mac)
        return {};
    return {mac->data(leaseMacRole).toString(), mac->data(deviceMacRole).toString(), name ? name->text() : QString()};
}

void MainWindow::updateClientActions()
{
    // Called from the status shown before the actions exist.
    if (!m_disconnectClient)
        return;
    const ChosenClient client = chosenClient();
    QString why;
    if (!m_clientsApUp)
        why = tr("The access point is down: there is no client to act on.");
    else if (!client.mac.isEmpty() && client.device.isEmpty())
        why = noDeviceText(client.mac);
    const bool canAct = m_clientsApUp && !client.device.isEmpty() && !m_clientActionRunning;
    for (QWidget *button : {static_cast<QWidget *>(ui->DisconnectClient), static_cast<QWidget *>(ui->BlockClient)}) {
        button->setEnabled(canAct);
        button->setToolTip(why);
    }
    for (QAction *action : {m_disconnectClient, m_blockClient}) {
        action->setEnabled(canAct);
        action->setToolTip(why);
    }
}

void MainWindow::setClientsAccessPointUp(bool up)
{
    if (m_clientsApUp == up)
        return;
    m_clientsApUp = up;
    // Down, the list is empty at once, with the state that says so; the
    // reading that follows still tells the watch of the leases.
    if (!up && ui->Clients->rowCount() > 0) {
        ui->Clients->clearSelection();
        ui->Clients->setRowCount(0);
        m_clientCount = 0;
        updateTray();
    }
    // At once, not at the next refresh; not before the list has its timer
    // (the status shown while the window is being built).
    if (m_clientTimer)
        ClientPriseUpdate();
    updateClientActions();
}

void MainWindow::showClientMenu(const QPoint &position)
{
    // The menu acts on the row it was opened over.
    const QModelIndex index = ui->Clients->indexAt(position);
    if (!index.isValid())
        return;
    ui->Clients->selectRow(index.row());
    m_clientMenu->popup(ui->Clients->viewport()->mapToGlobal(position));
}

void MainWindow::disconnectClient()
{
    const ChosenClient client = chosenClient();
    if (client.device.isEmpty() || !m_clientsApUp || m_clientActionRunning)
        return;
    startClientAction(AccessPointWatch::Action::Disconnect, client.device, client.name);
}

void MainWindow::blockClient()
{
    const ChosenClient client = chosenClient();
    if (client.device.isEmpty() || !m_clientsApUp || m_clientActionRunning)
        return;
    if (QMessageBox::question(this, tr("Block a client"),
                              tr("Block %1? The access point sends it away and refuses it until you let it back "
                                 "in (Options, Clients).")
                                  .arg(ClientControl::shownClient(client.device, client.name)),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    startClientAction(AccessPointWatch::Action::Block, client.device, client.name);
}

void MainWindow::startClientAction(AccessPointWatch::Action action, const QString &mac, const QString &name)
{
    // It talks to hostapd's control socket and may write the daemon's files:
    // on the watch's thread, with the buttons off until it ends.
    m_clientActionRunning = true;
    updateClientActions();
    asked();
    m_watch->act(action, mac, name);
}

void MainWindow::showActionDone(const AccessPointWatch::ActionResult &result)
{
    m_clientActionRunning = false;
    for (const auto &line : result.lines)
        LogSystemAppend(EventLog::lineNow(tr("Clients"), line.second, line.first));
    const QString line = result.lastLine();
    switch (result.action) {
    case AccessPointWatch::Action::Disconnect:
        if (result.done)
            statusBar()->showMessage(line, statusMessageMs);
        else
            QMessageBox::warning(this, tr("Disconnect a client"), line);
        break;
    case AccessPointWatch::Action::Block:
        // A blocked client is no current client: its row goes now.
        ClientPriseUpdate();
        if (result.done)
            statusBar()->showMessage(line, statusMessageMs);
        else
            QMessageBox::warning(this, tr("Block a client"), line);
        break;
    case AccessPointWatch::Action::LetBack:
        if (!result.done)
            QMessageBox::warning(m_letBackParent ? static_cast<QWidget *>(m_letBackParent.data()) : this,
                                 tr("Let a device back in"), line);
        if (m_letBackParent)
            m_letBackParent->letBackEnded();
        break;
    }
    updateClientActions();
    shown();
}

void MainWindow::announceClients(const std::vector<ClientWatch::Change> &changes)
{
    // A lease file replaced by a very different one could name thousands of
    // changes at once: the first ones are logged, the rest counted, and only
    // the first few reach the desktop.
    int logged = 0;
    int notices = 0;
    for (const ClientWatch::Change &change : changes) {
        if (logged == maxLoggedChanges) {
            const QString count = QString::number(changes.size() - size_t(logged));
            LogSystemAppend(EventLog::lineNow(tr("Clients"),
                                              tr("Further changes to the client list not logged: %1").arg(count),
                                              EventLog::Type::Info));
            break;
        }
        const bool joined = change.kind == ClientWatch::Change::Kind::Joined;
        const QString name = change.client.name.isEmpty() ? tr("unknown") : ClientWatch::shown(change.client.name);
        const QString mac = ClientWatch::shown(change.client.mac);
        const QString ip = ClientWatch::shown(change.client.ip);
        QString message;
        switch (change.kind) {
        case ClientWatch::Change::Kind::Joined:
            message = tr("Client %1 (%2, %3) joined the network").arg(name, mac, ip);
            break;
        case ClientWatch::Change::Kind::Left:
            message = tr("Client %1 (%2, %3) left the network").arg(name, mac, ip);
            break;
        case ClientWatch::Change::Kind::SentAway:
            message = tr("Client %1 (%2, %3) was sent away: it is blocked").arg(name, mac, ip);
            break;
        }
        LogSystemAppend(EventLog::lineNow(tr("Clients"), message, EventLog::Type::Info));
        ++logged;
        // The owner sent it away: no notice tells the owner so.
        if (notices < maxNotices && change.kind != ClientWatch::Change::Kind::SentAway) {
            Notice::send(joined ? tr("Client joined the network") : tr("Client left the network"),
                         QStringLiteral("%1\n%2, %3").arg(name, mac, ip), this);
            ++notices;
        }
    }
}

void MainWindow::on_AboutW_activated()
{
    AboutWindow about;
    about.exec();
}

void MainWindow::on_EditorW_activated()
{
    EditorConfig editor;
    editor.exec();
}

void MainWindow::on_Log_activated()
{
    LogSystem viewer;
    viewer.exec();
}

void MainWindow::openShareDialog()
{
    ShareDialog dialog(nullptr);
    dialog.exec();
}

void MainWindow::on_OptW_activated()
{
    OptionsWindow options;
    connect(&options, &OptionsWindow::toMainLog, this, &MainWindow::LogSystemAppend);
    // Letting a device back in also reaches a running hostapd.
    connect(&options, &OptionsWindow::letBackRequested, this, [this, &options](const QString &mac) {
        m_letBackParent = &options;
        startClientAction(AccessPointWatch::Action::LetBack, mac, QString());
    });
    options.exec();
}

void MainWindow::on_Activate_clicked()
{
    runSequence(AccessPoint::Sequence::Activate);
}

void MainWindow::on_Disactive_clicked()
{
    runSequence(AccessPoint::Sequence::Deactivate);
}

void MainWindow::runSequence(AccessPoint::Sequence which)
{
    if (m_accessPoint.busy())
        return;
    // The worker starts before the dialog shows; what it reports waits in the
    // event queue until the dialog's loop runs.
    DialogIndicator dialog(m_accessPoint);
    dialog.StartThread(which);
    dialog.setWindowTitle(tr("Working..."));
    connect(&dialog, &DialogIndicator::to_Mainwindow, this, &MainWindow::FromIndicator);
    // No second sequence while this one runs. The dialog closes only after
    // the worker's end, which schedules the status check that enables the
    // button fitting the new state.
    ui->Activate->setEnabled(false);
    ui->Disactive->setEnabled(false);
    updateTrayMenu();
    dialog.exec();
}
