#include "gui/DialogIndicator.h"

#include "host/EndSignals.h"

#include "ui_DialogIndicator.h"

#include <QCloseEvent>

#include <memory>

DialogIndicator::DialogIndicator(AccessPoint &accessPoint, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogIndicator>())
    , m_accessPoint(accessPoint)
{
    ui->setupUi(this);
    ui->ExitDialog->setEnabled(false);
    ui->Log->clear();
}

DialogIndicator::~DialogIndicator() = default;

void DialogIndicator::StartThread(AccessPoint::Sequence which)
{
    if (m_working || m_accessPoint.busy())
        return;
    // Only the sequence started here: connected for as long as it runs.
    const auto step = connect(&m_accessPoint, &AccessPoint::step, this, &DialogIndicator::getSrep);
    const auto progress = connect(&m_accessPoint, &AccessPoint::progress, this, &DialogIndicator::PercentGet);
    auto end = std::make_shared<QMetaObject::Connection>();
    *end = connect(&m_accessPoint, &AccessPoint::finished, this, [this, step, progress, end] {
        disconnect(step);
        disconnect(progress);
        disconnect(*end);
        FromIndicator();
    });
    m_working = m_accessPoint.start(which);
    if (!m_working) {
        disconnect(step);
        disconnect(progress);
        disconnect(*end);
    }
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
    // The program is to end: nobody waits for the close button.
    if (EndSignals::endRequested())
        QDialog::reject();
}

void DialogIndicator::PercentGet(int val)
{
    ui->ProgressDo->setValue(val);
}

void DialogIndicator::getSrep(QString text)
{
    ui->Log->setText(text);
}
