#include "apcontrol/Headless.h"

#include "apcontrol/ActivateAP.h"
#include "apcontrol/DisActiveAP.h"
#include "apcontrol/HostChanges.h"
#include "apcontrol/ServiceUnits.h"
#include "config/GeneratedFiles.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QObject>

namespace Headless {

namespace {

void appendToLog(const QString &line)
{
    EventLog::append(EventLog::logRoot, QDate::currentDate(), line);
}

// The window's own lines, under the window's sender names.
EventLog::Callback logAs(const char *sender)
{
    return [sender](EventLog::Type type, const QString &message) {
        appendToLog(EventLog::lineNow(QCoreApplication::translate("MainWindow", sender), message, type));
    };
}

} // namespace

bool prepare(const StepPrinter &step)
{
    bool ready = true;
    SettingsStore store;
    if (store.boolean(Settings::Key::FirstLoad, Settings::Default::FirstLoad)) {
        const auto log = logAs("Options");
        QString error;
        if (GeneratedFiles::writeAll(store, log, &error)) {
            log(EventLog::Type::Success, QCoreApplication::translate("MainWindow", "Configs created succesfully."));
            store.setValue(Settings::Key::FirstLoad, false);
        } else {
            const QString text =
                QCoreApplication::translate("MainWindow", "Configs could not be created: %1").arg(error);
            log(EventLog::Type::Error, text);
            step(text);
            ready = false;
        }
    }
    ServiceUnits::restoreAfterReboot(logAs("Aeriso"));
    return ready;
}

Outcome run(Sequence which, const StepPrinter &step, const SequenceTiming &timing)
{
    SequenceWorker *worker = nullptr;
    if (which == Sequence::Activate)
        worker = new ActivateAP(nullptr, timing);
    else
        worker = new DisActiveAP(nullptr, timing);

    Outcome outcome;
    QEventLoop loop;
    // Queued to this thread in the order they were sent; the thread's end
    // comes after everything it reported.
    QObject::connect(worker, &SequenceWorker::send_step, &loop, [&step](const QString &text) { step(text); });
    QObject::connect(worker, &SequenceWorker::toLog, &loop, &appendToLog);
    QObject::connect(worker, &SequenceWorker::ended, &loop, [&outcome](bool succeeded, const QString &failure) {
        outcome.succeeded = succeeded;
        outcome.failure = failure;
    });
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    // The worker enters its event loop only after its sequence; asking it to
    // end now lets that loop return at once and the thread finish.
    worker->exit(0);
    loop.exec();
    // Its thread is over (this loop saw it finish): released here, as no
    // other event loop may ever run to carry out a later deletion.
    worker->wait();
    outcome.busy = worker->refusedBusy();
    delete worker;

    if (which == Sequence::Deactivate) {
        // As the window's close: the services stopped, then everything on
        // the undo record put back.
        HostCommand::runLine(Daemons::SystemctlStopHostapd);
        HostCommand::runLine(Daemons::SystemctlStopDnsmasq);
        HostChanges::putBack(logAs("Aeriso"), timing);
    }
    return outcome;
}

} // namespace Headless
