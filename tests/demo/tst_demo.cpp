#include "support/HostFixture.h"
#include "support/SandboxRecord.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The headless demonstration (tools/demo/demo.sh --headless, what
// scripts/run.sh runs without a display) on the real program: it is run once,
// then what it left is checked against what happened in this sandbox.
class TestDemo : public QObject
{
    Q_OBJECT

private:
    const QString m_out = QStringLiteral(AERISO_DEMO_OUT);
    QString m_output;
    int m_status = -1;

    QString read(const QString &name) const
    {
        QFile file(m_out + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QImage image(const QString &name) const { return QImage(m_out + QLatin1Char('/') + name + QStringLiteral(".png")); }
    // What the accessibility tree said of the window as its picture NAME.png
    // was taken (NAME.json beside it).
    QJsonObject tree(const QString &name) const
    {
        return QJsonDocument::fromJson(read(name + QStringLiteral(".json")).toUtf8()).object();
    }
    // The fields of the lease dnsmasq wrote for the client: expiry, hardware
    // address, IP address, host name, client id.
    QStringList lease() const
    {
        return read(QStringLiteral("leases.txt")).section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(' '));
    }
    static QRect rect(const QJsonValue &value)
    {
        const QJsonArray a = value.toArray();
        return a.size() == 4 ? QRect(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), a.at(3).toInt()) : QRect();
    }
    // The table the tree names by its column headers "IP" and "Name" (the
    // client list's), as an empty object when the window shows none.
    static QJsonObject clientTable(const QJsonObject &window)
    {
        for (const QJsonValue &table : window.value(QStringLiteral("tables")).toArray()) {
            const QJsonArray headers = table.toObject().value(QStringLiteral("headers")).toArray();
            if (headers.contains(QStringLiteral("IP")) && headers.contains(QStringLiteral("Name")))
                return table.toObject();
        }
        return {};
    }
    // The text tesseract reads in REGION of SHOT, scaled up four times.
    static QString readText(const QImage &shot, const QRect &region, QString *error)
    {
        const QString tesseract = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
        if (tesseract.isEmpty()) {
            *error = QStringLiteral("tesseract is not installed (Debian packages tesseract-ocr, tesseract-ocr-eng)");
            return {};
        }
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("region.png"));
        const QImage part =
            shot.copy(region).scaled(region.size() * 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!dir.isValid() || !part.save(file)) {
            *error = QStringLiteral("cannot write ") + file;
            return {};
        }
        QProcess ocr;
        // One line of text, English.
        ocr.start(tesseract, {file, QStringLiteral("stdout"), QStringLiteral("-l"), QStringLiteral("eng"),
                              QStringLiteral("--psm"), QStringLiteral("7")});
        if (!ocr.waitForFinished(60000) || ocr.exitStatus() != QProcess::NormalExit || ocr.exitCode() != 0) {
            *error = QStringLiteral("tesseract failed: ") + QString::fromUtf8(ocr.readAllStandardError());
            return {};
        }
        return QString::fromUtf8(ocr.readAllStandardOutput()).simplified();
    }

    // Pixels of the status label's green ("green" is 0,128,0) where the label
    // sits: below the menu bar, above the buttons, left of the status picture.
    static int greenPixels(const QImage &shot)
    {
        int count = 0;
        for (int y = 20; y < qMin(shot.height(), 62); ++y)
            for (int x = 0; x < qMin(shot.width(), 355); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.green() >= 100 && c.red() <= 60 && c.blue() <= 60)
                    ++count;
            }
        return count;
    }

    static int differingPixels(const QImage &a, const QImage &b)
    {
        int count = 0;
        for (int y = 0; y < qMin(a.height(), b.height()); ++y)
            for (int x = 0; x < qMin(a.width(), b.width()); ++x)
                count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        QDir(m_out).removeRecursively();
        QProcess demo;
        demo.setProcessChannelMode(QProcess::MergedChannels);
        demo.start(QStringLiteral("bash"), {QStringLiteral(AERISO_DEMO_SCRIPT), QStringLiteral("--headless"), m_out,
                                            QStringLiteral(AERISO_BINARY)});
        QVERIFY(demo.waitForStarted());
        const bool ended = demo.waitForFinished(240000);
        m_output = QString::fromUtf8(demo.readAll());
        qInfo().noquote() << m_output;
        QVERIFY2(ended, "the demonstration did not end within 4 minutes");
        m_status = demo.exitStatus() == QProcess::NormalExit ? demo.exitCode() : -1;
    }

    void endsWell()
    {
        QCOMPARE(m_status, 0);
        for (const char *name : {"status", "traffic", "clients"})
            QVERIFY2(m_output.contains(m_out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")), name);
    }

    // Each screenshot is the main window (its fixed size 410 by 330), drawn:
    // text and frames in many shades, not one flat colour; the status label
    // shows the active state in green.
    void screenshots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("status") << QStringLiteral("status");
        QTest::newRow("traffic") << QStringLiteral("traffic");
        QTest::newRow("clients") << QStringLiteral("clients");
    }
    void screenshots()
    {
        QFETCH(QString, name);
        const QImage shot = image(name);
        QVERIFY2(!shot.isNull(), qPrintable(name));
        QCOMPARE(shot.size(), QSize(410, 330));
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y));
        QVERIFY2(colours.size() >= 16, qPrintable(QString::number(colours.size())));
        QVERIFY2(greenPixels(shot) >= 20, qPrintable(QString::number(greenPixels(shot))));
    }

    // The traffic figures change between the shots and the clients tab is
    // another page: no two screenshots are the same picture.
    void screenshotsDiffer()
    {
        const QImage status = image(QStringLiteral("status"));
        const QImage traffic = image(QStringLiteral("traffic"));
        const QImage clients = image(QStringLiteral("clients"));
        QVERIFY(!status.isNull() && !traffic.isNull() && !clients.isNull());
        QVERIFY(differingPixels(status, traffic) >= 50);
        QVERIFY(differingPixels(traffic, clients) >= 500);
    }

    // Before each picture the demonstration read from the accessibility tree
    // which tab the window showed: the figures for the first two, the clients
    // for the last (the window's English tab titles).
    void shownTab_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tab");
        QTest::newRow("status") << QStringLiteral("status") << QStringLiteral("Statistics");
        QTest::newRow("traffic") << QStringLiteral("traffic") << QStringLiteral("Statistics");
        QTest::newRow("clients") << QStringLiteral("clients") << QStringLiteral("List of Clients");
    }
    void shownTab()
    {
        QFETCH(QString, name);
        QFETCH(QString, tab);
        const QJsonObject window = tree(name);
        QVERIFY2(!window.isEmpty(), qPrintable(name + QStringLiteral(".json is missing or not JSON")));
        QCOMPARE(window.value(QStringLiteral("tab")).toString(), tab);
        const QImage shot = image(name);
        QCOMPARE(QSize(window.value(QStringLiteral("size")).toArray().at(0).toInt(),
                       window.value(QStringLiteral("size")).toArray().at(1).toInt()),
                 shot.size());
        // The client list is shown with the clients only.
        QCOMPARE(clientTable(window).isEmpty(), tab != QLatin1String("List of Clients"));
    }

    // The client list the tree saw holds the row of the lease dnsmasq wrote:
    // its address, the client's hardware address and the host name it sent.
    void clientRowInTheTree()
    {
        const QStringList fields = lease();
        QVERIFY2(fields.size() >= 4, qPrintable(fields.join(QLatin1Char(' '))));
        const QJsonObject table = clientTable(tree(QStringLiteral("clients")));
        QVERIFY2(!table.isEmpty(), "clients.json shows no client list");
        QJsonArray found;
        for (const QJsonValue &row : table.value(QStringLiteral("rows")).toArray())
            if (row.toObject().value(QStringLiteral("cells")).toArray().contains(fields.at(2)))
                found = row.toObject().value(QStringLiteral("cells")).toArray();
        QVERIFY2(!found.isEmpty(), qPrintable(QStringLiteral("no row of ") + fields.at(2) + QStringLiteral(" in ")
                                              + QJsonDocument(table).toJson()));
        QVERIFY(found.contains(QStringLiteral("demo-phone")));
        QVERIFY(std::any_of(found.begin(), found.end(),
                            [&](const QJsonValue &cell) { return cell.toString().startsWith(fields.at(1)); }));
    }

    // The picture itself shows that row: read back from the pixels where the
    // tree placed it, inside the list's visible rectangle, the text holds the
    // lease's address and its hardware address or host name. The same place
    // of the traffic tab's picture, taken in the same run, holds neither: the
    // reading tells the tabs apart.
    void clientRowInThePicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("clients") << QStringLiteral("clients") << true;
        QTest::newRow("traffic") << QStringLiteral("traffic") << false;
    }
    void clientRowInThePicture()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        const QStringList fields = lease();
        QVERIFY2(fields.size() >= 4, qPrintable(fields.join(QLatin1Char(' '))));
        const QImage shot = image(name);
        QVERIFY(!shot.isNull());
        const QJsonObject table = clientTable(tree(QStringLiteral("clients")));
        QRect region;
        for (const QJsonValue &row : table.value(QStringLiteral("rows")).toArray())
            if (row.toObject().value(QStringLiteral("cells")).toArray().contains(fields.at(2)))
                region = rect(row.toObject().value(QStringLiteral("rect")));
        region &= rect(table.value(QStringLiteral("rect"))) & shot.rect();
        QVERIFY2(region.width() >= 100 && region.height() >= 10,
                 qPrintable(QStringLiteral("no visible row of ") + fields.at(2) + QStringLiteral(" in clients.json")));
        QString error;
        const QString text = readText(shot, region, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        qInfo().noquote() << name + QStringLiteral(".png where the client's row is:") << text;
        QCOMPARE(text.contains(fields.at(2)), shown);
        QCOMPARE(text.contains(fields.at(1)) || text.contains(fields.at(3)), shown);
    }

    // The program's own log of the run, in order: activation through hostapd,
    // the access point online, the deactivation, the close.
    void logShowsTheRun()
    {
        const QStringList lines = read(QStringLiteral("aeriso-log.txt")).split(QLatin1Char('\n'));
        const QStringList expected = {
            QStringLiteral("|Configs created succesfully.|1"),
            QStringLiteral("|Programm loaded and ready|0"),
            QStringLiteral("|DNSMASQ successfully launched|1"),
            QStringLiteral("|Hostapd successfully launched|1"),
            QStringLiteral("|Activation sequence is completed|0"),
            QStringLiteral("|AP online|0"),
            QStringLiteral("|DNSMASQ is disabled successfully|1"),
            QStringLiteral("|Hostapd is disabled successfully|1"),
            QStringLiteral("|Shutdown sequence is completed|0"),
            QStringLiteral("|Programm closed|0"),
        };
        int at = 0;
        for (const QString &fragment : expected) {
            while (at < lines.size() && !lines.at(at).endsWith(fragment))
                ++at;
            QVERIFY2(at < lines.size(), qPrintable(fragment + QStringLiteral(" missing or out of order in:\n")
                                                   + lines.join(QLatin1Char('\n'))));
            ++at;
        }
        for (const QString &line : lines)
            QVERIFY2(!line.endsWith(QLatin1String("|2")), qPrintable(line));
    }

    // The lease dnsmasq wrote for the client: its interface's hardware
    // address, an address of the access point's range, the host name it sent.
    void leaseOfTheClient()
    {
        const QString mac = HostFixture::output(
            QStringLiteral("ip netns exec \"$AERISO_SANDBOX_CLIENT_NS\" cat /sys/class/net/wlan0c/address"));
        QVERIFY(!mac.isEmpty());
        const QStringList fields = lease();
        QVERIFY2(fields.size() >= 4, qPrintable(fields.join(QLatin1Char(' '))));
        QCOMPARE(fields.at(1), mac);
        QVERIFY2(QRegularExpression(QStringLiteral("^192\\.168\\.112\\.\\d+$")).match(fields.at(2)).hasMatch(),
                 qPrintable(fields.at(2)));
        QCOMPARE(fields.at(3), QStringLiteral("demo-phone"));
    }

    // Through the access point and its NAT the client fetched the web
    // server's files whole and posted its upload: 20 rounds of 19 files of
    // 64 KiB and one of 1 MiB down, 16 KiB up each round.
    void clientTraffic()
    {
        const QString log = read(QStringLiteral("client.log"));
        QVERIFY2(log.contains(QStringLiteral("lease 192.168.112.")), qPrintable(log));
        QVERIFY2(log.contains(
                     QStringLiteral("traffic: downloaded 2293760 bytes, uploaded 327680 bytes in the last 20 rounds")),
                 qPrintable(log));
    }
};

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
