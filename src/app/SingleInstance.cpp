#include "app/SingleInstance.h"

#include "host/SafeFile.h"
#include "host/UndoRecord.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace SingleInstance {

namespace {

// A request or an answer is one short line; more is not the program talking.
constexpr qint64 maxLineBytes = 64;

} // namespace

Claim claim(QLockFile &lock, QString *problem)
{
    if (!UndoRecord::prepareFolder(problem))
        return Claim::Unavailable;
    // The toolkit would follow a link in its place and read a FIFO without
    // end: only a missing or regular file of ours is used.
    int code = 0;
    const SafeFile::Refusal refusal = SafeFile::examineFile(lockFile, &code);
    if (refusal != SafeFile::Refusal::None) {
        *problem = SafeFile::refusalText(refusal, lockFile, code);
        return Claim::Unavailable;
    }
    // Stale by its holder only: the holder has ended, another program has its
    // process id now, or it was written in an earlier boot. Never by age,
    // the toolkit's default: the program runs for days.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return Claim::Taken;
    if (lock.error() != QLockFile::LockFailedError) {
        *problem = QCoreApplication::translate("SingleInstance", "%1 could not be created.").arg(lockFile);
        return Claim::Unavailable;
    }
    // A file that names no holder (empty, or not the toolkit's) is nobody's
    // lock once it is older than a write takes.
    qint64 pid = 0;
    if (!lock.getLockInfo(&pid, nullptr, nullptr)) {
        const qint64 age = QFileInfo(lockFile).lastModified().msecsTo(QDateTime::currentDateTime());
        if (qAbs(age) >= unreadableLockMs && lock.removeStaleLockFile() && lock.tryLock(0))
            return Claim::Taken;
    }
    return Claim::HeldByAnother;
}

bool askToRaise(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto remaining = [&deadline] { return int(qMax<qint64>(deadline.remainingTime(), 0)); };
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketFile);
        if (!socket.waitForConnected(qMin(remaining(), 250))) {
            // Not listening yet (it is starting) or not at all: again soon.
            QThread::msleep(50);
            continue;
        }
        socket.write(raiseRequest);
        socket.waitForBytesWritten(remaining());
        QByteArray answer;
        while (!answer.contains('\n') && answer.size() < maxLineBytes && !deadline.hasExpired()) {
            if (!socket.bytesAvailable() && !socket.waitForReadyRead(remaining()))
                break;
            answer += socket.read(maxLineBytes - answer.size());
        }
        return answer == raisedAnswer;
    }
    return false;
}

QString alreadyRunningText()
{
    return QCoreApplication::translate("SingleInstance",
                                       "Aeriso is already running, and its window could not be brought to the front. "
                                       "Only one instance of the program can run at a time.");
}

Listener::Listener(QObject *parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serve(socket);
    });
}

Listener::~Listener()
{
    // Removes the socket file too.
    m_server->close();
}

bool Listener::listen(QString *problem)
{
    // The folder is root's alone; the socket is made owner-only as well.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Whatever is at that name was left by an instance that has ended: the
    // lock this instance holds says so.
    QLocalServer::removeServer(socketFile);
    if (m_server->listen(socketFile))
        return true;
    *problem = QCoreApplication::translate("SingleInstance", "No socket could be opened at %1: %2.")
                   .arg(socketFile, m_server->errorString());
    return false;
}

void Listener::setWindow(QWidget *window, std::function<bool()> keptHidden)
{
    m_window = window;
    m_keptHidden = std::move(keptHidden);
    if (m_pending)
        bringToFront();
}

void Listener::serve(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // One that says nothing is let go.
    QTimer::singleShot(reachMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() >= maxLineBytes)
                socket->abort();
            return;
        }
        const QByteArray request = socket->readLine(maxLineBytes);
        // No answer from a window that is closing: the program is ending.
        if (request == raiseRequest && bringToFront())
            socket->write(raisedAnswer);
        socket->disconnectFromServer();
    });
}

bool Listener::bringToFront()
{
    if (!m_window) {
        m_pending = true;
        return true;
    }
    m_pending = false;
    // Closed already: showing it again would keep the program from ending.
    // One kept hidden in the tray is shown again.
    if (m_window->isHidden() && !(m_keptHidden && m_keptHidden()))
        return false;
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // A dialog open over it stays the one to answer first.
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    emit raised();
    return true;
}

} // namespace SingleInstance
