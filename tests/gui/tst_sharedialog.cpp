// The Share dialog on the real /etc/hostapd/hostapd.conf: the code it shows
// and saves is read back by zbarimg, the name and passphrase are checked as a
// user sees them, and a file that gives no network is said so. The saved
// picture is private to the user who started the program. It writes under
// /etc (the hostapd file, and a user of its own in the user database), so it
// runs only inside the host sandbox.

#include "gui/ShareDialog.h"
#include "support/BoxWatcher.h"
#include "support/Capabilities.h"
#include "support/HostFixture.h"
#include "support/ZbarReader.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString hostapdConf = QStringLiteral("/etc/hostapd/hostapd.conf");

// The hostapd file the default mask makes with mode g; the protection and
// hiding lines come from the row.
QByteArray generated(const QByteArray &ssid, const QByteArray &hideLine, const QByteArray &protection)
{
    return QByteArray("#Name:Default\n"
                      "#Type:Hostapd\n"
                      "interface=wlan0\n"
                      "driver=nl80211\n"
                      "ssid=")
         + ssid
         + QByteArray("\n"
                      "country_code=RU\n"
                      "hw_mode=g\n"
                      "channel=7\n"
                      "macaddr_acl=0\n")
         + hideLine + "\n" + protection;
}

bool writeConfig(const QByteArray &content)
{
    return HostFixture::sh(QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd"))
        && HostFixture::writeFile(hostapdConf, content);
}

// Every pixel black or white.
bool blackAndWhite(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y) & 0xffffff;
            if (pixel != 0 && pixel != 0xffffff)
                return false;
        }
    }
    return true;
}

// The bounding box of the black pixels.
QRect blackBox(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == 0)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Answers the next save dialog with `file` (a path whose name may lack the
// suffix), as a user would: go to the folder, type the name, press Save.
void answerSaveDialog(const QString &file, bool *seen)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto tries = std::make_shared<int>(0);
    const QFileInfo wanted(file);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, wanted, seen, tries] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        *seen = dialog->acceptMode() == QFileDialog::AcceptSave;
        // The dialog reads folders in the background, and it leaves its name
        // field alone once that has the focus: go to the folder, then type
        // the name into the field itself. Until the dialog names the wanted
        // file the next tick tries again (for two seconds at most: then the
        // test's own checks say what went on).
        dialog->setDirectory(wanted.absolutePath());
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setText(wanted.fileName());
        const QFileInfo chosen(dialog->selectedFiles().value(0));
        const bool named = chosen.absoluteDir().canonicalPath() == wanted.absoluteDir().canonicalPath()
                        && (chosen.fileName() == wanted.fileName()
                            || chosen.fileName() == wanted.fileName() + QLatin1String(".png"));
        if (!named && ++*tries < 200)
            return;
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, as its Save button
        timer->deleteLater();
    });
    timer->start();
}

// A user of the sandbox's own user database whose group differs from its id,
// so that a swap of the two shows.
constexpr uid_t qrUser = 4321;
constexpr gid_t qrGroup = 4322;
const QString qrUserName = QStringLiteral("aeriso-qr");

