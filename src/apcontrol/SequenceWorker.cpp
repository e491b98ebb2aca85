#include "apcontrol/SequenceWorker.h"

#include "host/Daemons.h"
#include "host/UndoRecord.h"

SequenceWorker::SequenceWorker(const SequenceTiming &timing)
    : QObject(nullptr)
    , m_timing(timing)
{
}

void SequenceWorker::run()
{
    m_sender = senderName();
    // Never two sequences at once on this host, whichever instance runs
    // them: a second one waits for the first to end. The kernel lets go of
    // the lock of a holder that crashed.
    UndoRecord::FolderLock lock(Daemons::Undo::sequenceLockFile);
    QString problem;
    bool busy = false;
    bool mayRun = lock.take(0, &problem, &busy);
    if (!mayRun && busy) {
        report(EventLog::Type::Info,
               tr("Another instance of the program is activating or deactivating the access point; waiting for it "
                  "to end..."),
               noPercent);
        mayRun = lock.take(int(m_timing.otherSequenceLimit.count()), &problem, &busy);
    }
    if (mayRun) {
        runGuarded();
    } else if (busy) {
        m_refusedBusy = true;
        report(EventLog::Type::Error,
               tr("Another instance of the program did not end its activation or deactivation in time (%1 s); "
                  "nothing was done.")
                   .arg(std::chrono::duration_cast<std::chrono::seconds>(m_timing.otherSequenceLimit).count()),
               noPercent);
        finish(false);
    } else {
        // A lock that cannot be used keeps nobody from the access point:
        // said, and the run goes on.
        log(EventLog::Type::Error, problem);
        runGuarded();
    }
    if (m_atEnd)
        m_atEnd();
    emit done();
}

void SequenceWorker::runGuarded()
{
    const QString nothingToDo = m_nothingToDo ? m_nothingToDo() : QString();
    if (!nothingToDo.isEmpty()) {
        m_hadNothingToDo = true;
        report(EventLog::Type::Info, nothingToDo, noPercent);
        emit ended(true, QString());
        return;
    }
    runSequence();
    if (m_afterwards)
        m_afterwards();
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
    if (type == EventLog::Type::Error)
        m_lastFailure = message;
    emit toLog(EventLog::lineNow(m_sender, message, type));
}
