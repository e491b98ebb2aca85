#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The processes of the host as /proc lists them.
namespace Processes {

// Calls `visit` with the id of every process /proc lists, until it returns
// false.
void forEachPid(const std::function<bool(qint64)> &visit);

// Whether a process whose name (the kernel's "comm", at most 15 bytes) is
// `name` runs. A script started through its "#!" line carries the script's
// file name, so "firewalld" finds Debian's firewalld as well.
bool anyNamed(const QString &name);

// The name as /proc/PID/comm holds it: the content without its line feed.
QString commName(const QByteArray &comm);

// What the open descriptors of process `pid` point to, as /proc/PID/fd's
// links read ("socket:[12345]", "/dev/null", ...); targets of 64 bytes or more
// are left out. Empty when the process is gone or not ours to look at.
QList<QByteArray> descriptorTargets(qint64 pid);

// Whether a UDP socket bound to `port` on every address with SO_REUSEPORT
// could join whoever holds the port now (Shared), could not (Taken), or the
// kernel's answer was something else (Unknown).
enum class PortShare { Shared, Taken, Unknown };
PortShare udpPortShare(quint16 port);

} // namespace Processes