// The variables pkexec and sudo leave, set for a scope ("NAME=value"; the
// others unset), and put back after.
class InvokingUser final
{
public:
    explicit InvokingUser(const QStringList &variables)
    {
        for (const char *name : {"PKEXEC_UID", "SUDO_UID"}) {
            m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
            qunsetenv(name);
        }
        for (const QString &variable : variables)
            qputenv(variable.section(QLatin1Char('='), 0, 0).toLatin1().constData(),
                    variable.section(QLatin1Char('='), 1).toUtf8());
    }
    ~InvokingUser()
    {
        for (const Saved &saved : m_saved) {
            if (saved.set)
                qputenv(saved.name, saved.value);
            else
                qunsetenv(saved.name);
        }
    }
    InvokingUser(const InvokingUser &) = delete;
    InvokingUser &operator=(const InvokingUser &) = delete;

private:
    struct Saved {
        const char *name;
        bool set;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

struct stat statOf(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Whether the user `uid` (with the group `gid` alone) can open `path` for
// reading.
bool canRead(uid_t uid, gid_t gid, const QString &path)
{
    return QProcess::execute(QStringLiteral("setpriv"),
                             {QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                              QStringLiteral("--clear-groups"), QStringLiteral("head"), QStringLiteral("-c1"), path})
        == 0;
}

// Whether this process can give a file to the users the tests give pictures
// to: the superuser can, but not one of a user namespace that does not map
// them.
bool canGiveFiles()
{
    QTemporaryDir dir;
    const QString probe = dir.filePath(QStringLiteral("probe"));
    if (!dir.isValid() || !HostFixture::writeFile(probe, "x"))
        return false;
    const QByteArray path = QFile::encodeName(probe);
    return ::geteuid() == 0 && ::lchown(path.constData(), qrUser, qrGroup) == 0
        && ::lchown(path.constData(), 65534, 65534) == 0;
}

} // namespace

class TestShareDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsNetwork_data();
    void showsNetwork();
    void codeFitsCrisplyAndCentred();
    void noNetwork_data();
    void noNetwork();
    void savesPng();
    void saveFailureSaysSo();
    void pictureOwner_data();
    void pictureOwner();
    void savedPictureIsPrivate_data();
    void savedPictureIsPrivate();
    void savedThroughTheButton_data();
    void savedThroughTheButton();
};

void TestShareDialog::initTestCase()
{
    // The sandbox's /etc is its own.
    QVERIFY(HostFixture::sh(QStringLiteral("grep -q '^%1:' /etc/passwd || "
                                           "{ echo '%1:x:%2:%3::/nonexistent:/usr/sbin/nologin' >> /etc/passwd && "
                                           "echo '%1:x:%3:' >> /etc/group; }")
                                .arg(qrUserName)
                                .arg(qrUser)
                                .arg(qrGroup)));
}

void TestShareDialog::showsNetwork_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("ssid");
    QTest::addColumn<QString>("security");
    QTest::addColumn<QString>("passphrase"); // empty: no passphrase row
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QByteArray>("expected"); // the code's bytes

    QTest::newRow("WPA3 item, every escaped character")
        << generated("a;b:c,d\\e\"f g", "",
                     "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"
                     "wpa_passphrase=p;a:s,s\\w\"d 1")
        << QStringLiteral("a;b:c,d\\e\"f g") << QStringLiteral("WPA") << QStringLiteral("p;a:s,s\\w\"d 1") << false
        << QByteArray("WIFI:T:WPA;S:a\\;b\\:c\\,d\\\\e\\\"f g;P:p\\;a\\:s\\,s\\\\w\\\"d 1;;");
    QTest::newRow("WPA3 item hidden, cyrillic")
        << generated("Дом", "ignore_broadcast_ssid=2",
                     "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\nwpa_passphrase=пароль: 1")
        << QStringLiteral("Дом") << QStringLiteral("WPA") << QStringLiteral("пароль: 1") << true
        << QByteArray("WIFI:T:WPA;S:\xd0\x94\xd0\xbe\xd0\xbc;P:\xd0\xbf\xd0\xb0\xd1\x80\xd0\xbe\xd0\xbb\xd1\x8c\\: 1;"
                      "H:true;;");
    QTest::newRow("WEP item, chinese")
        << generated("咖啡馆", "",
                     "wep_default_key=0\nwep_key_len_broadcast=13\nwep_key_len_unicast=13\n"
                     "wep_rekey_period=300\nwep_key0=abcdefghijklm")
        << QStringLiteral("咖啡馆") << QStringLiteral("WEP") << QStringLiteral("abcdefghijklm") << false
        << QByteArray("WIFI:T:WEP;S:\xe5\x92\x96\xe5\x95\xa1\xe9\xa6\x86;P:abcdefghijklm;;");
    QTest::newRow("None item hidden") << generated("Guest, free", "ignore_broadcast_ssid=2", "")
                                      << QStringLiteral("Guest, free") << QStringLiteral("None, an open network")
                                      << QString() << true << QByteArray("WIFI:T:nopass;S:Guest\\, free;H:true;;");
    QTest::newRow("SAE only") << QByteArray("interface=wlan0\nssid=Modern\nwpa=2\nwpa_key_mgmt=SAE\nieee80211w=2\n"
                                            "sae_password=Secret12\n")
                              << QStringLiteral("Modern") << QStringLiteral("WPA") << QStringLiteral("Secret12")
                              << false << QByteArray("WIFI:T:WPA;S:Modern;P:Secret12;;");
}

