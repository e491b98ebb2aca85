#include "apcontrol/FirewallRules.h"

#include "apcontrol/UndoJournal.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/Iptables.h"
#include "host/Netfilter.h"

#include <QCoreApplication>

using EventLog::Type;
namespace Undo = Daemons::Undo;
namespace Tools = Daemons::ApControl;

namespace {

// `iptables -t TABLE -S` of a table the program created: its policy lines.
constexpr qint64 maxPolicyAnswerBytes = 4096;

// Whether iptables is the variant that keeps its rules in nf_tables.
bool iptablesOnNftables()
{
    return Iptables::run({QStringLiteral("-V")}, 256).output.contains("nf_tables");
}

// Whether `table` holds nothing but its built-in chains with the policy
// ACCEPT, as iptables creates it: no rule, no chain of anyone's own.
bool tableIsEmpty(const QString &table)
{
    const Iptables::Answer rules = Iptables::run({QStringLiteral("-t"), table, QStringLiteral("-S")},
                                                 maxPolicyAnswerBytes, HostCommand::ErrorOutput::Discard);
    if (!rules.ok())
        return false;
    for (const QByteArray &line : rules.output.split('\n')) {
        if (!line.isEmpty() && !(line.startsWith("-P ") && line.endsWith(" ACCEPT")))
            return false;
    }
    return true;
}

} // namespace

// The lines keep the translation context they have always had in the
// catalogues.
namespace FirewallRules {

UndoRecord::Change entry(const QString &table, const QStringList &rule)
{
    return {Undo::rule, QStringList{table} + rule};
}

QStringList marked(const QStringList &rule)
{
    // Among the matches, ahead of the target, where iptables lists it too.
    QStringList result = rule;
    const qsizetype target = result.lastIndexOf(QStringLiteral("-j"));
    for (qsizetype i = 0; i < Tools::ruleMark.size(); ++i)
        result.insert((target < 0 ? result.size() : target + i), Tools::ruleMark.at(i));
    return result;
}

bool add(const QString &table, const QString &verb, const QStringList &rule, const EventLog::Callback &log)
{
    const QStringList ours = marked(rule);
    const QStringList tableArguments = {QStringLiteral("-t"), table};
    const Iptables::Answer check = Iptables::run(tableArguments + QStringList{QStringLiteral("-C")} + ours);
    switch (Iptables::presence(check.status)) {
    case Iptables::Presence::Present:
        return true; // ours, from an earlier activation
    case Iptables::Presence::Error:
        log(Type::Error, QCoreApplication::translate("HostChanges", "iptables could not look for the firewall rule "
                                                                    "\"%1\": %2")
                             .arg(ours.join(QLatin1Char(' ')), check.words()));
        return false;
    case Iptables::Presence::Absent:
        break;
    }
    // A table this rule brings into being is taken away again with it.
    if (!UndoJournal::holds(UndoJournal::load(log), Undo::table, table) && iptablesOnNftables()
        && Netfilter::ipv4TableExists(table) == false)
        UndoJournal::record(UndoRecord::Change{Undo::table, {table}}, log);
    const UndoRecord::Change change = entry(table, ours);
    const bool recorded = UndoJournal::record(change, log);
    const Iptables::Answer added = Iptables::run(tableArguments + QStringList{verb} + ours);
    if (!added.ok()) {
        if (recorded)
            UndoJournal::forget(change, log); // nothing was added, nothing to take away
        log(Type::Error,
            QCoreApplication::translate("HostChanges", "iptables could not add the firewall rule \"%1\": %2")
                .arg(ours.join(QLatin1Char(' ')), added.words()));
        return false;
    }
    return true;
}

bool undo(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    const QString table = change.arguments.value(0);
    const QStringList rule = change.arguments.mid(1);
    const QString text = rule.join(QLatin1Char(' '));
    const QStringList tableArguments = {QStringLiteral("-t"), table};
    const Iptables::Answer check = Iptables::run(tableArguments + QStringList{QStringLiteral("-C")} + rule);
    switch (Iptables::presence(check.status)) {
    case Iptables::Presence::Absent:
        // Someone else removed it already (a firewall's reload): nothing to
        // remove, nothing to claim.
        UndoJournal::forget(change, log);
        log(Type::Info, QCoreApplication::translate("HostChanges", "The firewall rule \"%1\" added for the access "
                                                                   "point was gone already.")
                            .arg(text));
        return true;
    case Iptables::Presence::Error:
        // Kept on the record, so that a later run tries again.
        log(Type::Error, QCoreApplication::translate("HostChanges", "The firewall rule \"%1\" could not be looked "
                                                                    "for, so it stays until the next try: %2")
                             .arg(text, check.words()));
        return false;
    case Iptables::Presence::Present:
        break;
    }
    const Iptables::Answer removed = Iptables::run(tableArguments + QStringList{QStringLiteral("-D")} + rule);
    if (!removed.ok()) {
        log(Type::Error, QCoreApplication::translate("HostChanges", "The firewall rule \"%1\" could not be removed, "
                                                                    "so it stays until the next try: %2")
                             .arg(text, removed.words()));
        return false;
    }
    UndoJournal::forget(change, log);
    log(Type::Info, QCoreApplication::translate("HostChanges", "The firewall rule \"%1\" added for the access point "
                                                               "has been removed.")
                        .arg(text));
    return true;
}

void undoTable(const UndoRecord::Change &change, const EventLog::Callback &log)
{
    const QString table = change.arguments.value(0);
    // A rule of the program's that could not be removed yet still holds it:
    // the entry stays for the next try.
    if (UndoJournal::holds(UndoJournal::load(log), Undo::rule, table))
        return;
    // Left alone when someone else has put rules or chains into it since.
    if (Netfilter::ipv4TableExists(table) == true && tableIsEmpty(table)) {
        QString error;
        if (!Netfilter::deleteIPv4Table(table, &error)) {
            log(Type::Error, QCoreApplication::translate("HostChanges", "The empty firewall table \"%1\" could not "
                                                                        "be removed: %2")
                                 .arg(table, error));
            return;
        }
    }
    UndoJournal::forget(change, log);
}

} // namespace FirewallRules
