#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class AboutWindow;
}

// The modal About dialog: the program's page in the chosen language and the
// version last stamped into the settings.
class AboutWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);
    ~AboutWindow() override;

    // The page for `Programm/Language`: 0 follows the locale's name
    // ("ru_RU"), 1 is English, 3 Russian and any other value Chinese. Pages
    // missing from the bundle fall back to the English one.
    static QString pagePath(int language, const QString &localeName);

    // Where the pages' small logo is read from. The pages name the system's
    // icon folder (`systemLogo`); a program installed under another prefix
    // has the icon beside its own tree (<applicationDir>/../share/icons/...),
    // and the copy compiled into the program is the last resort, so the logo
    // shows whatever the prefix.
    static QString logoFile(const QString &applicationDir);

    // The logo's file name as the pages give it.
    static const QString systemLogo;

private:
    std::unique_ptr<Ui::AboutWindow> ui;
};
