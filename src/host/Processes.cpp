#include "host/Processes.h"

#include "host/StateFile.h"

#include <dirent.h>

namespace Processes
{

QString commName(const QByteArray &comm)
{
    QByteArray name = comm;
    if (name.endsWith('\n'))
        name.chop(1);
    return QString::fromUtf8(name);
}

bool anyNamed(const QString &name)
{
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (!found) {
        const dirent *entry = ::readdir(proc);
        if (!entry)
            break;
        bool numeric = false;
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&numeric);
        if (!numeric || pid <= 0)
            continue;
        QByteArray comm;
        // A process that ended between the listing and the read is no match.
        if (StateFile::read(QStringLiteral("/proc/%1/comm").arg(pid), StateFile::smallFileBytes, &comm))
            found = commName(comm) == name;
    }
    ::closedir(proc);
    return found;
}

} // namespace Processes
