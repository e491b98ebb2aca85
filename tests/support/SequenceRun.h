#pragma once

// Runs one access point sequence the way the access point does (the worker
// moved to a thread of its own, run there, released after its end) and
// records what it reported, in the order the GUI thread received it.

#include "support/TestLog.h"

#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

// The sequences' waits as the tests run them: the same looks, holds and
// counts as the program's, but a daemon that never comes up or never goes is
// given up on sooner (the program's own values are kept by the tests that
// drive the real window and the installed program).
inline SequenceTiming testTiming()
{
    using std::chrono::seconds;
    SequenceTiming timing;
    timing.dnsmasqStartLimit = seconds(2);
    timing.hostapdStartLimit = seconds(2);
    timing.dnsmasqStopPause = seconds(1);
    timing.hostapdStopPause = seconds(1);
    return timing;
}

struct SequenceRun {
    // "log <sender>|<message>|<type>", "step <text>", "percent <n>", "end".
    QStringList events;
    qint64 elapsedMs = 0;
};

namespace SequenceExpect {

// What one step reports: its log line, its step text and, when given, its
// percentage, in this order.
inline QStringList step(const QString &sender, int type, const QString &text, int percent = -1)
{
    QStringList events{QStringLiteral("log %1|%2|%3").arg(sender, text).arg(type), QStringLiteral("step ") + text};
    if (percent >= 0)
        events.append(QStringLiteral("percent %1").arg(percent));
    return events;
}

inline QString logOnly(const QString &sender, int type, const QString &text)
{
    return QStringLiteral("log %1|%2|%3").arg(sender, text).arg(type);
}

} // namespace SequenceExpect

// Runs `worker` (created by the caller, no parent) on a thread and waits
// until it has been deleted after its end. Fails the current test when that
// does not happen within `timeoutMs`, or when a signal reached the GUI
// thread other than as it was sent.
template <typename Worker, typename EndSignal>
void runSequence(Worker *worker, EndSignal endSignal, SequenceRun *run, int timeoutMs = 60000)
{
    QPointer<Worker> alive(worker);
    QObject receiver;
    // Queued to this thread, as to the dialog: one list in arrival order.
    QObject::connect(worker, endSignal, &receiver, [run] { run->events.append(QStringLiteral("end")); });
    QObject::connect(worker, &Worker::setPercent, &receiver,
                     [run](int percent) { run->events.append(QStringLiteral("percent %1").arg(percent)); });
    QObject::connect(worker, &Worker::send_step, &receiver,
                     [run](const QString &text) { run->events.append(QStringLiteral("step ") + text); });
    QObject::connect(worker, &Worker::toLog, &receiver, [run](const QString &line) {
        run->events.append(QStringLiteral("log ") + TestLog::withoutTime(line));
    });
    // Spies record on the worker's own thread, as sent.
    QSignalSpy ends(worker, endSignal);
    QSignalSpy percents(worker, &Worker::setPercent);
    QSignalSpy steps(worker, &Worker::send_step);
    QSignalSpy logs(worker, &Worker::toLog);
    QThread thread;
    // Released once this thread has taken everything it sent (done() comes
    // last), in its own thread.
    QObject::connect(worker, &SequenceWorker::done, &receiver, [worker] { worker->deleteLater(); });
    QObject::connect(worker, &QObject::destroyed, &thread, &QThread::quit, Qt::DirectConnection);
    worker->moveToThread(&thread);

    QElapsedTimer clock;
    clock.start();
    thread.start();
    QMetaObject::invokeMethod(worker, &SequenceWorker::run, Qt::QueuedConnection);
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), timeoutMs);
    run->elapsedMs = clock.elapsed();
    QVERIFY(thread.wait(10000));

    QCOMPARE(ends.count(), 1);
    QStringList sent;
    for (const QList<QVariant> &arguments : std::as_const(percents))
        sent.append(QStringLiteral("percent %1").arg(arguments.at(0).toInt()));
    QStringList received = run->events.filter(QRegularExpression(QStringLiteral("^percent ")));
    QCOMPARE(received, sent);
    sent.clear();
    for (const QList<QVariant> &arguments : std::as_const(steps))
        sent.append(QStringLiteral("step ") + arguments.at(0).toString());
    received = run->events.filter(QRegularExpression(QStringLiteral("^step ")));
    QCOMPARE(received, sent);
    sent.clear();
    for (const QList<QVariant> &arguments : std::as_const(logs))
        sent.append(QStringLiteral("log ") + TestLog::withoutTime(arguments.at(0).toString()));
    received = run->events.filter(QRegularExpression(QStringLiteral("^log ")));
    QCOMPARE(received, sent);
}

// One activation and one deactivation, each run as the dialog runs it.
inline SequenceRun activateOnce()
{
    SequenceRun run;
    runSequence(new ActivateAP(nullptr, testTiming()), &ActivateAP::reset_status_active, &run);
    return run;
}

inline SequenceRun deactivateOnce()
{
    SequenceRun run;
    runSequence(new DisActiveAP(nullptr, testTiming()), &DisActiveAP::reset_status_disactive, &run);
    return run;
}

// Whether a run showed `lastStep` as a step text and reached its end.
inline bool endedWith(const SequenceRun &run, const QString &lastStep)
{
    return run.events.contains(QStringLiteral("step ") + lastStep) && run.events.contains(QStringLiteral("end"));
}
