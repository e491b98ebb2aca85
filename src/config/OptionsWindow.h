#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class OptionsWindow;
}

// The settings dialog: program, access point and DHCP tabs, each with its own
// Reset, Save and Close. Saving the access point or DHCP tab regenerates that
// daemon's configuration file from its chosen mask. Every event it reports
// goes out as one log line through toMainLog.
class OptionsWindow final : public QDialog
{
    Q_OBJECT

public:
    explicit OptionsWindow(QWidget *parent = nullptr);
    ~OptionsWindow() override;

    // Generates the kind's configuration text (0 hostapd, 1 dnsmasq), writes
    // it over the kind's file, logs the outcome and, unless `nomesseage`,
    // confirms it or reports the failure in a message box. Returns whether the
    // file was written.
    bool WriteConfig(int type, bool nomesseage);
    // Why the last WriteConfig failed; empty after a success.
    QString lastError() const { return m_lastError; }

signals:
    void toMainLog(QString line);

public slots:
    // Store the tab's settings and regenerate the daemon's file; `nomesseage`
    // true (the first start) shows no box. Return whether the file was written.
    bool on_APSave_clicked(bool nomesseage);
    bool on_DHCPSave_clicked(bool nomesseage);

private slots:
    void on_RestoreProg_clicked();
    void on_RestoreAP_clicked();
    void on_RestoreDHCP_clicked();
    void on_ProgSave_clicked();

private:
    void load();
    void log(const QString &message, bool error = false);
    // Asks before a reset; true when the user chose OK.
    static bool confirmReset();

    std::unique_ptr<Ui::OptionsWindow> ui;
    QString m_lastError;
    // The items the interface lists proposed on opening; a reset selects them again.
    int m_proposedIface = 0;
    int m_proposedInternetIface = 0;
};

// Whether the kernel answers a wireless identification request (SIOCGIWNAME)
// for the interface `name`.
bool IsWirelessInterface(const char *name);
// The machine's last wireless interface, or its last wired one (any link that
// is neither loopback nor wireless); empty when there is none.
QString GetWirelessInterface();
QString GetWiredInterface();

// The dialog's decisions, free of widgets and of the host.
namespace OptionsLogic {

// The last item whose text equals `value`, walking from the first item up to
// the first empty text; -1 when none matches.
int matchingItem(const QStringList &items, const QString &value);

// The item of the language list that shows a stored language: 0 automatic,
// 1 English, 3 Russian; every other value means Chinese (2).
int languageItem(int stored);
// The item of the lease-time list that shows a stored index: the default
// (2, one hour) when the list has no such item.
int leaseTimeItem(int stored, int itemCount);

// The values the protection list stores, by item: "WPA3" (shown as
// "WPA/WPA2"), "None", "WPA3-SAE", "WPA2/WPA3".
QStringList protectionValues();
// The item that shows a stored protection: the item whose value it is; else
// the item whose shown text it is (files written while the list stored its
// shown, possibly translated, text); else the first item.
int protectionItem(const QStringList &values, const QStringList &shown, const QString &stored);

// A passphrase the access point accepts: 8 to 16 characters.
bool passphraseFits(const QString &passphrase);

// One link-layer entry of the machine's interface list.
struct Link {
    QString name;
    bool loopback = false;
    bool wireless = false;
};
// The name of the last non-loopback link that is wireless (or not); empty
// when there is none.
QString lastInterface(const QList<Link> &links, bool wireless);

// How an interface list offers an interface: the detected one is appended
// (even when listed already) and selected; when none was detected the stored
// one is selected, appended only when it is not listed. Returns the index to
// select; `items` gets the appended name.
int proposeInterface(QStringList *items, const QString &detected, const QString &stored);

// The interface name a save stores: what the list shows, or the stored one
// when the list shows nothing.
QString interfaceToStore(const QString &shown, const QString &stored);

} // namespace OptionsLogic
