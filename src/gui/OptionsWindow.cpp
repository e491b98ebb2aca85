/*
 * Loads the stored settings into four tabs, saves edits tab by tab and writes the hostapd or
 * dnsmasq file built from them. The constructor loads the fields, connects the handlers and takes
 * a snapshot of the tabs; closing compares the fields with it and asks about differences. A Save
 * stores its tab, renews the snapshot and then has the daemon's file written from the store. The
 * radio lists depend on each other in order: card and country, band, mode and channel, width.
 * m_radio holds the card's facts for them, and m_filling silences their handlers while code fills
 * them.
 */
#include "gui/OptionsWindow.h"
#include "ui_OptionsWindow.h"

#include "config/CardSummary.h"
#include "config/ClientIpv6.h"
#include "config/Countries.h"
#include "config/GeneratedFiles.h"
#include "config/Masks.h"
#include "config/OptionsLogic.h"
#include "config/RadioFacts.h"
#include "host/Interfaces.h"
#include "host/Ipv6Routes.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"

#include <QDate>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>

namespace {

// Copies the texts in item order, so an index found in the copy by OptionsLogic is also the index
// in the box.
QStringList itemTexts(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// Selects the item that shows `value` (the last one when several do); false
// when none does and the selection stayed as it was.
bool selectMatching(QComboBox *box, const QString &value)
{
    const int match = OptionsLogic::matchingItem(itemTexts(box), value);
    if (match < 0)
        return false;
    box->setCurrentIndex(match);
    return true;
}

// Has OptionsLogic choose between the detected and the stored interface. It may append an
// interface to its copy of the texts; the box then gets that last text as well before the index is
// selected, since the index may point at it. The index is returned so that a reset can select the
// same proposal later.
int proposeInterface(QComboBox *box, const QString &detected, const QString &stored)
{
    QStringList items = itemTexts(box);
    const int index = OptionsLogic::proposeInterface(&items, detected, stored);
    if (items.size() > box->count())
        box->addItem(items.last());
    box->setCurrentIndex(index);
    return index;
}

// The state as Qt's number: 0 for unticked, 2 for ticked. ShowSSID and UseOpenDNS are stored in
// this form, while the other tick boxes store a bool. fieldsOf() uses it for the same two.
int checkState(const QCheckBox *box)
{
    return int(box->checkState());
}

// Rebuilds a list from (text, value) items and selects the item whose value
// is `selected`; a value the list does not hold is appended as it stands
// (`keepUnknown`), so that nothing stored changes unseen (the pre-flight
// check names what is allowed instead), or else the first item is selected.
void refill(QComboBox *box, const QList<QPair<QString, QString>> &items, const QString &selected,
            bool keepUnknown = true)
{
    // clear(), the first addItem() and setCurrentIndex() would each signal a new selection and run
    // the constructor's handlers on a half-filled list. As nothing is signalled, a caller has to
    // refill the dependent lists itself.
    const QSignalBlocker blocker(box);
    box->clear();
    int index = -1;
    for (const auto &item : items) {
        box->addItem(item.first, item.second);
        if (item.second == selected)
            index = box->count() - 1;
    }
    // With channels 1 to 11 listed and "13" stored, no item matches, so "13" is appended with
    // itself as its value and selected. Text and value being equal is how fillBands() and
    // fillWidths() recognise such an item afterwards.
    if (index < 0 && keepUnknown && !selected.isEmpty()) {
        box->addItem(selected, selected);
        index = box->count() - 1;
    }
    box->setCurrentIndex(qMax(index, 0));
}

// The value of a list's choice: the item's value, or the text as typed.
QString chosenValue(const QComboBox *box)
{
    // In an editable box the current index can stay on an item while other text is typed. The
    // item's value therefore counts only while the box still shows that item's text: "Auto" gives
    // its value "0", but a typed entry gives the typed text, trimmed.
    const int index = box->currentIndex();
    if (index >= 0 && box->itemText(index) == box->currentText() && box->itemData(index).isValid())
        return box->itemData(index).toString();
    return box->currentText().trimmed();
}

// Blocks until the box is closed, so callers finish their storing and their snapshot first. Being
// outside the class, it names OptionsWindow for the translation of the button.
void showBox(QMessageBox::Icon icon, const QString &text, const QString &informative)
{
    QMessageBox box;
    box.setIcon(icon);
    box.setText(text);
    box.setInformativeText(informative);
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(OptionsWindow::tr("Ok"));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace

// `gather` replaces the way the card's facts are read; an empty one falls back to
// RadioFacts::gather. It must be set before load(), which asks the card.
OptionsWindow::OptionsWindow(QWidget *parent, RadioFacts::Gatherer gather)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OptionsWindow>())
    , m_gather(gather ? std::move(gather) : RadioFacts::Gatherer(RadioFacts::gather))
{
    // setupUi() also connects slots named on_object_signal to the form's widgets. Renaming a Save,
    // Reset or "Let back in" button, or its handler, cuts that link without a compile error.
    ui->setupUi(this);
    ui->tabWidget->setCurrentIndex(1);
    // The protection list shows names and stores values.
    const QStringList protections = OptionsLogic::protectionValues();
    // Values are given to the items by position, so the form's order must be that of
    // protectionValues(). The loop checks both sizes itself because the assertion is gone in
    // release builds.
    Q_ASSERT(protections.size() == ui->Protection->count());
    for (int i = 0; i < protections.size() && i < ui->Protection->count(); ++i)
        ui->Protection->setItemData(i, protections.at(i));
    // The value labels show their sliders' values.
    connect(ui->UpdateTraffic, &QSlider::valueChanged, ui->IntervalTrafUpdateIndicator,
            qOverload<int>(&QLabel::setNum));
    connect(ui->ClientPriceUpdate, &QSlider::valueChanged, ui->ClientPriceIndicator, qOverload<int>(&QLabel::setNum));
    // Set before load(), since a spin box clamps a value to the range it has at that moment.
    ui->MaxClients->setRange(0, Masks::maxClientLimit);
    // The network is typed for IPv6 only.
    connect(ui->Ipv6, &QCheckBox::toggled, ui->Ipv6Prefix, &QWidget::setEnabled);
    // "Let back in" acts on the selected device only.
    connect(ui->BlockedList, &QListWidget::itemSelectionChanged, this,
            [this] { ui->LetBack->setEnabled(!ui->BlockedList->selectedItems().isEmpty()); });
    load();
    // Connected after loading: the lists were filled in order there.
    connect(ui->Iface, &QComboBox::currentTextChanged, this, &OptionsWindow::askCardAgain);
    connect(ui->driver, &QComboBox::currentTextChanged, this, &OptionsWindow::askCardAgain);
    // fillBands() runs here with m_filling off, so it goes on to the modes, channels and widths by
    // itself. The card's facts are kept and adjusted, which saves gathering them again for a
    // change of rules.
    connect(ui->CountryCode, &QComboBox::currentIndexChanged, this, [this] {
        if (m_filling)
            return;
        // The same card; only the rules change.
        RadioFacts::chooseCountry(&m_radio, chosenCountry());
        fillBands(RadioPlan::bandValue(chosenBand()));
        showCard();
    });
    // The lists are refilled in the order of their dependence. fillModes() signals nothing, so the
    // widths follow from fillChannels(), once both the mode and the channel are settled.
    connect(ui->Band, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling) {
            fillModes(ui->TypeAP->currentText());
            // A channel of the other band means nothing here: the band's first
            // channel (automatic selection where the driver can survey) takes its place.
            const int channel = RadioPlan::storedChannel(chosenChannel());
            // Channels up to 14 belong to 2.4 GHz. With channel 6 chosen and the band switched to
            // 5 GHz, "6 is at most 14" is true and "the band is 2.4 GHz" is false; they differ, so
            // the channel is replaced. Channel 0, automatic selection, belongs to no band and is
            // left as chosen.
            const bool otherBand = channel > 0 && (channel <= 14) != (chosenBand() == RadioPlan::Band::Ghz24);
            QString first = QStringLiteral("0");
            const QList<int> channels = RadioPlan::channels(m_radio, chosenBand());
            if (!RadioPlan::autoChannel(m_radio) && !channels.isEmpty())
                first = QString::number(channels.first());
            fillChannels(otherBand ? first : chosenChannel());
        }
    });
    // Another mode offers its widest width.
    connect(ui->TypeAP, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillWidths(QString());
    });
    // The channel can limit the widths. The present width is kept where the new channel still has
    // it; otherwise fillWidths() takes the last one listed.
    connect(ui->Channels, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillWidths(chosenValue(ui->Width));
    });
    // Taken after load(), so values merely proposed there, such as a country or a random IPv6
    // network, do not count as edits. They reach the store with a Save of their tab.
    for (Tab tab : {Tab::Program, Tab::AccessPoint, Tab::Clients, Tab::Dhcp})
        markSaved(tab);
}

