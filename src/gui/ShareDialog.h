#pragma once

#include "config/WifiQr.h"

#include <QDialog>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace Ui {
class ShareDialog;
}

// Shows how to join the access point: the network's QR code in the common
// Wi-Fi form that phones scan, the network name in clear and the passphrase
// hidden until asked for. Everything comes from hostapd's file as it is on
// disk (read once, when the dialog is built), so the code matches the network
// the daemon runs. The code can be saved as a PNG picture, private to the
// user who started the program (it holds the passphrase).
class ShareDialog final : public QDialog
{
    Q_OBJECT

public:
    explicit ShareDialog(QWidget *parent = nullptr);
    ~ShareDialog() override;

    // Whether the file gave a network to show (otherwise the dialog says why).
    bool hasNetwork() const { return m_hasNetwork; }
    // The text the QR code holds; empty without a network.
    QString payload() const { return m_payload; }

    // Writes the QR code as a PNG picture to `path` (whole modules of
    // `savedScale` pixels, the quiet zone around them), mode 0600, given to
    // pictureOwner() of this process's environment when there is one (the
    // program runs as the superuser; the user who started it can then open
    // the picture, and nobody else can). It is written safely: a temporary
    // file beside it, given to the user through its descriptor, then renamed;
    // a link at `path` is refused. On failure returns false with the reason
    // in `error`. A picture written but not given (it is the superuser's)
    // sets `notGiven` to a sentence saying so; otherwise it is emptied.
    bool saveCode(const QString &path, QString *error = nullptr, QString *notGiven = nullptr) const;

    // A user of the system: its id, its primary group and its name.
    struct Account {
        uid_t user = 0;
        gid_t group = 0;
        QString name;
    };
    // The user database's entry for a user id, if there is one.
    using AccountLookup = std::function<std::optional<Account>(uid_t user)>;

    // Who a saved picture is given to: the user who started the program
    // through pkexec or sudo, as PKEXEC_UID, else SUDO_UID, names them (a
    // plain decimal number; a malformed PKEXEC_UID is not made up for by
    // SUDO_UID), when that is not the superuser and `lookup` knows the user.
    // Nobody otherwise: the picture stays the superuser's.
    static std::optional<Account> pictureOwner(const QProcessEnvironment &environment, const AccountLookup &lookup);
    // The system's user database (getpwuid_r).
    static std::optional<Account> systemAccount(uid_t user);

    // Pixels a module in the saved picture.
    static constexpr int savedScale = 10;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_showPassphrase_toggled(bool shown);
    void on_saveButton_clicked();

private:
    void load();
    void showMessage(const QString &text);
    // Draws the code at the largest whole number of pixels a module that
    // fits the code's label, centred.
    void updateCode();

    Ui::ShareDialog *ui;
    bool m_hasNetwork = false;
    QString m_payload;
    WifiQr::Matrix m_matrix;
};
