#pragma once

#include "host/Iptables.h"
#include "host/UndoRecord.h"
#include "log/LogWriter.h"

#include <QString>
#include <QStringList>

// The access point's own iptables rules: each carries the program's mark, is
// written to the undo record before it is added, and only a rule so marked
// and recorded is ever removed. A table that a rule brought into being goes
// with it. The same for ip6tables: its entries are "rule6" and "table6".
namespace FirewallRules {

// The record's entry for `rule` (marked) in `table`.
UndoRecord::Change entry(const QString &table, const QStringList &rule,
                         Iptables::Family family = Iptables::Family::IPv4);
// `rule` with the program's mark among its matches, ahead of its target.
QStringList marked(const QStringList &rule);
// Adds `rule`, marked, to `table` with `verb` ("-A" or "-I") unless iptables
// finds the marked rule there already; only a rule added here is recorded.
// False, with an error line in iptables' own words, when iptables could not
// look for it or add it.
bool add(const QString &table, const QString &verb, const QStringList &rule, const EventLog::Callback &log,
         Iptables::Family family = Iptables::Family::IPv4);
// Whether `action` is a rule entry's, or a table entry's, of either family.
bool isRuleEntry(const QString &action);
bool isTableEntry(const QString &action);
// Removes the rule of a rule entry and takes the entry off the record. False,
// with an error line, when iptables could not look for it or remove it: the
// entry stays for the next try.
bool undo(const UndoRecord::Change &change, const EventLog::Callback &log);
// Takes away the table of a table entry where it is still empty, once no
// rule entry of the program's names it.
void undoTable(const UndoRecord::Change &change, const EventLog::Callback &log);

} // namespace FirewallRules
