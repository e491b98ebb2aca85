// aeriso-screenshots OUTDIR LANG
//
// Builds every window of the program as the program does, in the language
// `Programm/Language` chooses, and saves what each shows as
// OUTDIR/<window>[_<tab>][_large]_LANG.png: every tab of a window with tabs
// (<tab> is the tab page's name), each window at the size it opens with and,
// where it can be resized, at 1.6 times that size (_large). The windows:
// mainwindow (tabs traffic and clients, the client list with two clients),
// options (tabs programm, ap, clients, dhcp, card: the access point on
// 5 GHz, the clients kept apart with a limit and two blocked devices),
// logviewer (a day's log with every kind of row), share, about, editor,
// progress (an activation under way) and getroot. It touches what the
// program touches (settings, logs, host commands), so it is only ever run
// inside tools/aeriso-sandbox.

#include "app/StartUp.h"
#include "config/RadioFacts.h"
#include "gui/AboutWindow.h"
#include "gui/DialogIndicator.h"
#include "gui/EditorConfig.h"
#include "gui/GetRoot.h"
#include "gui/LogSystem.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "gui/ShareDialog.h"
#include "host/Daemons.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"
#include "support/CardRadios.h"
#include "support/HostFixture.h"
#include "support/ProgramWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

// Lets the window lay itself out, paint and run its first timers.
void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::sendPostedEvents();
    }
}

// Where the pictures go and in which language; whether all were saved.
struct Shots {
    QDir out;
    QString language;
    bool ok = true;

    bool saveOne(QWidget &window, const QString &name)
    {
        window.show();
        window.raise();
        settle(1500);
        const QString file = out.filePath(QStringLiteral("%1_%2.png").arg(name, language));
        const bool saved = window.grab().save(file, "PNG");
        QTextStream(stdout) << (saved ? "saved " : "could not save ") << file << " (" << window.width() << "x"
                            << window.height() << ")" << Qt::endl;
        ok = saved && ok;
        return saved;
    }

    // `window` at its size and, where it can be resized, at 1.6 times that
    // size (as far as its largest size allows); then back at its size.
    void save(QWidget &window, const QString &name)
    {
        saveOne(window, name);
        if (window.minimumSize() == window.maximumSize())
            return;
        const QSize first = window.size();
        window.resize(first * 1.6);
        saveOne(window, name + QStringLiteral("_large"));
        window.resize(first);
        settle(300);
    }

    // Every tab of `tabs` in turn, named by its page; the current tab as it was at the end.
    void saveTabs(QWidget &window, QTabWidget *tabs, const QString &name)
    {
        if (!tabs) {
            ok = false;
            return;
        }
        const int current = tabs->currentIndex();
        for (int index = 0; index < tabs->count(); ++index) {
            tabs->setCurrentIndex(index);
            QString page = tabs->widget(index)->objectName();
            if (page.endsWith(QLatin1String("tab")))
                page.chop(3);
            save(window, name + QLatin1Char('_') + page);
        }
        tabs->setCurrentIndex(current);
    }
};

// The card behind the interface; where none answers (the sandbox has no
// radio), a dual-band 802.11ac card, so that the radio lists and the card
// panel show what they show on a laptop.
RadioPlan::Radio shownRadio(const QString &iface, const QString &driver, const QString &country)
{
    RadioPlan::Radio radio = RadioFacts::gather(iface, driver, country);
    if (!radio.card && RadioPlan::drivesRadio(driver)) {
        radio = CardRadios::named(QStringLiteral("ac"));
        RadioFacts::chooseCountry(&radio, country);
    }
    return radio;
}

template <typename T>
T *child(QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        QTextStream(stderr) << "no widget " << name << Qt::endl;
    return widget;
}

