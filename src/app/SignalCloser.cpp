#include "app/SignalCloser.h"

#include "host/EndSignals.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace SignalCloser {

namespace {

QPointer<QWidget> window;
bool watching = false;
bool closing = false;
// A signal was taken while there was no window to close.
bool closeWhenInstalled = false;

void rejectDialogs()
{
    // Each modal dialog's own loop ends when it is rejected.
    QWidget *previous = nullptr;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (modal == previous)
            break;
        previous = modal;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

void closeWindowOnce()
{
    if (!window || closing)
        return;
    closing = true;
    // Queued, so that it runs after the loops of the rejected dialogs have
    // returned.
    QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace

void watchForEnd()
{
    EndSignals::catchSignals();
    if (watching)
        return;
    watching = true;
    EndSignals::whenRequested(QCoreApplication::instance(), [] {
        rejectDialogs();
        if (window)
            closeWindowOnce();
        else
            closeWhenInstalled = true;
    });
}

void install(QWidget *target)
{
    watchForEnd();
    window = target;
    closing = false;
    if (closeWhenInstalled) {
        closeWhenInstalled = false;
        closeWindowOnce();
    }
}

} // namespace SignalCloser
