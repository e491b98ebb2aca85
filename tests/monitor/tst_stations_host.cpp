// hostapd's control interface in the sandbox: the real daemon answers the
// listing of its stations (none, then the clients that started 802.1X on the
// wired link), and a socket that is missing, of the wrong kind or silent
// gives no listing, within the time given.

#include "support/SandboxRecord.h"
#include "support/WiredStations.h"

#include "monitor/Stations.h"

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString clientNs = QString::fromLocal8Bit(qgetenv("AERISO_SANDBOX_CLIENT_NS"));

// A datagram socket at `path` that answers each command with what `answer`
// says (nothing at all for a command it has no answer for), on a thread of
// its own, until destroyed.
class FakeHostapd
{
public:
    FakeHostapd(const QString &path, std::function<std::optional<QByteArray>(const QByteArray &)> answer)
        : m_answer(std::move(answer))
    {
        ::unlink(path.toLocal8Bit().constData());
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = path.toLocal8Bit();
        memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_bound = ::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        m_thread = std::thread([this] { serve(); });
    }
    ~FakeHostapd()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_fd);
    }
    bool bound() const { return m_bound; }

private:
    void serve()
    {
        while (!m_stop) {
            pollfd wait = {m_fd, POLLIN, 0};
            if (::poll(&wait, 1, 20) <= 0)
                continue;
            char buffer[4096];
            sockaddr_un from = {};
            socklen_t length = sizeof from;
            const ssize_t got =
                ::recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr *>(&from), &length);
            if (got < 0)
                continue;
            const QByteArray command(buffer, qsizetype(got));
            if (const auto answer = m_answer(command))
                ::sendto(m_fd, answer->constData(), size_t(answer->size()), 0, reinterpret_cast<sockaddr *>(&from),
                         length);
        }
    }

    std::function<std::optional<QByteArray>(const QByteArray &)> m_answer;
    int m_fd = -1;
    bool m_bound = false;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestStationsHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QVERIFY(!clientNs.isEmpty());
        QVERIFY(HostFixture::sh(QStringLiteral("ip -n %1 link set wlan0c up && "
                                               "ip -n %1 link add link wlan0c name sta2 address 02:aa:00:00:00:07 "
                                               "type macvlan mode bridge && ip -n %1 link set sta2 up")
                                    .arg(clientNs)));
        QVERIFY(WiredStations::startHostapd(WiredStations::work + QStringLiteral("/hostapd.conf")));
    }

    void cleanupTestCase()
    {
        WiredStations::stopHostapd();
        HostFixture::sh(QStringLiteral("ip -n %1 link del sta2").arg(clientNs));
    }

    // The file's control interface names the socket the daemon made.
    void socketFromTheFile()
    {
        QCOMPARE(Stations::controlSocket(WiredStations::config), QStringLiteral("/run/hostapd/wlan0"));
        QVERIFY(QFileInfo(QStringLiteral("/run/hostapd/wlan0")).exists());
    }

    // No client has said a word yet: the daemon answers, with no station.
    void noStations()
    {
        QString error;
        const auto stations = Stations::associated(QStringLiteral("/run/hostapd/wlan0"), 100, &error);
        QVERIFY2(stations, qPrintable(error));
        QCOMPARE(*stations, QStringList());
    }

    // Two clients start 802.1X: both are listed, each once.
    void stationsListed()
    {
        const QString ownMac =
            HostFixture::output(QStringLiteral("ip netns exec %1 cat /sys/class/net/wlan0c/address").arg(clientNs));
        QVERIFY(!ownMac.isEmpty());
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("wlan0c")));
        QVERIFY(WiredStations::sendEapolStart(QStringLiteral("sta2")));
        const QStringList expected = sorted({ownMac, QStringLiteral("02:aa:00:00:00:07")});
        QStringList got;
        QTRY_COMPARE_WITH_TIMEOUT(
            (got = sorted(Stations::associated(QStringLiteral("/run/hostapd/wlan0"), 100).value_or(QStringList()))),
            expected, 5000);
        // The same as hostapd's own client lists.
        const QString cli = HostFixture::output(QStringLiteral("hostapd_cli -p /run/hostapd -i wlan0 list_sta"));
        QCOMPARE(sorted(cli.split(QLatin1Char('\n'), Qt::SkipEmptyParts)), expected);
    }

    // A listing ends at the empty answer; each station is asked for by the
    // address the one before named.
    void listingFollowsTheAnswers()
    {
        const QString path = WiredStations::work + QStringLiteral("/fake");
        std::map<QByteArray, QByteArray> answers = {
            {"STA-FIRST", "02:00:00:00:00:0A\nflags=[AUTH][ASSOC][AUTHORIZED]\naid=1\n"},
            {"STA-NEXT 02:00:00:00:00:0a", "02:00:00:00:00:0b\naid=2\n"},
            {"STA-NEXT 02:00:00:00:00:0b", ""},
        };
        FakeHostapd fake(path, [&answers](const QByteArray &command) -> std::optional<QByteArray> {
            const auto found = answers.find(command);
            return found == answers.end() ? QByteArray("UNKNOWN COMMAND\n") : found->second;
        });
        QVERIFY(fake.bound());
        const auto stations = Stations::associated(path, 1000);
        QVERIFY(stations);
        QCOMPARE(*stations, (QStringList{"02:00:00:00:00:0a", "02:00:00:00:00:0b"}));
    }

    // A peer that names the same station again and again: listed once.
    void repeatedStationEndsTheListing()
    {
        const QString path = WiredStations::work + QStringLiteral("/loop");
        FakeHostapd fake(path, [](const QByteArray &) -> std::optional<QByteArray> {
            return QByteArray("02:00:00:00:00:0c\n");
        });
        QVERIFY(fake.bound());
        const auto stations = Stations::associated(path, 1000);
        QVERIFY(stations);
        QCOMPARE(*stations, QStringList{"02:00:00:00:00:0c"});
    }

    void noListing_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("path");
        QTest::newRow("no such socket") << QString() << "/run/hostapd/wlan9";
        QTest::newRow("a regular file") << ": > /tmp/aeriso-stations/file"
                                        << "/tmp/aeriso-stations/file";
        QTest::newRow("a FIFO") << "mkfifo /tmp/aeriso-stations/fifo"
                                << "/tmp/aeriso-stations/fifo";
        QTest::newRow("a folder") << "mkdir -p /tmp/aeriso-stations/folder"
                                  << "/tmp/aeriso-stations/folder";
        QTest::newRow("a stream socket")
            << "python3 -c 'import socket,time,os\n"
               "s=socket.socket(socket.AF_UNIX, socket.SOCK_STREAM); s.bind(\"/tmp/aeriso-stations/stream\"); s.listen()\n"
               "os.fork() and os._exit(0); time.sleep(30)' &"
            << "/tmp/aeriso-stations/stream";
        QTest::newRow("the socket left by a daemon that is gone")
            << "python3 -c 'import socket; socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM).bind(\"/tmp/aeriso-stations/stale\")'"
            << "/tmp/aeriso-stations/stale";
    }
    void noListing()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, path);
        if (!setUp.isEmpty()) {
            QVERIFY(HostFixture::sh(setUp));
            QVERIFY(HostFixture::waitFor([&path] { return QFileInfo::exists(path); }));
        }
        QString error;
        QVERIFY(!Stations::associated(path, 100, &error));
        QVERIFY2(error.startsWith(path + QStringLiteral(": ")), qPrintable(error));
    }

    // A socket that takes the question and never answers: given up when the
    // time is over, not later than a moment after it.
    void silentSocketGivesUp()
    {
        const QString path = WiredStations::work + QStringLiteral("/silent");
        FakeHostapd silent(path, [](const QByteArray &) -> std::optional<QByteArray> { return std::nullopt; });
        QVERIFY(silent.bound());
        QString error;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!Stations::associated(path, 100, &error));
        const qint64 took = clock.elapsed();
        QCOMPARE(error, QStringLiteral("STA-FIRST: no answer in time"));
        QVERIFY2(took >= 90 && took < 2000, qPrintable(QString::number(took)));
    }
};

QTEST_GUILESS_MAIN(TestStationsHost)
#include "tst_stations_host.moc"
