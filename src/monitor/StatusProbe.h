#pragma once

#include <QByteArray>
#include <QString>

// Answers one yes-or-no question about the host from kernel and daemon state
// files: is a daemon running, is an interface up, is IPv4 forwarding on. It
// starts and changes nothing, and every failure to read reads as "no". Each
// user fills in its own record, so records are never shared between threads.
struct StatusProbe {
    static constexpr qint32 ProbeProcess = -1; // any negative kind
    static constexpr qint32 ProbeInterface = 1;
    static constexpr qint32 ProbeForwarding = 2;

    // Process id for a process check; below 1 means "look it up in the
    // daemon's pid file", and the id found there (or -1) is stored back.
    qint32 pid = -1;
    qint32 kind = 0;
    // The daemon's name ("hostapd" or "dnsmasq") or the interface's name.
    QString name;
    bool status = false;

    // A record that checks whether the daemon `daemon` ("hostapd" or
    // "dnsmasq") runs, its id to be looked up in the daemon's pid file.
    static StatusProbe forDaemon(const QString &daemon)
    {
        StatusProbe probe;
        probe.kind = ProbeProcess;
        probe.pid = -1;
        probe.name = daemon;
        return probe;
    }

    // Runs the check that `kind` selects and returns the new `status`. An
    // interface counts as up when the kernel's multicast table lists it and
    // its up flag is set.
    bool check();
    // Sets `status` from the running process whose id is `pid`: true when
    // that process's name is exactly `name`.
    void checkPid();
};

// The text rules behind the probe, free of any file access.
namespace ProbeText {

// A pid file's content as a process id; blanks and line feeds around it are
// ignored, anything that is not a decimal number gives 0.
qint32 pidFromFile(const QByteArray &content);

// Whether `name` stands as a blank-separated word of its own in the kernel's
// multicast table (empty parts between runs of blanks count as words). Lines
// are cut at the kernel line bound (Daemons::Kernel).
bool listsInterface(const QByteArray &devMcast, const QString &name);

// Whether the forwarding switch's content is exactly the number 1.
bool forwardingOn(const QByteArray &content);

// The process name from the content of a process's status file under /proc:
// what follows "Name:" and its tab on the name line; empty without one.
QString processName(const QByteArray &status);

// Whether the status file's process is the daemon `name`: its name equals
// `name` exactly (a process whose name merely contains it does not count).
bool isProcessNamed(const QByteArray &status, const QString &name);

} // namespace ProbeText
