#include "gui/AboutWindow.h"
#include "ui_AboutWindow.h"

#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QTextDocument>
#include <QUrl>

namespace {
const QString englishPage = QStringLiteral(":/about/about_en_EN.html");
const QString logoInIconTheme = QStringLiteral("share/icons/hicolor/scalable/apps/WiFi_logo_litle.png");
const QString bundledLogo = QStringLiteral(":/pic/WiFi_logo_litle.png");
constexpr qint64 maxLogoBytes = 4 * 1024 * 1024;
} // namespace

const QString AboutWindow::systemLogo = QStringLiteral("/usr/share/icons/hicolor/scalable/apps/WiFi_logo_litle.png");

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AboutWindow>())
{
    const SettingsStore store;
    const int language = store.integer(Settings::Key::Language, Settings::Default::Language);
    const QString version = store.string(Settings::Key::Version, Settings::Default::VersionAbout);

    ui->setupUi(this);
    ui->version->setText(tr("Version of programm: ") + version);

    // The page's <img> names the system path; the document takes its picture
    // from its own resources first, so the logo found here is what it shows.
    const QImage logo(logoFile(QCoreApplication::applicationDirPath()));
    if (!logo.isNull())
        ui->AboutView->document()->addResource(QTextDocument::ImageResource, QUrl(systemLogo), logo);

    QFile page(pagePath(language, QLocale::system().name()));
    if (page.open(QIODevice::ReadOnly))
        ui->AboutView->setHtml(QString::fromUtf8(page.readAll()));
}

AboutWindow::~AboutWindow() = default;

QString AboutWindow::pagePath(int language, const QString &localeName)
{
    QString path;
    switch (language) {
    case 0:
        path = QStringLiteral(":/about/about_%1.html").arg(localeName);
        break;
    case 1:
        path = englishPage;
        break;
    case 3:
        path = QStringLiteral(":/about/about_ru_RU.html");
        break;
    default:
        path = QStringLiteral(":/about/about_zh_CN.html");
        break;
    }
    return QFile::exists(path) ? path : englishPage;
}

QString AboutWindow::logoFile(const QString &applicationDir)
{
    const QStringList candidates = {
        systemLogo,
        QDir::cleanPath(applicationDir + QStringLiteral("/../") + logoInIconTheme),
    };
    for (const QString &candidate : candidates) {
        // Only a readable regular file of a logo's size that holds a picture:
        // a folder, a FIFO, a huge or a broken file in its place must neither
        // stall the dialog nor blank the logo.
        const QFileInfo info(candidate);
        if (info.isFile() && info.isReadable() && info.size() <= maxLogoBytes && !QImage(candidate).isNull())
            return candidate;
    }
    return bundledLogo;
}