OptionsWindow::~OptionsWindow() = default;

// The order matters. The driver and interface boxes are set before askCard(), which reads them;
// the country, band, mode and channel are worked out before the lists that depend on them are
// filled; and the Internet interface is chosen before ipv6Proposed() looks at it. It runs before
// the radio lists' handlers are connected, so the card is asked once.
void OptionsWindow::load()
{
    using namespace Settings;
    const SettingsStore store;

    ui->UpdateTraffic->setValue(store.integer(Key::UpdateTraffic, Default::UpdateTraffic));
    ui->Language->setCurrentIndex(OptionsLogic::languageItem(store.integer(Key::Language, Default::Language)));
    ui->ClientPriceUpdate->setValue(store.integer(Key::ClientsUpdateTime, Default::ClientsUpdateTime));
    ui->CloseToTray->setCurrentIndex(int(Settings::closeChoice(store.integer(Key::CloseToTray, Default::CloseToTray))));
    ui->StartActive->setChecked(store.boolean(Key::StartActive, Default::StartActive));
    // The value labels follow their sliders also when a value equals the
    // slider's start and no change was signalled.
    ui->IntervalTrafUpdateIndicator->setNum(ui->UpdateTraffic->value());
    ui->ClientPriceIndicator->setNum(ui->ClientPriceUpdate->value());

    ui->IP_SERVER->setText(store.string(Key::IpServer, Default::IpServer));
    ui->MASKA->setText(store.string(Key::Mask, Default::Mask));
    ui->SSID->setText(store.string(Key::SSID, Default::SSID));
    ui->ShowSSID->setChecked(store.boolean(Key::ShowSSID, Default::ShowSSID));
    ui->Password->setText(store.string(Key::Password, Default::password()));

    // A stored driver that the form does not list is added and selected, so that opening the
    // window and saving does not replace it with another.
    const QString driver = store.string(Key::Drive, Default::Drive);
    if (!selectMatching(ui->driver, driver)) {
        ui->driver->addItem(driver);
        ui->driver->setCurrentIndex(ui->driver->count() - 1);
    }

    // The key can be present with an empty text; that counts as not set, and the default name
    // takes its place.
    QString storedIface = store.string(Key::Iface, Default::Iface);
    if (storedIface.isEmpty())
        storedIface = Default::Iface;
    // Kept as an index for on_RestoreAP_clicked(). It stays valid because this box is not cleared
    // or refilled afterwards.
    m_proposedIface = proposeInterface(ui->Iface, GetWirelessInterface(), storedIface);

    // Where no country is stored yet, the system's territory is proposed.
    m_proposedCountry = Countries::proposed(QLocale::system(), Countries::codes());
    const QString country = Countries::normalise(store.string(Key::CountryCode, m_proposedCountry));
    const QString channel = store.string(Key::Channels, Default::Channels);
    const QString mode = store.string(Key::TypeAP, Default::TypeAP);
    fillCountries(country);
    // The band is worked out with the stored channel and mode at hand, since the settings may hold
    // no band of their own.
    const RadioPlan::Band band = RadioPlan::storedBand(store.string(Key::Band, QString()), channel, mode);
    askCard(country, RadioPlan::bandValue(band), mode,
            RadioPlan::storedChannel(channel) == 0 ? QStringLiteral("0") : channel.trimmed(),
            QString::number(RadioPlan::storedWidth(store.string(Key::Width, QString()), mode)));
    QStringList protectionValues, protectionTexts;
    // The item is looked for with both the values set in the constructor and the names the list
    // shows.
    for (int i = 0; i < ui->Protection->count(); ++i) {
        protectionValues.append(ui->Protection->itemData(i).toString());
        protectionTexts.append(ui->Protection->itemText(i));
    }
    ui->Protection->setCurrentIndex(OptionsLogic::protectionItem(protectionValues, protectionTexts,
                                                                 store.string(Key::Protection, Default::Protection)));

    ui->IP_CLIENT1->setText(store.string(Key::IpClient1, Default::IpClient1));
    ui->IP_CLIENT2->setText(store.string(Key::IpClient2, Default::IpClient2Options));
    ui->ip_time->setCurrentIndex(
        OptionsLogic::leaseTimeItem(store.integer(Key::IpTime, Default::IpTime), ui->ip_time->count()));
    ui->UseGoogle->setChecked(store.boolean(Key::UseOpenDNS, Default::UseOpenDNS));

    ui->Isolate->setChecked(store.boolean(Key::Isolate, Default::Isolate));
    ui->MaxClients->setValue(store.integer(Key::MaxClients, Default::MaxClients));
    loadBlocked();

    QString storedInternet = store.string(Key::InternetIface, Default::InternetIface);
    if (storedInternet.isEmpty())
        storedInternet = Default::InternetIface;
    m_proposedInternetIface = proposeInterface(ui->Internet_iface, GetWiredInterface(), storedInternet);

    // Where nothing is stored yet: on where the Internet interface has IPv6
    // itself, and a network chosen at random (stored by the Save).
    ui->Ipv6->setChecked(store.contains(Key::Ipv6) ? store.boolean(Key::Ipv6, Default::Ipv6) : ipv6Proposed());
    ui->Ipv6Prefix->setText(store.contains(Key::Ipv6Prefix) ? store.string(Key::Ipv6Prefix)
                                                            : ClientIpv6::randomUlaPrefix());
    // toggled() is signalled only on a change, so a box that was already in the loaded state would
    // leave the field's enabling as the form has it.
    ui->Ipv6Prefix->setEnabled(ui->Ipv6->isChecked());
}