void TestShareDialog::showsNetwork()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, ssid);
    QFETCH(QString, security);
    QFETCH(QString, passphrase);
    QFETCH(bool, hidden);
    QFETCH(QByteArray, expected);

    QVERIFY(writeConfig(config));
    ShareDialog dialog;
    dialog.resize(420, 620);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QVERIFY(dialog.hasNetwork());
    QCOMPARE(dialog.payload().toUtf8(), expected);
    auto *message = dialog.findChild<QLabel *>(QStringLiteral("messageLabel"));
    QVERIFY(message);
    QVERIFY(!message->isVisible());

    // The code as drawn in the dialog, and the dialog's pixels on screen.
    auto *code = dialog.findChild<QLabel *>(QStringLiteral("codeLabel"));
    QVERIFY(code);
    const QPixmap pixmap = code->pixmap();
    QVERIFY(!pixmap.isNull());
    ZbarReader::Result read = ZbarReader::readImage(pixmap.toImage());
    QVERIFY2(read.exitCode == 0, read.errors.constData());
    QCOMPARE(read.data, expected);
    read = ZbarReader::readImage(code->grab().toImage());
    QVERIFY2(read.exitCode == 0, read.errors.constData());
    QCOMPARE(read.data, expected);

    auto *ssidValue = dialog.findChild<QLabel *>(QStringLiteral("ssidValue"));
    QVERIFY(ssidValue);
    QCOMPARE(ssidValue->text(), ssid);
    QVERIFY(ssidValue->isVisible());
    auto *securityValue = dialog.findChild<QLabel *>(QStringLiteral("securityValue"));
    QVERIFY(securityValue);
    QCOMPARE(securityValue->text(), security);
    auto *hiddenLabel = dialog.findChild<QLabel *>(QStringLiteral("hiddenLabel"));
    QVERIFY(hiddenLabel);
    QCOMPARE(hiddenLabel->isVisible(), hidden);

    auto *passphraseValue = dialog.findChild<QLineEdit *>(QStringLiteral("passphraseValue"));
    auto *show = dialog.findChild<QCheckBox *>(QStringLiteral("showPassphrase"));
    QVERIFY(passphraseValue);
    QVERIFY(show);
    if (passphrase.isEmpty()) {
        // An open network has none to show or hide.
        QVERIFY(!passphraseValue->isVisible());
        QVERIFY(!show->isVisible());
        QVERIFY(passphraseValue->text().isEmpty());
        return;
    }
    QVERIFY(passphraseValue->isVisible());
    QVERIFY(passphraseValue->isReadOnly());
    // Hidden at first: what the field shows is not the passphrase.
    QVERIFY(!show->isChecked());
    QCOMPARE(passphraseValue->echoMode(), QLineEdit::Password);
    QVERIFY(passphraseValue->displayText() != passphrase);
    QVERIFY(!passphraseValue->displayText().contains(passphrase.left(1)));
    QCOMPARE(passphraseValue->displayText().size(), passphrase.size());
    // Shown on request, hidden again on the second click.
    QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(4, show->height() / 2));
    QVERIFY(show->isChecked());
    QCOMPARE(passphraseValue->echoMode(), QLineEdit::Normal);
    QCOMPARE(passphraseValue->displayText(), passphrase);
    QTest::mouseClick(show, Qt::LeftButton, {}, QPoint(4, show->height() / 2));
    QVERIFY(!show->isChecked());
    QVERIFY(passphraseValue->displayText() != passphrase);
}

