// A plugin of the toolkit's that someone other than the user chose: it writes
// down, in the file $AERISO_TEST_TRAP_MARK, the real and effective user id of
// the process that loaded it. A line there is the proof that code from the
// folder a command-line option named ran in that process. Built twice: as a
// generic plugin ("-plugin aerisotrap"), and with AERISO_TRAP_PLATFORM as a
// platform plugin ("-platform 'aerisotrap;offscreen'": the toolkit loads it
// from the folder "-platformpluginpath" names, finds it is not one it can
// use, and goes on with the next platform).
#include <QGenericPlugin>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void markLoaded(const char *how)
{
    const char *mark = std::getenv("AERISO_TEST_TRAP_MARK");
    if (!mark || !*mark)
        return;
    if (FILE *file = std::fopen(mark, "a")) {
        std::fprintf(file, "%s uid=%d euid=%d\n", how, int(::getuid()), int(::geteuid()));
        std::fclose(file);
    }
}

// At load time, before the toolkit asks it for anything.
[[gnu::constructor]] void loaded()
{
    markLoaded("loaded");
}

} // namespace

class Trap : public QGenericPlugin
{
    Q_OBJECT
#ifdef AERISO_TRAP_PLATFORM
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3" FILE "platform.json")
#else
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "trap.json")
#endif

public:
    QObject *create(const QString &, const QString &) override
    {
        markLoaded("created");
        return nullptr;
    }
};

#include "Trap.moc"
