#include "apcontrol/FirewallRules.h"

#include "apcontrol/UndoJournal.h"
#include "host/Command.h"
#include "host/Daemons.h"
#include "host/Iptables.h"
#include "host/Netfilter.h"

#include <QCoreApplication>

#include <optional>

using EventLog::Type;
namespace Undo = Daemons::Undo;
namespace Tools = Daemons::ApControl;

namespace {

// `iptables -t TABLE -S` of a table the program created: its policy lines.
constexpr qint64 maxPolicyAnswerBytes = 4096;

// Whether iptables is the variant that keeps its rules in nf_tables.
bool iptablesOnNftables(Iptables::Family family)
{
    return Iptables::run(family, {QStringLiteral("-V")}, 256).output.contains("nf_tables");
}

Iptables::Family familyOf(const QString &action)
{
    return action == Undo::rule6 || action == Undo::table6 ? Iptables::Family::IPv6 : Iptables::Family::IPv4;
}

std::optional<bool> tableExists(Iptables::Family family, const QString &table)
{
    return family == Iptables::Family::IPv6 ? Netfilter::ipv6TableExists(table) : Netfilter::ipv4TableExists(table);
}

// Whether `table` holds nothing but its built-in chains with the policy
// ACCEPT, as iptables creates it: no rule, no chain of anyone's own.
bool tableIsEmpty(Iptables::Family family, const QString &table)
{
    const Iptables::Answer rules = Iptables::run(family, {QStringLiteral("-t"), table, QStringLiteral("-S")},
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

UndoRecord::Change entry(const QString &table, const QStringList &rule, Iptables::Family family)
{
    return {family == Iptables::Family::IPv6 ? Undo::rule6 : Undo::rule, QStringList{table} + rule};
}

bool isRuleEntry(const QString &action)
{
    return action == Undo::rule || action == Undo::rule6;
}

bool isTableEntry(const QString &action)
{
    return action == Undo::table || action == Undo::table6;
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

bool add(const QString &table, const QString &verb, const QStringList &rule, const EventLog::Callback &log,
         Iptables::Family family)
{
    const QStringList ours = marked(rule);
    const QStringList tableArguments = {QStringLiteral("-t"), table};
    const Iptables::Answer check = Iptables::run(family, tableArguments + QStringList{QStringLiteral("-C")} + ours);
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
    const QString tableAction = family == Iptables::Family::IPv6 ? Undo::table6 : Undo::table;
    if (!UndoJournal::holds(UndoJournal::load(log), tableAction, table) && iptablesOnNftables(family)
        && tableExists(family, table) == false)
        UndoJournal::record(UndoRecord::Change{tableAction, {table}}, log);
    const UndoRecord::Change change = entry(table, ours, family);
    const bool recorded = UndoJournal::record(change, log);
    const Iptables::Answer added = Iptables::run(family, tableArguments + QStringList{verb} + ours);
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
    const Iptables::Family family = familyOf(change.action);
    const QStringList tableArguments = {QStringLiteral("-t"), table};
    const Iptables::Answer check = Iptables::run(family, tableArguments + QStringList{QStringLiteral("-C")} + rule);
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
    const Iptables::Answer removed = Iptables::run(family, tableArguments + QStringList{QStringLiteral("-D")} + rule);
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
    const Iptables::Family family = familyOf(change.action);
    // A rule of the program's that could not be removed yet still holds it:
    // the entry stays for the next try.
    if (UndoJournal::holds(UndoJournal::load(log), family == Iptables::Family::IPv6 ? Undo::rule6 : Undo::rule, table))
        return;
    // Left alone when someone else has put rules or chains into it since.
    if (tableExists(family, table) == true && tableIsEmpty(family, table)) {
        QString error;
        if (!(family == Iptables::Family::IPv6 ? Netfilter::deleteIPv6Table(table, &error)
                                               : Netfilter::deleteIPv4Table(table, &error))) {
            log(Type::Error, QCoreApplication::translate("HostChanges", "The empty firewall table \"%1\" could not "
                                                                        "be removed: %2")
                                 .arg(table, error));
            return;
        }
    }
    UndoJournal::forget(change, log);
}

} // namespace FirewallRules
