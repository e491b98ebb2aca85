#pragma once

#include "config/WifiQr.h"

#include <QDialog>
#include <QString>

namespace Ui {
class ShareDialog;
}

// Shows how to join the access point: the network's QR code in the common
// Wi-Fi form that phones scan, the network name in clear and the passphrase
// hidden until asked for. Everything comes from hostapd's file as it is on
// disk (read once, when the dialog is built), so the code matches the network
// the daemon runs. The code can be saved as a PNG picture.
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
    // `savedScale` pixels, the quiet zone around them). On failure returns
    // false with the reason in `error`.
    bool saveCode(const QString &path, QString *error = nullptr) const;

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
