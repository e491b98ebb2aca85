// aeriso-screenshots OUTDIR NAME
//
// Builds the main window, the options window, the log viewer and the Share
// dialog as the program does, in the language `Programm/Language` chooses, and
// saves each as OUTDIR/<window>_NAME.png (the main window twice: as it opens,
// and its client list with two clients as clients_NAME.png; the options window
// four times: its access point tab as options_NAME.png, its card panel as
// cardpanel_NAME.png, its program tab as programm_NAME.png, its clients tab
// with client rules and two blocked devices as options_clients_NAME.png). It
// touches what the program touches (settings, logs, host commands), so it is
// only ever run inside tools/aeriso-sandbox.

#include "app/StartUp.h"
#include "config/RadioFacts.h"
#include "gui/LogSystem.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "gui/ShareDialog.h"
#include "host/Daemons.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"
#include "support/CardRadios.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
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

bool save(QWidget &window, const QString &file)
{
    window.show();
    window.raise();
    settle(1500);
    const bool saved = window.grab().save(file, "PNG");
    QTextStream(stdout) << (saved ? "saved " : "could not save ") << file << Qt::endl;
    return saved;
}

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

// A few events as an activation would log them, half a minute apart, so the
// viewer shows a filled table with every kind of row.
// Two clients in dnsmasq's lease file, with addresses, hardware addresses and
// names as long as they come, leased for another two hours.
bool writeSampleLeases()
{
    QDir().mkpath(QFileInfo(Daemons::Dnsmasq::leaseFile).path());
    QFile file(Daemons::Dnsmasq::leaseFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 2 * 3600;
    const QByteArray lines = QStringLiteral("%1 02:1f:d3:6e:1a:2b 192.168.112.225 living-room-media-centre *\n"
                                            "%2 a4:5e:60:d8:3c:9f 192.168.112.118 alexandras-laptop *\n")
                                 .arg(expiry)
                                 .arg(expiry - 1500)
                                 .toLatin1();
    return file.write(lines) == lines.size();
}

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
        std::fprintf(stderr, "usage: aeriso-screenshots OUTDIR NAME\n");
        return 2;
    }
    const QDir out(arguments.at(1));
    const QString name = arguments.at(2);

    // The catalogue exactly as the program chooses it at start.
    int language = 0;
    {
        const SettingsStore store(Settings::mainStorePath);
        language = store.integer(Settings::Key::Language, Settings::Default::Language);
    }
    QTranslator translator;
    if (translator.load(StartUp::catalogueName(language, QLocale::system().name()), QStringLiteral(":/translate/")))
        QCoreApplication::installTranslator(&translator);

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
    bool ok = true;
    {
        ok = writeSampleLeases() && ok;
        auto window = std::make_unique<MainWindow>();
        ok = save(*window, out.filePath(QStringLiteral("mainwindow_%1.png").arg(name))) && ok;
        // The client list, read at once rather than at the timer's next
        // tick, in a window widened until every column is in view.
        if (auto *tabs = child<QTabWidget>(*window, "tabWidget"); tabs && tabs->count() > 1) {
            tabs->setCurrentIndex(1);
            ok = QMetaObject::invokeMethod(window.get(), "ClientPriseUpdate") && ok;
            if (auto *clients = child<QTableView>(*window, "Clients")) {
                int needed = 0;
                for (int column = 0; column < clients->model()->columnCount(); ++column)
                    needed += clients->columnWidth(column);
                window->resize(window->width() - clients->viewport()->width() + needed + 24, window->height());
            }
            ok = save(*window, out.filePath(QStringLiteral("clients_%1.png").arg(name))) && ok;
            tabs->setCurrentIndex(0);
        }
        {
            OptionsWindow options(nullptr, shownRadio);
            // The access point tab on 5 GHz in 802.11ac, 80 MHz wide, then the card panel.
            auto *band = child<QComboBox>(options, "Band");
            auto *mode = child<QComboBox>(options, "TypeAP");
            auto *tabs = child<QTabWidget>(options, "tabWidget");
            auto *card = child<QWidget>(options, "card");
            auto *programm = child<QWidget>(options, "programm");
            ok = band && mode && tabs && card && programm && ok;
            if (band && mode) {
                band->setCurrentIndex(band->findData(QStringLiteral("5")));
                mode->setCurrentIndex(mode->findText(QStringLiteral("ac")));
            }
            ok = save(options, out.filePath(QStringLiteral("options_%1.png").arg(name))) && ok;
            if (tabs && card) {
                tabs->setCurrentWidget(card);
                ok = save(options, out.filePath(QStringLiteral("cardpanel_%1.png").arg(name))) && ok;
            }
            // The program's own options: intervals, language, the tray and the start.
            if (tabs && programm) {
                tabs->setCurrentWidget(programm);
                ok = save(options, out.filePath(QStringLiteral("programm_%1.png").arg(name))) && ok;
            }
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
            auto *tabs = child<QTabWidget>(options, "tabWidget");
            auto *clients = child<QWidget>(options, "clients");
            ok = tabs && clients && ok;
            if (tabs && clients) {
                tabs->setCurrentWidget(clients);
                ok = save(options, out.filePath(QStringLiteral("options_clients_%1.png").arg(name))) && ok;
            }
        }
        {
            LogSystem log;
            // As wide as a user would pull it to read the longest line, the
            // status outcome of the start.
            log.resize(qMax(log.width(), 1270), log.height());
            ok = save(log, out.filePath(QStringLiteral("logviewer_%1.png").arg(name))) && ok;
        }
        {
            // The network of the hostapd file the main window's first start
            // has just generated from the default settings.
            ShareDialog share;
            ok = share.hasNetwork() && ok;
            ok = save(share, out.filePath(QStringLiteral("share_%1.png").arg(name))) && ok;
        }
        window->close();
    }
    QCoreApplication::removeTranslator(&translator);
    return ok ? 0 : 1;
}
