#pragma once

#include "host/UndoRecord.h"
#include "log/LogWriter.h"

#include <QList>
#include <QString>

// The undo record as the access point's changes use it: each change is
// written down before it is made and taken off once it has been undone, and a
// record that cannot be read or written is said in the log (through the
// caller's `Log`, which adds its sender). The firewall rules, the firewall's
// openings, NetworkManager's hold and the addresses all write through here;
// HostChanges puts them back.
namespace UndoJournal {

// Writes `change` to the record; a record that cannot be written is reported
// as an error line and gives false (the change must then not be made, or
// made knowing that it stays).
bool record(const UndoRecord::Change &change, const EventLog::Callback &log);
// Takes `change` off the record; a record that cannot be written is
// reported.
void forget(const UndoRecord::Change &change, const EventLog::Callback &log);
// The record's entries; a record that cannot be read is reported and gives
// none.
QList<UndoRecord::Change> load(const EventLog::Callback &log);
// Whether `changes` hold an entry of `action`, with `firstArgument` first
// when it is given.
bool holds(const QList<UndoRecord::Change> &changes, const QString &action, const QString &firstArgument = {});

} // namespace UndoJournal
