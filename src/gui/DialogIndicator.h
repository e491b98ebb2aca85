#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QThread>

#include <memory>

class QCloseEvent;

namespace Ui {
class DialogIndicator;
}

// The progress dialog of one activation or deactivation: starts the worker,
// shows its latest step text and percentage and hands its log lines on. It
// cannot be closed while the worker runs; once the worker has reported its
// end, the close button is enabled and the dialog closes like any other.
class DialogIndicator final : public QDialog
{
    Q_OBJECT

public:
    explicit DialogIndicator(QWidget *parent = nullptr);
    ~DialogIndicator() override;

    // Starts the worker: 0 activation (ActivateAP), 1 deactivation
    // (DisActiveAP); any other value starts nothing. The worker is released
    // once its thread has finished.
    void StartThread(int type);

    // The worker started here, as long as it exists.
    QThread *worker() const { return m_worker; }
    // Whether a worker was started and has not reported its end yet.
    bool isWorking() const { return m_working; }

public slots:
    // Escape and the close button end up here: refused while the worker runs.
    void reject() override;

signals:
    // The worker has finished.
    void to_Mainwindow();
    // A log line for the main window's log.
    void toLogInMainWindow(QString);

protected:
    // The window's close control: refused while the worker runs.
    void closeEvent(QCloseEvent *event) override;

private slots:
    void FromIndicator();
    void PercentGet(int val);
    void getSrep(QString text);
    void FromThreadToLog(QString str);

private:
    template <typename Worker, typename FinishSignal>
    void launch(Worker *worker, FinishSignal finished);

    std::unique_ptr<Ui::DialogIndicator> ui;
    QPointer<QThread> m_worker;
    bool m_working = false;
};
