/*
 * Fills the dialog from one reading of the shared network and keeps the QR matrix for later
 * drawing and saving. load() either fills in the details or hands over to showMessage(), which
 * leaves the matrix null; updateCode() and saveCode() both test for that. The code is drawn again
 * whenever its label changes size, while a saved picture has a fixed scale of its own.
 */
#include "mainwindow/ShareDialog.h"

#include "ui_ShareDialog.h"

#include "config/SharedNetwork.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>

ShareDialog::ShareDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ShareDialog)
{
    ui->setupUi(this);
    // The layout settles the label's size only after construction, so the filter is what redraws
    // the code at its real size.
    ui->codeLabel->installEventFilter(this);
    load();
}

ShareDialog::~ShareDialog()
{
    // Frees only the struct of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}

void ShareDialog::load()
{
    SharedNetwork shared = SharedNetwork::load();
    if (!shared.ok()) {
        showMessage(shared.problem);
        return;
    }
    // Refers into the local `shared`, so what is needed after load() is copied to members below.
    const WifiQr::Network &network = shared.network;
    m_payload = shared.payload;
    m_matrix = shared.matrix;
    m_hasNetwork = true;
    ui->messageLabel->hide();
    ui->ssidValue->setText(network.ssid);
    switch (network.security) {
    case WifiQr::Security::Wpa:
        ui->securityValue->setText(tr("WPA"));
        break;
    case WifiQr::Security::Wep:
        ui->securityValue->setText(tr("WEP"));
        break;
    case WifiQr::Security::Open:
        ui->securityValue->setText(tr("None, an open network"));
        break;
    }
    const bool hasPassphrase = network.security != WifiQr::Security::Open;
    ui->detailsLayout->setRowVisible(ui->passphraseLayout, hasPassphrase);
    ui->passphraseValue->setText(hasPassphrase ? network.passphrase : QString());
    ui->hiddenLabel->setVisible(network.hidden);
    updateCode();
}

void ShareDialog::showMessage(const QString &text)
{
    m_hasNetwork = false;
    ui->messageLabel->setText(text);
    ui->messageLabel->show();
    ui->networkPanel->hide();
    ui->saveButton->setEnabled(false);
    ui->codeLabel->clear();
    // Only the sentence and the buttons are left: as high as they need at
    // the form's width.
    layout()->activate();
    // The height of wrapped text depends on the width, so the layout is asked for its height at
    // the present width where it supports that.
    resize(width(), layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height());
}

bool ShareDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A resize event arrives after the new geometry is set, so updateCode() already reads the new
    // size. The event is still passed on to the label.
    if (watched == ui->codeLabel && event->type() == QEvent::Resize)
        updateCode();
    return QDialog::eventFilter(watched, event);
}

void ShareDialog::updateCode()
{
    if (m_matrix.isNull())
        return;
    // Whole device pixels a module keep the edges sharp on any screen.
    const qreal ratio = ui->codeLabel->devicePixelRatioF();
    // Counted in device pixels: a label of 200 by 240 at ratio 1.5 gives 300. The pixmap gets the
    // same ratio below, or it would show 1.5 times too large.
    const int side = int(qMin(ui->codeLabel->width(), ui->codeLabel->height()) * ratio);
    QPixmap pixmap = QPixmap::fromImage(WifiQr::render(m_matrix, WifiQr::fittingScale(m_matrix, side)));
    pixmap.setDevicePixelRatio(ratio);
    ui->codeLabel->setPixmap(pixmap);
}

void ShareDialog::on_showPassphrase_toggled(bool shown)
{
    ui->passphraseValue->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

bool ShareDialog::saveCode(const QString &path, QString *error) const
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (m_matrix.isNull())
        return fail(tr("there is no code to save"));
    const QImage image = WifiQr::render(m_matrix, savedScale);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    if (!image.save(&file, "PNG")) {
        // Drops the temporary file QSaveFile writes to, so a picture already at `path` stays as it
        // was. The encoder can fail without a device error, hence the sentence of our own.
        file.cancelWriting();
        return fail(file.error() != QFileDevice::NoError ? file.errorString() : tr("the picture could not be written"));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

void ShareDialog::on_saveButton_clicked()
{
    QFileDialog dialog(nullptr, tr("Save the QR code"), QDir::homePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("PNG pictures (*.png)"));
    // Added only when the typed name has no suffix: "code" becomes "code.png".
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(QStringLiteral("wifi-qr.png"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    QString error;
    if (saveCode(path, &error))
        return;
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(tr("Save as PNG"));
    // Both values go in with one arg() call, so a "%2" inside the path is not replaced.
    box.setText(tr("The QR code could not be saved to %1: %2.").arg(path, error));
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(tr("Ok"));
    box.exec();
}