// Judges the interface the box shows now, stored or not. Both load() and the DHCP reset therefore
// select the interface before they ask.
bool OptionsWindow::ipv6Proposed() const
{
    return Ipv6Routes::hasDefaultRoute(ui->Internet_iface->currentText());
}

// Rebuilds the list from the store, not from what was shown, and swaps it with the note for an
// empty list. No item is selected after the refill, hence the disabled button.
void OptionsWindow::loadBlocked()
{
    const QStringList blocked = Masks::readClientRules(SettingsStore()).blocked;
    ui->BlockedList->clear();
    ui->BlockedList->addItems(blocked);
    ui->BlockedList->setVisible(!blocked.isEmpty());
    ui->NoBlocked->setVisible(blocked.isEmpty());
    ui->LetBack->setEnabled(false);
}

// Hands the finished line to whoever listens to toMainLog; it writes to no file itself. With no
// listener the line is lost, which is why WriteConfig() treats its notes differently.
void OptionsWindow::log(const QString &message, bool error)
{
    emit toMainLog(EventLog::lineNow(tr("Options"), message, error ? EventLog::Type::Error : EventLog::Type::Success));
}

// True only for the OK button. Cancel is the default and also what Escape gives, so a stray key
// press resets nothing.
bool OptionsWindow::confirmReset()
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setText(tr("Сброс данных"));
    box.setInformativeText(tr("Внимание! Все настройки будут сброшены до первоначальных. Продолжить?"));
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    box.button(QMessageBox::Ok)->setText(tr("OK"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

// This tab has no checks and no daemon file, so the Save has no way to refuse and returns nothing.
// The inner braces end the store's life before the box blocks.
void OptionsWindow::on_ProgSave_clicked()
{
    {
        SettingsStore store;
        store.setValue(Settings::Key::UpdateTraffic, ui->UpdateTraffic->value());
        // The positions of the items are stored for the language and the closing choice.
        // Reordering either list in the form would change what existing settings mean.
        store.setValue(Settings::Key::Language, ui->Language->currentIndex());
        store.setValue(Settings::Key::ClientsUpdateTime, ui->ClientPriceUpdate->value());
        store.setValue(Settings::Key::CloseToTray, ui->CloseToTray->currentIndex());
        store.setValue(Settings::Key::StartActive, ui->StartActive->isChecked());
    }
    markSaved(Tab::Program);
    log(tr("Programm settings succesfully update."));
    showBox(QMessageBox::Information, tr("Настройки успешно обновлены"),
            tr("Изменения вступят в силу после перезапуска приложения."));
}

// Returns false in all cases, so that a Save can log, show and leave in one return statement. The
// reason also stays in m_lastError, which is how a caller that suppressed the box can still get
// it.
bool OptionsWindow::refuseSave(const QString &title, const QString &why, bool nomesseage)
{
    m_lastError = why;
    log(why, true);
    if (!nomesseage)
        showBox(QMessageBox::Warning, title, why);
    return false;
}

// True means stored and hostapd's file written. False has two meanings: a check refused and
// nothing was stored, or the settings were stored and the file could not be written. `nomesseage`
// suppresses the boxes but not the log lines.
bool OptionsWindow::on_APSave_clicked(bool nomesseage)
{
    using namespace Settings;
    // hostapd refuses a passphrase beyond 63 bytes and would not start: then
    // nothing of the tab is taken. One of the wrong length in characters is
    // dealt with below.
    const QString typed = ui->Password->text();
    const QString passphraseRefused = OptionsLogic::passphraseRefusal(typed, ui->Protection->currentData().toString());
    if (!passphraseRefused.isEmpty())
        return refuseSave(tr("The access point settings are not saved"), passphraseRefused, nomesseage);
    if (refusedByCheck(SettingsCheck::Scope::AccessPointTab, tr("The access point settings are not saved"), nomesseage))
        return false;
    bool passphraseKept = false;
    {
        // Read before anything is stored, because ifaceToStore() compares the shown interface with
        // the stored one. The fields have not changed since the check, so what is stored is what
        // was checked.
        const SettingsCheck::Values values = shownValues();
        SettingsStore store;
        store.setValue(Key::IpServer, values.address);
        store.setValue(Key::Mask, values.mask);
        store.setValue(Key::SSID, ui->SSID->text());
        store.setValue(Key::ShowSSID, checkState(ui->ShowSSID));
        store.setValue(Key::Drive, ui->driver->currentText());
        store.setValue(Key::Iface, values.iface);
        store.setValue(Key::Channels, chosenChannel());
        store.setValue(Key::CountryCode, chosenCountry());
        store.setValue(Key::TypeAP, ui->TypeAP->currentText());
        store.setValue(Key::Band, RadioPlan::bandValue(chosenBand()));
        store.setValue(Key::Width, chosenValue(ui->Width));
        store.setValue(Key::Protection, ui->Protection->currentData().toString());

        // A passphrase of the wrong length is not taken: the stored one stays
        // (and is written, so the key is present after the first start).
        if (OptionsLogic::passphraseFits(typed)) {
            // Stored exactly as typed: spaces at either end are part of a passphrase.
            store.setValue(Key::Password, typed);
        } else {
            // With a passphrase of 5 characters, outside the 8 to 16 named in the box below, the
            // rest of the tab is still saved. The old passphrase is written back and returns to
            // the field, and the user is told after the store is closed.
            store.setValue(Key::Password, store.string(Key::Password, Default::password()));
            passphraseKept = true;
        }
        ui->Password->setText(store.string(Key::Password, Default::password()));
        // The fields show what is stored.
        ui->IP_SERVER->setText(values.address);
        ui->MASKA->setText(values.mask);
    }
    // Must follow the rewriting of the fields. A snapshot taken earlier would hold the text as
    // typed, and the tab would count as edited right after its Save.
    markSaved(Tab::AccessPoint);
    if (passphraseKept && !nomesseage)
        showBox(QMessageBox::Warning, tr("The password is not changed"),
                tr("The password must have 8 to 16 characters. The previous password is kept."));
    // Comes last because WriteConfig() reads the settings from a store of its own, not from the
    // fields.
    return WriteConfig(Masks::Hostapd, nomesseage);
}

// Returns as on_APSave_clicked() does: false can also mean that the settings were stored but
// dnsmasq's file could not be written.
bool OptionsWindow::on_DHCPSave_clicked(bool nomesseage)
{
    using namespace Settings;
    // A lease time typed into the list is none dnsmasq's file can take.
    const QStringList leaseTimes = itemTexts(ui->ip_time).mid(0, OptionsLogic::leaseTimeCount);
    const int leaseTime = OptionsLogic::leaseTimeIndex(leaseTimes, ui->ip_time->currentText());
    if (leaseTime < 0)
        return refuseSave(tr("The DHCP settings are not saved"),
                          tr("The lease time \"%1\" is not one the access point knows. Choose one of these: %2. "
                             "Nothing of this tab was saved.")
                              .arg(ui->ip_time->currentText(), leaseTimes.join(QStringLiteral(", "))),
                          nomesseage);
    if (refusedByCheck(SettingsCheck::Scope::DhcpTab, tr("The DHCP settings are not saved"), nomesseage))
        return false;
    {
        const SettingsCheck::Values values = shownValues();
        SettingsStore store;
        store.setValue(Key::IpClient1, values.rangeStart);
        store.setValue(Key::IpClient2, values.rangeEnd);
        store.setValue(Key::InternetIface, values.internetIface);
        // The position in the list is stored, not the text, so the order of the lease times in the
        // form must stay fixed.
        store.setValue(Key::IpTime, leaseTime);
        store.setValue(Key::UseOpenDNS, checkState(ui->UseGoogle));
        store.setValue(Key::Ipv6, values.ipv6);
        // Off, a network that is none leaves the stored one as it is.
        const QString prefix = SettingsCheck::ipv6Prefix(values.ipv6Prefix);
        if (!prefix.isEmpty())
            store.setValue(Key::Ipv6Prefix, prefix);
        ui->IP_CLIENT1->setText(values.rangeStart);
        ui->IP_CLIENT2->setText(values.rangeEnd);
        // Read back from the store, so that a network that was not taken gives way to the stored
        // one. The typed text is passed as the default for a store that has none.
        ui->Ipv6Prefix->setText(store.string(Key::Ipv6Prefix, values.ipv6Prefix));
    }
    markSaved(Tab::Dhcp);
    return WriteConfig(Masks::Dnsmasq, nomesseage);
}

// Nothing is checked, so the values are stored in every case and the result only tells whether
// hostapd's file could be written.
bool OptionsWindow::on_ClientsSave_clicked(bool nomesseage)
{
    {
        SettingsStore store;
        store.setValue(Settings::Key::Isolate, ui->Isolate->isChecked());
        store.setValue(Settings::Key::MaxClients, ui->MaxClients->value());
    }
    // Placed before the file is written: the tab counts as saved even if that write fails.
    markSaved(Tab::Clients);
    // The rules are lines of hostapd's file.
    return WriteConfig(Masks::Hostapd, nomesseage);
}

// interfaceToStore() gets the shown text together with the stored name, or the default for an
// empty one, and decides which of them is to be stored. It depends on the store's present content,
// so it must be asked before the key is rewritten.
QString OptionsWindow::ifaceToStore() const
{
    const QString stored = SettingsStore().string(Settings::Key::Iface, Settings::Default::Iface);
    return OptionsLogic::interfaceToStore(ui->Iface->currentText(),
                                          stored.isEmpty() ? Settings::Default::Iface : stored);
}

QString OptionsWindow::internetIfaceToStore() const
{
    const QString stored = SettingsStore().string(Settings::Key::InternetIface, Settings::Default::InternetIface);
    return OptionsLogic::interfaceToStore(ui->Internet_iface->currentText(),
                                          stored.isEmpty() ? Settings::Default::InternetIface : stored);
}

// The one reading of the fields used both by refusedByCheck() and by the Saves. A conversion added
// here applies to the check and to the stored value alike; one added in a Save would store
// something unchecked.
SettingsCheck::Values OptionsWindow::shownValues() const
{
    SettingsCheck::Values values;
    values.ssid = ui->SSID->text();
    values.country = chosenCountry();
    values.iface = ifaceToStore();
    values.internetIface = internetIfaceToStore();
    // The input masks let a number have leading zeros, which the tools
    // would not read: the address is stored as they read it.
    values.address = SettingsCheck::typedAddress(ui->IP_SERVER->text());
    values.mask = SettingsCheck::typedAddress(ui->MASKA->text());
    values.rangeStart = SettingsCheck::typedAddress(ui->IP_CLIENT1->text());
    values.rangeEnd = SettingsCheck::typedAddress(ui->IP_CLIENT2->text());
    values.ipv6 = ui->Ipv6->isChecked();
    values.ipv6Prefix = ui->Ipv6Prefix->text();
    return values;
}

// True means refused, the opposite sense of refuseSave(). The host's facts are read anew for each
// call, and `scope` limits the check to the tab being saved, so a problem on another tab does not
// block this one.
bool OptionsWindow::refusedByCheck(SettingsCheck::Scope scope, const QString &title, bool nomesseage)
{
    const QList<SettingsCheck::Problem> problems =
        SettingsCheck::check(shownValues(), SettingsCheck::hostFacts(), scope);
    if (problems.isEmpty())
        return false;
    QStringList texts;
    // The problems are reported together, so the user can correct them in one go.
    for (const SettingsCheck::Problem &problem : problems)
        texts.append(problem.text);
    // One line for the log, as the other refusals.
    texts.append(tr("Nothing of this tab was saved."));
    refuseSave(title, texts.join(QLatin1Char(' ')), nomesseage);
    return true;
}

// The tab's fields as texts, for comparison with an earlier call. A field that a Save stores must
// also be listed here, or closing the window would drop an edit of it without asking. The blocked
// devices are absent because letting one back is stored at once.
QStringList OptionsWindow::fieldsOf(Tab tab) const
{
    const auto number = [](int value) { return QString::number(value); };
    switch (tab) {
    case Tab::Program:
        return {number(ui->UpdateTraffic->value()), number(ui->Language->currentIndex()),
                number(ui->ClientPriceUpdate->value()), number(ui->CloseToTray->currentIndex()),
                number(ui->StartActive->isChecked())};
    case Tab::AccessPoint:
        return {ui->IP_SERVER->text(),
                ui->MASKA->text(),
                ui->SSID->text(),
                number(checkState(ui->ShowSSID)),
                ui->Password->text(),
                ui->driver->currentText(),
                ui->Iface->currentText(),
                chosenChannel(),
                chosenCountry(),
                ui->TypeAP->currentText(),
                RadioPlan::bandValue(chosenBand()),
                chosenValue(ui->Width),
                ui->Protection->currentData().toString()};
    case Tab::Clients:
        return {number(ui->Isolate->isChecked()), number(ui->MaxClients->value())};
    case Tab::Dhcp:
        return {ui->IP_CLIENT1->text(),
                ui->IP_CLIENT2->text(),
                ui->Internet_iface->currentText(),
                ui->ip_time->currentText(),
                number(checkState(ui->UseGoogle)),
                number(ui->Ipv6->isChecked()),
                ui->Ipv6Prefix->text()};
    }
    return {};
}

// Takes the present fields as the saved state. Call it only when they show what the store holds.
// The tab's enum value is the index into m_saved.
void OptionsWindow::markSaved(Tab tab)
{
    m_saved[int(tab)] = fieldsOf(tab);
}

// Compares contents, not events: a field changed and then changed back is no edit.
QList<OptionsWindow::Tab> OptionsWindow::editedTabs() const
{
    QList<Tab> edited;
    for (Tab tab : {Tab::Program, Tab::AccessPoint, Tab::Clients, Tab::Dhcp}) {
        if (fieldsOf(tab) != m_saved.at(int(tab)))
            edited.append(tab);
    }
    return edited;
}

QWidget *OptionsWindow::pageOf(Tab tab) const
{
    switch (tab) {
    case Tab::Program:
        return ui->programm;
    case Tab::AccessPoint:
        return ui->ap;
    case Tab::Clients:
        return ui->clients;
    case Tab::Dhcp:
        return ui->dhcp;
    }
    return nullptr;
}

// The result of a Save cannot be passed on, as false also covers a file that could not be written.
// The snapshot tells the cases apart: a refused Save leaves before markSaved(), so the tab is
// still edited; a failed write comes after it, so the tab is not.
bool OptionsWindow::saveTab(Tab tab)
{
    switch (tab) {
    case Tab::Program:
        on_ProgSave_clicked();
        return true;
    case Tab::AccessPoint:
        on_APSave_clicked(false);
        break;
    case Tab::Clients:
        on_ClientsSave_clicked(false);
        break;
    case Tab::Dhcp:
        on_DHCPSave_clicked(false);
        break;
    }
    // Stored, even where the daemon's file could not be written (its box said so).
    return !editedTabs().contains(tab);
}

// True when the window may close: nothing was edited, the user discards the edits, or the edited
// tabs were all stored.
bool OptionsWindow::confirmClose()
{
    const QList<Tab> edited = editedTabs();
    if (edited.isEmpty())
        return true;
    // The titles come from the tab bar, so the question uses the words the user sees there.
    QStringList titles;
    for (Tab tab : edited)
        titles.append(ui->tabWidget->tabText(ui->tabWidget->indexOf(pageOf(tab))));
    QMessageBox box;
    box.setIcon(QMessageBox::Question);
    box.setText(tr("Save the changes?"));
    box.setInformativeText(
        tr("What is changed on these tabs is not saved yet: %1.").arg(titles.join(QStringLiteral(", "))));
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.button(QMessageBox::Save)->setText(tr("Save"));
    box.button(QMessageBox::Discard)->setText(tr("Discard"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Discard)
        return true;
    // Whatever is neither Discard nor Save, Escape included, keeps the window open with its edits.
    if (answer != QMessageBox::Save)
        return false;
    // Tab by tab, through each Save's checks; the first that stores nothing
    // is shown and the window stays.
    for (Tab tab : edited) {
        // Tabs stored before a refusal stay stored. With the access point and DHCP tabs edited and
        // DHCP refused, the access point's changes are kept, the DHCP page comes to the front, and
        // the next close asks about DHCP alone.
        if (!saveTab(tab)) {
            ui->tabWidget->setCurrentWidget(pageOf(tab));
            return false;
        }
    }
    return true;
}

// QDialog leads both Escape and the window's close button here, so this one override guards both
// ways out.
void OptionsWindow::reject()
{
    if (confirmClose())
        QDialog::reject();
}

void OptionsWindow::on_LetBack_clicked()
{
    const QList<QListWidgetItem *> selected = ui->BlockedList->selectedItems();
    if (selected.isEmpty())
        return;
    const QString mac = selected.first()->text();
    // A listener to this signal takes over the whole job, so the settings are not touched here. It
    // has to call letBackEnded() when it is done, or the list stays as it was.
    if (isSignalConnected(QMetaMethod::fromSignal(&OptionsWindow::letBackRequested))) {
        // The list is read again at letBackEnded().
        ui->LetBack->setEnabled(false);
        emit letBackRequested(mac);
        return;
    }
    // On its own the window reaches no running hostapd: the settings and the
    // deny file it reads when it starts.
    SettingsStore store;
    // Read again from the store, so that the shortened list is based on the stored rules and not
    // on what the window showed when it was filled.
    QStringList blocked = Masks::readClientRules(store).blocked;
    blocked.removeAll(mac);
    QString error;
    if (GeneratedFiles::storeBlocked(store, blocked, &error))
        log(tr("%1 is let back in: the access point takes it back when it starts again.").arg(mac));
    else
        log(tr("%1 is off the blocked list, but: %2").arg(mac, error), true);
    // Done after success and failure alike, so the list shows what the store really holds.
    loadBlocked();
}

// Called at the end of the work asked for by letBackRequested(), whatever its outcome: the reread
// list shows whether the device is gone from it.
void OptionsWindow::letBackEnded()
{
    loadBlocked();
}

// Builds the daemon's file from the stored settings, so edits not yet saved do not enter it. The
// outcome goes to the log in both cases and to a box unless suppressed; m_lastError holds the
// reason after a failure and is empty after success.
bool OptionsWindow::WriteConfig(Masks::Kind type, bool nomesseage)
{
    const bool hostapd = type == Masks::Hostapd;
    QString error;
    // Where a file found there went, for the log and the box below.
    QStringList notes;
    // Gathers the lines while the file is written, so that they can be both logged and shown in
    // the box of success. Their type is dropped; they are logged as information.
    const auto collect = [&notes](EventLog::Type, const QString &line) { notes.append(line); };
    if (!GeneratedFiles::write(hostapd ? Masks::Hostapd : Masks::Dnsmasq, SettingsStore(), collect, &error)) {
        m_lastError = error;
        const QString message = hostapd ? tr("Hostapd config could not be written: %1").arg(error)
                                        : tr("DNSMASQ config could not be written: %1").arg(error);
        log(message, true);
        if (!nomesseage)
            showBox(QMessageBox::Critical, tr("The configuration file is not updated"), message);
        return false;
    }
    m_lastError.clear();
    const QString kept = notes.join(QLatin1Char('\n'));
    for (const QString &note : notes) {
        const QString line = EventLog::lineNow(tr("Options"), note, EventLog::Type::Info);
        // The first start listens to none of this window's lines, but where
        // the file found there went must reach the log all the same.
        if (isSignalConnected(QMetaMethod::fromSignal(&OptionsWindow::toMainLog)))
            emit toMainLog(line);
        else
            EventLog::append(EventLog::logRoot, QDate::currentDate(), line);
    }
    log(hostapd ? tr("Hostapd config succesfully update.") : tr("DNSMASQ config succesfully update."));
    if (!nomesseage) {
        QString informative = hostapd ? tr("Настройки Hostapd успешно сохранены. Для вступления их в силу, пожалуйста, "
                                           "перезапустите точку доступа.")
                                      : tr("Настройки DHCP успешно сохранены. Для вступления их в силу, пожалуйста, "
                                           "перезапустите точку доступа.");
        if (!kept.isEmpty())
            informative += QStringLiteral("\n\n") + kept;
        showBox(QMessageBox::Information, tr("Конфигурационный файл обновлён"), informative);
    }
    return true;
}

// Sets the fields and then runs the ordinary Save, so the defaults are stored the same way as
// typed values and the snapshot follows.
void OptionsWindow::on_RestoreProg_clicked()
{
    if (!confirmReset())
        return;
    ui->UpdateTraffic->setValue(Settings::Default::UpdateTraffic);
    ui->Language->setCurrentIndex(0);
    ui->ClientPriceUpdate->setValue(Settings::Default::ClientsUpdateTime);
    ui->CloseToTray->setCurrentIndex(Settings::Default::CloseToTray);
    ui->StartActive->setChecked(Settings::Default::StartActive);
    log(tr("Programm settings set to default."));
    on_ProgSave_clicked();
}

// The defaults pass through the same checks as typed values. If the Save refuses them, the fields
// show the defaults while the store keeps its old settings, and the tab counts as edited.
void OptionsWindow::on_RestoreAP_clicked()
{
    if (!confirmReset())
        return;
    ui->IP_SERVER->setText(Settings::Default::IpServer);
    ui->MASKA->setText(Settings::Default::Mask);
    // The reset's own name, different from the loading default on purpose:
    // start-up treats this one as "never chosen".
    ui->SSID->setText(QStringLiteral("MyWiFi_AP"));
    ui->ShowSSID->setChecked(false);
    // The card is asked once, below, for the driver, interface and country.
    m_filling = true;
    ui->driver->setCurrentIndex(0);
    // The interface the window proposed when it opened.
    ui->Iface->setCurrentIndex(m_proposedIface);
    fillCountries(m_proposedCountry);
    // Released before askCard(), which sets and clears the flag itself.
    m_filling = false;
    // The first mode of 2.4 GHz.
    askCard(chosenCountry(), RadioPlan::bandValue(RadioPlan::Band::Ghz24), QString(), Settings::Default::Channels,
            QStringLiteral("20"));
    ui->Protection->setCurrentIndex(0);
    ui->Password->setText(Settings::Default::password());
    log(tr("Hostapd settings set to default."));
    on_APSave_clicked(false);
}

void OptionsWindow::on_RestoreDHCP_clicked()
{
    if (!confirmReset())
        return;
    ui->IP_CLIENT1->setText(Settings::Default::IpClient1);
    ui->IP_CLIENT2->setText(Settings::Default::IpClient2Options);
    // Has to come before the IPv6 proposal below, which looks at the interface selected here.
    ui->Internet_iface->setCurrentIndex(m_proposedInternetIface);
    ui->ip_time->setCurrentIndex(Settings::Default::IpTime);
    ui->UseGoogle->setChecked(true);
    // The network stays: clients know it.
    ui->Ipv6->setChecked(ipv6Proposed());
    log(tr("DNSMASQ settings set to default."));
    on_DHCPSave_clicked(false);
}

// Runs through the ordinary Save, so hostapd's file is rewritten with the default rules as well.
void OptionsWindow::on_RestoreClients_clicked()
{
    if (!confirmReset())
        return;
    // The blocked devices stay: each is let back in on its own.
    ui->Isolate->setChecked(Settings::Default::Isolate);
    ui->MaxClients->setValue(Settings::Default::MaxClients);
    log(tr("Client settings set to default."));
    on_ClientsSave_clicked(false);
}

QString OptionsWindow::chosenCountry() const
{
    return Countries::normalise(chosenValue(ui->CountryCode));
}

// The value, not the shown text: automatic selection gives "0" in whatever language it is shown.
QString OptionsWindow::chosenChannel() const
{
    return chosenValue(ui->Channels);
}

// Anything but the value "5", including an empty list, counts as 2.4 GHz, so callers get a usable
// band in every state of the box.
RadioPlan::Band OptionsWindow::chosenBand() const
{
    return ui->Band->currentData().toString() == QLatin1String("5") ? RadioPlan::Band::Ghz5 : RadioPlan::Band::Ghz24;
}

// The present choices are handed back in, so they survive a change of card where possible. A
// channel or width the new card lacks stays as an extra item; a mode it lacks gives way to the
// first one listed.
void OptionsWindow::askCardAgain()
{
    if (!m_filling)
        askCard(chosenCountry(), RadioPlan::bandValue(chosenBand()), ui->TypeAP->currentText(), chosenChannel(),
                chosenValue(ui->Width));
}

// Gathers the facts for the shown interface and driver, then fills the lists from them. The order
// is fixed: modes and channels read the band box, and widths read the band, mode and channel
// boxes.
void OptionsWindow::askCard(const QString &country, const QString &band, const QString &mode, const QString &channel,
                            const QString &width)
{
    m_radio = m_gather(ui->Iface->currentText(), ui->driver->currentText(), country);
    // Stops the fill functions from going on to the next list themselves, so the values passed in
    // are used. It also makes fillWidths() keep a width the card lacks instead of taking the last
    // one listed.
    m_filling = true;
    fillBands(band);
    fillModes(mode);
    fillChannels(channel);
    fillWidths(width);
    m_filling = false;
    showCard();
}

// Shows the name followed by the code in brackets, and stores the code. The choice is not
// signalled, so the caller must see to the card's facts and the dependent lists.
void OptionsWindow::fillCountries(const QString &selected)
{
    QList<QPair<QString, QString>> items;
    for (const auto &country : Countries::list(Countries::currentLanguage()))
        items.append({tr("%1 (%2)").arg(country.second, country.first), country.first});
    refill(ui->CountryCode, items, selected);
}

void OptionsWindow::fillBands(const QString &selected)
{
    QList<QPair<QString, QString>> items;
    for (RadioPlan::Band band : RadioPlan::bands(m_radio))
        items.append({RadioPlan::bandName(band), RadioPlan::bandValue(band)});
    // The former state is remembered, not simply cleared afterwards: within askCard() the flag
    // must still be set when this function returns.
    const bool was = m_filling;
    m_filling = true;
    refill(ui->Band, items, selected);
    // A band of the stored settings the card lacks shows by its name.
    if (ui->Band->currentData().toString() == ui->Band->currentText() && !items.isEmpty()) {
        // With "5" stored and a card that lists only 2.4 GHz, refill() has appended an item
        // showing "5". It gets the band's name as its text, while its value stays "5", so
        // chosenBand() still gives 5 GHz.
        const RadioPlan::Band band = selected == QLatin1String("5") ? RadioPlan::Band::Ghz5 : RadioPlan::Band::Ghz24;
        ui->Band->setItemText(ui->Band->currentIndex(), RadioPlan::bandName(band));
    }
    m_filling = was;
    // Reached with the flag off when the country changes: the other lists then have to follow the
    // new band list here. The channels bring the widths with them.
    if (!m_filling) {
        fillModes(ui->TypeAP->currentText());
        fillChannels(chosenChannel());
    }
}

// Leaves the widths alone although they depend on the mode; its callers go on to the channels or
// widths afterwards.
void OptionsWindow::fillModes(const QString &selected)
{
    QList<QPair<QString, QString>> items;
    for (const QString &mode : RadioPlan::modes(m_radio, chosenBand()))
        items.append({mode, mode});
    // A mode the band does not have selects the first, as an unknown one always did.
    refill(ui->TypeAP, items, selected, false);
}

// Automatic selection is put first in every case, so item 0 is the one to disable below. A
// selected channel that the rules do not list stays visible as an extra item.
void OptionsWindow::fillChannels(const QString &selected)
{
    QList<QPair<QString, QString>> items;
    const bool survey = RadioPlan::autoChannel(m_radio);
    items.append({survey ? tr("Auto") : tr("Auto (the card's driver cannot survey channels)"), QStringLiteral("0")});
    for (int channel : RadioPlan::channels(m_radio, chosenBand()))
        items.append({QString::number(channel), QString::number(channel)});
    const bool was = m_filling;
    m_filling = true;
    refill(ui->Channels, items, selected);
    if (!survey) {
        // Offered, so that users learn why it is missing, but not choosable.
        if (auto *model = qobject_cast<QStandardItemModel *>(ui->Channels->model())) {
            // Repeated after each refill, because clearing the box removed the disabled item.
            // Disabling bars the user's choice only: a stored "0" can still be selected by code
            // and shown.
            if (QStandardItem *item = model->item(0))
                item->setEnabled(false);
        }
    }
    m_filling = was;
    if (!m_filling)
        fillWidths(chosenValue(ui->Width));
}

void OptionsWindow::fillWidths(const QString &selected)
{
    QList<QPair<QString, QString>> items;
    // A channel that cannot be read may come back negative; it is passed on as 0, like automatic
    // selection.
    const int channel = RadioPlan::storedChannel(chosenChannel());
    for (int width : RadioPlan::widths(m_radio, chosenBand(), ui->TypeAP->currentText(), qMax(channel, 0)))
        items.append({tr("%1 MHz").arg(width), QString::number(width)});
    // A width the list no longer holds gives way to the widest it holds.
    QString choice = selected;
    bool held = false;
    for (const auto &item : items)
        held = held || item.second == choice;
    // With 20 and 40 listed and 80 selected, a change made by the user ends at 40, the last item.
    // While the lists are being loaded, 80 is kept and appended by refill(), so a stored width
    // does not change unseen.
    if (!held && !m_filling)
        choice = items.isEmpty() ? QString() : items.last().second;
    refill(ui->Width, items, choice);
    // An item appended by refill() shows its bare value, such as "80"; it gets the unit like the
    // others. Its value stays the plain number that is stored.
    if (ui->Width->currentData().toString() == ui->Width->currentText())
        ui->Width->setItemText(ui->Width->currentIndex(), tr("%1 MHz").arg(choice));
}

// Uses the gathered facts, interface, driver and country, so it runs after one of these has
// changed. The band, mode, channel and width have no part in it, and their handlers do not call
// it.
void OptionsWindow::showCard()
{
    const QString language = Countries::currentLanguage();
    const auto rows = CardSummary::rows(m_radio, ui->Iface->currentText(), ui->driver->currentText(), chosenCountry(),
                                        [&language](const QString &code) { return Countries::name(code, language); });
    ui->CardInfo->setHtml(CardSummary::html(rows));
}