void TestShareDialog::codeFitsCrisplyAndCentred()
{
    // 35 bytes: version 3 at level M, 29 modules, 37 across with the quiet zone.
    QVERIFY(writeConfig(generated("MyWiFI_AP", "",
                                  "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"
                                  "wpa_passphrase=secret12")));
    ShareDialog dialog;
    QCOMPARE(dialog.payload(), QStringLiteral("WIFI:T:WPA;S:MyWiFI_AP;P:secret12;;"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *code = dialog.findChild<QLabel *>(QStringLiteral("codeLabel"));
    QVERIFY(code);

    for (const QSize size : {QSize(300, 400), QSize(420, 620), QSize(800, 700), QSize(333, 901), QSize(1000, 1000)}) {
        dialog.resize(size);
        QCoreApplication::processEvents();
        const QString where = QStringLiteral("dialog %1x%2, code label %3x%4")
                                  .arg(dialog.width())
                                  .arg(dialog.height())
                                  .arg(code->width())
                                  .arg(code->height());
        const int room = qMin(code->width(), code->height());
        const QImage image = code->pixmap().toImage();
        QVERIFY2(!image.isNull(), qPrintable(where));
        QCOMPARE(image.width(), image.height());
        // Whole pixels a module, the largest number that fits.
        QVERIFY2(image.width() % 37 == 0, qPrintable(where));
        QVERIFY2(image.width() <= room, qPrintable(where));
        QVERIFY2(image.width() + 37 > room, qPrintable(where));
        QVERIFY2(blackAndWhite(image), qPrintable(where));
        // Centred in the label: the dark modules' margins differ by a pixel at most.
        const QImage shown = code->grab().toImage();
        const QRect box = blackBox(shown);
        QVERIFY2(!box.isEmpty(), qPrintable(where));
        const int scale = image.width() / 37;
        QCOMPARE(box.width(), 29 * scale);
        QCOMPARE(box.height(), 29 * scale);
        QVERIFY2(qAbs(box.left() - (shown.width() - 1 - box.right())) <= 1, qPrintable(where));
        QVERIFY2(qAbs(box.top() - (shown.height() - 1 - box.bottom())) <= 1, qPrintable(where));
    }
}

void TestShareDialog::noNetwork_data()
{
    QTest::addColumn<QString>("setup"); // bash run before the dialog is built
    QTest::addColumn<QString>("message");
    const QString unread = QStringLiteral(
        "The access point's file /etc/hostapd/hostapd.conf cannot be read, so there is no network to share.");
    const QString noName = QStringLiteral(
        "The access point's file /etc/hostapd/hostapd.conf names no network, so there is nothing to share.");
    QTest::newRow("missing") << QStringLiteral("rm -rf /etc/hostapd") << unread;
    QTest::newRow("folder in its place") << QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd/hostapd.conf")
                                         << unread;
    // A FIFO nobody writes to would block a plain read for ever.
    QTest::newRow("fifo") << QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd && "
                                            "mkfifo /etc/hostapd/hostapd.conf")
                          << unread;
    QTest::newRow("link to an endless device") << QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd && "
                                                                 "ln -s /dev/zero /etc/hostapd/hostapd.conf")
                                               << unread;
    QTest::newRow("no ssid line") << QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd && "
                                                    "printf 'interface=wlan0\\nwpa=2\\nwpa_passphrase=Secret12\\n' "
                                                    "> /etc/hostapd/hostapd.conf")
                                  << noName;
    QTest::newRow("empty") << QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd && "
                                             ": > /etc/hostapd/hostapd.conf")
                           << noName;
    // A code holds 2331 bytes at most at its error correction level.
    QTest::newRow("passphrase too long for a code")
        << QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd && "
                          "{ printf 'ssid=A\\nwpa=2\\nwpa_passphrase='; head -c 2400 /dev/zero | tr '\\0' 'p'; } "
                          "> /etc/hostapd/hostapd.conf")
        << QStringLiteral("The network's name and passphrase are too long for a QR code.");
    // 40960 bytes of comments and then the name: the daemon would take the
    // name, a read that stops at the bound would not see it.
    QTest::newRow("longer than the bound")
        << QStringLiteral("rm -rf /etc/hostapd && mkdir -p /etc/hostapd && "
                          "{ head -c 40959 /dev/zero | tr '\\0' '#'; printf '\\nssid=Late\\n'; } "
                          "> /etc/hostapd/hostapd.conf")
        << QStringLiteral("The access point's file /etc/hostapd/hostapd.conf is too long to be read whole, so its "
                          "network cannot be shown for sure.");
}

