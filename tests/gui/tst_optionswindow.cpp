// The options window driven as a user would: the real widgets, clicks and
// typed text, its message boxes answered. It reads and writes the real
// settings file and generated files, so it runs only inside the host sandbox.

#include "BuildConfig.h"
#include "config/Countries.h"
#include "gui/MainWindow.h"
#include "gui/OptionsWindow.h"
#include "host/Interfaces.h"
#include "settings/Settings.h"
#include "support/BoxWatcher.h"
#include "support/CardRadios.h"
#include "support/HostFixture.h"
#include "support/ProgramWindow.h"
#include "support/SandboxRecord.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"
#include "support/TestWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>

#include <memory>

namespace {

// The tests compare against these literal paths, so they fail when the program writes anywhere
// else. init() removes the program folder and the three daemon files before a test starts. A check
// that one of these files does not exist therefore speaks about the test itself and not about an
// earlier one.
const QString settingsFile = QStringLiteral("/root/.Aeriso/Aeriso.conf");
const QString hostapdConf = QStringLiteral("/etc/hostapd/hostapd.conf");
const QString dnsmasqConf = QStringLiteral("/etc/dnsmasq.conf");
// The same path stands in the "deny_mac_file=" lines that saveClients_data() and
// resetClientsThenOk() expect in hostapd's file. A new location has to be changed there as well.
const QString denyFile = QStringLiteral("/etc/hostapd/aeriso.deny");
// This value comes from the build. The tests that use it compare with QVERIFY(a == b) and not with
// QCOMPARE, because a failing QCOMPARE prints both values into the test output.
const QString defaultPassphrase = QStringLiteral(AERISO_DEFAULT_PASSPHRASE);

// Stores the pairs in list order through a SettingsStore that is gone when the function returns.
// Several tests read the raw settings file right after this call to keep its bytes as "before", so
// they count on the values being on disk by then. The QVariant keeps the type of a value: a
// number, a bool or a string list is stored as such, not as its text.
void setValues(const QList<QPair<QString, QVariant>> &values)
{
    SettingsStore store;
    for (const auto &value : values)
        store.setValue(value.first, value.second);
}

// A new store is opened for each call, so the answer is what the settings hold now, including what
// a window has just saved. "<unset>" tells a missing key from one stored empty. Numbers and
// booleans come back as text, which is why callers compare with "2" or "true".
QString stored(const QString &key)
{
    return SettingsStore().string(key, QStringLiteral("<unset>"));
}

// Gives the visible texts in row order, disabled rows included, so one QCOMPARE checks the
// content, the order and the number of items. The data behind an item is not part of it: tests
// that care about the stored value read itemData() or currentData().
QStringList items(const QComboBox *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result.append(box->itemText(i));
    return result;
}

// The same for a list widget, used for the blocked devices. A list without rows gives an empty
// QStringList, which letBackOnItsOwn() expects after the last device has left.
QStringList items(const QListWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

// The list counterpart of stored(). The fallback is a list of one marker, so a removed key differs
// from a key that holds an empty list. letBackOnItsOwn() relies on that: after the last device is
// let back in it expects the key to be gone, {"<unset>"}.
QStringList storedList(const QString &key)
{
    return SettingsStore().stringList(key, {QStringLiteral("<unset>")});
}

// Selects a row of a shown list with the mouse.
void clickRow(QListWidget *list, int row)
{
    // visualItemRect() answers in the coordinates of the viewport, so the click below goes to the
    // viewport and not to the list itself, whose frame would shift it. The rectangle is only
    // useful once the list is laid out: callers show the window and make the clients tab current
    // first.
    const QRect rect = list->visualItemRect(list->item(row));
    // QVERIFY ends a failing function with a plain return, so it needs a void function and leaves
    // only this helper, not the test that called it. The failure is still recorded for the running
    // test.
    QVERIFY(!rect.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The kernel's links in order; with no wireless link in the sandbox, the
// wired proposal is the last one that is not the loopback.
QString lastWiredLink()
{
    // With -o, ip prints one line per link, in the kernel's order, which is what "last" means
    // here.
    const QStringList lines = HostFixture::output(QStringLiteral("ip -o link show")).split(QLatin1Char('\n'));
    QString last;
    for (const QString &line : lines) {
        // From a line such as "5: eth0@if6: <BROADCAST,...>" the second field between colons is "
        // eth0@if6". Trimming removes the blank, and the part before "@" is "eth0". Without that
        // last cut the end of a veth pair would carry its peer's name and match nothing the
        // program reports.
        const QString name = line.section(QLatin1Char(':'), 1, 1).trimmed().section(QLatin1Char('@'), 0, 0);
        // The output ends with a newline, so the split yields an empty last piece whose name is
        // empty. It is skipped here together with the loopback, otherwise it would overwrite the
        // real answer.
        if (!name.isEmpty() && name != QLatin1String("lo"))
            last = name;
    }
    return last;
}

using TestWidgets::child;

// A link of the sandbox named `name`, for settings that name an interface
// the options only take when it exists: one end of a veth pair, whose other
// end ("<name>p") the kernel lists after it. Gone with the object.
class ExtraLink
{
public:
    // The constructor does not fail on its own. A test has to check made() before it goes on,
    // because a save is refused when the access point's interface does not exist. The name plus
    // its "p" must fit into the 15 characters Linux allows for an interface name.
    explicit ExtraLink(const QString &name)
        : m_name(name)
    {
        // Both %1 are filled by the one arg(). The wanted name is given to the peer on purpose of
        // order: the kernel lists the "p" end last, so lastWiredLink() and the window's Internet
        // proposal name that end. Swapped round, the window would propose the access point's own
        // link as the uplink, and its save would be refused.
        m_made = HostFixture::sh(QStringLiteral("ip link add %1p type veth peer name %1").arg(name));
    }
    // Deleting one end of a veth pair removes the other end too, so one command cleans up both.
    // The destructor also runs when a check ends the test early, which keeps the link out of the
    // next test's lists.
    ~ExtraLink() { HostFixture::sh(QStringLiteral("ip link del %1").arg(m_name)); }
    bool made() const { return m_made; }

private:
    QString m_name;
    bool m_made = false;
};

// The enabled state of a single row is not offered by QComboBox itself, but by the
// QStandardItemModel it uses by default. The answer is false as well when the model is of another
// kind or the row does not exist, so the tests compare the list's items first and ask for the
// state afterwards.
bool itemEnabled(const QComboBox *box, int row)
{
    const auto *model = qobject_cast<const QStandardItemModel *>(box->model());
    return model && model->item(row) && model->item(row)->isEnabled();
}

QString cardPanel(const QWidget &window)
{
    // The panel holds rich text. Reading it as plain text lets the tests search for words such as
    // "channels 1-11" without depending on the markup around them.
    return child<QTextBrowser>(window, "CardInfo")->toPlainText();
}

// Text beyond the keyboard's letters (Cyrillic, four-byte characters) comes
// through an input method: its committed string is typed at the cursor.
void commitText(QWidget *widget, const QString &text)
{
    // QTest's key functions are meant for characters that have a key and a Latin-1 code. A commit
    // event carries the whole string at once instead. sendEvent() delivers it before returning, so
    // the field's text can be checked on the next line.
    widget->setFocus();
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

void click(const QWidget &window, const char *button)
{
    // The button is looked up by object name and the mouse event is sent straight to it. Many
    // tests rely on this to press a button of a tab that is not in front, in a window that was not
    // even shown.
    QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// These are the texts the window shows while no translator is installed, a mix of Russian and
// English source strings. They hold for tests without a translator; a test that installs one takes
// its expected texts from its own data rows.
const QString successTitle = QStringLiteral("Конфигурационный файл обновлён");
const QString hostapdSaved = QStringLiteral("Настройки Hostapd успешно сохранены. Для вступления их в силу, "
                                            "пожалуйста, перезапустите точку доступа.");
const QString dhcpSaved = QStringLiteral("Настройки DHCP успешно сохранены. Для вступления их в силу, "
                                         "пожалуйста, перезапустите точку доступа.");
// Besides the passphrase tests this is the expected message of the English row in
// translatedTexts_data(), so a changed wording shows up in both places.
const QString passphraseWarning =
    QStringLiteral("The password must have 8 to 16 characters. The previous password is kept.");

// An IPv6 default route on `iface` while the object lives, as an uplink with
// IPv6 has: an address and a router on its link.
class Ipv6DefaultRoute
{
public:
    // While this object lives, the system looks as if the interface led to the IPv6 Internet.
    // Tests build it before the window or program window, because the route is what decides the
    // proposed state of the IPv6 box. As with ExtraLink, made() tells whether it worked.
    explicit Ipv6DefaultRoute(const QString &iface)
        : m_iface(iface)
    {
        // "set -e" makes the script stop and fail at the first command that fails, so made()
        // stands for all of them. The order matters: no address can be added while IPv6 is
        // disabled on the link, and the router 2001:db8:99::1 is reachable only through the /64
        // the address brings. "nodad" skips duplicate address detection, so the address is usable
        // at once.
        m_made = HostFixture::sh(QStringLiteral("set -e\n"
                                                "sysctl -qw net.ipv6.conf.%1.disable_ipv6=0\n"
                                                "ip -6 addr add 2001:db8:99::2/64 dev %1 nodad\n"
                                                "ip -6 route add default via 2001:db8:99::1 dev %1\n")
                                     .arg(iface));
    }
    ~Ipv6DefaultRoute()
    {
        // The route is removed before the address it depends on. The commands are joined by
        // semicolons, not by "set -e", so the address goes even if the route is already gone, for
        // instance after a constructor that stopped half way.
        HostFixture::sh(QStringLiteral("ip -6 route del default dev %1; ip -6 addr del 2001:db8:99::2/64 dev %1; true")
                            .arg(m_iface));
    }
    bool made() const { return m_made; }

private:
    QString m_iface;
    bool m_made = false;
};

// The file the default dnsmasq mask makes with the default settings, and the
// lines IPv6 for clients adds to it.
const QByteArray defaultDnsmasqFile = "#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                      "dhcp-range=192.168.112.2,192.168.112.254,1h\n\nbind-dynamic\n"
                                      "except-interface=lo\nno-ping\ndhcp-rapid-commit";
// The block starts with a newline because the default file above ends without one. Tests append it
// to defaultDnsmasqFile and compare the whole file byte by byte, so "off" must give exactly the
// first part and "on" exactly both parts together.
const QByteArray ipv6DnsmasqLines =
    "\n# Added by Aeriso: announce the access point's IPv6 network and its DNS server in router advertisements; "
    "give IPv6 clients addresses in the prefix of the interface's own address (SLAAC) and answer stateless DHCPv6.\n"
    "enable-ra\ndhcp-range=::,constructor:wlan0,ra-stateless,64\n";

} // namespace

// Qt Test runs initTestCase() once and init() before each test and data row, so each run starts
// without settings or daemon files. A typical test stores values, builds an OptionsWindow, acts on
// its widgets while a BoxWatcher answers and records the message boxes, then checks what came out:
// settings keys, generated files with their modes, boxes and log lines. The expected log lines
// leave out the time; they read sender, message and a level, 1 on success and 2 on refusal or
// failure.
class TestOptionsWindow : public QObject
{
    Q_OBJECT

private slots:
    // A failure in this slot makes Qt Test skip the tests that follow, so nothing below touches
    // /root or /etc on a normal system. The check on wlan0 guards a second assumption: without an
    // injected card the tests expect the fixed channel and mode lists, which holds only while
    // wlan0 has no radio.
    void initTestCase()
    {
        if (!SandboxRecord::available())
            QFAIL("this test writes /root and /etc: it runs only inside tools/aeriso-sandbox");
        // The sandbox's wlan0 is a plain link without a radio.
        QVERIFY(!QFile::exists(QStringLiteral("/sys/class/net/wlan0/wireless")));
    }

    // Qt Test calls this before each test function and each data row, and
    // bandlessChannel14IsOn24() calls it by hand between its two passes. The folder has to be gone
    // afterwards, otherwise the test stops here. The results of the three removals are ignored
    // because usually there is no such file to remove.
    void init()
    {
        QVERIFY(QDir(Settings::programFolder).removeRecursively() || !QFile::exists(Settings::programFolder));
        QFile::remove(hostapdConf);
        QFile::remove(dnsmasqConf);
        QFile::remove(denyFile);
    }

    void interfaceDetection()
    {
        // No link here has a radio (the kernel would list a "wireless" folder).
        QVERIFY(HostFixture::output(QStringLiteral("ls -d /sys/class/net/*/wireless 2>/dev/null")).isEmpty());
        // These four cover a plain link, the loopback, a name no link has, and a name longer than
        // the kernel's limit. Each has to be answered with false, including the one that does not
        // fit into an interface name buffer.
        QVERIFY(!IsWirelessInterface("wlan0"));
        QVERIFY(!IsWirelessInterface("lo"));
        QVERIFY(!IsWirelessInterface("no-such-link"));
        QVERIFY(!IsWirelessInterface("a-name-longer-than-sixteen-bytes"));
        // "None found" is a null or empty string, not a default name. The window then falls back
        // to the stored interface, as defaultsWithNoSettingsFile() shows.
        QCOMPARE(GetWirelessInterface(), QString());
        QCOMPARE(GetWiredInterface(), lastWiredLink());

        // A link added later is listed later by the kernel: it is proposed.
        QVERIFY(HostFixture::sh(QStringLiteral("ip link add aeriso9 type veth peer name aeriso9p")));
        // Both answers are taken while the link exists and compared after it is deleted. A failing
        // QCOMPARE returns at once, so comparing first would leave the link behind and change the
        // interface lists of later tests.
        const QString wired = GetWiredInterface();
        const QString expected = lastWiredLink();
        QVERIFY(HostFixture::sh(QStringLiteral("ip link del aeriso9")));
        // Checking the expected value on its own proves that the helper really saw the new link.
        // Otherwise both sides could agree on the link that was last before, and the comparison
        // below would say nothing about the new one.
        QCOMPARE(expected, QStringLiteral("aeriso9"));
        QCOMPARE(wired, expected);
    }

    // Pins what the window shows when there is nothing to read. Many other tests build on these
    // values: the file contents they expect contain the SSID, channel, country, range and lease
    // time listed here without storing them first.
    void defaultsWithNoSettingsFile()
    {
        OptionsWindow w;
        QCOMPARE(w.objectName(), QStringLiteral("OptionsWindow"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Настройки приложения"));
        // Minimum and maximum are equal, so the window has one fixed size. A longer translation
        // cannot widen it, which is why fieldsInOneColumn() checks that labels stay whole.
        QCOMPARE(w.minimumSize(), QSize(570, 450));
        QCOMPARE(w.maximumSize(), QSize(570, 450));
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        // The access point tab is in front when the window opens. Tests of another tab that need
        // real focus, geometry or row positions have to switch first.
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Приложение"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Настройки Hostapd"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Clients"));
        QCOMPARE(tabs->widget(2)->objectName(), QStringLiteral("clients"));
        QCOMPARE(tabs->tabText(3), QStringLiteral("Настройки DHCP"));

        // Program tab.
        QCOMPARE(child<QSlider>(w, "UpdateTraffic")->value(), 1);
        QCOMPARE(child<QSlider>(w, "UpdateTraffic")->maximum(), 30);
        QCOMPARE(child<QLabel>(w, "IntervalTrafUpdateIndicator")->text(), QStringLiteral("1"));
        QCOMPARE(child<QSlider>(w, "ClientPriceUpdate")->value(), 5);
        QCOMPARE(child<QLabel>(w, "ClientPriceIndicator")->text(), QStringLiteral("5"));
        // Moving the slider has to reach the number label by itself; the text is checked right
        // after the call, without running the event loop.
        child<QSlider>(w, "ClientPriceUpdate")->setValue(12);
        QCOMPARE(child<QLabel>(w, "ClientPriceIndicator")->text(), QStringLiteral("12"));
        auto *language = child<QComboBox>(w, "Language");
        QCOMPARE(items(language), (QStringList{"Автоматически", "English", "中文", "Русский"}));
        QCOMPARE(language->currentIndex(), 0);
        QVERIFY(!language->isEditable());
        auto *closeToTray = child<QComboBox>(w, "CloseToTray");
        QCOMPARE(items(closeToTray), (QStringList{"Ask", "Keep running in the tray", "Exit"}));
        QCOMPARE(closeToTray->currentIndex(), 0);
        QVERIFY(!child<QCheckBox>(w, "StartActive")->isChecked());

        // Access point tab.
        QCOMPARE(child<QLineEdit>(w, "IP_SERVER")->text(), QStringLiteral("192.168.112.1"));
        QVERIFY(child<QLineEdit>(w, "IP_SERVER")->inputMask().startsWith(QLatin1String("000.000.000.000")));
        QCOMPARE(child<QLineEdit>(w, "MASKA")->text(), QStringLiteral("255.255.255.0"));
        QCOMPARE(child<QLineEdit>(w, "SSID")->text(), QStringLiteral("MyWiFI_AP"));
        QVERIFY(!child<QCheckBox>(w, "ShowSSID")->isChecked());
        auto *password = child<QLineEdit>(w, "Password");
        QCOMPARE(password->echoMode(), QLineEdit::PasswordEchoOnEdit);
        QVERIFY(password->text() == defaultPassphrase); // never printed
        auto *driver = child<QComboBox>(w, "driver");
        QCOMPARE(items(driver), (QStringList{"nl80211", "hostap", "wired", "madwifi", "test", "none", "bsd"}));
        QCOMPARE(driver->currentText(), QStringLiteral("nl80211"));
        // No wireless link here: the stored interface (default wlan0) is proposed.
        auto *iface = child<QComboBox>(w, "Iface");
        // These four names are offered whether or not they exist here. A stored name outside the
        // list is appended behind them, which storedValuesThatMatchNoItem() checks with index 4.
        QCOMPARE(items(iface), (QStringList{"wlan0", "wlan1", "atk0", "atk1"}));
        QCOMPARE(iface->currentIndex(), 0);
        // No card to ask (wlan0 has no radio here): the channels of 2.4 GHz
        // everywhere, and automatic selection.
        QCOMPARE(items(child<QComboBox>(w, "Channels")),
                 (QStringList{"Auto", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
        QCOMPARE(child<QComboBox>(w, "Channels")->currentText(), QStringLiteral("7"));
        auto *country = child<QComboBox>(w, "CountryCode");
        QCOMPARE(country->currentData().toString(), QStringLiteral("RU"));
        // Every country of the regulatory database, by name; the United
        // Kingdom under its ISO code.
        QVERIFY(country->count() > 150);
        // findData() gives the row of a code, or -1 when no row has it. "00" is the regulatory
        // database's entry for the world in general and no country, so it must not be offered.
        QVERIFY(country->findData(QStringLiteral("GB")) >= 0);
        QCOMPARE(country->findData(QStringLiteral("UK")), -1);
        QCOMPARE(country->findData(QStringLiteral("00")), -1);
        QCOMPARE(items(child<QComboBox>(w, "Band")), (QStringList{"2.4 GHz", "5 GHz"}));
        QCOMPARE(child<QComboBox>(w, "Band")->currentData().toString(), QStringLiteral("2.4"));
        QCOMPARE(items(child<QComboBox>(w, "TypeAP")), (QStringList{"b", "g", "n", "ax"}));
        QCOMPARE(child<QComboBox>(w, "TypeAP")->currentText(), QStringLiteral("g"));
        // The list of widths depends on the mode. Mode g offers 20 MHz alone, while
        // saveAccessPoint() finds 40 MHz after switching to mode n.
        QCOMPARE(items(child<QComboBox>(w, "Width")), (QStringList{"20 MHz"}));
        auto *protection = child<QComboBox>(w, "Protection");
        QCOMPARE(items(protection), (QStringList{"WPA/WPA2", "None", "WPA3-SAE", "WPA2/WPA3"}));
        QCOMPARE(protection->currentIndex(), 0);
        QVERIFY(!protection->isEditable());
        // What each item stores.
        QCOMPARE(protection->itemData(0).toString(), QStringLiteral("WPA3"));
        QCOMPARE(protection->itemData(1).toString(), QStringLiteral("None"));
        QCOMPARE(protection->itemData(2).toString(), QStringLiteral("WPA3-SAE"));
        QCOMPARE(protection->itemData(3).toString(), QStringLiteral("WPA2/WPA3"));

        // DHCP tab.
        QCOMPARE(child<QLineEdit>(w, "IP_CLIENT1")->text(), QStringLiteral("192.168.112.2"));
        QCOMPARE(child<QLineEdit>(w, "IP_CLIENT2")->text(), QStringLiteral("192.168.112.254"));
        auto *internet = child<QComboBox>(w, "Internet_iface");
        const QString wired = lastWiredLink();
        QVERIFY(!wired.isEmpty());
        // Seven fixed names come first and the detected wired link is added as the eighth item, so
        // index 7 is the proposal. It is selected by detection and not by a stored value.
        QCOMPARE(items(internet), (QStringList{"eth0", "eth1", "wlan0", "wlan1", "ppp0", "ppp1", "br0", wired}));
        QCOMPARE(internet->currentIndex(), 7);
        auto *leaseTime = child<QComboBox>(w, "ip_time");
        QCOMPARE(items(leaseTime), (QStringList{"10 минут", "30 минут", "1 час", "2 часа", "6 часов", "12 часов"}));
        QCOMPARE(leaseTime->currentText(), QStringLiteral("1 час"));
        auto *dns = child<QCheckBox>(w, "UseGoogle");
        QVERIFY(dns->isChecked());
        QCOMPARE(dns->text(), QStringLiteral("Google OpenDNS (8.8.8.8)"));
        // The box's text stands on the left and its tick on the right, because the layout
        // direction is reversed for this one widget.
        QCOMPARE(dns->layoutDirection(), Qt::RightToLeft);

        // Opening stores and writes nothing.
        QVERIFY(!QFile::exists(settingsFile));
        QVERIFY(!QFile::exists(hostapdConf));
        QVERIFY(!QFile::exists(dnsmasqConf));
    }

    void translatedTexts_data()
    {
        // One row for each catalogue, with one text per column. The source strings are themselves
        // partly Russian, but the Russian catalogue words them differently, for example "Настройка
        // приложения" against "Настройки приложения" in the source. The Russian row therefore
        // passes only if the catalogue is really in use.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("apTab");
        QTest::addColumn<QString>("automatic");
        QTest::addColumn<QString>("oneHour");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("passwordMessage");
        QTest::newRow("English") << "app_en"
                                 << "Settings"
                                 << "AP Settings"
                                 << "Auto"
                                 << "1 hour"
                                 << "Options" << passphraseWarning;
        QTest::newRow("Russian") << "app_ru"
                                 << "Настройка приложения"
                                 << "Точка доступа"
                                 << "Системный"
                                 << "1 час"
                                 << "Настройки"
                                 << "Пароль должен содержать от 8 до 16 знаков. Сохранён прежний пароль.";
        QTest::newRow("Chinese") << "app_zh"
                                 << "应用程序设置"
                                 << "接入点设置"
                                 << "自动"
                                 << "1 小时"
                                 << "设置"
                                 << "密码必须为 8 至 16 个字符。已保留原密码。";
    }

    void translatedTexts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, title);
        QFETCH(QString, apTab);
        QFETCH(QString, automatic);
        QFETCH(QString, oneHour);
        QFETCH(QString, sender);
        QFETCH(QString, passwordMessage);
        QTranslator translator;
        // The catalogue comes from the resources built into the program, so the test needs no file
        // beside it. The load is checked because an empty translator would be installed without
        // complaint and the window would quietly show its source texts.
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        // Installed before the window is built, so the window fetches its texts from this
        // catalogue while it is constructed.
        QCoreApplication::installTranslator(&translator);
        OptionsWindow w;
        QCOMPARE(w.windowTitle(), title);
        QCOMPARE(child<QTabWidget>(w, "tabWidget")->tabText(1), apTab);
        QCOMPARE(child<QComboBox>(w, "Language")->itemText(0), automatic);
        // The languages keep their own names in every catalogue.
        QCOMPARE(child<QComboBox>(w, "Language")->itemText(3), QStringLiteral("Русский"));
        QCOMPARE(child<QComboBox>(w, "ip_time")->itemText(2), oneHour);
        QCOMPARE(child<QComboBox>(w, "TypeAP")->itemText(2), QStringLiteral("n"));
        // The word is translated in the context of OptionsWindow here and in that of MainWindow
        // below. Translations are kept per context, so one of the two can be missing while the
        // other is there; both have to give the same sender for the log.
        QCOMPARE(OptionsWindow::tr("Options"), sender);
        QCOMPARE(OptionsWindow::tr("The password must have 8 to 16 characters. The previous password is kept."),
                 passwordMessage);
        QCOMPARE(QCoreApplication::translate("MainWindow", "Options"), sender);

        // The log line carries the translated sender and message.
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        // WriteConfig() writes the file and emits one log line without needing a click. That makes
        // it a short way to obtain a line whose sender, the part before the first "|", has to be
        // in the chosen language.
        QVERIFY(w.WriteConfig(Masks::Dnsmasq, true));
        QCOMPARE(log.count(), 1);
        QVERIFY(log.first().first().toString().startsWith(sender + QLatin1Char('|')));
        // Without this the next test would run translated. If a check above returns early, the
        // destructor of QTranslator takes the translator out of the application instead.
        QCoreApplication::removeTranslator(&translator);
    }

    // On the program, access point and DHCP tabs the fields line up in one
    // column of one width, in every language: each row's field (or its
    // fields together: "first:last") has the same left and right edge; a
    // check box ("box:") starts at the same left edge. Each label stays whole,
    // left of the column.
    void fieldsInOneColumn_data()
    {
        // The object names in "rows" and "labels" are the ones in the window's form. A field added
        // to a tab is covered only after its name is added here.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("labels");
        const QStringList program = {"UpdateTraffic:IntervalTrafUpdateUnit", "ClientPriceUpdate:ClientPriceUnit",
                                     "Language:Language", "CloseToTray:CloseToTray"};
        const QStringList programLabels = {"UpdateTraficInterval", "UpdateTraficInterval_3", "UpdateTraficInterval_2",
                                           "CloseToTrayLabel"};
        const QStringList accessPoint = {"IP_SERVER:IP_SERVER",
                                         "MASKA:MASKA",
                                         "Iface:Iface",
                                         "SSID:SSID",
                                         "driver:driver",
                                         "Channels:Channels",
                                         "CountryCode:CountryCode",
                                         "Band:Width",
                                         "ShowSSID:",
                                         "Protection:Protection",
                                         "Password:Password"};
        const QStringList accessPointLabels = {"ap_1", "ap_2", "ap_3", "ap_4",  "ap_5", "ap_6",
                                               "ap_7", "ap_8", "ap_9", "ap_10", "ap_11"};
        const QStringList dhcp = {"IP_CLIENT1:IP_CLIENT2", "Internet_iface:Internet_iface", "ip_time:ip_time",
                                  "UseGoogle:"};
        const QStringList dhcpLabels = {"ap_15", "ap_17", "ap_18", "dnsmasq18"};
        // Four catalogues times three pages give twelve runs. The empty name stands for no
        // catalogue, that is the source texts, and is printed as "source" so the row has a
        // readable name.
        for (const char *catalogue : {"", "app_en", "app_ru", "app_zh"}) {
            const char *name = *catalogue ? catalogue : "source";
            QTest::addRow("%s programm", name) << catalogue << "programm" << program << programLabels;
            QTest::addRow("%s ap", name) << catalogue << "ap" << accessPoint << accessPointLabels;
            QTest::addRow("%s dhcp", name) << catalogue << "dhcp" << dhcp << dhcpLabels;
        }
    }
    void fieldsInOneColumn()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, page);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, labels);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        // QVERIFY returns from the middle of the test, so the removal is tied to the scope. The
        // guard is declared before the window and thus runs after the window's destructor, which
        // spares the dying window a language change. Removing a translator that was not installed,
        // as in the "source" rows, has no effect.
        const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        OptionsWindow w;
        auto *pageWidget = child<QWidget>(w, page.toLatin1().constData());
        // The page has to be in front when the window is shown. A page that is not visible may not
        // have been laid out yet, and its widgets would report positions that mean nothing.
        child<QTabWidget>(w, "tabWidget")->setCurrentWidget(pageWidget);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Fields can sit in containers of their own, so their own geometry() values are relative
        // to different parents. Mapping to the page puts them all in one coordinate system in
        // which left and right edges can be compared.
        const auto placed = [&w, pageWidget](const QString &name) {
            const QWidget *widget = child<QWidget>(w, name.toLatin1().constData());
            return QRect(widget->mapTo(pageWidget, QPoint(0, 0)), widget->size());
        };
        const QStringList firstRow = rows.first().split(QLatin1Char(':'));
        // The first row defines the column for the page. For a pair such as
        // "UpdateTraffic:IntervalTrafUpdateUnit" the left edge is the slider's and the right edge
        // is that of the unit label at the end of the row.
        const int left = placed(firstRow[0]).left();
        const int right = placed(firstRow[1]).right();
        // A lower bound on the width: without it a column squeezed to almost nothing would still
        // count as aligned.
        QVERIFY(right - left >= 150);
        for (const QString &row : std::as_const(rows)) {
            const QStringList ends = row.split(QLatin1Char(':'));
            const QRect first = placed(ends[0]);
            QVERIFY2(first.left() == left,
                     qPrintable(
                         QStringLiteral("%1 starts at %2, the column at %3").arg(ends[0]).arg(first.left()).arg(left)));
            // A row such as "ShowSSID:" splits into the name and an empty string. It describes a
            // check box, which has only its left edge to share with the column.
            if (ends[1].isEmpty())
                continue;
            const QRect last = placed(ends[1]);
            QVERIFY2(last.right() == right,
                     qPrintable(
                         QStringLiteral("%1 ends at %2, the column at %3").arg(ends[1]).arg(last.right()).arg(right)));
        }
        for (const QString &name : std::as_const(labels)) {
            auto *label = child<QLabel>(w, name.toLatin1().constData());
            // Labels may end at different places, but none may reach into the column. The second
            // check compares the width given to a label with the width its text asks for; a
            // smaller one would mean a cut text in that language.
            QVERIFY2(placed(name).right() < left, qPrintable(name));
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
        }
    }

    // Both update intervals show their unit beside their value, in every language.
    void intervalsShowTheirUnit_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("unit");
        // The units look alike but are not: the source and English rows expect the Latin "s", the
        // Russian row the Cyrillic "с". A comparison that fails here with two seemingly equal
        // letters points to the wrong alphabet.
        QTest::newRow("source") << QString() << "s";
        QTest::newRow("en") << "app_en"
                            << "s";
        QTest::newRow("ru") << "app_ru"
                            << "с";
        QTest::newRow("zh") << "app_zh"
                            << "秒";
    }
    void intervalsShowTheirUnit()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, unit);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        OptionsWindow w;
        child<QTabWidget>(w, "tabWidget")->setCurrentIndex(0);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Pairs each number label with its unit label. Both intervals run through the same checks,
        // so a unit missing from one of them cannot hide behind the other.
        const QList<QPair<const char *, const char *>> rows = {
            {"IntervalTrafUpdateIndicator", "IntervalTrafUpdateUnit"}, {"ClientPriceIndicator", "ClientPriceUnit"}};
        for (const auto &row : rows) {
            auto *value = child<QLabel>(w, row.first);
            auto *shown = child<QLabel>(w, row.second);
            QCOMPARE(shown->text(), unit);
            QVERIFY(shown->isVisible());
            // Right after the value, on its line.
            QVERIFY(shown->geometry().left() > value->geometry().right());
            QVERIFY(shown->geometry().left() - value->geometry().right() < 20);
            QCOMPARE(shown->geometry().center().y(), value->geometry().center().y());
        }
        // The value itself stays the slider's number.
        child<QSlider>(w, "ClientPriceUpdate")->setValue(12);
        QCOMPARE(child<QLabel>(w, "ClientPriceIndicator")->text(), QStringLiteral("12"));
    }

    // The card panel closes the window like every other tab.
    void cardTabHasAClose()
    {
        OptionsWindow w;
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        // Selected before the window is shown, so the page is laid out and the positions measured
        // below are the final ones.
        tabs->setCurrentWidget(child<QWidget>(w, "card"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *close = child<QPushButton>(w, "CancellOptions_card");
        QVERIFY(close->isVisible());
        QCOMPARE(close->text(), QStringLiteral("Закрыть"));
        // At the bottom right of its page, where the other tabs have theirs.
        QWidget *page = tabs->currentWidget();
        const QRect onPage = QRect(close->mapTo(page, QPoint(0, 0)), close->size());
        // Subtracting the layout's margins from the page's rectangle leaves the area in which
        // widgets are placed. The button's right and bottom edges must touch that area's edges
        // exactly, so a changed margin does not break the check but a spacer in the wrong place
        // does.
        const QRect inside = page->rect() - page->layout()->contentsMargins();
        QCOMPARE(onPage.right(), inside.right());
        QCOMPARE(onPage.bottom(), inside.bottom());
        // The watcher is in place before the click because a box would be modal and would hold the
        // click until it is answered. Nothing was edited, so the window has to close without one.
        BoxWatcher boxes;
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(boxes.seen.size(), 0);
    }

    void storedValuesThatMatchNoItem()
    {
        // Stores values the lists do not offer, to show which are kept and which are replaced. A
        // driver or an interface nobody listed is appended and stays. A mode or a protection that
        // does not fit gives way to the first item. Numbers out of range end up inside it: the
        // traffic interval 99 becomes the slider's maximum 30, and the lease time 9 becomes item
        // 2, one hour.
        setValues({{QStringLiteral("AP/drive"), QStringLiteral("madwifi-ng")},
                   {QStringLiteral("AP/Channels"), QStringLiteral("13")},
                   {QStringLiteral("AP/CountryCode"), QStringLiteral("DE")},
                   {QStringLiteral("AP/TypeAP"), QStringLiteral("ac")},
                   {QStringLiteral("AP/Protection"), QStringLiteral("WEP")},
                   {QStringLiteral("AP/Iface"), QStringLiteral("wlx00c0ca")},
                   {QStringLiteral("DHCP/Internet_iface"), QStringLiteral("usb0")},
                   {QStringLiteral("Programm/Language"), 5},
                   {QStringLiteral("Programm/UpdateTraffic"), 99},
                   {QStringLiteral("DHCP/IP_time"), 9}});
        // The interface has to exist, otherwise the save below would be refused. The object is
        // declared before the window and so outlives it.
        const ExtraLink dongle(QStringLiteral("wlx00c0ca"));
        QVERIFY(dongle.made());
        OptionsWindow w;
        auto *driver = child<QComboBox>(w, "driver");
        // Seven drivers are fixed, so the unknown "madwifi-ng" is the eighth item with index 7.
        QCOMPARE(driver->count(), 8);
        QCOMPARE(driver->currentIndex(), 7);
        QCOMPARE(driver->currentText(), QStringLiteral("madwifi-ng"));
        // Channel 13 is legal in most of the world, Germany a country the
        // regulatory database knows: both are kept.
        QCOMPARE(child<QComboBox>(w, "Channels")->currentText(), QStringLiteral("13"));
        QCOMPARE(child<QComboBox>(w, "CountryCode")->currentData().toString(), QStringLiteral("DE"));
        QCOMPARE(child<QComboBox>(w, "TypeAP")->currentText(), QStringLiteral("b"));
        QCOMPARE(child<QComboBox>(w, "Protection")->currentText(), QStringLiteral("WPA/WPA2"));
        // No wireless link: the stored interface, appended as it is not listed.
        QCOMPARE(items(child<QComboBox>(w, "Iface")), (QStringList{"wlan0", "wlan1", "atk0", "atk1", "wlx00c0ca"}));
        QCOMPARE(child<QComboBox>(w, "Iface")->currentIndex(), 4);
        // A wired link was found: it is proposed, not the stored one.
        QCOMPARE(child<QComboBox>(w, "Internet_iface")->currentText(), lastWiredLink());
        // The language is stored as a number. The list has four items, 0 to 3, and the stored 5 is
        // shown as item 2.
        QCOMPARE(child<QComboBox>(w, "Language")->currentText(), QStringLiteral("中文"));
        QCOMPARE(child<QSlider>(w, "UpdateTraffic")->value(), 30);
        QCOMPARE(child<QLabel>(w, "IntervalTrafUpdateIndicator")->text(), QStringLiteral("30"));
        QCOMPARE(child<QComboBox>(w, "ip_time")->currentIndex(), 2);

        BoxWatcher boxes;
        // The save turns the replacements into stored values: "WEP" is now "WPA3" and mode "ac" is
        // "b". The kept values, such as the unlisted driver, are written back unchanged.
        click(w, "APSave");
        QCOMPARE(stored(QStringLiteral("AP/Protection")), QStringLiteral("WPA3"));
        QCOMPARE(stored(QStringLiteral("AP/drive")), QStringLiteral("madwifi-ng"));
        QCOMPARE(stored(QStringLiteral("AP/Channels")), QStringLiteral("13"));
        QCOMPARE(stored(QStringLiteral("AP/CountryCode")), QStringLiteral("DE"));
        QCOMPARE(stored(QStringLiteral("AP/TypeAP")), QStringLiteral("b"));
        QCOMPARE(stored(QStringLiteral("AP/Iface")), QStringLiteral("wlx00c0ca"));
        QCOMPARE(boxes.seen.size(), 1);
    }

    // Older settings name no band: Japan's channel 14 is 2.4 GHz, with or
    // without a card to ask.
    void bandlessChannel14IsOn24()
    {
        for (const QString &cardName : {QString(), QStringLiteral("ac")}) {
            // The two passes share one test function, so the cleaning Qt Test does between tests
            // has to be asked for here. Otherwise the second pass would start with whatever the
            // first left behind.
            init();
            setValues({{QStringLiteral("AP/Iface"), QStringLiteral("wlan0")},
                       {QStringLiteral("AP/drive"), QStringLiteral("nl80211")},
                       {QStringLiteral("AP/CountryCode"), QStringLiteral("JP")},
                       {QStringLiteral("AP/TypeAP"), QStringLiteral("b")},
                       {QStringLiteral("AP/Channels"), QStringLiteral("14")}});
            // The window's second constructor argument replaces the code that asks the system for
            // the radio card. The test thereby decides which card the window sees, although no
            // link in the sandbox has a radio. The lambda holds cardName by reference, which is
            // fine as both live for one pass of the loop.
            const auto gather = [&cardName](const QString &, const QString &, const QString &) {
                return CardRadios::named(cardName);
            };
            OptionsWindow w(nullptr, gather);
            QCOMPARE(child<QComboBox>(w, "Band")->currentData().toString(), QStringLiteral("2.4"));
            QCOMPARE(child<QComboBox>(w, "TypeAP")->currentText(), QStringLiteral("b"));
        }
    }

    // The radio lists and the card panel follow the card behind the chosen
    // interface, the driver, the band, the mode, the channel and the country.
    void listsFollowTheCard()
    {
        setValues({{QStringLiteral("AP/Iface"), QStringLiteral("wlan0")},
                   {QStringLiteral("AP/drive"), QStringLiteral("nl80211")},
                   {QStringLiteral("AP/CountryCode"), QStringLiteral("GB")},
                   {QStringLiteral("AP/Band"), QStringLiteral("5")},
                   {QStringLiteral("AP/TypeAP"), QStringLiteral("ac")},
                   {QStringLiteral("AP/Channels"), QStringLiteral("36")},
                   {QStringLiteral("AP/Width"), QStringLiteral("80")}});
        // Collects one entry "interface/driver/country" for each time the window asks for the
        // card. The test uses both its length and its last entry: asking is the costly step, and a
        // mere change of country must not cause it.
        QStringList asked;
        const auto gather = [&asked](const QString &iface, const QString &driver, const QString &country) {
            asked.append(iface + QLatin1Char('/') + driver + QLatin1Char('/') + country);
            // Drivers such as "wired" work without a radio, so for them an empty Radio is
            // returned, which the window treats as having no card.
            return RadioPlan::drivesRadio(driver) ? CardRadios::named(QStringLiteral("ac")) : RadioPlan::Radio();
        };
        OptionsWindow w(nullptr, gather);
        auto *band = child<QComboBox>(w, "Band");
        auto *mode = child<QComboBox>(w, "TypeAP");
        auto *channels = child<QComboBox>(w, "Channels");
        auto *width = child<QComboBox>(w, "Width");
        QCOMPARE(asked, QStringList{QStringLiteral("wlan0/nl80211/GB")});

        // The dual-band card in its own country: 5 GHz without its radar channels.
        QCOMPARE(items(band), (QStringList{"2.4 GHz", "5 GHz"}));
        QCOMPARE(band->currentData().toString(), QStringLiteral("5"));
        QCOMPARE(items(mode), (QStringList{"a", "n", "ac"}));
        QCOMPARE(mode->currentText(), QStringLiteral("ac"));
        // With this card, automatic selection stays in the list but is disabled and names the
        // reason. The channel numbers therefore start at row 1, and the later comparisons use
        // mid(1) to leave that first row out.
        QCOMPARE(items(channels), (QStringList{"Auto (the card's driver cannot survey channels)", "36", "40", "44",
                                               "48", "149", "153", "157", "161", "165"}));
        QVERIFY(!itemEnabled(channels, 0));
        QCOMPARE(channels->currentText(), QStringLiteral("36"));
        QCOMPARE(items(width), (QStringList{"20 MHz", "40 MHz", "80 MHz"}));
        QCOMPARE(width->currentText(), QStringLiteral("80 MHz"));
        QVERIFY2(cardPanel(w).contains(QStringLiteral("phy0, driver ath10k_pci")), qPrintable(cardPanel(w)));
        // The country as the panel's language names it (read once per run).
        const auto in = [](const char *code) {
            return QStringLiteral(" in ") + Countries::name(QLatin1String(code), Countries::currentLanguage());
        };
        QVERIFY2(cardPanel(w).contains(QStringLiteral("channels 36-48, 149-165") + in("GB")), qPrintable(cardPanel(w)));

        // Channel 165 stands alone: 20 MHz only.
        channels->setCurrentIndex(channels->findText(QStringLiteral("165")));
        QCOMPARE(items(width), QStringList{"20 MHz"});
        QCOMPARE(width->currentText(), QStringLiteral("20 MHz"));

        // 2.4 GHz: its modes and thirteen channels; "ac" gives way to the
        // first mode, channel 165 to the band's first channel, as this driver
        // cannot choose one itself.
        band->setCurrentIndex(0);
        QCOMPARE(items(mode), (QStringList{"b", "g", "n"}));
        QCOMPARE(mode->currentText(), QStringLiteral("b"));
        QCOMPARE(channels->currentText(), QStringLiteral("1"));
        QCOMPARE(items(channels).mid(1),
                 (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
        QCOMPARE(items(width), QStringList{"20 MHz"});
        channels->setCurrentIndex(channels->findText(QStringLiteral("6")));
        // Going from b to n adds 40 MHz and selects it at once, the widest width the mode offers
        // here. saveAccessPoint() relies on the same behaviour without a card.
        mode->setCurrentIndex(mode->findText(QStringLiteral("n")));
        QCOMPARE(items(width), (QStringList{"20 MHz", "40 MHz"}));
        QCOMPARE(width->currentText(), QStringLiteral("40 MHz"));

        // Another country: the same card, not asked again, under the rules
        // the regulatory database gives the United States (channels 1 to 11);
        // the panel says so too.
        auto *country = child<QComboBox>(w, "CountryCode");
        // The card's abilities stay as they were read, and the rules of the new country are
        // applied on top. Channels 12 and 13 disappear, while channel 6 is allowed in both
        // countries and stays selected.
        country->setCurrentIndex(country->findData(QStringLiteral("US")));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(items(channels).mid(1), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
        QCOMPARE(channels->currentText(), QStringLiteral("6"));
        QVERIFY2(cardPanel(w).contains(QStringLiteral("channels 1-11") + in("US")), qPrintable(cardPanel(w)));

        // A driver without a radio: no card, the fixed lists, "Auto" choosable.
        auto *driver = child<QComboBox>(w, "driver");
        // A change of driver does ask for the card again, because the answer depends on it. This
        // is the second entry in "asked".
        driver->setCurrentIndex(driver->findText(QStringLiteral("wired")));
        QCOMPARE(asked.last(), QStringLiteral("wlan0/wired/US"));
        QCOMPARE(items(channels),
                 (QStringList{"Auto", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13"}));
        QVERIFY(itemEnabled(channels, 0));
        QVERIFY2(cardPanel(w).contains(QStringLiteral("uses no radio")), qPrintable(cardPanel(w)));
        // Channel 6 means nothing on 5 GHz: hostapd chooses there.
        band->setCurrentIndex(1);
        QCOMPARE(items(channels), (QStringList{"Auto", "36", "40", "44", "48", "149", "153", "157", "161", "165"}));
        QCOMPARE(channels->currentIndex(), 0);
        band->setCurrentIndex(0);
        // Channel 6 is chosen again by hand because the trip to 5 GHz replaced it. The last check
        // of the test needs it to show that a choice survives the change of driver.
        channels->setCurrentIndex(channels->findText(QStringLiteral("6")));

        // Back to the card: asked again, and the stored choices still apply.
        driver->setCurrentIndex(driver->findText(QStringLiteral("nl80211")));
        QCOMPARE(asked.last(), QStringLiteral("wlan0/nl80211/US"));
        // Three requests in all: opening the window, switching to "wired" and switching back. The
        // changes of band, mode, channel and country in between added none.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(mode->currentText(), QStringLiteral("n"));
        QCOMPARE(channels->currentText(), QStringLiteral("6"));
    }

    void protectionLoadAndSave_data()
    {
        // The comments on the columns give two special values: an invalid QVariant leaves the key
        // out of the settings, and -1 saves the item that was loaded. The rows thus cover loading
        // alone and loading followed by a choice.
        QTest::addColumn<QVariant>("stored"); // invalid: key not set
        QTest::addColumn<int>("chosen");      // -1: left as loaded
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("protect");

        // The lines hostapd gets for each kind of protection. wpa=3 allows WPA and WPA2 together.
        // The SAE block requires protected management frames with ieee80211w=2, while the mixed
        // block offers them with 1, so that WPA2 clients without them can still join. The SAE
        // block carries the passphrase as sae_password, the other two as wpa_passphrase.
        const QByteArray wpa = "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\nwpa_passphrase=Example-pass9";
        const QByteArray sae = "wpa=2\nwpa_key_mgmt=SAE\nrsn_pairwise=CCMP\nieee80211w=2\nsae_password=Example-pass9";
        const QByteArray mixed =
            "wpa=2\nwpa_key_mgmt=WPA-PSK SAE\nrsn_pairwise=CCMP\nieee80211w=1\nwpa_passphrase=Example-pass9";
        QTest::newRow("no key: WPA/WPA2") << QVariant() << -1 << 0 << "WPA/WPA2"
                                          << "WPA3" << wpa;
        QTest::newRow("WPA3 of an older file: WPA/WPA2, kept") << QVariant("WPA3") << -1 << 0 << "WPA/WPA2"
                                                               << "WPA3" << wpa;
        QTest::newRow("None") << QVariant("None") << -1 << 1 << "None"
                              << "None" << QByteArray();
        QTest::newRow("WPA3-SAE") << QVariant("WPA3-SAE") << -1 << 2 << "WPA3-SAE"
                                  << "WPA3-SAE" << sae;
        QTest::newRow("WPA2/WPA3") << QVariant("WPA2/WPA3") << -1 << 3 << "WPA2/WPA3"
                                   << "WPA2/WPA3" << mixed;
        QTest::newRow("WEP: first item, saved as WPA3") << QVariant("WEP") << -1 << 0 << "WPA/WPA2"
                                                        << "WPA3" << wpa;
        QTest::newRow("the shown name is no stored value") << QVariant("WPA/WPA2") << -1 << 0 << "WPA/WPA2"
                                                           << "WPA3" << wpa;
        QTest::newRow("lower case matches nothing") << QVariant("wpa3-sae") << -1 << 0 << "WPA/WPA2"
                                                    << "WPA3" << wpa;
        QTest::newRow("WPA3 chosen WPA3-SAE") << QVariant("WPA3") << 2 << 0 << "WPA/WPA2"
                                              << "WPA3-SAE" << sae;
        QTest::newRow("WPA3-SAE chosen WPA2/WPA3") << QVariant("WPA3-SAE") << 3 << 2 << "WPA3-SAE"
                                                   << "WPA2/WPA3" << mixed;
        // From an encrypted network to an open one: the expected block is empty, so no passphrase
        // line of the earlier protection may remain in the file.
        QTest::newRow("WPA2/WPA3 chosen None") << QVariant("WPA2/WPA3") << 1 << 3 << "WPA2/WPA3"
                                               << "None" << QByteArray();
        QTest::newRow("None chosen WPA/WPA2") << QVariant("None") << 0 << 1 << "None"
                                              << "WPA3" << wpa;
    }

    void protectionLoadAndSave()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, chosen);
        QFETCH(int, shownIndex);
        QFETCH(QString, shownText);
        QFETCH(QString, saved);
        QFETCH(QByteArray, protect);
        // A known passphrase is stored so that whole files can be compared with QCOMPARE, whose
        // output on failure would otherwise contain the build's own passphrase.
        setValues({{QStringLiteral("AP/Password"), QStringLiteral("Example-pass9")}});
        if (stored.isValid())
            setValues({{QStringLiteral("AP/Protection"), stored}});
        {
            // This window lives in a block of its own. It is destroyed before the settings and the
            // file are read, so the check covers what was really stored and not what a living
            // window still holds.
            OptionsWindow w;
            auto *protection = child<QComboBox>(w, "Protection");
            QCOMPARE(protection->currentIndex(), shownIndex);
            QCOMPARE(protection->currentText(), shownText);
            if (chosen >= 0) {
                // As a user picks it with the keyboard.
                QTest::keyClick(protection, Qt::Key_Home);
                for (int i = 0; i < chosen; ++i)
                    QTest::keyClick(protection, Qt::Key_Down);
                QCOMPARE(protection->currentIndex(), chosen);
            }
            BoxWatcher boxes;
            click(w, "APSave");
            QCOMPARE(boxes.seen.size(), 1);
        }
        // The settings are read directly here because the fetched variable "stored" hides the
        // helper function of the same name in this test.
        QCOMPARE(SettingsStore().string(QStringLiteral("AP/Protection"), QStringLiteral("<unset>")), saved);
        // The whole file is compared, so an extra or missing line fails the test. The newline
        // after the protection block is added only when there is a block: for "None" the empty
        // line after macaddr_acl=0 is directly followed by ctrl_interface.
        QCOMPARE(TestFiles::contentOf(hostapdConf),
                 QByteArray("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\n"
                            "ssid=MyWiFI_AP\ncountry_code=RU\nhw_mode=g\nchannel=7\n"
                            "macaddr_acl=0\n\n")
                     + protect + (protect.isEmpty() ? "" : "\n") + "ctrl_interface=/run/hostapd\n");

        // Opened again, the window shows what was saved.
        OptionsWindow again;
        QCOMPARE(child<QComboBox>(again, "Protection")->currentData().toString(), saved);
    }

    void olderSettingsFileMakesTheSameFile()
    {
        // A settings file as the earlier versions left it after their first
        // start, protection "WPA3": its hostapd file must not change by a
        // byte when the access point tab is saved as it is shown.
        QVERIFY(Settings::ensurePrivateFolder(Settings::programFolder));
        // Written as raw text to control exactly which keys exist. There is no "Band" and no
        // "Width" key, so the window has to work out both, and neither may add a line to the
        // hostapd file.
        QVERIFY(HostFixture::writeFile(settingsFile, "[AP]\n"
                                                     "Channels=7\n"
                                                     "CountryCode=RU\n"
                                                     "IP_SERVER=192.168.112.1\n"
                                                     "Iface=wlan0\n"
                                                     "MASK=255.255.255.0\n"
                                                     "Password=Example-pass9\n"
                                                     "Protection=WPA3\n"
                                                     "SSID=MyWiFI_AP\n"
                                                     "ShowSSID=0\n"
                                                     "TypeAP=g\n"
                                                     "drive=nl80211\n"
                                                     "\n"
                                                     "[Programm]\n"
                                                     "FirstLoad=false\n"));
        QVERIFY(QFile::setPermissions(settingsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QByteArray before = "#Name:Default\n"
                                  "#Type:Hostapd\n"
                                  "interface=wlan0\n"
                                  "driver=nl80211\n"
                                  "ssid=MyWiFI_AP\n"
                                  "country_code=RU\n"
                                  "hw_mode=g\n"
                                  "channel=7\n"
                                  "macaddr_acl=0\n"
                                  "\n"
                                  "wpa=3\n"
                                  "wpa_key_mgmt=WPA-PSK\n"
                                  "wpa_pairwise=TKIP CCMP\n"
                                  "wpa_passphrase=Example-pass9\n"
                                  "ctrl_interface=/run/hostapd\n";
        OptionsWindow w;
        QCOMPARE(child<QComboBox>(w, "Protection")->currentText(), QStringLiteral("WPA/WPA2"));
        BoxWatcher boxes;
        click(w, "APSave");
        QCOMPARE(TestFiles::contentOf(hostapdConf), before);
        // The label reads "WPA/WPA2" but the stored word must still be "WPA3". Changing the stored
        // word would alter what existing settings files mean.
        QVERIFY(TestFiles::contentOf(settingsFile).contains("\nProtection=WPA3\n"));
    }

    void olderTranslatedNoneStaysOpen()
    {
        // While the list stored what it showed, a Russian "None" was stored
        // as "Нет". Shown in Russian, that file still selects "None"; saving
        // stores the value "None" and the network stays open.
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("app_ru"), QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        // The stored word is the translation itself. It can be matched only against the texts
        // shown, which is why the Russian catalogue has to be installed before the window is
        // built.
        setValues({{QStringLiteral("AP/Protection"), QStringLiteral("Нет")}});
        {
            OptionsWindow w;
            auto *protection = child<QComboBox>(w, "Protection");
            // A miss here would be serious for the user: an unknown value selects the first item,
            // and saving would turn an open network into one that asks for a passphrase.
            QCOMPARE(protection->currentIndex(), 1);
            QCOMPARE(protection->currentText(), QStringLiteral("Нет"));
            BoxWatcher boxes;
            click(w, "APSave");
        }
        // The window is already gone at this point, as the block above has ended. The remaining
        // checks read the settings and the file and need no language.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(stored(QStringLiteral("AP/Protection")), QStringLiteral("None"));
        // Nothing stands between the empty line after macaddr_acl=0 and ctrl_interface, so no
        // "wpa" line was written and the network is open.
        QVERIFY(TestFiles::contentOf(hostapdConf).endsWith("\nmacaddr_acl=0\n\nctrl_interface=/run/hostapd\n"));
    }

    void storedInterfaceListedIsSelectedNotAppended()
    {
        setValues({{QStringLiteral("AP/Iface"), QStringLiteral("wlan1")}});
        OptionsWindow w;
        // The count stays at the four fixed names: a stored name already in the list is selected
        // where it stands and not added a second time. The interface need not exist for this,
        // since nothing is saved.
        QCOMPARE(child<QComboBox>(w, "Iface")->count(), 4);
        QCOMPARE(child<QComboBox>(w, "Iface")->currentText(), QStringLiteral("wlan1"));
    }

    void emptyInterfaceIsNeverStored()
    {
        setValues({{QStringLiteral("AP/Iface"), QStringLiteral("wlan1")},
                   {QStringLiteral("DHCP/Internet_iface"), QStringLiteral("ppp0")}});
        // Although wlan1 is in the list of names, it has to exist as a link for the save to be
        // accepted.
        const ExtraLink wlan1(QStringLiteral("wlan1"));
        QVERIFY(wlan1.made());
        OptionsWindow w;
        // Clearing the line of an editable combo box empties its text but adds or removes no item.
        // The save has to look at the text and, finding it empty, keep the stored name.
        child<QComboBox>(w, "Iface")->lineEdit()->clear();
        child<QComboBox>(w, "Internet_iface")->lineEdit()->clear();
        BoxWatcher boxes;
        click(w, "APSave");
        click(w, "DHCPSave");
        QCOMPARE(stored(QStringLiteral("AP/Iface")), QStringLiteral("wlan1"));
        QCOMPARE(stored(QStringLiteral("DHCP/Internet_iface")), QStringLiteral("ppp0"));
        // The generated file gets the kept interface too. An empty "interface=" line would leave
        // hostapd without a device.
        QVERIFY(TestFiles::contentOf(hostapdConf).contains("\ninterface=wlan1\n"));
    }

    void passphraseRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("warned");
        // The limits are inclusive. 8 and 16 characters are taken, while 3 and 17 are refused with
        // a warning and the previous passphrase stays. An emptied field counts as too short and
        // not as "no passphrase".
        QTest::newRow("3 characters") << "abc"
                                      << "Previous-pass1" << true;
        QTest::newRow("8 characters") << "abcdefgh"
                                      << "abcdefgh" << false;
        QTest::newRow("16 characters") << "abcdefghijklmnop"
                                       << "abcdefghijklmnop" << false;
        QTest::newRow("17 characters") << "abcdefghijklmnopq"
                                       << "Previous-pass1" << true;
        QTest::newRow("emptied") << ""
                                 << "Previous-pass1" << true;
    }

    void passphraseRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, warned);
        setValues({{QStringLiteral("AP/Password"), QStringLiteral("Previous-pass1")},
                   {QStringLiteral("AP/SSID"), QStringLiteral("Old name")}});
        OptionsWindow w;
        auto *password = child<QLineEdit>(w, "Password");
        password->clear();
        QTest::keyClicks(password, typed);
        auto *ssid = child<QLineEdit>(w, "SSID");
        // The new name is typed in the same round to show how far the refusal reaches: a wrong
        // length costs only the passphrase, and the rest of the tab is still saved.
        // passphraseBytes() shows the other case, where the whole tab is refused.
        ssid->clear();
        QTest::keyClicks(ssid, QStringLiteral("New name"));
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        click(w, "APSave");

        // Compared without printing: on a fault the value may be the build's
        // own passphrase.
        QVERIFY2(stored(QStringLiteral("AP/Password")) == kept, "stored passphrase differs");
        // After a refused passphrase the field goes back to the stored one, so the screen does not
        // show a value that is not in use.
        QVERIFY2(password->text() == kept, "the field does not show the stored passphrase");
        // The other settings of the same save are taken, and the file made.
        QCOMPARE(stored(QStringLiteral("AP/SSID")), QStringLiteral("New name"));
        const QByteArray file = TestFiles::contentOf(hostapdConf);
        QVERIFY(file.contains("\nssid=New name\n"));
        // The file carries the passphrase that was kept, not the one that was typed. The file and
        // the settings must agree, or clients would need a different passphrase from the one the
        // window shows.
        QVERIFY(file.endsWith("\nwpa_passphrase=" + kept.toUtf8() + "\nctrl_interface=/run/hostapd\n"));
        QCOMPARE(TestLog::spiedLines(log), QStringList{QStringLiteral("Options|Hostapd config succesfully update.|1")});

        // With a warning there are two boxes, first the warning and then the success message. That
        // order is why the checks below use first() for the one and last() for the other.
        QCOMPARE(boxes.seen.size(), warned ? 2 : 1);
        if (warned) {
            QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
            QCOMPARE(boxes.seen.first().informative, passphraseWarning);
        }
        QCOMPARE(boxes.seen.last().icon, QMessageBox::Information);
        QCOMPARE(boxes.seen.last().text, successTitle);
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);
        QCOMPARE(TestLog::modeOf(settingsFile), 0600);
    }

    void resetThenCancelChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("button");
        // One button for each tab that can be reset. The card tab has none, as it only shows
        // information.
        QTest::newRow("program") << QByteArray("RestoreProg");
        QTest::newRow("access point") << QByteArray("RestoreAP");
        QTest::newRow("DHCP") << QByteArray("RestoreDHCP");
        QTest::newRow("clients") << QByteArray("RestoreClients");
    }

    void resetThenCancelChangesNothing()
    {
        QFETCH(QByteArray, button);
        setValues({{QStringLiteral("Programm/UpdateTraffic"), 7},
                   {QStringLiteral("AP/SSID"), QStringLiteral("Kept")},
                   {QStringLiteral("DHCP/IP_CLIENT1"), QStringLiteral("10.0.0.5")}});
        // Kept as bytes and compared as bytes later, which also notices keys that were rewritten
        // with the same meaning or added with default values.
        const QByteArray before = TestFiles::contentOf(settingsFile);
        OptionsWindow w;
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        // The list holds the answers in the order in which the boxes will appear. Here one Cancel
        // is enough, since no second box may follow.
        BoxWatcher boxes({QMessageBox::Cancel});
        click(w, button.constData());

        QCOMPARE(boxes.seen.size(), 1);
        const BoxWatcher::Seen &box = boxes.seen.first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.text, QStringLiteral("Сброс данных"));
        QCOMPARE(box.informative,
                 QStringLiteral("Внимание! Все настройки будут сброшены до первоначальных. Продолжить?"));
        QCOMPARE(box.buttons.size(), 2);
        QVERIFY(box.buttons.contains(QStringLiteral("OK")));
        QVERIFY(box.buttons.contains(QStringLiteral("Cancel")));
        // Cancel is the default, so pressing Enter without reading does not throw the settings
        // away.
        QCOMPARE(box.defaultButton, QStringLiteral("Cancel"));

        QCOMPARE(TestFiles::contentOf(settingsFile), before);
        QCOMPARE(log.count(), 0);
        QVERIFY(!QFile::exists(hostapdConf));
        QVERIFY(!QFile::exists(dnsmasqConf));
        // The fields are checked as well as the file: resetting them before asking would show
        // defaults that are not stored.
        QCOMPARE(child<QSlider>(w, "UpdateTraffic")->value(), 7);
        QCOMPARE(child<QLineEdit>(w, "SSID")->text(), QStringLiteral("Kept"));
        QCOMPARE(child<QLineEdit>(w, "IP_CLIENT1")->text(), QStringLiteral("10.0.0.5"));
    }

    void resetProgramThenOk()
    {
        setValues({{QStringLiteral("Programm/UpdateTraffic"), 7},
                   {QStringLiteral("Programm/Language"), 3},
                   {QStringLiteral("Programm/ClientsPriceUpdateTime"), 9},
                   {QStringLiteral("Programm/CloseToTray"), 1},
                   {QStringLiteral("Programm/StartActive"), true}});
        OptionsWindow w;
        QCOMPARE(child<QComboBox>(w, "CloseToTray")->currentIndex(), 1);
        QVERIFY(child<QCheckBox>(w, "StartActive")->isChecked());
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        // Two answers, one for the question and one for the success message that follows the save.
        BoxWatcher boxes({QMessageBox::Ok, QMessageBox::Ok});
        click(w, "RestoreProg");
        SettingsStore store;
        // The fallback -1 is no value the program stores, so a key that was removed instead of
        // reset fails the check. For the boolean below the fallback true does the same.
        QCOMPARE(store.integer(QStringLiteral("Programm/UpdateTraffic"), -1), 1);
        QCOMPARE(store.integer(QStringLiteral("Programm/Language"), -1), 0);
        QCOMPARE(store.integer(QStringLiteral("Programm/ClientsPriceUpdateTime"), -1), 5);
        QCOMPARE(store.integer(QStringLiteral("Programm/CloseToTray"), -1), 0);
        QCOMPARE(store.boolean(QStringLiteral("Programm/StartActive"), true), false);
        // A reset is a normal save with default values: it logs the reset first and then the same
        // line as the Save button.
        QCOMPARE(TestLog::spiedLines(log),
                 (QStringList{QStringLiteral("Options|Programm settings set to default.|1"),
                              QStringLiteral("Options|Programm settings succesfully update.|1")}));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.at(1).icon, QMessageBox::Information);
        QCOMPARE(boxes.seen.at(1).text, QStringLiteral("Настройки успешно обновлены"));
        QCOMPARE(boxes.seen.at(1).informative,
                 QStringLiteral("Изменения вступят в силу после перезапуска приложения."));
        QCOMPARE(boxes.seen.at(1).buttons, QStringList{QStringLiteral("Ok")});
        // The program tab generates nothing.
        QVERIFY(!QFile::exists(hostapdConf));
    }

    void resetAccessPointThenOk()
    {
        // Each stored value differs from the one a reset gives, so a field that the reset forgets
        // is noticed.
        setValues({{QStringLiteral("AP/SSID"), QStringLiteral("Custom")},
                   {QStringLiteral("AP/TypeAP"), QStringLiteral("n")},
                   {QStringLiteral("AP/Channels"), QStringLiteral("3")},
                   {QStringLiteral("AP/Protection"), QStringLiteral("None")},
                   {QStringLiteral("AP/ShowSSID"), 2},
                   {QStringLiteral("AP/drive"), QStringLiteral("wired")},
                   {QStringLiteral("AP/CountryCode"), QStringLiteral("US")},
                   {QStringLiteral("AP/IP_SERVER"), QStringLiteral("10.1.2.3")},
                   {QStringLiteral("AP/Password"), QStringLiteral("Custom-pass1")}});
        OptionsWindow w;
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes({QMessageBox::Ok, QMessageBox::Ok});
        click(w, "RestoreAP");
        QCOMPARE(stored(QStringLiteral("AP/SSID")), QStringLiteral("MyWiFi_AP"));
        // A reset selects mode b, while a window opened without settings shows mode g. The two
        // cases have their own expected values in these tests.
        QCOMPARE(stored(QStringLiteral("AP/TypeAP")), QStringLiteral("b"));
        QCOMPARE(stored(QStringLiteral("AP/Channels")), QStringLiteral("7"));
        QCOMPARE(stored(QStringLiteral("AP/Protection")), QStringLiteral("WPA3"));
        QCOMPARE(stored(QStringLiteral("AP/ShowSSID")), QStringLiteral("0"));
        QCOMPARE(stored(QStringLiteral("AP/drive")), QStringLiteral("nl80211"));
        QCOMPARE(stored(QStringLiteral("AP/CountryCode")), QStringLiteral("RU"));
        QCOMPARE(stored(QStringLiteral("AP/IP_SERVER")), QStringLiteral("192.168.112.1"));
        QCOMPARE(stored(QStringLiteral("AP/MASK")), QStringLiteral("255.255.255.0"));
        QCOMPARE(stored(QStringLiteral("AP/Iface")), QStringLiteral("wlan0"));
        // The passphrase returns to the build's own and is compared without printing it.
        QVERIFY(stored(QStringLiteral("AP/Password")) == defaultPassphrase);
        QCOMPARE(TestLog::spiedLines(log),
                 (QStringList{QStringLiteral("Options|Hostapd settings set to default.|1"),
                              QStringLiteral("Options|Hostapd config succesfully update.|1")}));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.at(1).informative, hostapdSaved);
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);
        QCOMPARE(TestLog::modeOf(settingsFile), 0600);
        // In mode b two empty lines stand where mode g has its hw_mode line. The check ends at
        // "wpa=3" because the lines after it include the build's passphrase, which a failure could
        // otherwise print.
        QVERIFY(TestFiles::contentOf(hostapdConf)
                    .startsWith("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\n"
                                "ssid=MyWiFi_AP\ncountry_code=RU\n\n\nchannel=7\nmacaddr_acl=0\n\n"
                                "wpa=3\n"));
    }

    void resetDhcpThenOk()
    {
        setValues({{QStringLiteral("DHCP/IP_CLIENT1"), QStringLiteral("10.0.0.5")},
                   {QStringLiteral("DHCP/IP_CLIENT2"), QStringLiteral("10.0.0.9")},
                   {QStringLiteral("DHCP/IP_time"), 5},
                   {QStringLiteral("DHCP/UseOpenDNS"), 0}});
        OptionsWindow w;
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes({QMessageBox::Ok, QMessageBox::Ok});
        click(w, "RestoreDHCP");
        QCOMPARE(stored(QStringLiteral("DHCP/IP_CLIENT1")), QStringLiteral("192.168.112.2"));
        QCOMPARE(stored(QStringLiteral("DHCP/IP_CLIENT2")), QStringLiteral("192.168.112.254"));
        // The lease time is stored as the row number in its list: 2 is the third item, one hour,
        // and appears as "1h" in the dnsmasq file. The DNS box is stored as Qt's check state, 2
        // for ticked and 0 for not ticked.
        QCOMPARE(stored(QStringLiteral("DHCP/IP_time")), QStringLiteral("2"));
        QCOMPARE(stored(QStringLiteral("DHCP/UseOpenDNS")), QStringLiteral("2"));
        QCOMPARE(stored(QStringLiteral("DHCP/Internet_iface")), lastWiredLink());
        QCOMPARE(TestLog::spiedLines(log),
                 (QStringList{QStringLiteral("Options|DNSMASQ settings set to default.|1"),
                              QStringLiteral("Options|DNSMASQ config succesfully update.|1")}));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.at(1).informative, dhcpSaved);
        QVERIFY(TestFiles::contentOf(dnsmasqConf)
                    .startsWith("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                "dhcp-range=192.168.112.2,192.168.112.254,1h\n"));
    }

    void saveAccessPoint()
    {
        OptionsWindow w;
        auto *ssid = child<QLineEdit>(w, "SSID");
        ssid->clear();
        QTest::keyClicks(ssid, QStringLiteral("Cafe"));
        auto *password = child<QLineEdit>(w, "Password");
        password->clear();
        QTest::keyClicks(password, QStringLiteral("Cafe-pass-2026"));
        // Mode n offers its widest width, 40 MHz: the HT40 lines older
        // versions wrote.
        child<QComboBox>(w, "TypeAP")->setCurrentIndex(2);
        auto *channels = child<QComboBox>(w, "Channels");
        channels->setCurrentIndex(channels->findText(QStringLiteral("1")));
        QCOMPARE(child<QComboBox>(w, "Width")->currentText(), QStringLiteral("40 MHz"));
        // Ticked, this box is stored as 2 and comes out as ignore_broadcast_ssid=2 in the file.
        // Left alone, as in the other tests, the file has no such line at all.
        QTest::mouseClick(child<QCheckBox>(w, "ShowSSID"), Qt::LeftButton);
        auto *address = child<QLineEdit>(w, "IP_SERVER");
        address->clear();
        QTest::keyClicks(address, QStringLiteral("10.20.30.1"));
        // The range (typed on the DHCP tab, not saved) must lie in the new
        // network for the access point's address to be taken.
        for (const auto &[field, text] :
             {std::pair{"IP_CLIENT1", "10.20.30.2"}, std::pair{"IP_CLIENT2", "10.20.30.99"}}) {
            auto *edit = child<QLineEdit>(w, field);
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(text));
        }

        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        // With a mask of 0 the system takes no permission bits away from new files. A mode of 0600
        // can then only come from the program itself, not from a strict setting of the test's
        // shell. The old mask is put back right after the click, because it applies to the whole
        // process.
        const mode_t oldMask = umask(0);
        click(w, "APSave");
        umask(oldMask);

        SettingsStore store;
        QCOMPARE(store.string(QStringLiteral("AP/SSID")), QStringLiteral("Cafe"));
        QCOMPARE(store.string(QStringLiteral("AP/Password")), QStringLiteral("Cafe-pass-2026"));
        QCOMPARE(store.string(QStringLiteral("AP/TypeAP")), QStringLiteral("n"));
        QCOMPARE(store.string(QStringLiteral("AP/Band")), QStringLiteral("2.4"));
        QCOMPARE(store.string(QStringLiteral("AP/Width")), QStringLiteral("40"));
        QCOMPARE(store.string(QStringLiteral("AP/Channels")), QStringLiteral("1"));
        QCOMPARE(store.string(QStringLiteral("AP/ShowSSID")), QStringLiteral("2"));
        QCOMPARE(store.string(QStringLiteral("AP/IP_SERVER")), QStringLiteral("10.20.30.1"));
        QCOMPARE(store.string(QStringLiteral("AP/MASK")), QStringLiteral("255.255.255.0"));
        // The DHCP tab's keys are not this tab's to store.
        QVERIFY(!store.contains(QStringLiteral("DHCP/IP_CLIENT1")));

        // Channel 1 sits at the lower end of the band, so the second half of the 40 MHz can only
        // lie above it: [HT40+]. The mode line stays hw_mode=g, because in hostapd n is an
        // extension of g, switched on by ieee80211n=1.
        QCOMPARE(TestFiles::contentOf(hostapdConf),
                 QByteArray("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\n"
                            "ssid=Cafe\ncountry_code=RU\nhw_mode=g\nwme_enabled=1\n"
                            "ieee80211n=1\nht_capab=[HT40+][SHORT-GI-40][DSSS_CCK-40]\n"
                            "channel=1\nmacaddr_acl=0\nignore_broadcast_ssid=2\nwpa=3\n"
                            "wpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"
                            "wpa_passphrase=Cafe-pass-2026\nctrl_interface=/run/hostapd\n"));
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);
        QCOMPARE(TestLog::modeOf(settingsFile), 0600);
        // The mask is the template the file is made from. It is kept private too, since it can
        // contain the same kind of data as the finished file.
        QCOMPARE(TestLog::modeOf(QStringLiteral("/root/.Aeriso/Mask/hostapd/default.conf")), 0600);

        QCOMPARE(log.count(), 1);
        // The complete form of a log line: sender, time in seconds, message and level, separated
        // by "|". The other tests use TestLog helpers that drop the time, so its presence and
        // value are checked here.
        const QStringList fields = log.first().first().toString().split(QLatin1Char('|'));
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields.at(0), QStringLiteral("Options"));
        // The time is compared with a tolerance of 60 seconds, because the clock moves on between
        // the save and this check.
        QVERIFY(qAbs(fields.at(1).toLongLong() - QDateTime::currentSecsSinceEpoch()) < 60);
        QCOMPARE(fields.at(2), QStringLiteral("Hostapd config succesfully update."));
        QCOMPARE(fields.at(3), QStringLiteral("1"));

        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Information);
        QCOMPARE(boxes.seen.first().text, successTitle);
        QCOMPARE(boxes.seen.first().informative, hostapdSaved);
        QCOMPARE(boxes.seen.first().buttons, QStringList{QStringLiteral("Ok")});
        QCOMPARE(boxes.seen.first().defaultButton, QStringLiteral("Ok"));
    }

    void saveDhcp()
    {
        OptionsWindow w;
        auto *first = child<QLineEdit>(w, "IP_CLIENT1");
        first->clear();
        QTest::keyClicks(first, QStringLiteral("192.168.112.10"));
        // Item 4 of the lease times is six hours, which appears as "4" in the settings and as
        // ",6h" in the file. The settings hold the row and the file holds the time, so a change in
        // the order of the list would change the meaning of stored settings.
        child<QComboBox>(w, "ip_time")->setCurrentIndex(4);
        QTest::mouseClick(child<QCheckBox>(w, "UseGoogle"), Qt::LeftButton); // now off
        // Item 4 of the fixed names is ppp0. It replaces the detected link, which shows that a
        // choice by the user is stored even though detection proposed something else.
        child<QComboBox>(w, "Internet_iface")->setCurrentIndex(4);
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        click(w, "DHCPSave");
        QCOMPARE(stored(QStringLiteral("DHCP/IP_CLIENT1")), QStringLiteral("192.168.112.10"));
        QCOMPARE(stored(QStringLiteral("DHCP/IP_time")), QStringLiteral("4"));
        QCOMPARE(stored(QStringLiteral("DHCP/UseOpenDNS")), QStringLiteral("0"));
        QCOMPARE(stored(QStringLiteral("DHCP/Internet_iface")), QStringLiteral("ppp0"));
        QCOMPARE(TestFiles::contentOf(dnsmasqConf),
                 QByteArray("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                            "dhcp-range=192.168.112.10,192.168.112.254,6h\n\nbind-dynamic\n"
                            "except-interface=lo\nno-ping\ndhcp-rapid-commit"));
        // Readable for everyone, unlike the hostapd file, which holds the passphrase and is
        // expected with 0600.
        QCOMPARE(TestLog::modeOf(dnsmasqConf), 0644);
        QCOMPARE(TestLog::spiedLines(log), QStringList{QStringLiteral("Options|DNSMASQ config succesfully update.|1")});
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().informative, dhcpSaved);
    }

    void saveProgram()
    {
        OptionsWindow w;
        child<QSlider>(w, "UpdateTraffic")->setValue(4);
        child<QComboBox>(w, "Language")->setCurrentIndex(3);
        child<QComboBox>(w, "CloseToTray")->setCurrentIndex(2);
        child<QCheckBox>(w, "StartActive")->setChecked(true);
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        click(w, "ProgSave");
        QCOMPARE(stored(QStringLiteral("Programm/UpdateTraffic")), QStringLiteral("4"));
        QCOMPARE(stored(QStringLiteral("Programm/Language")), QStringLiteral("3"));
        QCOMPARE(stored(QStringLiteral("Programm/CloseToTray")), QStringLiteral("2"));
        QCOMPARE(stored(QStringLiteral("Programm/StartActive")), QStringLiteral("true"));
        // The client interval was not touched and is stored all the same: a save writes the whole
        // tab with what it shows, not only the fields that were changed.
        QCOMPARE(stored(QStringLiteral("Programm/ClientsPriceUpdateTime")), QStringLiteral("5"));
        // Saving one tab must not create keys of another. A stored "AP/SSID" here would mean that
        // defaults of the access point tab had become settings.
        QVERIFY(!SettingsStore().contains(QStringLiteral("AP/SSID")));
        QCOMPARE(TestLog::modeOf(settingsFile), 0600);
        QCOMPARE(TestLog::spiedLines(log),
                 QStringList{QStringLiteral("Options|Programm settings succesfully update.|1")});
        QCOMPARE(boxes.seen.size(), 1);
    }

    void clientsTabShowsTheStoredRules()
    {
        {
            // The first window lives in its own block, so it is gone before the settings change
            // and cannot influence the second one.
            OptionsWindow w;
            // Nothing stored: no rule, no limit, no blocked device.
            QVERIFY(!child<QCheckBox>(w, "Isolate")->isChecked());
            QCOMPARE(child<QCheckBox>(w, "Isolate")->text(), QStringLiteral("Keep clients apart"));
            auto *limit = child<QSpinBox>(w, "MaxClients");
            QCOMPARE(limit->value(), 0);
            // The spin box shows a word in place of its minimum. The value is still 0, and 0 is
            // what gets stored; the word is for the reader only.
            QCOMPARE(limit->text(), QStringLiteral("unlimited"));
            QCOMPARE(limit->minimum(), 0);
            QCOMPARE(limit->maximum(), 2007);
            QCOMPARE(child<QListWidget>(w, "BlockedList")->count(), 0);
            // isHidden() says whether the widget itself was hidden. isVisible() would be of no use
            // here, since the window is not shown and it would be false for every widget in it.
            QVERIFY(child<QListWidget>(w, "BlockedList")->isHidden());
            auto *none = child<QLabel>(w, "NoBlocked");
            QVERIFY(!none->isHidden());
            QCOMPARE(none->text(),
                     QStringLiteral("No device is blocked. Block one from the clients table of the main window."));
            // Nothing can be let back while no row is selected, and with an empty list there is
            // none to select.
            QVERIFY(!child<QPushButton>(w, "LetBack")->isEnabled());
        }
        setValues({{QStringLiteral("AP/Isolate"), true},
                   {QStringLiteral("AP/MaxClients"), 5},
                   {QStringLiteral("AP/Blocked"),
                    QStringList{QStringLiteral("aa:bb:cc:dd:ee:01"), QStringLiteral("02:1f:d3:6e:1a:2b")}}});
        OptionsWindow w;
        QVERIFY(child<QCheckBox>(w, "Isolate")->isChecked());
        QCOMPARE(child<QSpinBox>(w, "MaxClients")->value(), 5);
        QCOMPARE(child<QSpinBox>(w, "MaxClients")->text(), QStringLiteral("5"));
        auto *list = child<QListWidget>(w, "BlockedList");
        // The devices appear in the order in which they were stored and are not sorted, so new
        // ones can be expected at the end.
        QCOMPARE(items(list), (QStringList{"aa:bb:cc:dd:ee:01", "02:1f:d3:6e:1a:2b"}));
        QVERIFY(!list->isHidden());
        QVERIFY(child<QLabel>(w, "NoBlocked")->isHidden());
        // Opening the window writes nothing.
        QVERIFY(!QFile::exists(hostapdConf));
        QVERIFY(!QFile::exists(denyFile));
    }

    void saveClients_data()
    {
        QTest::addColumn<int>("storedLimit");
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<bool>("isolate");
        QTest::addColumn<QByteArray>("typedLimit"); // typed over the box; empty: one step down
        QTest::addColumn<QString>("shownLimit");
        QTest::addColumn<QString>("storedIsolate");
        QTest::addColumn<QString>("storedLimitAfter");
        QTest::addColumn<QByteArray>("fileEnd");  // after the default mask's last line
        QTest::addColumn<QByteArray>("denyText"); // "-": no deny file

        const QStringList two{QStringLiteral("aa:bb:cc:dd:ee:01"), QStringLiteral("02:1f:d3:6e:1a:2b")};
        // The default mask sets macaddr_acl=0 itself: only the deny file is added.
        QTest::newRow("apart, five, two blocked")
            << 0 << two << true << QByteArray("5") << "5"
            << "true"
            << "5"
            << QByteArray("\nap_isolate=1\nmax_num_sta=5\ndeny_mac_file=/etc/hostapd/aeriso.deny\n"
                          "ctrl_interface=/run/hostapd\n")
            << QByteArray("aa:bb:cc:dd:ee:01\n02:1f:d3:6e:1a:2b\n");
        // 2007 is the largest number the box accepts. It is typed in full and must arrive without
        // being cut or replaced.
        QTest::newRow("limit only") << 0 << QStringList() << false << QByteArray("2007") << "2007"
                                    << "false"
                                    << "2007" << QByteArray("\nmax_num_sta=2007\nctrl_interface=/run/hostapd\n")
                                    << QByteArray("-");
        // The stored limit is already 0, so the step down changes nothing. An unlimited network
        // gets no max_num_sta line; a line with 0 would mean something else to hostapd.
        QTest::newRow("apart only") << 0 << QStringList() << true << QByteArray() << "unlimited"
                                    << "true"
                                    << "0" << QByteArray("\nap_isolate=1\nctrl_interface=/run/hostapd\n")
                                    << QByteArray("-");
        // One step down from a limit of one is no limit at all.
        QTest::newRow("unlimited, nothing") << 1 << QStringList() << false << QByteArray() << "unlimited"
                                            << "false"
                                            << "0" << QByteArray("\nctrl_interface=/run/hostapd\n") << QByteArray("-");
    }

    void saveClients()
    {
        QFETCH(int, storedLimit);
        QFETCH(QStringList, blocked);
        QFETCH(bool, isolate);
        QFETCH(QByteArray, typedLimit);
        QFETCH(QString, shownLimit);
        QFETCH(QString, storedIsolate);
        QFETCH(QString, storedLimitAfter);
        QFETCH(QByteArray, fileEnd);
        QFETCH(QByteArray, denyText);
        setValues({{QStringLiteral("AP/MaxClients"), storedLimit}});
        if (!blocked.isEmpty())
            setValues({{QStringLiteral("AP/Blocked"), blocked}});
        OptionsWindow w;
        // Keys go where the focus is, and a widget gets the focus properly only in a window that
        // is shown, on a page that is in front. The mouse helper click() does not need this.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        tabs->setCurrentWidget(child<QWidget>(w, "clients"));
        if (isolate) {
            auto *apart = child<QCheckBox>(w, "Isolate");
            apart->setFocus();
            // The space bar toggles the focused check box. Nothing is stored for it in any row, so
            // it starts unticked and one press ticks it.
            QTest::keyClick(apart, Qt::Key_Space);
        }
        auto *limit = child<QSpinBox>(w, "MaxClients");
        limit->setFocus();
        if (typedLimit.isEmpty()) {
            QTest::keyClick(limit, Qt::Key_Down);
        } else {
            // Everything is selected first, so the typed digits replace the old text, including
            // the word "unlimited".
            limit->selectAll();
            QTest::keyClicks(limit, QString::fromLatin1(typedLimit));
        }
        QCOMPARE(limit->text(), shownLimit);
        // What the access point tab shows is not this tab's to store.
        child<QLineEdit>(w, "SSID")->setText(QStringLiteral("Unsaved"));

        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        click(w, "ClientsSave");

        QCOMPARE(stored(QStringLiteral("AP/Isolate")), storedIsolate);
        QCOMPARE(stored(QStringLiteral("AP/MaxClients")), storedLimitAfter);
        QCOMPARE(stored(QStringLiteral("AP/SSID")), QStringLiteral("<unset>"));
        const QByteArray file = TestFiles::contentOf(hostapdConf);
        QVERIFY2(file.startsWith("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\nssid=MyWiFI_AP\n"),
                 file.left(80).constData());
        // The mask's last line is the passphrase (never printed).
        const QByteArray last = "\nwpa_passphrase=" + defaultPassphrase.toUtf8() + fileEnd;
        QVERIFY(file.endsWith(last));
        // One passphrase line only. Rules are added to the finished text, and adding them must not
        // repeat what the mask has written.
        QCOMPARE(file.count("wpa_passphrase="), 1);
        if (fileEnd.isEmpty()) {
            for (const char *line : {"ap_isolate", "max_num_sta", "deny_mac_file", "ctrl_interface"})
                QVERIFY2(!file.contains(line), line);
        }
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);
        // "-" stands for "no file", because an empty byte array would mean a file without content.
        // Without a blocked device no deny file may be created.
        if (denyText == "-") {
            QVERIFY(!QFile::exists(denyFile));
        } else {
            QCOMPARE(TestFiles::contentOf(denyFile), denyText);
            // The list of devices is private to the owner, like the hostapd file that refers to
            // it.
            QCOMPARE(TestLog::modeOf(denyFile), 0600);
        }
        QCOMPARE(TestLog::spiedLines(log), QStringList{QStringLiteral("Options|Hostapd config succesfully update.|1")});
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Information);
        QCOMPARE(boxes.seen.first().informative, hostapdSaved);
    }

    void letBackThroughTheReceiver()
    {
        setValues({{QStringLiteral("AP/Blocked"),
                    QStringList{QStringLiteral("aa:bb:cc:dd:ee:01"), QStringLiteral("02:1f:d3:6e:1a:2b")}}});
        OptionsWindow w;
        // The receiver changes the settings as the main window's does; here
        // it also blocks a third device, which the list must show once the
        // receiver says it is done.
        QStringList heard;
        // This connection decides which path the window takes. With a receiver the window only
        // sends the request and waits for letBackEnded(); with nobody connected it does the work
        // itself, as letBackOnItsOwn() tests. The receiver below therefore has to change the
        // settings, as the window will not.
        connect(&w, &OptionsWindow::letBackRequested, &w, [&heard](const QString &mac) {
            heard.append(mac);
            setValues({{QStringLiteral("AP/Blocked"),
                        QStringList{QStringLiteral("aa:bb:cc:dd:ee:01"), QStringLiteral("0a:00:27:00:00:07")}}});
        });
        QSignalSpy requests(&w, &OptionsWindow::letBackRequested);
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QTabWidget>(w, "tabWidget")->setCurrentWidget(child<QWidget>(w, "clients"));
        auto *list = child<QListWidget>(w, "BlockedList");
        auto *letBack = child<QPushButton>(w, "LetBack");
        QVERIFY(!letBack->isEnabled());
        // Row 1 is the second device. Selecting a row is what enables the button.
        clickRow(list, 1);
        QVERIFY(letBack->isEnabled());
        click(w, "LetBack");

        QCOMPARE(requests.count(), 1);
        QCOMPARE(requests.first().first().toString(), QStringLiteral("02:1f:d3:6e:1a:2b"));
        QCOMPARE(heard, QStringList{QStringLiteral("02:1f:d3:6e:1a:2b")});
        // The receiver lets it back later: until it says it is done, the
        // list stays and nothing more can be let back.
        QCOMPARE(items(list), (QStringList{"aa:bb:cc:dd:ee:01", "02:1f:d3:6e:1a:2b"}));
        QVERIFY(!letBack->isEnabled());
        // The end of the request is reported by a call from outside. Only now does the window read
        // the settings again, which is why the third device appears in the list together with the
        // removal.
        w.letBackEnded();
        QCOMPARE(items(list), (QStringList{"aa:bb:cc:dd:ee:01", "0a:00:27:00:00:07"}));
        // The refilled list has no selected row, so the button stays disabled until the user picks
        // another device.
        QVERIFY(!letBack->isEnabled());
        // The receiver does the rest: the window neither writes nor logs.
        QVERIFY(!QFile::exists(denyFile));
        QCOMPARE(log.count(), 0);
        QCOMPARE(storedList(QStringLiteral("AP/Blocked")), (QStringList{"aa:bb:cc:dd:ee:01", "0a:00:27:00:00:07"}));
    }

    void letBackOnItsOwn_data()
    {
        QTest::addColumn<QStringList>("blocked");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("storedAfter");
        QTest::addColumn<QByteArray>("denyText");
        QTest::addColumn<QString>("line");
        // The row numbers count from 0: row 1 of three devices is 02:1f:d3:6e:1a:2b, and the other
        // two keep their order in the list, in the settings and in the deny file.
        QTest::newRow("one of three")
            << QStringList{"aa:bb:cc:dd:ee:01", "02:1f:d3:6e:1a:2b", "0a:00:27:00:00:07"} << 1
            << QStringList{"aa:bb:cc:dd:ee:01", "0a:00:27:00:00:07"}
            << QStringList{"aa:bb:cc:dd:ee:01", "0a:00:27:00:00:07"}
            << QByteArray("aa:bb:cc:dd:ee:01\n0a:00:27:00:00:07\n")
            << "Options|02:1f:d3:6e:1a:2b is let back in: the access point takes it back when it starts again.|1";
        // A device stored in capitals is shown, let back in and written as the others.
        QTest::newRow("the last one") << QStringList{"AA:BB:CC:DD:EE:01"} << 0 << QStringList()
                                      << QStringList{"<unset>"} << QByteArray()
                                      << "Options|aa:bb:cc:dd:ee:01 is let back in: the access point takes it back "
                                         "when it starts again.|1";
    }

    void letBackOnItsOwn()
    {
        QFETCH(QStringList, blocked);
        QFETCH(int, row);
        QFETCH(QStringList, left);
        QFETCH(QStringList, storedAfter);
        QFETCH(QByteArray, denyText);
        QFETCH(QString, line);
        setValues({{QStringLiteral("AP/Blocked"), blocked}});
        // An existing file with other content, to show that the deny file is written anew from the
        // remaining devices and not changed line by line. In the row "the last one" it ends up
        // empty but is not deleted, because the mode is still checked below.
        QVERIFY(HostFixture::writeFile(denyFile, "stale\n"));
        OptionsWindow w;
        // Only the log is watched. A spy on letBackRequested would itself be a connection to that
        // signal, and this test is about the window with nothing connected to it.
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        child<QTabWidget>(w, "tabWidget")->setCurrentWidget(child<QWidget>(w, "clients"));
        auto *list = child<QListWidget>(w, "BlockedList");
        clickRow(list, row);
        click(w, "LetBack");

        QCOMPARE(items(list), left);
        // The list and the sentence that no device is blocked take turns: exactly one of them is
        // hidden, depending on whether a device is left.
        QCOMPARE(list->isHidden(), left.isEmpty());
        QCOMPARE(child<QLabel>(w, "NoBlocked")->isHidden(), !left.isEmpty());
        QVERIFY(!child<QPushButton>(w, "LetBack")->isEnabled());
        // When the last device leaves, the key is removed and not stored as an empty list, so the
        // settings look as if no device had ever been blocked.
        QCOMPARE(storedList(QStringLiteral("AP/Blocked")), storedAfter);
        QCOMPARE(TestFiles::contentOf(denyFile), denyText);
        QCOMPARE(TestLog::modeOf(denyFile), 0600);
        QCOMPARE(TestLog::spiedLines(log), QStringList{line});
        // Letting back in is no save: hostapd's file is not generated.
        QVERIFY(!QFile::exists(hostapdConf));
    }

    void resetClientsThenOk()
    {
        setValues({{QStringLiteral("AP/Isolate"), true},
                   {QStringLiteral("AP/MaxClients"), 5},
                   {QStringLiteral("AP/Blocked"), QStringList{QStringLiteral("aa:bb:cc:dd:ee:01")}}});
        OptionsWindow w;
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        // One answer for the warning and one for the success message after the save.
        BoxWatcher boxes({QMessageBox::Ok, QMessageBox::Ok});
        click(w, "RestoreClients");
        QVERIFY(!child<QCheckBox>(w, "Isolate")->isChecked());
        QCOMPARE(child<QSpinBox>(w, "MaxClients")->value(), 0);
        QCOMPARE(child<QSpinBox>(w, "MaxClients")->text(), QStringLiteral("unlimited"));
        QCOMPARE(stored(QStringLiteral("AP/Isolate")), QStringLiteral("false"));
        QCOMPARE(stored(QStringLiteral("AP/MaxClients")), QStringLiteral("0"));
        // The blocked devices stay blocked: each is let back in on its own.
        QCOMPARE(items(child<QListWidget>(w, "BlockedList")), QStringList{"aa:bb:cc:dd:ee:01"});
        QCOMPARE(storedList(QStringLiteral("AP/Blocked")), QStringList{"aa:bb:cc:dd:ee:01"});
        QCOMPARE(TestLog::spiedLines(log),
                 (QStringList{QStringLiteral("Options|Client settings set to default.|1"),
                              QStringLiteral("Options|Hostapd config succesfully update.|1")}));
        QCOMPARE(boxes.seen.size(), 2);
        QCOMPARE(boxes.seen.first().text, QStringLiteral("Сброс данных"));
        QCOMPARE(boxes.seen.at(1).informative, hostapdSaved);
        // The blocked device still has its line in the new file, while the two rules that were
        // reset are gone. A reset that dropped the deny file would let a blocked device in without
        // anyone asking for it.
        QVERIFY(TestFiles::contentOf(hostapdConf)
                    .endsWith("\ndeny_mac_file=/etc/hostapd/aeriso.deny\nctrl_interface=/run/hostapd\n"));
        QVERIFY(!TestFiles::contentOf(hostapdConf).contains("ap_isolate"));
        QVERIFY(!TestFiles::contentOf(hostapdConf).contains("max_num_sta"));
    }

    void typedLeaseTimeIsRefused_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("count"); // items after typing
        // An editable combo box adds the typed text as a new item when Enter is pressed, which
        // makes seven. Without Enter the text stands in the line only and the list keeps its six.
        // The save must refuse both, so it cannot rely on the text being an item of the list.
        QTest::newRow("typed, then Enter: a seventh item") << true << 7;
        QTest::newRow("typed only") << false << 6;
    }

    void typedLeaseTimeIsRefused()
    {
        // dnsmasq's file has no form for a lease time typed into the list: the
        // save takes nothing of the tab and writes no file.
        QFETCH(bool, enter);
        QFETCH(int, count);
        setValues(
            {{QStringLiteral("DHCP/IP_CLIENT1"), QStringLiteral("10.0.0.5")}, {QStringLiteral("DHCP/IP_time"), 3}});
        OptionsWindow w;
        // Writes a first dnsmasq file from the stored values, so there is something a refused save
        // could damage. Item 3 is two hours, which the ",2h" below confirms.
        QVERIFY(w.WriteConfig(Masks::Dnsmasq, true));
        const QByteArray settingsBefore = TestFiles::contentOf(settingsFile);
        const QByteArray dnsmasqBefore = TestFiles::contentOf(dnsmasqConf);
        QVERIFY(dnsmasqBefore.contains(",2h\n"));
        auto *first = child<QLineEdit>(w, "IP_CLIENT1");
        first->clear();
        // The new start of the range is a valid edit that must not slip through. It also lies
        // outside the access point's network, yet the box names the lease time.
        QTest::keyClicks(first, QStringLiteral("10.0.0.10"));
        auto *leaseTime = child<QComboBox>(w, "ip_time");
        leaseTime->lineEdit()->clear();
        QTest::keyClicks(leaseTime->lineEdit(), QStringLiteral("3 hours"));
        if (enter)
            QTest::keyClick(leaseTime->lineEdit(), Qt::Key_Return);
        QCOMPARE(leaseTime->count(), count);
        QCOMPARE(leaseTime->currentText(), QStringLiteral("3 hours"));
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        // Held by a pointer so that this watcher can be released before the second one is created
        // further down. Each of the two refusals then has its own record of boxes.
        auto boxes = std::make_unique<BoxWatcher>();
        // The slot is called directly for its return value: false tells the caller that nothing
        // was saved, which a click cannot report.
        QVERIFY(!w.on_DHCPSave_clicked(false));

        // The message lists the texts of the six original items. The item added by Enter is not
        // among them, although it is in the list by now.
        const QString why = QStringLiteral("The lease time \"3 hours\" is not one the access point knows. Choose one "
                                           "of these: 10 минут, 30 минут, 1 час, 2 часа, 6 часов, 12 часов. Nothing "
                                           "of this tab was saved.");
        QCOMPARE(boxes->seen.size(), 1);
        QCOMPARE(boxes->seen.first().icon, QMessageBox::Warning);
        QCOMPARE(boxes->seen.first().text, QStringLiteral("The DHCP settings are not saved"));
        QCOMPARE(boxes->seen.first().informative, why);
        QVERIFY(boxes->seen.first().okIsDefault);
        boxes.reset();
        // Box, log line and lastError() carry the same sentence, the log with level 2. A changed
        // wording has to reach all three.
        QCOMPARE(TestLog::spiedLines(log), QStringList{QStringLiteral("Options|") + why + QStringLiteral("|2")});
        QCOMPARE(w.lastError(), why);
        QCOMPARE(TestFiles::contentOf(settingsFile), settingsBefore);
        QCOMPARE(TestFiles::contentOf(dnsmasqConf), dnsmasqBefore);

        // Through the button as well, the same refusal.
        BoxWatcher again;
        // The first refusal must leave nothing behind that would let the second attempt pass, so
        // both files are compared again.
        click(w, "DHCPSave");
        QCOMPARE(again.texts(), QStringList{QStringLiteral("The DHCP settings are not saved")});
        QCOMPARE(TestFiles::contentOf(settingsFile), settingsBefore);
        QCOMPARE(TestFiles::contentOf(dnsmasqConf), dnsmasqBefore);
    }

    void typedItemTextIsThatItem_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("index");
        QTest::addColumn<QByteArray>("range");
        // The columns after "enter" are the row that should be stored and the end of the
        // dhcp-range line. "6 часов" is item 4 and gives "6h". Minutes get an "m", as in "10m".
        // Blanks around the text are ignored when it is compared with the items.
        QTest::newRow("6 hours, typed only") << "6 часов" << false << "4" << QByteArray(",6h\n");
        QTest::newRow("6 hours, then Enter") << "6 часов" << true << "4" << QByteArray(",6h\n");
        QTest::newRow("12 hours with blanks around") << " 12 часов " << false << "5" << QByteArray(",12h\n");
        QTest::newRow("10 minutes") << "10 минут" << false << "0" << QByteArray(",10m\n");
    }

    void typedItemTextIsThatItem()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, index);
        QFETCH(QByteArray, range);
        OptionsWindow w;
        auto *leaseTime = child<QComboBox>(w, "ip_time");
        leaseTime->lineEdit()->clear();
        // The texts are Cyrillic and cannot be typed key by key, so they are committed as a whole.
        commitText(leaseTime->lineEdit(), typed);
        QCOMPARE(leaseTime->currentText(), typed);
        if (enter)
            QTest::keyClick(leaseTime->lineEdit(), Qt::Key_Return);
        // Enter adds an item only if the text is new. A text that is already in the list keeps the
        // count at six.
        QCOMPARE(leaseTime->count(), 6);
        // Without Enter the selected row is still 2, one hour. A save that trusted the selection
        // would store the wrong time while the user reads another one in the field.
        if (!enter) // the selection stays where it was: the text decides
            QCOMPARE(leaseTime->currentIndex(), 2);
        BoxWatcher boxes;
        click(w, "DHCPSave");
        QCOMPARE(stored(QStringLiteral("DHCP/IP_time")), index);
        QVERIFY(TestFiles::contentOf(dnsmasqConf).contains("dhcp-range=192.168.112.2,192.168.112.254" + range));
        QCOMPARE(boxes.texts(), QStringList{successTitle});
    }

    void passphraseBytes_data()
    {
        // hostapd takes 8 to 63 bytes; a passphrase of the wrong length in
        // characters is the older rule's (the stored one is kept).
        QTest::addColumn<int>("protection"); // item
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("outcome"); // refused, saved, kept
        // The sign takes four bytes in UTF-8, so sixteen of them make 64 bytes, one more than
        // hostapd accepts. The second string has fifteen of them plus a euro sign of three bytes:
        // 15 × 4 + 3 = 63. Both count as 16 characters, so the rule of 8 to 16 characters lets
        // both through and only the byte rule separates them.
        const QString bytes64 = QStringLiteral("𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞");
        const QString bytes63 = QStringLiteral("𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞€");
        QTest::newRow("WPA/WPA2, 16 four-byte characters") << 0 << bytes64 << "refused";
        QTest::newRow("WPA3-SAE, 16 four-byte characters") << 2 << bytes64 << "refused";
        QTest::newRow("WPA2/WPA3, 16 four-byte characters") << 3 << bytes64 << "refused";
        // An open network uses no passphrase, so its length in bytes does not stop the save, and
        // the typed text is stored.
        QTest::newRow("None, 16 four-byte characters") << 1 << bytes64 << "saved";
        QTest::newRow("WPA/WPA2, 63 bytes") << 0 << bytes63 << "saved";
        // Seventeen characters break the older rule, which is applied with its own result: a
        // warning, the previous passphrase and a saved tab. In UTF-16 each of these signs takes
        // two units, so the count has to be made in characters and not in the length of the
        // QString.
        QTest::newRow("WPA/WPA2, 17 four-byte characters") << 0 << (bytes64 + QStringLiteral("𝄞")) << "kept";
    }

    void passphraseBytes()
    {
        QFETCH(int, protection);
        QFETCH(QString, typed);
        QFETCH(QString, outcome);
        setValues({{QStringLiteral("AP/Password"), QStringLiteral("Previous-pass1")},
                   {QStringLiteral("AP/SSID"), QStringLiteral("Old name")}});
        OptionsWindow w;
        // Creates the file a refusal must leave alone. The settings and the file are then kept for
        // comparison.
        QVERIFY(w.WriteConfig(Masks::Hostapd, true));
        const QByteArray settingsBefore = TestFiles::contentOf(settingsFile);
        const QByteArray hostapdBefore = TestFiles::contentOf(hostapdConf);
        QVERIFY(hostapdBefore.contains("\nssid=Old name\n"));
        // The choice of protection is an unsaved edit of the same tab. It already decides whether
        // the byte rule applies, so the check has to use what is shown and not what is stored.
        child<QComboBox>(w, "Protection")->setCurrentIndex(protection);
        auto *ssid = child<QLineEdit>(w, "SSID");
        ssid->clear();
        QTest::keyClicks(ssid, QStringLiteral("New name"));
        auto *password = child<QLineEdit>(w, "Password");
        password->clear();
        commitText(password, typed);
        // Makes sure the field accepted the text. If a limit on the field had cut it, the rows
        // would test something shorter than their names say.
        QVERIFY2(password->text() == typed, "the field does not hold the typed passphrase");
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        click(w, "APSave");

        if (outcome == QLatin1String("refused")) {
            const QString why = QStringLiteral(
                "The password must take 8 to 63 bytes; this one takes 64. A Latin letter, a digit or a sign takes "
                "one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese character 3, an emoji 4). "
                "Nothing of this tab was saved.");
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
            QCOMPARE(boxes.seen.first().text, QStringLiteral("The access point settings are not saved"));
            QCOMPARE(boxes.seen.first().informative, why);
            QCOMPARE(TestLog::spiedLines(log), QStringList{QStringLiteral("Options|") + why + QStringLiteral("|2")});
            QCOMPARE(w.lastError(), why);
            // The new SSID was valid and is still not stored: this rule refuses the tab as a
            // whole, unlike the rule on the number of characters.
            QCOMPARE(TestFiles::contentOf(settingsFile), settingsBefore);
            QCOMPARE(TestFiles::contentOf(hostapdConf), hostapdBefore);
            return;
        }
        QCOMPARE(stored(QStringLiteral("AP/SSID")), QStringLiteral("New name"));
        QVERIFY(TestFiles::contentOf(hostapdConf).contains("\nssid=New name\n"));
        const QString kept = outcome == QLatin1String("saved") ? typed : QStringLiteral("Previous-pass1");
        QVERIFY2(stored(QStringLiteral("AP/Password")) == kept, "stored passphrase differs");
        // "saved" gives the success box alone, "kept" gives the passphrase warning before it.
        QCOMPARE(boxes.seen.size(), outcome == QLatin1String("saved") ? 1 : 2);
        QCOMPARE(boxes.seen.last().text, successTitle);
        if (outcome == QLatin1String("kept"))
            QCOMPARE(boxes.seen.first().informative, passphraseWarning);
    }

    void firstStartWithTooLongPassphrase()
    {
        // A passphrase stored by hand that hostapd would refuse: the first
        // start writes no hostapd file, stores nothing of the tab, shows no
        // box and says why in the log; the next start tries again.
        const QString bytes64 = QStringLiteral("𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞𝄞");
        setValues({{QStringLiteral("AP/Password"), bytes64}});
        // In place before the program window is built. The first start runs inside that
        // constructor, and a modal box without anyone to answer it would stop the test there.
        BoxWatcher boxes;
        {
            ProgramWindow window;
        }
        // A box would be modal, shown and answered while the window was built.
        QCOMPARE(boxes.seen.size(), 0);
        QVERIFY(!QFile::exists(hostapdConf));
        // The two files are independent: the refused passphrase stops the hostapd file but not the
        // one for dnsmasq.
        QVERIFY(QFile::exists(dnsmasqConf));
        SettingsStore store;
        // The fallback is true, so the check passes when the key is missing or still says true.
        // Either way the next start counts as the first and tries again.
        QVERIFY(store.boolean(QStringLiteral("Programm/FirstLoad"), true));
        QVERIFY(!store.contains(QStringLiteral("AP/SSID")));
        QVERIFY(!store.contains(QStringLiteral("AP/Protection")));
        // The passphrase stays as it was stored. It is neither shortened nor replaced by the
        // default, and the comparison does not print it.
        QVERIFY2(store.string(QStringLiteral("AP/Password")) == bytes64, "stored passphrase differs");
        const QStringList lines = TestLog::todaysLinesWithoutTime();
        QVERIFY2(lines.contains(QStringLiteral(
                     "Options|Configs could not be created: The password must take 8 to 63 bytes; this one takes "
                     "64. A Latin letter, a digit or a sign takes one byte, other characters take 2 to 4 (a "
                     "Cyrillic letter 2, a Chinese character 3, an emoji 4). Nothing of this tab was saved.|2")),
                 qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // Every way of closing: the tabs' Close buttons, Escape and the title
    // bar (the window system's close request).
    void closingAsks_data()
    {
        QTest::addColumn<QByteArray>("way");
        // The first five values are object names of buttons and are passed to click(). The last
        // two are words of this test, which the lambda in closingAsks() handles itself.
        QTest::newRow("program's Close") << QByteArray("CancellOptions");
        QTest::newRow("access point's Close") << QByteArray("CancellOptions_2");
        QTest::newRow("DHCP's Close") << QByteArray("CancellOptions_3");
        QTest::newRow("clients' Close") << QByteArray("CancellOptions_clients");
        QTest::newRow("card's Close") << QByteArray("CancellOptions_card");
        QTest::newRow("Escape") << QByteArray("escape");
        QTest::newRow("title bar") << QByteArray("title bar");
    }

    // Without edits the window closes at once; with edits it asks: Cancel
    // stays, Discard closes storing nothing.
    void closingAsks()
    {
        QFETCH(QByteArray, way);
        // Each way is tried on a window without edits, then with Cancel and then with Discard.
        // Keeping the action in one place makes sure that all three use the same way of closing.
        const auto close = [&way](OptionsWindow &w) {
            if (way == "escape")
                QTest::keyClick(&w, Qt::Key_Escape);
            else if (way == "title bar")
                w.close();
            else
                click(w, way.constData());
        };
        {
            OptionsWindow w;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            BoxWatcher boxes;
            close(w);
            QVERIFY(!w.isVisible());
            QCOMPARE(boxes.seen.size(), 0);
        }
        OptionsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Two tabs are edited so that the question has to name both. In its text the tabs appear
        // by their titles, separated by a comma.
        auto *ssid = child<QLineEdit>(w, "SSID");
        ssid->clear();
        QTest::keyClicks(ssid, QStringLiteral("Unsaved"));
        auto *range = child<QLineEdit>(w, "IP_CLIENT2");
        range->clear();
        QTest::keyClicks(range, QStringLiteral("192.168.112.99"));
        {
            BoxWatcher boxes({QMessageBox::Cancel});
            close(w);
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen.first().icon, QMessageBox::Question);
            QCOMPARE(boxes.seen.first().text, QStringLiteral("Save the changes?"));
            QCOMPARE(boxes.seen.first().informative,
                     QStringLiteral("What is changed on these tabs is not saved yet: Настройки Hostapd, Настройки "
                                    "DHCP."));
            QCOMPARE(boxes.seen.first().buttons.size(), 3);
            for (const char *label : {"Save", "Discard", "Cancel"})
                QVERIFY2(boxes.seen.first().buttons.contains(QLatin1String(label)), label);
            // Save is the default: Enter keeps the work, and losing it takes a deliberate choice.
            QCOMPARE(boxes.seen.first().defaultButton, QStringLiteral("Save"));
        }
        QVERIFY(w.isVisible());
        QCOMPARE(ssid->text(), QStringLiteral("Unsaved"));
        {
            BoxWatcher boxes({QMessageBox::Discard});
            close(w);
            QCOMPARE(boxes.seen.size(), 1);
        }
        QVERIFY(!w.isVisible());
        // The window was open, was edited and was closed, and still no file exists. Neither the
        // question nor Discard may write anything.
        QVERIFY(!QFile::exists(settingsFile));
        QVERIFY(!QFile::exists(hostapdConf));
        QVERIFY(!QFile::exists(dnsmasqConf));
    }

    // Save from the question saves every tab with edits, each through its
    // own Save, and closes.
    void closingSavesEveryEditedTab()
    {
        OptionsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *ssid = child<QLineEdit>(w, "SSID");
        ssid->clear();
        QTest::keyClicks(ssid, QStringLiteral("Cafe"));
        auto *range = child<QLineEdit>(w, "IP_CLIENT2");
        range->clear();
        QTest::keyClicks(range, QStringLiteral("192.168.112.99"));
        // Together with the two edits above, three of the four tabs that can be saved are now
        // changed. The fourth, the clients tab, is left alone to show that it is skipped.
        child<QSlider>(w, "UpdateTraffic")->setValue(7);
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        // Only the question gets an answer here. The three boxes after it report success and offer
        // a single button.
        BoxWatcher boxes({QMessageBox::Save});
        w.close();
        QVERIFY(!w.isVisible());
        // The order is fixed: the question, then the program, the access point and the DHCP tab.
        // The log lines at the end follow the same order.
        QCOMPARE(boxes.texts(),
                 (QStringList{QStringLiteral("Save the changes?"), QStringLiteral("Настройки успешно обновлены"),
                              successTitle, successTitle}));
        QCOMPARE(stored(QStringLiteral("Programm/UpdateTraffic")), QStringLiteral("7"));
        QCOMPARE(stored(QStringLiteral("AP/SSID")), QStringLiteral("Cafe"));
        QCOMPARE(stored(QStringLiteral("DHCP/IP_CLIENT2")), QStringLiteral("192.168.112.99"));
        // The clients tab had no edits: nothing of it is stored.
        QCOMPARE(stored(QStringLiteral("AP/Isolate")), QStringLiteral("<unset>"));
        QVERIFY(TestFiles::contentOf(hostapdConf).contains("\nssid=Cafe\n"));
        QVERIFY(TestFiles::contentOf(dnsmasqConf).contains("\ndhcp-range=192.168.112.2,192.168.112.99,1h\n"));
        QCOMPARE(TestLog::spiedLines(log),
                 (QStringList{QStringLiteral("Options|Programm settings succesfully update.|1"),
                              QStringLiteral("Options|Hostapd config succesfully update.|1"),
                              QStringLiteral("Options|DNSMASQ config succesfully update.|1")}));
    }

    // A Save from the question that its check refuses keeps the window open
    // on that tab, with what was typed; a later close asks again.
    void closingWithARefusedSaveStays()
    {
        OptionsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        // The program tab is brought to the front so that the later change to the access point tab
        // can only come from the refused save.
        tabs->setCurrentIndex(0);
        // An empty network name is refused at save, which makes this the tab that fails.
        child<QLineEdit>(w, "SSID")->clear();
        auto *range = child<QLineEdit>(w, "IP_CLIENT2");
        range->clear();
        QTest::keyClicks(range, QStringLiteral("192.168.112.99"));
        {
            BoxWatcher boxes({QMessageBox::Save});
            QTest::keyClick(&w, Qt::Key_Escape);
            // Two boxes and no third: after the refusal the edited DHCP tab is not tried any more.
            // The missing dnsmasq file below confirms it.
            QCOMPARE(boxes.texts(), (QStringList{QStringLiteral("Save the changes?"),
                                                 QStringLiteral("The access point settings are not saved")}));
        }
        QVERIFY(w.isVisible());
        QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("ap"));
        QCOMPARE(range->text(), QStringLiteral("192.168.112.99"));
        QVERIFY(!QFile::exists(settingsFile));
        QVERIFY(!QFile::exists(hostapdConf));
        QVERIFY(!QFile::exists(dnsmasqConf));
        // The edits still count as unsaved after the refusal, so the window asks again and does
        // not close silently.
        BoxWatcher boxes({QMessageBox::Discard});
        w.close();
        QCOMPARE(boxes.texts(), QStringList{QStringLiteral("Save the changes?")});
        QVERIFY(!w.isVisible());
        QVERIFY(!QFile::exists(settingsFile));
    }

    // A Save of one tab stores that tab only and leaves what is typed on the
    // others in their fields: closing then asks about those.
    void saveKeepsTheOtherTabsTyped_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("saved"); // the tab's page
        QTest::newRow("program") << QByteArray("ProgSave") << QStringLiteral("programm");
        QTest::newRow("access point") << QByteArray("APSave") << QStringLiteral("ap");
        QTest::newRow("clients") << QByteArray("ClientsSave") << QStringLiteral("clients");
        QTest::newRow("DHCP") << QByteArray("DHCPSave") << QStringLiteral("dhcp");
    }
    void saveKeepsTheOtherTabsTyped()
    {
        QFETCH(QByteArray, button);
        QFETCH(QString, saved);
        OptionsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // From here to the lease time each of the four tabs gets two edits that are valid, so that
        // whichever button the row presses, its save succeeds.
        child<QSlider>(w, "UpdateTraffic")->setValue(9);
        child<QComboBox>(w, "Language")->setCurrentIndex(1);
        auto *ssid = child<QLineEdit>(w, "SSID");
        ssid->clear();
        QTest::keyClicks(ssid, QStringLiteral("Typed name"));
        auto *password = child<QLineEdit>(w, "Password");
        password->clear();
        QTest::keyClicks(password, QStringLiteral("Typed-pass-1"));
        QTest::mouseClick(child<QCheckBox>(w, "Isolate"), Qt::LeftButton);
        child<QSpinBox>(w, "MaxClients")->setValue(3);
        auto *range = child<QLineEdit>(w, "IP_CLIENT1");
        range->clear();
        QTest::keyClicks(range, QStringLiteral("192.168.112.50"));
        child<QComboBox>(w, "ip_time")->setCurrentIndex(5);
        // Reads the eight edited fields again each time it is called. The snapshot taken before
        // the save can then be compared as one list after the save and after the question.
        const auto shown = [&] {
            return QStringList{QString::number(child<QSlider>(w, "UpdateTraffic")->value()),
                               child<QComboBox>(w, "Language")->currentText(),
                               ssid->text(),
                               password->text(),
                               QString::number(child<QCheckBox>(w, "Isolate")->isChecked()),
                               QString::number(child<QSpinBox>(w, "MaxClients")->value()),
                               range->text(),
                               child<QComboBox>(w, "ip_time")->currentText()};
        };
        const QStringList typed = shown();
        {
            BoxWatcher boxes;
            click(w, button.constData());
            QCOMPARE(boxes.seen.size(), 1);
        }
        // Two things are proved at once: the saved tab shows what was typed, and the other tabs
        // were not loaded again from the settings, which would have wiped their edits.
        QCOMPARE(shown(), typed);
        // Only the saved tab's keys are stored.
        const QList<QPair<QString, QString>> keys = {{QStringLiteral("programm"),
                                                      QStringLiteral("Programm/UpdateTraffic")},
                                                     {QStringLiteral("ap"), QStringLiteral("AP/SSID")},
                                                     {QStringLiteral("clients"), QStringLiteral("AP/MaxClients")},
                                                     {QStringLiteral("dhcp"), QStringLiteral("DHCP/IP_CLIENT1")}};
        QStringList others;
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        for (const auto &[page, key] : keys) {
            // The key must exist for the saved page and must be missing for the other three, so
            // both directions are checked by one comparison.
            QCOMPARE(SettingsStore().contains(key), page == saved);
            if (page != saved)
                others.append(tabs->tabText(tabs->indexOf(tabs->findChild<QWidget *>(page))));
        }
        BoxWatcher boxes({QMessageBox::Cancel});
        w.close();
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().informative, QStringLiteral("What is changed on these tabs is not saved yet: %1.")
                                                     .arg(others.join(QStringLiteral(", "))));
        // Cancel keeps the window open with everything in its fields, and the edits can still be
        // saved one tab after another.
        QVERIFY(w.isVisible());
        QCOMPARE(shown(), typed);
    }

    // The address fields' masks invite three digits a number; dnsmasq
    // reads "010" as no number at all: the range is stored as it reads it.
    void addressWithLeadingZerosIsStoredAsTheToolsReadIt()
    {
        OptionsWindow w;
        auto *first = child<QLineEdit>(w, "IP_CLIENT1");
        first->clear();
        // The mask accepts all three digits, so the field first shows "010" as typed. The number
        // is brought to its plain form at save: .010 becomes .10 in the settings, in the field and
        // in the dnsmasq file.
        QTest::keyClicks(first, QStringLiteral("192.168.112.010"));
        QCOMPARE(first->text(), QStringLiteral("192.168.112.010"));
        BoxWatcher boxes;
        click(w, "DHCPSave");
        QCOMPARE(boxes.texts(), QStringList{successTitle});
        QCOMPARE(stored(QStringLiteral("DHCP/IP_CLIENT1")), QStringLiteral("192.168.112.10"));
        QCOMPARE(first->text(), QStringLiteral("192.168.112.10"));
        QVERIFY(TestFiles::contentOf(dnsmasqConf).contains("\ndhcp-range=192.168.112.10,192.168.112.254,1h\n"));
    }

    // A value hostapd or dnsmasq would refuse is named at Save and nothing
    // of the tab is stored: the settings file and both daemons' files stay
    // as they were.
    void refusedAtSave_data()
    {
        // A row holds one or two fields with the text to type, the Save button, the title of the
        // box and the reason. An empty second name means there is only one edit. The reasons leave
        // out the closing sentence about nothing being saved, which refusedAtSave() appends.
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("field2");
        QTest::addColumn<QString>("typed2");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("why");
        const QString ap = QStringLiteral("The access point settings are not saved");
        const QString dhcp = QStringLiteral("The DHCP settings are not saved");
        QTest::newRow("empty SSID") << QByteArray("SSID") << QString() << QByteArray() << QString()
                                    << QByteArray("APSave") << ap
                                    << QStringLiteral("The network name (SSID) is empty: it must take 1 to 32 bytes.");
        // One byte over the limit of 32. The message names the actual size, so the user knows how
        // much has to go.
        QTest::newRow("33-byte SSID") << QByteArray("SSID") << QString(33, QLatin1Char('s')) << QByteArray()
                                      << QString() << QByteArray("APSave") << ap
                                      << QStringLiteral("The network name (SSID) takes 33 bytes: it must take 1 to 32. "
                                                        "A Latin letter, a digit or a sign takes one byte, other "
                                                        "characters take 2 to 4 (a Cyrillic letter 2, a Chinese "
                                                        "character 3, an emoji 4).");
        // 11 Chinese characters: 11 characters, 33 bytes.
        QTest::newRow("33-byte SSID in Chinese")
            << QByteArray("SSID") << QString(11, QChar(0x7f51)) << QByteArray() << QString() << QByteArray("APSave")
            << ap
            << QStringLiteral("The network name (SSID) takes 33 bytes: it must take 1 to 32. A Latin letter, a digit "
                              "or a sign takes one byte, other characters take 2 to 4 (a Cyrillic letter 2, a Chinese "
                              "character 3, an emoji 4).");
        QTest::newRow("country R typed") << QByteArray("CountryCode") << QStringLiteral("R") << QByteArray()
                                         << QString() << QByteArray("APSave") << ap
                                         << QStringLiteral("The country code \"R\" is not one the wireless regulatory "
                                                           "database knows. Choose a country from the list.");
        QTest::newRow("country emptied") << QByteArray("CountryCode") << QString() << QByteArray() << QString()
                                         << QByteArray("APSave") << ap
                                         << QStringLiteral("No country is chosen: the country decides which channels "
                                                           "and transmit powers the access point may use. Choose one "
                                                           "from the list.");
        QTest::newRow("missing interface")
            << QByteArray("Iface") << QStringLiteral("wlan7") << QByteArray() << QString() << QByteArray("APSave") << ap
            << QStringLiteral("The WiFi device for AP, wlan7, does not exist on this "
                              "computer. Choose an existing interface.");
        QTest::newRow("range past 255 and outside")
            << QByteArray("IP_CLIENT1") << QStringLiteral("192.168.112.300") << QByteArray("IP_CLIENT2")
            << QStringLiteral("10.0.0.1") << QByteArray("DHCPSave") << dhcp
            << QStringLiteral("\"192.168.112.300\" in the IP range for clients is not an IPv4 address (four numbers "
                              "from 0 to 255, such as 192.168.112.2).");
        QTest::newRow("range's end outside")
            << QByteArray("IP_CLIENT2") << QStringLiteral("10.0.0.1") << QByteArray() << QString()
            << QByteArray("DHCPSave") << dhcp
            << QStringLiteral("The address 10.0.0.1 of the IP range for clients is outside the access point's network "
                              "192.168.112.0/24 (its address 192.168.112.1 with the netmask 255.255.255.0). Both ends "
                              "of the range must lie in that network.");
        // Both addresses lie in the network, so the only thing left to refuse is their order, .200
        // before .20. Compared as text the two would give another result than compared as numbers
        // in some cases; the rule is about the numbers.
        QTest::newRow("range backwards")
            << QByteArray("IP_CLIENT1") << QStringLiteral("192.168.112.200") << QByteArray("IP_CLIENT2")
            << QStringLiteral("192.168.112.20") << QByteArray("DHCPSave") << dhcp
            << QStringLiteral("The IP range for clients runs backwards: its first address 192.168.112.200 comes after "
                              "its last address 192.168.112.20.");
        // In a /24 the last address, .255, reaches all devices of the network. It lies inside the
        // network, so the check for the network alone would accept it.
        QTest::newRow("range's end the broadcast address")
            << QByteArray("IP_CLIENT2") << QStringLiteral("192.168.112.255") << QByteArray() << QString()
            << QByteArray("DHCPSave") << dhcp
            << QStringLiteral("The address 192.168.112.255 of the IP range for clients is the broadcast address of the "
                              "network 192.168.112.0/24: no client can have it.");
        // A new address of the access point leaves the range outside its network.
        QTest::newRow("address away from the range")
            << QByteArray("IP_SERVER") << QStringLiteral("10.1.0.1") << QByteArray() << QString()
            << QByteArray("APSave") << ap
            << QStringLiteral("The address 192.168.112.2 of the IP range for clients is outside the access point's "
                              "network 10.1.0.0/24 (its address 10.1.0.1 with the netmask 255.255.255.0). Both ends of "
                              "the range must lie in that network.");
        QTest::newRow("uplink is the access point")
            << QByteArray("Internet_iface") << QStringLiteral("wlan0") << QByteArray() << QString()
            << QByteArray("DHCPSave") << dhcp
            << QStringLiteral("The interface to access the Internet, wlan0, is the access point's own interface (WiFi "
                              "device for AP). Choose the interface that leads to the Internet.");
        // The mirror image of the row above: the conflict is the same and so is the text, but it
        // is caused and refused on the access point tab. The row counts on eth0 being the Internet
        // interface the window proposes in the sandbox.
        QTest::newRow("access point on the uplink")
            << QByteArray("Iface") << QStringLiteral("eth0") << QByteArray() << QString() << QByteArray("APSave") << ap
            << QStringLiteral("The interface to access the Internet, eth0, is the access point's own interface (WiFi "
                              "device for AP). Choose the interface that leads to the Internet.");
    }
    void refusedAtSave()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        QFETCH(QByteArray, field2);
        QFETCH(QString, typed2);
        QFETCH(QByteArray, button);
        QFETCH(QString, title);
        QFETCH(QString, why);
        // The daemons' files and the settings as an earlier save left them.
        const QByteArray hostapdBefore = "interface=wlan0\ndriver=wired\nssid=Before\n";
        const QByteArray dnsmasqBefore = "interface=wlan0\ndhcp-range=192.168.112.2,192.168.112.225,1h\n";
        // The files are written by hand with content the program would not produce like this. If a
        // refused save generated them again, the comparison at the end would notice it even when
        // the values were the same.
        QVERIFY(HostFixture::writeFile(hostapdConf, hostapdBefore));
        QVERIFY(HostFixture::writeFile(dnsmasqConf, dnsmasqBefore));
        setValues({{QStringLiteral("AP/SSID"), QStringLiteral("Before")}});
        const QByteArray settingsBefore = TestFiles::contentOf(settingsFile);
        OptionsWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Typed as a user types: into the field, or into a list's own line.
        const auto type = [&w](const QByteArray &name, const QString &text) {
            QWidget *target = w.findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY(target);
            if (auto *box = qobject_cast<QComboBox *>(target))
                target = box->lineEdit();
            auto *edit = qobject_cast<QLineEdit *>(target);
            QVERIFY(edit);
            edit->selectAll();
            // Backspace on the selected text is an edit made by the user and is signalled as such,
            // which clear() alone is not. In the rows with an empty text it is the only key
            // pressed. clear() then removes whatever is left.
            QTest::keyClick(edit, Qt::Key_Backspace);
            edit->clear();
            // The Latin-1 and UTF-8 forms are equal exactly when the text is pure ASCII. Such text
            // is typed key by key, anything else is committed as a whole.
            if (text.toLatin1() == text.toUtf8())
                QTest::keyClicks(edit, text);
            else
                commitText(edit, text);
            // An address field keeps the dots of its mask even when it is empty, so the dots are
            // removed before asking whether there is text. The check is limited to empty or not
            // empty, because a field may present the text in its own form.
            QCOMPARE(edit->text().remove(QLatin1Char('.')).isEmpty(), QString(text).remove(QLatin1Char('.')).isEmpty());
        };
        // The order follows the row: the first field, then the second if there is one. The window
        // checks nothing until the button is pressed, so a state that is wrong in between does no
        // harm.
        type(field, typed);
        if (!field2.isEmpty())
            type(field2, typed2);
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        {
            BoxWatcher boxes;
            click(w, button.constData());
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
            QCOMPARE(boxes.seen.first().text, title);
            // The box adds the closing sentence to the reason, and the log line below does the
            // same.
            QCOMPARE(boxes.seen.first().informative, why + QStringLiteral(" Nothing of this tab was saved."));
        }
        QCOMPARE(TestLog::spiedLines(log),
                 QStringList{QStringLiteral("Options|") + why + QStringLiteral(" Nothing of this tab was saved.|2")});
        // Three files are compared with their earlier bytes, also the one the pressed button has
        // nothing to do with.
        QCOMPARE(TestFiles::contentOf(settingsFile), settingsBefore);
        QCOMPARE(TestFiles::contentOf(hostapdConf), hostapdBefore);
        QCOMPARE(TestFiles::contentOf(dnsmasqConf), dnsmasqBefore);
        // The edits stay, to be corrected.
        QVERIFY(w.isVisible());
    }

    void writeConfigWithoutBox()
    {
        OptionsWindow w;
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        // WriteConfig() is the way without a user: it writes the file and logs, and reports the
        // result by its return value. The second argument is true in each call here, and no box
        // may appear.
        QVERIFY(w.WriteConfig(Masks::Dnsmasq, true));
        QVERIFY(TestFiles::contentOf(dnsmasqConf).startsWith("#Name:Default\n#Type:DNSMASQ\n"));
        QCOMPARE(TestLog::spiedLines(log), QStringList{QStringLiteral("Options|DNSMASQ config succesfully update.|1")});
        // And the hostapd file the same way, owner-only even over a file open to all.
        QVERIFY(HostFixture::writeFile(hostapdConf, "old"));
        // The number is hexadecimal because Qt keeps one hex digit each for owner, user, group and
        // others. 0x7777 therefore opens the file to everyone, which an octal 0777 would not do.
        QVERIFY(QFile::setPermissions(hostapdConf, QFileDevice::Permissions(0x7777)));
        QVERIFY(w.WriteConfig(Masks::Hostapd, true));
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);
        QVERIFY(TestFiles::contentOf(hostapdConf).startsWith("#Name:Default\n#Type:Hostapd\n"));
        // Gives the event loop a moment, so that a box opened with a delay would be seen before
        // the count is checked.
        QTest::qWait(50);
        QCOMPARE(boxes.seen.size(), 0);
    }

    void readOnlyFolderIsReported()
    {
        QVERIFY(HostFixture::writeFile(hostapdConf, "interface=wlan0\nkept=1\n"));
        OptionsWindow w;
        child<QLineEdit>(w, "SSID")->setText(QStringLiteral("Stored anyway"));
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        // A read-only mount is used because the tests run as root, whom file permissions do not
        // stop. It is set up after the window is built, so that only the save meets it.
        QVERIFY(HostFixture::bindReadOnly(QStringLiteral("/etc/hostapd")));
        click(w, "APSave");
        // Undone before the first comparison. A failing check returns at once, and the mount would
        // then stay and break the tests that follow.
        QVERIFY(HostFixture::sh(QStringLiteral("umount /etc/hostapd")));

        // The old file survives with its own content: a failed write may not leave it empty or
        // half written.
        QCOMPARE(TestFiles::contentOf(hostapdConf), QByteArray("interface=wlan0\nkept=1\n"));
        // The settings are stored although the file could not be written, so the user's input is
        // not lost. This differs from a refused value, where nothing is stored.
        QCOMPARE(stored(QStringLiteral("AP/SSID")), QStringLiteral("Stored anyway"));
        QCOMPARE(log.count(), 1);
        // The beginning and the level are compared, while the reason in the middle comes from the
        // system and may vary.
        const QString line = TestLog::withoutTime(log.first().first().toString());
        QVERIFY2(line.startsWith(QLatin1String("Options|Hostapd config could not be written: ")), qPrintable(line));
        QVERIFY2(line.endsWith(QLatin1String("|2")), qPrintable(line));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Critical);
        QCOMPARE(boxes.seen.first().text, QStringLiteral("The configuration file is not updated"));
        QVERIFY(!w.lastError().isEmpty());
    }

    void firstStartGeneratesBothFilesWithoutBoxes()
    {
        BoxWatcher boxes;
        {
            // Building the program window is the first start. It is destroyed at the end of the
            // block, before files and log are read.
            ProgramWindow window;
        }
        // A box would be modal, shown and answered while the window was built.
        QCOMPARE(boxes.seen.size(), 0);
        QVERIFY(TestFiles::contentOf(hostapdConf)
                    .startsWith("#Name:Default\n#Type:Hostapd\ninterface=wlan0\ndriver=nl80211\n"
                                "ssid=MyWiFI_AP\ncountry_code=RU\nhw_mode=g\nchannel=7\n"));
        QVERIFY(TestFiles::contentOf(dnsmasqConf)
                    .startsWith("#Name:Default\n#Type:DNSMASQ\ninterface=wlan0\n"
                                "dhcp-range=192.168.112.2,192.168.112.254,1h\n"));
        QCOMPARE(TestLog::modeOf(hostapdConf), 0600);
        QCOMPARE(TestLog::modeOf(settingsFile), 0600);

        SettingsStore store;
        QCOMPARE(store.boolean(QStringLiteral("Programm/FirstLoad"), true), false);
        // Every key the two tabs show is stored.
        for (const char *key :
             {"AP/IP_SERVER", "AP/MASK", "AP/SSID", "AP/ShowSSID", "AP/drive", "AP/Iface", "AP/Channels",
              "AP/CountryCode", "AP/TypeAP", "AP/Protection", "AP/Password", "DHCP/IP_CLIENT1", "DHCP/IP_CLIENT2",
              "DHCP/Internet_iface", "DHCP/IP_time", "DHCP/UseOpenDNS"})
            QVERIFY2(store.contains(QString::fromLatin1(key)), key);
        // The interface is the stored default, since no link here has a radio.
        QCOMPARE(store.string(QStringLiteral("AP/Iface")), QStringLiteral("wlan0"));

        const QStringList lines = TestLog::todaysLinesWithoutTime();
        QVERIFY(lines.contains(QStringLiteral("Options|Configs created succesfully.|1")));
        // The options window's own lines are not recorded on the first start.
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QLatin1String("config succesfully update.")));
        // The files are reported before the program reports that it is ready. Level 0 marks the
        // plain notice, level 1 the success.
        QVERIFY(lines.indexOf(QStringLiteral("Options|Configs created succesfully.|1"))
                < lines.indexOf(QStringLiteral("Aeriso|Programm loaded and ready|0")));

        // Later starts leave the files alone.
        QVERIFY(QFile::remove(hostapdConf));
        {
            ProgramWindow window;
        }
        QVERIFY(!QFile::exists(hostapdConf));
    }

    // IPv6 for clients: what the DHCP tab shows when nothing is stored (on
    // where the Internet interface shown has an IPv6 default route) and when
    // a choice is stored; the network field follows the box.
    void ipv6Shown_data()
    {
        QTest::addColumn<bool>("route");
        QTest::addColumn<QVariant>("storedIpv6");
        QTest::addColumn<bool>("checked");
        QTest::newRow("nothing stored, no IPv6 route") << false << QVariant() << false;
        QTest::newRow("nothing stored, an IPv6 default route") << true << QVariant() << true;
        QTest::newRow("off stored, an IPv6 default route") << true << QVariant(false) << false;
        QTest::newRow("on stored, no IPv6 route") << false << QVariant(true) << true;
    }
    void ipv6Shown()
    {
        QFETCH(bool, route);
        QFETCH(QVariant, storedIpv6);
        QFETCH(bool, checked);
        // The Internet interface the tab proposes.
        std::unique_ptr<Ipv6DefaultRoute> uplink;
        if (route) {
            // The route is put on the link the window will propose, because the box follows that
            // interface and not any IPv6 route of the system.
            uplink = std::make_unique<Ipv6DefaultRoute>(lastWiredLink());
            QVERIFY(uplink->made());
        }
        // Three states have to be told apart: no key, stored off and stored on. With no key the
        // route decides; a stored choice wins over it in both directions.
        if (storedIpv6.isValid())
            setValues({{QStringLiteral("DHCP/IPv6"), storedIpv6}});
        OptionsWindow w;
        QCOMPARE(child<QComboBox>(w, "Internet_iface")->currentText(), lastWiredLink());
        auto *box = child<QCheckBox>(w, "Ipv6");
        auto *prefix = child<QLineEdit>(w, "Ipv6Prefix");
        QCOMPARE(box->isChecked(), checked);
        QCOMPARE(prefix->isEnabled(), checked);
        // No network stored: a unique local one of its own, a /64.
        QVERIFY2(prefix->text().startsWith(QLatin1String("fd")) && prefix->text().endsWith(QLatin1String("::/64")),
                 qPrintable(prefix->text()));
        // One click turns the box to the opposite of the row's starting state, and the field
        // beside it has to follow at once.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(prefix->isEnabled(), !checked);
        // Showing is no storing.
        QVERIFY(!SettingsStore().contains(QStringLiteral("DHCP/IPv6_prefix")));
    }

    // Save stores both keys and makes the dnsmasq file with the IPv6 lines;
    // off again, the file is what it always was and the network stays.
    void saveDhcpWithIpv6()
    {
        setValues({{QStringLiteral("DHCP/IPv6_prefix"), QStringLiteral("fd3c:29a0:5d60::/64")}});
        {
            OptionsWindow w;
            QCOMPARE(child<QLineEdit>(w, "Ipv6Prefix")->text(), QStringLiteral("fd3c:29a0:5d60::/64"));
            // The box comes first. While IPv6 is off the network field is disabled, and a disabled
            // field takes no keys.
            QTest::mouseClick(child<QCheckBox>(w, "Ipv6"), Qt::LeftButton); // now on
            auto *prefix = child<QLineEdit>(w, "Ipv6Prefix");
            prefix->clear();
            // Typed with capitals and all its zeros. It is the same network as 2001:db8:7:1::/64,
            // the short form that is expected afterwards in the settings and in the field.
            QTest::keyClicks(prefix, QStringLiteral("2001:DB8:7:1:0:0:0:0/64"));
            BoxWatcher boxes;
            click(w, "DHCPSave");
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(boxes.seen.first().informative, dhcpSaved);
            QCOMPARE(stored(QStringLiteral("DHCP/IPv6")), QStringLiteral("true"));
            // Stored as the tools write it, and shown so.
            QCOMPARE(stored(QStringLiteral("DHCP/IPv6_prefix")), QStringLiteral("2001:db8:7:1::/64"));
            QCOMPARE(prefix->text(), QStringLiteral("2001:db8:7:1::/64"));
            // The file contains no prefix: "constructor:wlan0" tells dnsmasq to take it from the
            // address of that interface. The typed network therefore appears in the settings only.
            QCOMPARE(TestFiles::contentOf(dnsmasqConf), defaultDnsmasqFile + ipv6DnsmasqLines);
        }
        {
            OptionsWindow w;
            QVERIFY(child<QCheckBox>(w, "Ipv6")->isChecked());
            QCOMPARE(child<QLineEdit>(w, "Ipv6Prefix")->text(), QStringLiteral("2001:db8:7:1::/64"));
            QTest::mouseClick(child<QCheckBox>(w, "Ipv6"), Qt::LeftButton); // off
            BoxWatcher boxes;
            click(w, "DHCPSave");
            QCOMPARE(boxes.seen.size(), 1);
            QCOMPARE(stored(QStringLiteral("DHCP/IPv6")), QStringLiteral("false"));
            // Turning IPv6 off keeps the network for the next time, so clients would get the same
            // prefix again.
            QCOMPARE(stored(QStringLiteral("DHCP/IPv6_prefix")), QStringLiteral("2001:db8:7:1::/64"));
            QCOMPARE(TestFiles::contentOf(dnsmasqConf), defaultDnsmasqFile);
        }
    }

    // A network that is none, typed with IPv6 on: the Save is refused with
    // the rule, nothing is stored and no file is written.
    void ipv6NetworkRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::newRow("empty") << QString()
                               << QStringLiteral("IPv6 for clients is on, but its network is empty: type an IPv6 "
                                                 "network of 64 bits, such as fd3c:29a0:5d60::/64, or turn IPv6 for "
                                                 "clients off.");
        // One text for four kinds of mistakes, with the typed input put in the place of %1. The
        // rows are an address with a bit set behind the 64th, a network without a length, a
        // link-local one and an IPv4 one.
        const QString invalid = QStringLiteral(
            "\"%1\" is not an IPv6 network the access point can give its clients: type an IPv6 address whose last 64 "
            "bits are zero, followed by /64, such as fd3c:29a0:5d60::/64 (not a link-local fe80:: or a multicast "
            "ff00:: one).");
        QTest::newRow("an address") << "fd3c:29a0:5d60::1/64" << invalid.arg(QStringLiteral("fd3c:29a0:5d60::1/64"));
        QTest::newRow("no length") << "fd3c:29a0:5d60::" << invalid.arg(QStringLiteral("fd3c:29a0:5d60::"));
        QTest::newRow("link-local") << "fe80::/64" << invalid.arg(QStringLiteral("fe80::/64"));
        QTest::newRow("IPv4") << "192.168.112.0/64" << invalid.arg(QStringLiteral("192.168.112.0/64"));
    }
    void ipv6NetworkRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        // IPv6 is stored as on, so the field is enabled when the window opens and the network has
        // to be valid. A valid one is stored too, to show that it survives the refusal.
        setValues({{QStringLiteral("DHCP/IPv6"), true},
                   {QStringLiteral("DHCP/IPv6_prefix"), QStringLiteral("fd3c:29a0:5d60::/64")}});
        const QByteArray settingsBefore = TestFiles::contentOf(settingsFile);
        OptionsWindow w;
        auto *prefix = child<QLineEdit>(w, "Ipv6Prefix");
        prefix->clear();
        QTest::keyClicks(prefix, typed);
        QSignalSpy log(&w, &OptionsWindow::toMainLog);
        BoxWatcher boxes;
        click(w, "DHCPSave");
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
        QCOMPARE(boxes.seen.first().text, QStringLiteral("The DHCP settings are not saved"));
        QCOMPARE(boxes.seen.first().informative, why + QStringLiteral(" Nothing of this tab was saved."));
        QCOMPARE(TestLog::spiedLines(log),
                 QStringList{QStringLiteral("Options|") + why + QStringLiteral(" Nothing of this tab was saved.|2")});
        QCOMPARE(TestFiles::contentOf(settingsFile), settingsBefore);
        // No dnsmasq file existed before, so its absence proves that the refusal came before any
        // writing.
        QVERIFY(!QFile::exists(dnsmasqConf));
    }

    // The first start stores a network chosen at random and IPv6 for clients
    // as the Internet interface's IPv6 default route says; later starts keep
    // both. A settings file of an earlier version stays off.
    void firstStartStoresTheIpv6Network_data()
    {
        QTest::addColumn<bool>("route");
        QTest::addColumn<bool>("earlierFile");
        QTest::addColumn<bool>("on");
        QTest::newRow("no IPv6 route") << false << false << false;
        QTest::newRow("an IPv6 default route") << true << false << true;
        QTest::newRow("an earlier version's file, an IPv6 default route") << true << true << false;
    }
    void firstStartStoresTheIpv6Network()
    {
        QFETCH(bool, route);
        QFETCH(bool, earlierFile);
        QFETCH(bool, on);
        std::unique_ptr<Ipv6DefaultRoute> uplink;
        if (route) {
            uplink = std::make_unique<Ipv6DefaultRoute>(lastWiredLink());
            QVERIFY(uplink->made());
        }
        // "FirstLoad" false marks settings that have been through a first start, and there is no
        // IPv6 key among them. Such a user gets a network stored but IPv6 stays off, even with a
        // route, so that an access point already in use does not change its behaviour by itself.
        if (earlierFile)
            setValues({{QStringLiteral("Programm/FirstLoad"), false},
                       {QStringLiteral("DHCP/Internet_iface"), lastWiredLink()}});
        {
            ProgramWindow window;
        }
        const QString network = stored(QStringLiteral("DHCP/IPv6_prefix"));
        QVERIFY2(network.startsWith(QLatin1String("fd")) && network.endsWith(QLatin1String("::/64")),
                 qPrintable(network));
        // The fallback is the opposite of the expected value. A missing key would therefore fail
        // in both directions, and the check also proves that the choice was stored.
        QCOMPARE(SettingsStore().boolean(QStringLiteral("DHCP/IPv6"), !on), on);
        // The file is compared only for a real first start, because with an earlier settings file
        // the program generates none.
        if (!earlierFile)
            QCOMPARE(TestFiles::contentOf(dnsmasqConf), defaultDnsmasqFile + (on ? ipv6DnsmasqLines : QByteArray()));
        // The options show what was stored.
        {
            OptionsWindow w;
            QCOMPARE(child<QCheckBox>(w, "Ipv6")->isChecked(), on);
            QCOMPARE(child<QLineEdit>(w, "Ipv6Prefix")->text(), network);
        }
        {
            // Another start with the same settings. A new random network at each start would give
            // the clients new addresses every time, so the stored one has to stay.
            ProgramWindow window;
        }
        QCOMPARE(stored(QStringLiteral("DHCP/IPv6_prefix")), network);
        QCOMPARE(SettingsStore().boolean(QStringLiteral("DHCP/IPv6"), !on), on);
    }

    void firstStartThatCannotWriteTriesAgain()
    {
        // The folder of the hostapd file is made read-only before the program starts, so its first
        // attempt to write has to fail.
        QVERIFY(HostFixture::bindReadOnly(QStringLiteral("/etc/hostapd")));
        BoxWatcher boxes;
        {
            ProgramWindow window;
        }
        QVERIFY(HostFixture::sh(QStringLiteral("umount /etc/hostapd")));
        QCOMPARE(boxes.seen.size(), 0);
        QVERIFY(!QFile::exists(hostapdConf));
        // The start does not count as done: true is the fallback, so this passes when the flag was
        // left unset or left true.
        QVERIFY(SettingsStore().boolean(QStringLiteral("Programm/FirstLoad"), true));
        bool reported = false;
        // The log is searched for the report of the failure, and each line is also checked against
        // the message of success, which must not appear beside it. The reason in the middle is the
        // system's and is left open.
        for (const QString &line : TestLog::todaysLines()) {
            const QString fields = TestLog::withoutTime(line);
            if (fields.startsWith(QLatin1String("Options|Configs could not be created: "))
                && fields.endsWith(QLatin1String("|2")))
                reported = true;
            QVERIFY(fields != QLatin1String("Options|Configs created succesfully.|1"));
        }
        QVERIFY(reported);

        {
            // The folder can be written again, and the second start completes what the first could
            // not, without any action by the user.
            ProgramWindow window;
        }
        QVERIFY(QFile::exists(hostapdConf));
        QVERIFY(!SettingsStore().boolean(QStringLiteral("Programm/FirstLoad"), true));
    }

    void optionsActionLogsThroughTheMainWindow()
    {
        // Marks the first start as done, so building the window generates no files and the test
        // sees only what the action does.
        setValues({{QStringLiteral("Programm/FirstLoad"), false}});
        ProgramWindow window;
        QAction *action = window.findChild<QAction *>(QStringLiteral("OptW"));
        QVERIFY(action);
        BoxWatcher boxes;
        bool sawDialog = false;
        // trigger() does not return while the dialog is open, so the test cannot act on it from
        // the next line. The timer keeps firing inside the dialog's own event loop and does the
        // work from there.
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            // The active modal widget can also be a message box or nothing at all. The cast gives
            // null for both, and the timer simply tries again 20 milliseconds later.
            auto *dialog = qobject_cast<OptionsWindow *>(QApplication::activeModalWidget());
            if (!dialog || sawDialog)
                return;
            // Set before the click, because the click opens a success box with an event loop of
            // its own. The timer fires in there as well, and without the flag it could start the
            // same steps a second time.
            sawDialog = true;
            QVERIFY(!dialog->parent());
            child<QPushButton>(*dialog, "ProgSave")->click();
            // Closes the dialog so that trigger() returns. The tab was just saved, so there are no
            // edits left to ask about.
            dialog->reject();
        });
        driver.start();
        action->trigger();
        driver.stop();
        // If the dialog had not been found, the checks below would speak about nothing, so this
        // one comes first.
        QVERIFY(sawDialog);
        QCOMPARE(boxes.seen.size(), 1);
        QStringList lines;
        for (const QString &line : TestLog::todaysLines())
            lines.append(TestLog::withoutTime(line));
        // The line is read from the log and not from a spy on the dialog's signal. It can be there
        // only if the main window has connected that signal and passed the line on.
        QVERIFY(lines.contains(QStringLiteral("Options|Programm settings succesfully update.|1")));
    }
};

// Supplies main() with a QApplication, which the widgets need. The class is declared in this
// source file and not in a header, so the code moc generates for it has to be included below.
QTEST_MAIN(TestOptionsWindow)
#include "tst_optionswindow.moc"
