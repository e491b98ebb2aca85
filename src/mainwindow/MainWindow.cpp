/*
 * Ties the window's life to the host. The constructor builds the form, brings the stored version
 * up to date, logs the start and starts two repeating timers. The destructor stops the daemons,
 * starts NetworkManager and logs the close. Both log lines pass through LogSystemAppend, which
 * picks the day's file.
 */
#include "mainwindow/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/Settings.h"
#include "app/Version.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "log/LogWriter.h"
#include "mainwindow/ThemeIcon.h"
#include "resources/AboutWindow.h"

#include <QDate>
#include <QTimer>

namespace {
// How often each monitor refreshes, read once per start.
int intervalMs(const SettingsStore &store, const QString &key, int defaultSeconds)
{
    // The setting is in seconds and QTimer takes milliseconds: a stored 5 gives 5000.
    return store.integer(key, defaultSeconds) * 1000;
}
} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::MainWindow>())
{
    SettingsStore store;

    ui->setupUi(this);
    connect(ui->Exit, &QAction::triggered, this, &QWidget::close);
    connect(ui->AboutW, &QAction::triggered, this, &MainWindow::on_AboutW_activated);
    ui->tabWidget->setCurrentIndex(0);

    if (store.string(Settings::Key::Version, Settings::Default::VersionMainWindow) != programVersion)
        store.setValue(Settings::Key::Version, programVersion);

    LogSystemAppend(EventLog::lineNow(tr("Aeriso"), tr("Programm loaded and ready"), EventLog::Type::Info));

    m_trafficTimer = new QTimer(this);
    m_trafficTimer->setObjectName(QStringLiteral("trafficTimer"));
    m_trafficTimer->start(intervalMs(store, Settings::Key::UpdateTraffic, Settings::Default::UpdateTraffic));
    m_clientTimer = new QTimer(this);
    m_clientTimer->setObjectName(QStringLiteral("clientTimer"));
    m_clientTimer->start(intervalMs(store, Settings::Key::ClientsUpdateTime, Settings::Default::ClientsUpdateTime));

    ui->Activate->setIcon(themeIcon(QStringLiteral("system-run")));
    ui->Disactive->setIcon(themeIcon(QStringLiteral("dialog-close")));
    ui->Exit->setIcon(themeIcon(QStringLiteral("application-exit")));
    ui->OptW->setIcon(themeIcon(QStringLiteral("configure")));
    ui->Log->setIcon(themeIcon(QStringLiteral("applications-system")));
    ui->EditorW->setIcon(themeIcon(QStringLiteral("document-edit")));
    ui->AboutW->setIcon(themeIcon(QStringLiteral("dialog-information")));
}

// Defined here because the unique_ptr needs the complete Ui::MainWindow to delete it; the header
// only forward-declares that type.
MainWindow::~MainWindow()
{
    // Closing leaves the access point's address, forwarding and NAT rule as
    // they are; only the daemons stop and NetworkManager gets its interface back.
    HostCommand::runLine(Daemons::SystemctlStopHostapd);
    HostCommand::runLine(Daemons::SystemctlStopDnsmasq);
    // Comes after the stop of hostapd, so that the two do not both manage the same interface.
    HostCommand::runLine(Daemons::StartNetworkManager);
    LogSystemAppend(EventLog::lineNow(tr("Aeriso"), tr("Programm closed"), EventLog::Type::Info));
}

void MainWindow::LogSystemAppend(QString line)
{
    // The day is taken now, not from the line's own stamp, so a line stamped just before midnight
    // can land in the next day's folder. A failed write is reported inside append.
    EventLog::append(EventLog::logRoot, QDate::currentDate(), line);
}

void MainWindow::on_AboutW_activated()
{
    AboutWindow about;
    about.exec();
}