void TestShareDialog::noNetwork()
{
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QVERIFY(HostFixture::sh(setup));

    ShareDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.hasNetwork());
    QVERIFY(dialog.payload().isEmpty());
    auto *label = dialog.findChild<QLabel *>(QStringLiteral("messageLabel"));
    QVERIFY(label);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), message);
    // No room kept for a code that is not there.
    QVERIFY2(dialog.height() < 200, qPrintable(QString::number(dialog.height())));
    auto *code = dialog.findChild<QLabel *>(QStringLiteral("codeLabel"));
    QVERIFY(code);
    QVERIFY(!code->isVisible());
    QVERIFY(code->pixmap().isNull());
    QVERIFY(!dialog.findChild<QLineEdit *>(QStringLiteral("passphraseValue"))->isVisible());
    auto *save = dialog.findChild<QPushButton *>(QStringLiteral("saveButton"));
    QVERIFY(save);
    QVERIFY(!save->isEnabled());
    QTemporaryDir dir;
    QString error;
    QVERIFY(!dialog.saveCode(dir.filePath(QStringLiteral("code.png")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("code.png"))));
    // The dialog was not fooled into showing the late name.
    QVERIFY(!dialog.findChild<QLabel *>(QStringLiteral("ssidValue"))->text().contains(QLatin1String("Late")));
}

void TestShareDialog::savesPng()
{
    QVERIFY(writeConfig(generated("Сеть; \"Дом\"", "ignore_broadcast_ssid=2",
                                  "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\nwpa_passphrase=a\\b,c:d")));
    const QByteArray expected("WIFI:T:WPA;S:\xd0\xa1\xd0\xb5\xd1\x82\xd1\x8c\\; \\\"\xd0\x94\xd0\xbe\xd0\xbc\\\";"
                              "P:a\\\\b\\,c\\:d;H:true;;");
    ShareDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *save = dialog.findChild<QPushButton *>(QStringLiteral("saveButton"));
    QVERIFY(save);
    QVERIFY(save->isEnabled());

    // Through the button and the save dialog, the name typed without its
    // suffix: the picture gets ".png".
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    bool seen = false;
    BoxWatcher boxes;
    answerSaveDialog(dir.filePath(QStringLiteral("network")), &seen);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(seen);
    QVERIFY(boxes.seen.isEmpty());
    const QString saved = dir.filePath(QStringLiteral("network.png"));
    QVERIFY(QFileInfo(saved).isFile());
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n"));
    file.close();
    // 56 bytes: version 4 at level M, 33 modules, 41 across at 10 pixels.
    const QImage image(saved);
    QCOMPARE(image.size(), QSize(410, 410));
    QVERIFY(blackAndWhite(image));
    ZbarReader::Result read = ZbarReader::readFile(saved);
    QVERIFY2(read.exitCode == 0, read.errors.constData());
    QCOMPARE(read.data, expected);

    // Straight, over a file that is already there: it is replaced whole.
    const QString other = dir.filePath(QStringLiteral("other.png"));
    QVERIFY(HostFixture::writeFile(other, QByteArray(100000, 'x')));
    QString error;
    QVERIFY2(dialog.saveCode(other, &error), qPrintable(error));
    read = ZbarReader::readFile(other);
    QVERIFY2(read.exitCode == 0, read.errors.constData());
    QCOMPARE(read.data, expected);
    QVERIFY(QFileInfo(other).size() < 100000);

    // A cancelled save dialog writes nothing.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    auto *timer = new QTimer(&dialog);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto *fileDialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            fileDialog->reject();
            timer->stop();
        }
    });
    timer->start();
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!timer->isActive());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    QVERIFY(boxes.seen.isEmpty());
}

