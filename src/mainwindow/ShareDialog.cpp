#include "mainwindow/ShareDialog.h"

#include "ui_ShareDialog.h"

ShareDialog::ShareDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ShareDialog)
{
    ui->setupUi(this);
}

ShareDialog::~ShareDialog()
{
    delete ui;
}

bool ShareDialog::saveCode(const QString &, QString *) const
{
    return false;
}

void ShareDialog::on_showPassphrase_toggled(bool) {}
void ShareDialog::on_saveButton_clicked() {}
void ShareDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}
void ShareDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
}
void ShareDialog::load() {}
void ShareDialog::updateCode() {}
