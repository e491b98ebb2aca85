/*
 * Turns the list's selection into a stored command prefix on the button's click, then closes the
 * dialog as accepted.
 */
#include "gui/GetRoot.h"

#include "settings/Settings.h"

#include "ui_GetRoot.h"

GetRoot::GetRoot(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::GetRoot>())
{
    // Also connects on_pushButton_clicked by its name, so renaming the slot silently disconnects
    // it.
    ui->setupUi(this);
}

GetRoot::~GetRoot() = default;

QString GetRoot::commandForIndex(int index)
{
    // With nothing selected the index is -1, which gives "kdesudo ".
    return index == 0 ? QStringLiteral("gksudo ") : QStringLiteral("kdesudo ");
}

void GetRoot::on_pushButton_clicked()
{
    {
        SettingsStore homeStore(Settings::homeStorePath());
        homeStore.setValue(Settings::Key::RootCommand, commandForIndex(ui->comboBox->currentIndex()));
        homeStore.setValue(Settings::Key::SuCommand, false);
        // Released here: both values are on disk before start-up reads them.
    }
    accept();
}
