// The Share dialog on the real /etc/hostapd/hostapd.conf: the code it shows
// and saves is read back by zbarimg, the name and passphrase are checked as a
// user sees them, and a file that gives no network is said so. It writes
// under /etc, so it runs only inside the host sandbox.

#include "mainwindow/ShareDialog.h"
#include "support/BoxWatcher.h"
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

} // namespace

class TestShareDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsNetwork_data();
    void showsNetwork();
    void codeFitsCrisplyAndCentred();
    void noNetwork_data();
    void noNetwork();
    void savesPng();
    void saveFailureSaysSo();
};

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

QTEST_MAIN(TestShareDialog)
#include "tst_sharedialog.moc"
