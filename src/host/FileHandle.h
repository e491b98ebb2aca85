#pragma once

#include <unistd.h>

#include <utility>

// An open file descriptor, closed when its holder goes. Moves, never copies.
class FileHandle final
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd)
        : m_fd(fd)
    {
    }
    ~FileHandle() { close(); }
    FileHandle(FileHandle &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    FileHandle &operator=(FileHandle &&other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Holds `fd` from now on, closing what was held before.
    void reset(int fd = -1)
    {
        close();
        m_fd = fd;
    }
    // Closes now and returns whether the close succeeded (it reports late
    // write errors on some file systems).
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd = -1;
};
