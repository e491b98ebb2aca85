/*
 * Lifts systemd masks for the access point and puts them back later, with the undo record as the
 * memory between the two. unmaskIfMasked writes the entry before it unmasks, and restoreMask masks
 * before it removes the entry, so a run cut off between the two steps still leaves the unit
 * listed. restoreAllMasks walks the record through restoreMask, while restoreAfterReboot deals
 * with entries of earlier boots through a callback. Failures go to the caller's log, and only
 * unmaskIfMasked also returns its outcome.
 */
#include "apcontrol/ServiceUnits.h"

#include "host/Command.h"
#include "host/Daemons.h"
#include "host/UndoRecord.h"

#include <QFileInfo>

using EventLog::Type;
namespace Systemd = Daemons::Systemd;

bool ServiceUnits::systemdRuns()
{
    // isDir() follows links, so the second test is what turns down a link that points to a folder.
    // A missing path fails the first one.
    const QFileInfo marker(Systemd::runningMarker);
    return marker.isDir() && !marker.isSymLink();
}

QString ServiceUnits::loadState(const QByteArray &answer)
{
    // For "masked\n" the break is at index 6 and "masked" remains; without a break indexOf gives
    // -1 and the whole answer is used.
    const qsizetype end = answer.indexOf('\n');
    return QString::fromUtf8(end < 0 ? answer : answer.left(end)).trimmed();
}

bool ServiceUnits::unmaskIfMasked(const QString &unit, const EventLog::Callback &log)
{
    if (!systemdRuns())
        return true;
    QByteArray answer;
    // The exit status is ignored and the printed text alone decides. An empty answer is not the
    // masked state, so the unit then counts as needing nothing.
    HostCommand::run(Systemd::systemctl, Systemd::loadStateArguments + QStringList{unit}, &answer,
                     Systemd::maxAnswerBytes);
    if (loadState(answer) != Systemd::maskedState)
        return true;

    // Written down before anything changes: a run cut short later still
    // leaves the record that says what to put back.
    QString error;
    if (!UndoRecord::add(UndoRecord::unmasked(unit), &error)) {
        log(Type::Error, tr("%1 stays masked: the undo record could not be written. %2").arg(unit, error));
        return false;
    }
    if (HostCommand::run(Systemd::systemctl, {Systemd::unmask, unit}) != 0) {
        log(Type::Error, tr("%1 could not be unmasked.").arg(unit));
        // Nothing changed, so there is nothing to put back.
        UndoRecord::remove(UndoRecord::unmasked(unit));
        return false;
    }
    log(Type::Info, tr("%1 was masked and has been unmasked for the access point; it is masked again when the "
                       "access point is deactivated or the program is closed.")
                        .arg(unit));
    return true;
}

void ServiceUnits::restoreMask(const QString &unit, const EventLog::Callback &log)
{
    QList<UndoRecord::Change> changes;
    QString error;
    if (!UndoRecord::load(&changes, &error)) {
        log(Type::Error, tr("The undo record was not used: %1").arg(error));
        return;
    }
    // A second call for the same unit ends here, because the first one removed the entry after
    // masking.
    if (!changes.contains(UndoRecord::unmasked(unit)))
        return;
    if (HostCommand::run(Systemd::systemctl, {Systemd::mask, unit}) != 0) {
        // Kept on the record, so that a later run tries again.
        log(Type::Error, tr("%1 could not be masked again.").arg(unit));
        return;
    }
    if (!UndoRecord::remove(UndoRecord::unmasked(unit), &error))
        log(Type::Error, tr("The undo record was not used: %1").arg(error));
    log(Type::Info, tr("%1 has been masked again, as it was before the access point was activated.").arg(unit));
}

void ServiceUnits::restoreAllMasks(const EventLog::Callback &log)
{
    QList<UndoRecord::Change> changes;
    QString error;
    if (!UndoRecord::load(&changes, &error)) {
        log(Type::Error, tr("The undo record was not used: %1").arg(error));
        return;
    }
    // restoreMask loads the record afresh and takes entries off it; this loop walks its own copy,
    // which those removals do not touch.
    for (const UndoRecord::Change &change : std::as_const(changes)) {
        // The size is tested before first(), which must not be called on an empty list.
        if (change.action == Daemons::Undo::unmaskedUnit && change.arguments.size() == 1)
            restoreMask(change.arguments.first(), log);
    }
}

void ServiceUnits::restoreAfterReboot(const EventLog::Callback &log)
{
    QString error;
    const bool used = UndoRecord::takeOverEarlierBoots(
        [&log](const UndoRecord::Change &change) {
            // Only units are kept across a boot; a line of any other kind
            // (from a later version) is left as it is.
            if (change.action != Daemons::Undo::unmaskedUnit || change.arguments.size() != 1)
                return false;
            const QString &unit = change.arguments.first();
            if (HostCommand::run(Systemd::systemctl, {Systemd::mask, unit}) != 0) {
                log(Type::Error, tr("%1 was left unmasked by a run before the machine was restarted and could not be "
                                    "masked again; the next start tries again.")
                                     .arg(unit));
                return false;
            }
            log(Type::Info, tr("%1 was left unmasked by a run before the machine was restarted; it has been masked "
                               "again, as it was before that run.")
                                .arg(unit));
            return true;
        },
        &error);
    // This covers trouble with the record itself; a unit that could not be masked was already
    // logged inside the callback.
    if (!used)
        log(Type::Error, tr("The undo record was not used: %1").arg(error));
}
