// A stand-in for polkit's pkexec, for the tests of the ordinary user's start.
// It behaves as pkexec does from its parent's side: it asks (here: waits for
// the test's answer), then either becomes root and replaces itself with its
// argument under the same process id, or ends with pkexec's own exit status:
// 126 for a dismissed dialog, 127 for a refusal. Installed set-user-id root,
// it runs as pkexec does: the caller's real user id, root's effective one,
// and a process its unprivileged parent cannot look into beyond
// /proc/<pid>/status and stat.
//
// The test talks to it through the folder named by AERISO_TEST_PKEXEC_CONTROL:
//   arguments  written first: the arguments, each ended by a NUL byte;
//   asking     then: its process id, once it waits for the answer;
//   answer     a FIFO the test writes one word to:
//              "allow"      become root and run the program;
//              "allow-hold" become root, write "switched", wait for a second
//                           word on the FIFO, then run the program;
//              "dismiss"    end with 126;  "deny"  end with 127.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <unistd.h>

namespace {

std::string control;

bool writeFile(const char *name, const std::string &content)
{
    const std::string path = control + '/' + name;
    const std::string temporary = path + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.data(), content.size()) == ssize_t(content.size());
    return ::close(fd) == 0 && written && ::rename(temporary.c_str(), path.c_str()) == 0;
}

// One word from the FIFO: blocks until the test opens it and has written.
std::string answer()
{
    const std::string path = control + "/answer";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    std::string word;
    char buffer[64];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0)
            word.append(buffer, size_t(got));
    }
    ::close(fd);
    while (!word.empty() && (word.back() == '\n' || word.back() == ' '))
        word.pop_back();
    return word;
}

} // namespace

int main(int argc, char **argv)
{
    const char *folder = std::getenv("AERISO_TEST_PKEXEC_CONTROL");
    if (!folder || argc < 2) {
        std::fprintf(stderr, "pkexec stand-in: AERISO_TEST_PKEXEC_CONTROL and a program are needed\n");
        return 127;
    }
    control = folder;
    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(argv[i]).push_back('\0');
    if (!writeFile("arguments", arguments) || !writeFile("asking", std::to_string(::getpid()))) {
        std::fprintf(stderr, "pkexec stand-in: cannot write to %s: %s\n", folder, std::strerror(errno));
        return 127;
    }

    const std::string word = answer();
    if (word == "dismiss") {
        std::fprintf(stderr, "Error executing command as another user: Request dismissed\n");
        return 126;
    }
    if (word != "allow" && word != "allow-hold") {
        std::fprintf(stderr, "Error executing command as another user: Not authorized\n");
        return 127;
    }
    // As pkexec: the program learns who asked, gets the target user's (root's)
    // home and names, and every user and group id becomes root's.
    const std::string caller = std::to_string(::getuid());
    ::setenv("PKEXEC_UID", caller.c_str(), 1);
    ::setenv("HOME", "/root", 1);
    ::setenv("USER", "root", 1);
    ::setenv("LOGNAME", "root", 1);
    const gid_t none = 0;
    if (::setgroups(1, &none) != 0 || ::setregid(0, 0) != 0 || ::setreuid(0, 0) != 0) {
        std::fprintf(stderr, "pkexec stand-in: cannot become root: %s\n", std::strerror(errno));
        return 127;
    }
    if (word == "allow-hold") {
        if (!writeFile("switched", "1"))
            return 127;
        answer();
    }
    ::execv(argv[1], argv + 1);
    std::fprintf(stderr, "Error executing command as another user: %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
