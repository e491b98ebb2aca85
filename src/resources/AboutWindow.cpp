#include "resources/AboutWindow.h"
#include "ui_AboutWindow.h"

#include "app/Settings.h"

#include <QFile>
#include <QLocale>

namespace {
const QString englishPage = QStringLiteral(":/about/about_en_EN.html");
}

AboutWindow::AboutWindow(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AboutWindow>())
{
    const SettingsStore store;
    const int language = store.integer(Settings::Key::Language, Settings::Default::Language);
    const QString version = store.string(Settings::Key::Version, Settings::Default::VersionAbout);

    ui->setupUi(this);
    ui->version->setText(tr("Version of programm: ") + version);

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
