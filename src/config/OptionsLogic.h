#pragma once

#include <QString>
#include <QStringList>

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
// The lease times the dnsmasq file knows: the first items of the list.
inline constexpr int leaseTimeCount = 6;
// The lease time a shown text stands for: the index of the first of the
// first leaseTimeCount `items` whose text it is (blanks around it aside);
// -1 when it is none of them (a text typed into the list).
int leaseTimeIndex(const QStringList &items, const QString &shown);

// The values the protection list stores, by item: "WPA3" (shown as
// "WPA/WPA2"), "None", "WPA3-SAE", "WPA2/WPA3".
QStringList protectionValues();
// The item that shows a stored protection: the item whose value it is; else
// the item whose shown text it is (files written while the list stored its
// shown, possibly translated, text); else the first item.
int protectionItem(const QStringList &values, const QStringList &shown, const QString &stored);

// A passphrase the access point accepts: 8 to 16 characters.
bool passphraseFits(const QString &passphrase);
// hostapd's bound on a passphrase: 8 to 63 bytes of UTF-8.
inline constexpr int maxPassphraseBytes = 63;
// Whether the passphrase's UTF-8 form is 8 to maxPassphraseBytes bytes long.
bool passphraseBytesFit(const QString &passphrase);
// Whether a stored protection hands the passphrase to hostapd: the WPA ones,
// not "None" (nor WEP, whose key has rules of its own).
bool usesPassphrase(const QString &protection);
// Why the access point's settings are not taken with this passphrase and
// protection: one the right length in characters but beyond hostapd's bytes,
// which hostapd would refuse at its start. Empty when they may be taken (a
// passphrase of the wrong length in characters has a rule of its own).
QString passphraseRefusal(const QString &passphrase, const QString &protection);
// A WEP key hostapd and the radios take (Masks::isWepTextKey, isWepHexKey,
// isQuotedWepKey): 5, 13 or 16 characters of printable ASCII, the same in
// double quotes, or 10, 26 or 32 hex digits.
bool wepKeyFits(const QString &key);

// How an interface list offers an interface: the detected one is appended
// (even when listed already) and selected; when none was detected the stored
// one is selected, appended only when it is not listed. Returns the index to
// select; `items` gets the appended name.
int proposeInterface(QStringList *items, const QString &detected, const QString &stored);

// The interface name a save stores: what the list shows, or the stored one
// when the list shows nothing.
QString interfaceToStore(const QString &shown, const QString &stored);

} // namespace OptionsLogic
