#pragma once

#include "config/Masks.h"
#include "log/LogWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class SettingsStore;

// The one road by which the program writes the daemons' files:
// /etc/hostapd/hostapd.conf, /etc/dnsmasq.conf and hostapd's deny file. The
// first start, the options window's Save, the template editor's install and
// save, Block and the command line all write through it, so that
//  - every hostapd file it makes gets the lines the owner's client rules need
//    (ap_isolate, max_num_sta, macaddr_acl and deny_mac_file) and a control
//    interface (ctrl_interface=/run/hostapd unless it names one), so that the
//    client actions and the "associated" column work by default; the
//    editor's save alone writes the user's text exactly as it is;
//  - a file at a daemon's place that is not exactly what the program
//    generated there is kept beside it (Masks::keptCopyPath) before it is
//    changed, and the log says where;
//  - where a file only lacks some lines, they are added at its end and the
//    rest of it stays as it is.
//
// What was written is remembered in two records of sha256sum's format below
// the program's folder: what the program generated at each place
// (Masks::writtenRecordPath) and the text of the user's own it last wrote
// there (usersRecordPath): the editor's save, or a file of the user's with
// lines added. A file that matches neither is the user's too (edited by hand,
// or put there by someone else) and is kept before the program changes it;
// without either record for a place, the first lines of the default masks
// tell (Masks::isOwnFile). The editor's save may replace the user's text it
// saved before without keeping it again; nothing else replaces the user's
// text without a copy.
//
// Each function hands its information lines (where a file went, what lines
// were added to a file of the user's) to `log`, which may be empty, and
// returns false with a sentence in `error` when it could not write.
namespace GeneratedFiles {

// Whose is what is found at a daemon file's place.
enum class Origin {
    Nothing,   // no file, or an empty one
    Generated, // exactly what the program generated there last
    UsersText, // exactly the user's text the program wrote there last
    Foreign,   // anything else: the user's, not known to the program
};

// The record of the user's text the program wrote at each place.
QString usersRecordPath();

// Who wrote `found`, the content of the kind's file at `path`, as the records
// tell.
Origin originOf(Masks::Kind kind, const QString &path, const QByteArray &found);

// The lines the hostapd file `text` lacks for `rules`, each ending in a line
// feed: those of Masks::clientLines and a control interface at
// Masks::controlFolder, leaving out each that the file sets to that value
// already (hostapd takes the last assignment of a key) (pure).
QString missingLines(const QString &text, const Masks::ClientRules &rules);
// `text` made into the kind's file: a dnsmasq text gets the lines that bind
// dnsmasq to the access point's interface and those of IPv6 for clients on
// `ipv6Iface` where it is not empty (DnsmasqFile::complete), a hostapd text
// its missingLines() at its end, on a line of their own (pure).
QString complete(Masks::Kind kind, const QString &text, const Masks::ClientRules &rules,
                 const QString &ipv6Iface = QString());

// The kind's file as the settings in `store` make it: the chosen mask, filled
// and completed.
QString text(Masks::Kind kind, const SettingsStore &store);

// Generates the kind's file from the settings in `store` and writes it (with
// hostapd's deny file, when devices are blocked): the options window's Save
// and each file of the first start.
bool write(Masks::Kind kind, const SettingsStore &store, const EventLog::Callback &log, QString *error = nullptr);
// Both files, as the first start writes them, for the window and the command
// line alike. Goes on with dnsmasq's file when hostapd's fails; `error` then
// holds every reason.
bool writeAll(const SettingsStore &store, const EventLog::Callback &log, QString *error = nullptr);
// The editor's install: `mask` (a mask's text, edited or not) filled from
// `store`, completed and written as the kind's file.
bool install(Masks::Kind kind, const QString &mask, const SettingsStore &store, const EventLog::Callback &log,
             QString *error = nullptr);
// The editor's save: `usersText` written as the kind's file exactly as it
// is (no placeholder filled, no line added: it is the user's hand edit) and
// recorded as the user's text, so that nothing but a later editor's save
// replaces it without keeping it first.
bool saveUsersText(Masks::Kind kind, const QString &usersText, const EventLog::Callback &log, QString *error = nullptr);
// Block: makes the hostapd file in use at `path` read the deny file. The
// lines it lacks for the rules in `store` are added at its end, the rest of
// it stays; a file that lacks none is not written. Where there is no file
// yet, it is generated.
bool completeInUse(const QString &path, const SettingsStore &store, const EventLog::Callback &log,
                   QString *error = nullptr);

// Writes Masks::denyFile for `blocked` (root-only); false with a sentence in
// `error` when it cannot.
bool writeDenyFile(const QStringList &blocked, QString *error = nullptr);
// Makes `blocked` the stored list of `store` (an empty one removes the key)
// and writes the deny file for it; false with a sentence in `error` when the
// file cannot be written.
bool storeBlocked(SettingsStore &store, const QStringList &blocked, QString *error = nullptr);

} // namespace GeneratedFiles
