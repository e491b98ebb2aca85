#pragma once

// Taking one capability out of this thread's effective set for a while, as a
// superuser process in a container without it would run: the system calls
// that need it fail with EPERM. It stays in the permitted set, so it comes
// back when the scope ends. Capabilities belong to a thread: only calls made
// on the thread that built the object go without.

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class WithoutCapability final
{
public:
    explicit WithoutCapability(int capability)
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            reduced[i] = m_saved[i];
        reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        m_active = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutCapability()
    {
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutCapability(const WithoutCapability &) = delete;
    WithoutCapability &operator=(const WithoutCapability &) = delete;

    // Whether the capability was taken away.
    bool active() const { return m_active; }

private:
    __user_cap_header_struct m_header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool m_active = false;
};
