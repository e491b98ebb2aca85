#pragma once

#include <QByteArray>
#include <QString>

// The processes of the host as /proc lists them.
namespace Processes
{

// Whether a process whose name (the kernel's "comm", at most 15 bytes) is
// `name` runs. A script started through its "#!" line carries the script's
// file name, so "firewalld" finds Debian's firewalld as well.
bool anyNamed(const QString &name);

// The name as /proc/PID/comm holds it: the content without its line feed.
QString commName(const QByteArray &comm);

} // namespace Processes
