#include "gui/DialogIndicator.h"

#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"

#include "ui_DialogIndicator.h"

#include <QCloseEvent>

DialogIndicator::DialogIndicator(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogIndicator>())
{
    ui->setupUi(this);
    ui->ExitDialog->setEnabled(false);
    ui->Log->clear();
}

DialogIndicator::~DialogIndicator() = default;

void DialogIndicator::StartThread(int type)
{
    if (type == 0)
        launch(new ActivateAP, &ActivateAP::reset_status_active);
    else if (type == 1)
        launch(new DisActiveAP, &DisActiveAP::reset_status_disactive);
}

template <typename Worker, typename FinishSignal>
void DialogIndicator::launch(Worker *worker, FinishSignal finished)
{
    connect(worker, finished, this, &DialogIndicator::FromIndicator);
    connect(worker, &Worker::setPercent, this, &DialogIndicator::PercentGet);
    connect(worker, &Worker::send_step, this, &DialogIndicator::getSrep);
    connect(worker, &Worker::toLog, this, &DialogIndicator::FromThreadToLog);
    // The worker hands itself back to the application's thread at the end of
    // its run, so the deletion is carried out there once the thread is over.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_worker = worker;
    m_working = true;
    worker->start();
    // The worker enters its event loop only after its sequence; asking it to
    // end now lets that loop return at once and the thread finish.
    worker->exit(0);
}

void DialogIndicator::reject()
{
    if (m_working)
        return;
    QDialog::reject();
}

void DialogIndicator::closeEvent(QCloseEvent *event)
{
    if (m_working) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DialogIndicator::FromIndicator()
{
    m_working = false;
    emit to_Mainwindow();
    ui->ExitDialog->setEnabled(true);
}

void DialogIndicator::PercentGet(int val)
{
    ui->ProgressDo->setValue(val);
}

void DialogIndicator::getSrep(QString text)
{
    ui->Log->setText(text);
}

void DialogIndicator::FromThreadToLog(QString str)
{
    emit toLogInMainWindow(str);
}