void TestShareDialog::saveFailureSaysSo()
{
    QVERIFY(writeConfig(generated("MyWiFI_AP", "",
                                  "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"
                                  "wpa_passphrase=secret12")));
    ShareDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // A folder that even root cannot write.
    // The save dialog names a folder by its real path; the sandbox's /tmp is
    // a link.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = QDir(dir.path()).canonicalPath();
    const QString readOnly = base + QStringLiteral("/ro");
    QVERIFY(QDir().mkpath(readOnly));
    QVERIFY(HostFixture::bindReadOnly(readOnly));
    const auto unmount = qScopeGuard([&] { HostFixture::sh(QStringLiteral("umount '%1'").arg(readOnly)); });
    {
        const QString target = readOnly + QStringLiteral("/code.png");
        bool seen = false;
        BoxWatcher boxes;
        answerSaveDialog(target, &seen);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
        // The box names the file the dialog chose in that folder, and why.
        const QString text = boxes.seen.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("The QR code could not be saved to %1/").arg(readOnly)),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(": Read-only file system.")), qPrintable(text));
        QCOMPARE(boxes.seen.first().buttons, QStringList{QStringLiteral("Ok")});
        QString error;
        QVERIFY(!dialog.saveCode(target, &error));
        QVERIFY(!error.isEmpty());
    }
    // Nothing was left behind in the folder, not even a temporary file.
    QCOMPARE(QDir(readOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // A folder that is not there (the save dialog itself lets no such path
    // through).
    QString error;
    QVERIFY(!dialog.saveCode(base + QStringLiteral("/missing/code.png"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(base + QStringLiteral("/missing")));
}

// Who a saved picture is given to, from the variables pkexec and sudo leave,
// with a user database that knows ann (1000, group 100), qr (4321, group
// 4322) and root. The database is asked about a valid user id only.
void TestShareDialog::pictureOwner_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("asked"); // -1: nobody asked about
    QTest::addColumn<int>("uid");   // -1: nobody to give to
    QTest::addColumn<int>("gid");
    QTest::addColumn<QString>("name");
    QTest::newRow("pkexec") << QStringList{"PKEXEC_UID=1000"} << 1000 << 1000 << 100 << "ann";
    QTest::newRow("sudo") << QStringList{"SUDO_UID=4321"} << 4321 << 4321 << 4322 << "qr";
    QTest::newRow("pkexec before sudo") << QStringList{"SUDO_UID=1000", "PKEXEC_UID=4321"} << 4321 << 4321 << 4322
                                        << "qr";
    QTest::newRow("neither") << QStringList{"USER=root", "HOME=/root"} << -1 << -1 << -1 << QString();
    QTest::newRow("root through pkexec") << QStringList{"PKEXEC_UID=0"} << -1 << -1 << -1 << QString();
    QTest::newRow("root through sudo") << QStringList{"SUDO_UID=0"} << -1 << -1 << -1 << QString();
    QTest::newRow("root through pkexec, sudo's user")
        << QStringList{"PKEXEC_UID=0", "SUDO_UID=1000"} << -1 << -1 << -1 << QString();
    QTest::newRow("not a number") << QStringList{"PKEXEC_UID=abc"} << -1 << -1 << -1 << QString();
    QTest::newRow("a bad PKEXEC_UID is not made up for by SUDO_UID")
        << QStringList{"PKEXEC_UID=abc", "SUDO_UID=1000"} << -1 << -1 << -1 << QString();
    QTest::newRow("empty") << QStringList{"PKEXEC_UID="} << -1 << -1 << -1 << QString();
    QTest::newRow("negative") << QStringList{"SUDO_UID=-1000"} << -1 << -1 << -1 << QString();
    QTest::newRow("blank before") << QStringList{"SUDO_UID= 1000"} << -1 << -1 << -1 << QString();
    QTest::newRow("trailing text") << QStringList{"SUDO_UID=1000x"} << -1 << -1 << -1 << QString();
    QTest::newRow("no user (all ones)") << QStringList{"SUDO_UID=4294967295"} << -1 << -1 << -1 << QString();
    QTest::newRow("unknown user") << QStringList{"PKEXEC_UID=4242"} << 4242 << -1 << -1 << QString();
}

void TestShareDialog::pictureOwner()
{
    QFETCH(QStringList, variables);
    QFETCH(int, asked);
    QFETCH(int, uid);
    QFETCH(int, gid);
    QFETCH(QString, name);
    QProcessEnvironment environment;
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    QList<int> askedAbout;
    const auto lookup = [&askedAbout](uid_t user) -> std::optional<ShareDialog::Account> {
        askedAbout.append(int(user));
        switch (user) {
        case 0:
            return ShareDialog::Account{0, 0, QStringLiteral("root")};
        case 1000:
            return ShareDialog::Account{1000, 100, QStringLiteral("ann")};
        case 4321:
            return ShareDialog::Account{4321, 4322, QStringLiteral("qr")};
        default:
            return std::nullopt;
        }
    };
    const std::optional<ShareDialog::Account> owner = ShareDialog::pictureOwner(environment, lookup);
    QCOMPARE(askedAbout, asked < 0 ? QList<int>() : QList<int>{asked});
    QCOMPARE(owner.has_value(), uid >= 0);
    if (!owner)
        return;
    QCOMPARE(int(owner->user), uid);
    QCOMPARE(int(owner->group), gid);
    QCOMPARE(owner->name, name);
}

// The picture saved straight (as the superuser, as the program runs) is
// 0600 whatever the umask, given to the user the variables name, owner and
// primary group from the sandbox's user database, also over an older picture
// of someone else's. That user can open it; nobody else but the superuser
// can. Without a user to give it to, it is the superuser's.
void TestShareDialog::savedPictureIsPrivate_data()
{
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<int>("uid");
    QTest::addColumn<int>("gid");
    QTest::newRow("pkexec, a user of its own") << QStringList{"PKEXEC_UID=4321"} << 4321 << 4322;
    QTest::newRow("sudo") << QStringList{"SUDO_UID=4321"} << 4321 << 4322;
    QTest::newRow("pkexec, nobody") << QStringList{"PKEXEC_UID=65534"} << 65534 << 65534;
    QTest::newRow("pkexec before sudo") << QStringList{"PKEXEC_UID=65534", "SUDO_UID=4321"} << 65534 << 65534;
    QTest::newRow("neither: the superuser's") << QStringList() << 0 << 0;
    QTest::newRow("not a number: the superuser's") << QStringList{"PKEXEC_UID=abc"} << 0 << 0;
    QTest::newRow("0: the superuser's") << QStringList{"PKEXEC_UID=0"} << 0 << 0;
    QTest::newRow("sudo's 0: the superuser's") << QStringList{"SUDO_UID=0"} << 0 << 0;
    QTest::newRow("unknown user: the superuser's") << QStringList{"PKEXEC_UID=4242"} << 0 << 0;
}

void TestShareDialog::savedPictureIsPrivate()
{
    QFETCH(QStringList, variables);
    QFETCH(int, uid);
    QFETCH(int, gid);
    if (!canGiveFiles())
        QSKIP("this process cannot give a file to another user (not the superuser, or one of a user namespace)");
    QVERIFY(writeConfig(generated("MyWiFI_AP", "",
                                  "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"
                                  "wpa_passphrase=secret12")));
    ShareDialog dialog;
    QVERIFY(dialog.hasNetwork());
    // A folder every user may pass through, as a home folder is to its user.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString path = dir.filePath(QStringLiteral("code.png"));
    const InvokingUser user(variables);
    const mode_t oldMask = ::umask(0);
    const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });

    for (const bool over : {false, true}) {
        const QString where = over ? QStringLiteral("over an older picture") : QStringLiteral("a new picture");
        if (over) {
            // Someone else's, readable by all.
            QVERIFY(::chown(QFile::encodeName(path).constData(), 1, 1) == 0);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }
        QString error;
        QString notGiven = QStringLiteral("unchanged");
        QVERIFY2(dialog.saveCode(path, &error, &notGiven), qPrintable(error));
        QVERIFY2(notGiven.isEmpty(), qPrintable(notGiven));
        const struct stat saved = statOf(path);
        QVERIFY2(S_ISREG(saved.st_mode), qPrintable(where));
        QCOMPARE(int(saved.st_mode & 07777), 0600);
        QCOMPARE(int(saved.st_uid), uid);
        QCOMPARE(int(saved.st_gid), gid);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("code.png")});
        const ZbarReader::Result read = ZbarReader::readFile(path);
        QVERIFY2(read.exitCode == 0, read.errors.constData());
        QCOMPARE(read.data, QByteArray("WIFI:T:WPA;S:MyWiFI_AP;P:secret12;;"));
        // The user it was given to opens it; another user does not.
        if (uid != 0)
            QVERIFY2(canRead(uid_t(uid), gid_t(gid), path), qPrintable(where));
        QVERIFY2(!canRead(1, 1, path), qPrintable(where));
        if (uid != 65534)
            QVERIFY2(!canRead(65534, 65534, path), qPrintable(where));
    }
}

