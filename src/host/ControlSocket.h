#pragma once

#include "host/FileHandle.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <optional>

// A client of a daemon's control socket (hostapd's): a datagram socket bound
// to an address of its own (the kernel picks an abstract name) and connected
// to the daemon's.
class ControlSocket final
{
public:
    // Connects to the socket at `path`; false with `error` set when it cannot.
    bool open(const QString &path, QString *error);
    // Sends `command` and waits, until `deadline`, for its answer.
    std::optional<QByteArray> ask(const QByteArray &command, const QDeadlineTimer &deadline, QString *error);

private:
    bool fail(const QString &path, QString *error);

    FileHandle m_socket;
};
