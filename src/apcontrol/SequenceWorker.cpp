#include "apcontrol/SequenceWorker.h"

#include <QCoreApplication>

SequenceWorker::SequenceWorker(const SequenceTiming &timing)
    : QThread(nullptr)
    , m_timing(timing)
{
    moveToThread(this);
}

void SequenceWorker::run()
{
    runSequence();
    // The launcher asked the loop to end right after starting the thread, so
    // it returns at once and the thread finishes.
    exec();
    // Back to the application's thread, where the deleteLater that follows
    // the thread's end is carried out; a thread that has ended runs no more
    // events of its own.
    if (QCoreApplication *application = QCoreApplication::instance())
        moveToThread(application->thread());
}

void SequenceWorker::report(EventLog::Type type, const QString &message, int percent)
{
    log(type, message);
    emit send_step(message);
    if (percent != noPercent)
        emit setPercent(percent);
}

EventLog::Callback SequenceWorker::logger()
{
    return [this](EventLog::Type type, const QString &message) { log(type, message); };
}

void SequenceWorker::log(EventLog::Type type, const QString &message)
{
    emit toLog(EventLog::lineNow(m_sender, message, type));
}
