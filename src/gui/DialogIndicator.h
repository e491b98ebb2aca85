#pragma once

#include "apcontrol/AccessPoint.h"

#include <QDialog>
#include <QString>

#include <memory>

class QCloseEvent;

namespace Ui {
class DialogIndicator;
}

// The progress dialog of one activation or deactivation: has the access point
// start the sequence and shows its latest step text and percentage (the log
// lines go to the log from the access point itself). It cannot be closed
// while the sequence runs; once it has ended, the close button is enabled and
// the dialog closes like any other. When the program has been asked to end
// meanwhile (SIGTERM, SIGINT, SIGHUP), it closes by itself at the end.
class DialogIndicator final : public QDialog
{
    Q_OBJECT

public:
    explicit DialogIndicator(AccessPoint &accessPoint, QWidget *parent = nullptr);
    ~DialogIndicator() override;

    // Has the access point start `which`; nothing when a sequence runs
    // already. The worker is released once its thread has finished.
    void StartThread(AccessPoint::Sequence which);

    // The worker of the sequence started here, as long as it runs.
    QObject *worker() const { return m_working ? m_accessPoint.worker() : nullptr; }
    // Whether a worker was started and has not reported its end yet.
    bool isWorking() const { return m_working; }

public slots:
    // Escape and the close button end up here: refused while the worker runs.
    void reject() override;

signals:
    // The worker has finished.
    void to_Mainwindow();

protected:
    // The window's close control: refused while the worker runs.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void FromIndicator();
    void PercentGet(int val);
    void getSrep(QString text);

private:
    std::unique_ptr<Ui::DialogIndicator> ui;
    AccessPoint &m_accessPoint;
    bool m_working = false;
};
