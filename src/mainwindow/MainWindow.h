#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

class QTimer;

namespace Ui {
class MainWindow;
}

// The program's only top-level window: the access point's state, its traffic
// and DHCP clients, the two buttons that bring it up and down, and the menus
// that open the program's dialogs. Building it and destroying it run the
// program's start and close steps on the host.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    // Appends one complete log line to the day's log file.
    void LogSystemAppend(QString line);

private:
    // Menu handlers; connected to the actions' triggered signals.
    void on_AboutW_activated();

    std::unique_ptr<Ui::MainWindow> ui;
    QTimer *m_trafficTimer = nullptr;
    QTimer *m_clientTimer = nullptr;
};
