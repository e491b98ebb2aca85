#pragma once

#include "config/Masks.h"
#include "config/RadioFacts.h"
#include "config/RadioPlan.h"
#include "settings/SettingsCheck.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class OptionsWindow;
}

// The settings dialog: program, access point, clients and DHCP tabs, each with
// its own Reset, Save and Close. Saving the access point, clients or DHCP tab
// regenerates that daemon's configuration file from its chosen mask; a value
// the daemons would refuse (SettingsCheck) is named and nothing of the tab is
// stored. Closing with edits not saved asks first. Every event it reports
// goes out as one log line through toMainLog.
class OptionsWindow final : public QDialog
{
    Q_OBJECT

public:
    // `gather` asks for the card behind the chosen interface; empty, the
    // host's card is asked (RadioFacts::gather).
    explicit OptionsWindow(QWidget *parent = nullptr, RadioFacts::Gatherer gather = {});
    ~OptionsWindow() override;

    // Generates the kind's configuration text (0 hostapd, 1 dnsmasq), writes
    // it over the kind's file, logs the outcome and, unless `nomesseage`,
    // confirms it or reports the failure in a message box. Returns whether the
    // file was written.
    bool WriteConfig(Masks::Kind type, bool nomesseage);
    // Why the last WriteConfig failed; empty after a success.
    QString lastError() const { return m_lastError; }

signals:
    void toMainLog(QString line);
    // "Let back in" on the clients tab, for the receiver that lets the device
    // back into the access point (settings, deny file and a running hostapd).
    // With no receiver the window takes it off the stored list and the deny
    // file itself. Either way the list is read again from the settings after:
    // the receiver that lets it back later (off the window's thread) calls
    // letBackEnded() once it is done; until then the button stays disabled.
    void letBackRequested(const QString &mac);

public slots:
    // The receiver of letBackRequested() is done: the list is read again.
    void letBackEnded();
    // Every way of closing (the Close buttons, Escape, the title bar) comes
    // here: with edits not saved, the user chooses to save them, to discard
    // them or to stay.
    void reject() override;

    // Store the tab's settings and regenerate the daemon's file; `nomesseage`
    // true (the first start) shows no box. Return whether the file was written.
    bool on_APSave_clicked(bool nomesseage);
    bool on_DHCPSave_clicked(bool nomesseage);
    bool on_ClientsSave_clicked(bool nomesseage);

private slots:
    void on_RestoreProg_clicked();
    void on_RestoreAP_clicked();
    void on_RestoreDHCP_clicked();
    void on_RestoreClients_clicked();
    void on_LetBack_clicked();
    void on_ProgSave_clicked();

private:
    // The tabs that store settings, in their order.
    enum class Tab {
        Program,
        AccessPoint,
        Clients,
        Dhcp,
    };
    static constexpr int tabCount = 4;
    // What a Save of the tab would store, as the fields show it now.
    QStringList fieldsOf(Tab tab) const;
    // The tab's fields as last loaded or saved.
    void markSaved(Tab tab);
    QList<Tab> editedTabs() const;
    QWidget *pageOf(Tab tab) const;
    // Saves the tab as its Save button does; false when nothing was stored.
    bool saveTab(Tab tab);
    // Closing with edits not saved: true when the window may close.
    bool confirmClose();

    // The settings as a Save would store them: the fields of every tab as
    // shown (a tab's values are checked against what the others show).
    SettingsCheck::Values shownValues() const;
    // Refuses a Save whose values break a rule of `scope`: false when none does.
    bool refusedByCheck(SettingsCheck::Scope scope, const QString &title, bool nomesseage);
    QString ifaceToStore() const;
    QString internetIfaceToStore() const;
    // IPv6 for clients where nothing is stored: whether the Internet
    // interface shown has an IPv6 default route.
    bool ipv6Proposed() const;

    void load();
    // The blocked devices as stored; the placeholder instead when there are none.
    void loadBlocked();
    // The radio lists follow the interface, driver, country, band, mode and
    // channel chosen: only what the card and the country allow is offered.
    // Each keeps its selection when the new list still holds it.
    // askCard asks the card behind the chosen interface and driver, with the
    // rules of `country`, and refills the radio lists and the card panel
    // with these choices; askCardAgain does so with the current ones.
    void askCard(const QString &country, const QString &band, const QString &mode, const QString &channel,
                 const QString &width);
    void askCardAgain();
    void fillCountries(const QString &selected);
    void fillBands(const QString &selected);
    void fillModes(const QString &selected);
    void fillChannels(const QString &selected);
    void fillWidths(const QString &selected);
    void showCard();
    QString chosenCountry() const;
    QString chosenChannel() const;
    RadioPlan::Band chosenBand() const;
    void log(const QString &message, bool error = false);
    // A save that takes nothing: `why` becomes the last error and an error
    // line, and, unless `nomesseage`, a warning box titled `title`. Returns false.
    bool refuseSave(const QString &title, const QString &why, bool nomesseage);
    // Asks before a reset; true when the user chose OK.
    static bool confirmReset();

    std::unique_ptr<Ui::OptionsWindow> ui;
    QString m_lastError;
    // The items the interface lists proposed on opening; a reset selects them again.
    int m_proposedIface = 0;
    int m_proposedInternetIface = 0;
    // Asks for the card behind an interface.
    RadioFacts::Gatherer m_gather;
    // The card behind the chosen interface and the rules of the chosen country.
    RadioPlan::Radio m_radio;
    // The country proposed when none is stored; a reset selects it again.
    QString m_proposedCountry;
    bool m_filling = false;
    QList<QStringList> m_saved = QList<QStringList>(tabCount);
};