// Two clients in dnsmasq's lease file, with addresses, hardware addresses and
// names as long as they come, one of them joined ten minutes ago, the other
// half an hour ago, with leases of an hour (the default lease time, from which
// the list tells when a client joined).
bool writeSampleLeases()
{
    QDir().mkpath(QFileInfo(Daemons::Dnsmasq::leaseFile).path());
    QFile file(Daemons::Dnsmasq::leaseFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 3600 - 600;
    const QByteArray lines = QStringLiteral("%1 02:1f:d3:6e:1a:2b 192.168.112.225 living-room-media-centre *\n"
                                            "%2 a4:5e:60:d8:3c:9f 192.168.112.118 alexandras-laptop *\n")
                                 .arg(expiry)
                                 .arg(expiry - 1200)
                                 .toLatin1();
    return file.write(lines) == lines.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A few events as an activation would log them, half a minute apart, so the
// viewer shows a filled table with every kind of row.
void writeSampleLog()
{
    const auto tr = [](const char *context, const char *text) { return QCoreApplication::translate(context, text); };
    const qint64 start = QDateTime::currentSecsSinceEpoch() - 300;
    struct Event {
        const char *context;
        const char *sender;
        const char *message;
        EventLog::Type type;
    };
    const Event events[] = {
        {"ActivateAP", "Activate system", "Preparation of the device has successfully completed",
         EventLog::Type::Success},
        {"ActivateAP", "Activate system", "Address setting is completed", EventLog::Type::Success},
        {"ActivateAP", "Activate system", "The device is ready for use", EventLog::Type::Success},
        {"ActivateAP", "Activate system", "IP Forward is successfully activated", EventLog::Type::Success},
        {"ActivateAP", "Activate system", "NAT is successfully activated", EventLog::Type::Success},
        {"ActivateAP", "Activate system", "Failed to start DNSMASQ!", EventLog::Type::Error},
        {"ActivateAP", "Activate system", "Activation sequence is completed", EventLog::Type::Info},
        {"DisActiveAP", "Disactivate system", "Shutdown sequence is completed", EventLog::Type::Info},
    };
    qint64 time = start;
    for (const Event &event : events) {
        EventLog::append(EventLog::logRoot, QDate::currentDate(),
                         EventLog::line(tr(event.context, event.sender), time, tr(event.context, event.message),
                                        event.type));
        time += 30;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: aeriso-screenshots OUTDIR LANG\n");
        return 2;
    }
    Shots shots{QDir(arguments.at(1)), arguments.at(2)};

    // The catalogue exactly as the program chooses it at start.
    int language = 0;
    {
        const SettingsStore store(Settings::mainStorePath);
        language = store.integer(Settings::Key::Language, Settings::Default::Language);
    }
    // The program's catalogue and the toolkit's, as the program's start
    // installs them (standard buttons in the chosen language).
    QTranslator translator;
    StartUp::installCatalogue(&translator, language);

    // A message box the windows raise on their own would hide them: it is
    // reported and answered with its default button.
    QTimer boxCloser;
    QObject::connect(&boxCloser, &QTimer::timeout, [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                QTextStream(stderr) << "message box: " << box->text() << Qt::endl;
                if (QPushButton *button = box->defaultButton())
                    button->click();
                else
                    box->reject();
            }
        }
    });
    boxCloser.start(200);

    writeSampleLog();
    {
        auto window = std::make_unique<ProgramWindow>();
        {
            // The window of a running access point (daemons of the sandbox's
            // own, on its wlan0) with two clients. The daemons' files the first
            // start generated are put back afterwards, for the Share dialog.
            const QByteArray hostapdConf = readFile(Daemons::Hostapd::configFile);
            const QByteArray dnsmasqConf = readFile(Daemons::Dnsmasq::configFile);
            shots.ok = HostFixture::accessPointUp() && writeSampleLeases() && shots.ok;
            // The state and the client list read at once rather than at the
            // timers' next ticks.
            shots.ok = WindowReadings::call(*window, "checkStatus") && shots.ok;
            shots.ok = WindowReadings::call(*window, "ClientPriseUpdate") && shots.ok;
            shots.ok = WindowReadings::call(*window, "TrafficUpdate") && shots.ok;
            shots.saveTabs(*window, child<QTabWidget>(*window, "tabWidget"), QStringLiteral("mainwindow"));
            shots.ok = HostFixture::accessPointDown() && shots.ok;
            shots.ok = HostFixture::writeFile(Daemons::Hostapd::configFile, hostapdConf)
                    && HostFixture::writeFile(Daemons::Dnsmasq::configFile, dnsmasqConf) && shots.ok;
            shots.ok = WindowReadings::call(*window, "checkStatus") && shots.ok;
        }
        {
            // Clients kept apart, at most eight, two devices blocked.
            {
                SettingsStore store(Settings::mainStorePath);
                store.setValue(Settings::Key::Isolate, true);
                store.setValue(Settings::Key::MaxClients, 8);
                store.setValue(Settings::Key::Blocked,
                               QStringList{QStringLiteral("5c:e0:c5:41:7a:90"), QStringLiteral("b8:27:eb:12:c4:3d")});
            }
            OptionsWindow options(nullptr, shownRadio);
            // The access point on 5 GHz in 802.11ac, 80 MHz wide.
            auto *band = child<QComboBox>(options, "Band");
            auto *mode = child<QComboBox>(options, "TypeAP");
            shots.ok = band && mode && shots.ok;
            if (band && mode) {
                band->setCurrentIndex(band->findData(QStringLiteral("5")));
                mode->setCurrentIndex(mode->findText(QStringLiteral("ac")));
            }
            shots.saveTabs(options, child<QTabWidget>(options, "tabWidget"), QStringLiteral("options"));
        }
        {
            LogSystem log;
            shots.save(log, QStringLiteral("logviewer"));
        }
        {
            // The network of the hostapd file the main window's first start
            // has just generated from the default settings.
            ShareDialog share;
            shots.ok = share.hasNetwork() && shots.ok;
            shots.save(share, QStringLiteral("share"));
        }
        {
            AboutWindow about;
            shots.save(about, QStringLiteral("about"));
        }
        {
            EditorConfig editor;
            shots.save(editor, QStringLiteral("editor"));
        }
        {
            // An activation under way, as its progress dialog follows it.
            DialogIndicator progress(window->owner());
            shots.ok = QMetaObject::invokeMethod(
                           &progress, "getSrep",
                           Q_ARG(QString, QCoreApplication::translate("ActivateAP", "Address setting is completed")))
                    && shots.ok;
            shots.ok = QMetaObject::invokeMethod(&progress, "PercentGet", Q_ARG(int, 20)) && shots.ok;
            shots.save(progress, QStringLiteral("progress"));
        }
        {
            GetRoot root;
            shots.save(root, QStringLiteral("getroot"));
        }
        window->close();
    }
    QCoreApplication::removeTranslator(&translator);
    return shots.ok ? 0 : 1;
}
