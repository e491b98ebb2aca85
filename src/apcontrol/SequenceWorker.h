#pragma once

#include "apcontrol/SequenceTiming.h"
#include "log/LogWriter.h"

#include <QObject>
#include <QString>

#include <functional>

// What the activation and the deactivation share: the sequence run once,
// under the sequences' lock, and the way every step reports (a log line, a
// step text and, on success, a percentage, through signals that reach the
// GUI thread queued).
//
// A worker object: it has no parent, so that its owner can move it to the
// thread the sequences run on (AccessPoint's) and have run() called there;
// run() may also be called straight on any thread that runs no event loop.
// done() comes last; the owner releases the object after it.
class SequenceWorker : public QObject
{
    Q_OBJECT

signals:
    // Progress, 0 to 100.
    void setPercent(int);
    // The translated text of the step just finished.
    void send_step(QString);
    // One complete log line.
    void toLog(QString);
    // The sequence is over: whether it did what it was for and, when not,
    // the last error it reported.
    void ended(bool succeeded, QString failure);
    // Everything run() does is over, the steps set by setAfterwards
    // included.
    void done();

public:
    // The whole run, on the calling thread: the lock, the sequence (or what
    // setNothingToDo's check says instead), the steps set by setAfterwards,
    // then done(). Once only.
    void run();

    // Whether the run was given up because another instance's sequence did
    // not end in time; read once done() has come.
    bool refusedBusy() const { return m_refusedBusy; }
    // Whether the run found nothing to do (see setNothingToDo); read once
    // done() has come.
    bool hadNothingToDo() const { return m_hadNothingToDo; }

    // Set before the start. Asked on the worker's thread once the sequence
    // lock is held, before the sequence: a text says that the host is as
    // the sequence would leave it. The text is then reported (log line and
    // step text), the end is reported as a success and nothing else runs.
    void setNothingToDo(std::function<QString()> check) { m_nothingToDo = std::move(check); }
    // Set before the start. Runs after the sequence, still under the lock,
    // when the sequence ran (not when it was given up as busy or had
    // nothing to do).
    void setAfterwards(std::function<void()> steps) { m_afterwards = std::move(steps); }
    // Set before the start. Runs last, on the worker's thread, whatever the
    // run came to, just before done().
    void setAtEnd(std::function<void()> last) { m_atEnd = std::move(last); }

protected:
    // Never with a parent, so that it can be moved to another thread.
    explicit SequenceWorker(const SequenceTiming &timing);

    // The log lines' sender, translated.
    virtual QString senderName() const = 0;
    // The sequence itself, on the worker's thread.
    virtual void runSequence() = 0;
    // Reports the end of the run, also of one that never began.
    virtual void finish(bool succeeded) = 0;
    // The last error message logged, for ended().
    const QString &lastFailure() const { return m_lastFailure; }

    // Log line, step text and, when `percent` is not noPercent, the percentage.
    void report(EventLog::Type type, const QString &message, int percent);
    void log(EventLog::Type type, const QString &message);
    // log() as a callable, for the helpers that report through it.
    EventLog::Callback logger();

    const SequenceTiming &timing() const { return m_timing; }

    static constexpr int noPercent = -1;
    // The log lines' sender, set (translated) when the run starts.
    QString m_sender;

private:
    SequenceTiming m_timing;
    QString m_lastFailure;
    bool m_refusedBusy = false;
    bool m_hadNothingToDo = false;
    std::function<QString()> m_nothingToDo;
    std::function<void()> m_afterwards;
    std::function<void()> m_atEnd;

    // The sequence, or what setNothingToDo's check says instead, then the
    // steps set by setAfterwards.
    void runGuarded();
};