// Saved through the button and the save dialog: a picture given to its user
// brings up no box; one that could not be given (a superuser without
// CAP_CHOWN, as in a container that drops it) is still written, private to
// the superuser, and a box says so.
void TestShareDialog::savedThroughTheButton_data()
{
    QTest::addColumn<bool>("canGive");
    QTest::newRow("given to its user") << true;
    QTest::newRow("cannot be given") << false;
}

void TestShareDialog::savedThroughTheButton()
{
    QFETCH(bool, canGive);
    if (!canGiveFiles())
        QSKIP("this process cannot give a file to another user (not the superuser, or one of a user namespace)");
    QVERIFY(writeConfig(generated("MyWiFI_AP", "",
                                  "wpa=3\nwpa_key_mgmt=WPA-PSK\nwpa_pairwise=TKIP CCMP\n"
                                  "wpa_passphrase=secret12")));
    ShareDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The save dialog names a folder by its real path.
    const QString path = QDir(dir.path()).canonicalPath() + QStringLiteral("/code.png");
    const InvokingUser user({QStringLiteral("PKEXEC_UID=%1").arg(qrUser)});

    std::optional<WithoutCapability> noChown;
    if (!canGive) {
        noChown.emplace(CAP_CHOWN);
        if (!noChown->active())
            QSKIP("this process cannot give up CAP_CHOWN");
    }
    bool seen = false;
    BoxWatcher boxes;
    answerSaveDialog(path, &seen);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("saveButton")), Qt::LeftButton);
    noChown.reset();
    QVERIFY(seen);

    const struct stat saved = statOf(path);
    QVERIFY(S_ISREG(saved.st_mode));
    QCOMPARE(int(saved.st_mode & 07777), 0600);
    const ZbarReader::Result read = ZbarReader::readFile(path);
    QVERIFY2(read.exitCode == 0, read.errors.constData());
    QCOMPARE(read.data, QByteArray("WIFI:T:WPA;S:MyWiFI_AP;P:secret12;;"));
    if (canGive) {
        QCOMPARE(saved.st_uid, qrUser);
        QCOMPARE(saved.st_gid, qrGroup);
        QCOMPARE(boxes.texts(), QStringList());
        return;
    }
    QCOMPARE(saved.st_uid, uid_t(0));
    QCOMPARE(saved.st_gid, gid_t(0));
    QCOMPARE(boxes.seen.size(), 1);
    QCOMPARE(boxes.seen.first().icon, QMessageBox::Warning);
    QCOMPARE(boxes.seen.first().text,
             QStringLiteral("The QR code was saved to %1, but it could not be given to the user aeriso-qr: Operation "
                            "not permitted. It belongs to the superuser, and only the superuser can open it.")
                 .arg(path));
    QCOMPARE(boxes.seen.first().buttons, QStringList{QStringLiteral("Ok")});
}

QTEST_MAIN(TestShareDialog)
#include "tst_sharedialog.moc"
