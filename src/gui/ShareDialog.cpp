/*
 * Shows the shared Wi-Fi network with its QR code and saves that code as a PNG picture. The
 * constructor loads the network once; if that fails, the dialog shrinks to a message with saving
 * disabled. The loaded matrix feeds two separate renderings: the one in the label, redrawn
 * whenever the label is resized, and the saved one, drawn at a fixed scale. Saving tries to hand
 * the file to the user who invoked the program, and a failed hand-over is reported apart from a
 * failed write.
 */
#include "gui/ShareDialog.h"

#include "ui_ShareDialog.h"

#include "config/SharedNetwork.h"
#include "host/Notice.h"
#include "host/SafeFile.h"

#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <pwd.h>
#include <unistd.h>

#include <vector>

ShareDialog::ShareDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ShareDialog)
{
    ui->setupUi(this);
    // The code is drawn to the label's size, which the layout may change at any time, so the
    // label's resize events are watched here.
    ui->codeLabel->installEventFilter(this);
    load();
}

ShareDialog::~ShareDialog()
{
    delete ui;
}

void ShareDialog::load()
{
    SharedNetwork shared = SharedNetwork::load();
    if (!shared.ok()) {
        showMessage(shared.problem);
        return;
    }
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
    // An open network has no passphrase: the whole row is hidden and the field emptied.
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
    resize(width(), layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width()) : sizeHint().height());
}

bool ShareDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->codeLabel && event->type() == QEvent::Resize)
        updateCode();
    return QDialog::eventFilter(watched, event);
}

// Resize events also arrive when loading has failed; the matrix is null then and nothing is drawn.
void ShareDialog::updateCode()
{
    if (m_matrix.isNull())
        return;
    // Whole device pixels a module keep the edges sharp on any screen.
    const qreal ratio = ui->codeLabel->devicePixelRatioF();
    // The shorter side in device pixels: a label of 300 by 260 at ratio 1.5 gives int(260 * 1.5) =
    // 390.
    const int side = int(qMin(ui->codeLabel->width(), ui->codeLabel->height()) * ratio);
    QPixmap pixmap = QPixmap::fromImage(WifiQr::render(m_matrix, WifiQr::fittingScale(m_matrix, side)));
    // Without the ratio, a picture 390 device pixels wide would count as 390 logical pixels and
    // overflow the 260 of the label.
    pixmap.setDevicePixelRatio(ratio);
    ui->codeLabel->setPixmap(pixmap);
}

void ShareDialog::on_showPassphrase_toggled(bool shown)
{
    ui->passphraseValue->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
}

// Returns nothing when no invoking user is known or it is root, without calling `lookup`; the
// caller then requests no change of owner.
std::optional<ShareDialog::Account> ShareDialog::pictureOwner(const QProcessEnvironment &environment,
                                                              const AccountLookup &lookup)
{
    const std::optional<uint> user = Notice::invokingUser(environment);
    if (!user || *user == 0)
        return std::nullopt;
    return lookup(uid_t(*user));
}

std::optional<ShareDialog::Account> ShareDialog::systemAccount(uid_t user)
{
    std::vector<char> buffer(16384);
    passwd entry = {};
    passwd *found = nullptr;
    // An unknown user is no error to getpwuid_r: it returns 0 and leaves `found` null, so both are
    // checked. The name points into `buffer` and is copied into the result before that goes away.
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::nullopt;
    return Account{found->pw_uid, found->pw_gid, QFile::decodeName(found->pw_name)};
}

// True means the file was written, even if `notGiven` then holds a warning. `error` is set on
// failure only; both pointers may be null.
bool ShareDialog::saveCode(const QString &path, QString *error, QString *notGiven) const
{
    const auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (notGiven)
        notGiven->clear();
    if (m_matrix.isNull())
        return fail(tr("there is no code to save"));
    // The PNG is encoded in memory first, so a failed encoding leaves the file at `path`
    // untouched.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !WifiQr::render(m_matrix, savedScale).save(&buffer, "PNG"))
        return fail(tr("the picture could not be written"));
    buffer.close();

    const std::optional<Account> owner = pictureOwner(QProcessEnvironment::systemEnvironment(), systemAccount);
    std::optional<SafeFile::Owner> giveTo;
    if (owner)
        giveTo = SafeFile::Owner{owner->user, owner->group};
    int notGivenCode = 0;
    SafeFile::Failure failure;
    if (!SafeFile::writeFor(path, png, SafeFile::ownerOnly, giveTo, &notGivenCode, &failure)) {
        switch (failure.refusal) {
        case SafeFile::Refusal::SymbolicLink:
            return fail(tr("it is a symbolic link"));
        case SafeFile::Refusal::NotRegularFile:
            return fail(tr("it is not a regular file"));
        default:
            return fail(qt_error_string(failure.code));
        }
    }
    // The file is already written here, so this is a warning and not a failure. An account without
    // a name is shown by its number, such as 1000.
    if (owner && notGivenCode != 0 && notGiven) {
        const QString name = owner->name.isEmpty() ? QString::number(owner->user) : owner->name;
        *notGiven = tr("The QR code was saved to %1, but it could not be given to the user %2: %3. It belongs to the "
                       "superuser, and only the superuser can open it.")
                        .arg(path, name, qt_error_string(notGivenCode));
    }
    return true;
}

void ShareDialog::on_saveButton_clicked()
{
    QFileDialog dialog(nullptr, tr("Save the QR code"), QDir::homePath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("PNG pictures (*.png)"));
    // A name typed without a suffix gets this one: "home" becomes "home.png".
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(QStringLiteral("wifi-qr.png"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    QString error;
    QString notGiven;
    const bool saved = saveCode(path, &error, &notGiven);
    // Only a complete success stays silent; the box below serves both the failed save and the
    // failed hand-over.
    if (saved && notGiven.isEmpty())
        return;
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(tr("Save as PNG"));
    box.setText(saved ? notGiven : tr("The QR code could not be saved to %1: %2.").arg(path, error));
    box.setStandardButtons(QMessageBox::Ok);
    // The button exists only once setStandardButtons() has created it, so its text is set
    // afterwards.
    box.button(QMessageBox::Ok)->setText(tr("Ok"));
    box.exec();
}
