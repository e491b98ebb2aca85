#pragma once

// The kernel's boot id as the program reads it, and a stand-in for the one of
// a later boot. Sandboxed tests only: the stand-in is a bind mount over
// /proc/sys/kernel/random/boot_id in the sandbox's own mount namespace.

#include "support/HostFixture.h"

#include <QByteArray>
#include <QString>

namespace BootId {

inline const QString file = QStringLiteral("/proc/sys/kernel/random/boot_id");

// The boot id as the shell reads it, without its line feed.
inline QByteArray current()
{
    return HostFixture::output(QStringLiteral("cat %1").arg(file)).toLatin1();
}

// Makes the boot id read as `content` (a line feed is not added) until
// restore(), as after a reboot.
inline bool pretend(const QByteArray &content)
{
    return HostFixture::sh(QStringLiteral("while grep -q ' %2 ' /proc/self/mounts; do umount %2 || exit 1; done; "
                                          "printf '%1' > /run/aeriso-test-boot-id && "
                                          "mount --bind /run/aeriso-test-boot-id %2")
                               .arg(QString::fromLatin1(content), file));
}

// A boot id no boot has had yet, as the kernel writes it.
inline bool pretendReboot()
{
    return pretend(HostFixture::output(QStringLiteral("cat /proc/sys/kernel/random/uuid")).toLatin1() + '\n');
}

// The kernel's own boot id again.
inline bool restore()
{
    return HostFixture::sh(QStringLiteral("while grep -q ' %1 ' /proc/self/mounts; do umount %1 || exit 1; done; "
                                          "rm -f /run/aeriso-test-boot-id")
                               .arg(file));
}

} // namespace BootId
