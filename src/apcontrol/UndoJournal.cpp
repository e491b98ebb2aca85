/*
 * Passes additions, removals and loads on to the undo record and turns each failure into one
 * translated error line for the caller's callback; the search works on a list already loaded and
 * logs nothing.
 */
#include "apcontrol/UndoJournal.h"

#include <QCoreApplication>

using EventLog::Type;

// The lines keep the translation context they have always had in the
// catalogues.
namespace UndoJournal {

bool record(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    QString error;
    if (UndoRecord::add(change, &error))
        return true;
    log(Type::Error, QCoreApplication::translate("HostChanges", "The undo record could not be written; this change "
                                                                "stays after deactivation. %1")
                         .arg(error));
    return false;
}

void forget(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    QString error;
    // The caller gets no result, so a failed removal shows only in the log.
    if (!UndoRecord::remove(change, &error))
        log(Type::Error, QCoreApplication::translate("HostChanges", "The undo record was not used: %1").arg(error));
}

QList<UndoRecord::Change> load(const EventLog::Callback &log)
{
    QList<UndoRecord::Change> changes;
    QString error;
    // The list is returned either way; the error line alone tells a failed load from an empty
    // record.
    if (!UndoRecord::load(&changes, &error))
        log(Type::Error, QCoreApplication::translate("HostChanges", "The undo record was not used: %1").arg(error));
    return changes;
}

bool holds(const QList<UndoRecord::Change> &changes, const QString &action, const QString &firstArgument)
{
    for (const UndoRecord::Change &change : changes) {
        // A null argument matches on the action alone. An empty but non-null one is compared, and
        // also matches an entry without arguments, as value(0) then gives an empty string.
        if (change.action == action && (firstArgument.isNull() || change.arguments.value(0) == firstArgument))
            return true;
    }
    return false;
}

} // namespace UndoJournal
