/*
 * Maps stored settings to list positions and back, and checks keys and passphrases before a save.
 * The functions keep no state; only proposeInterface changes an argument, the list it is given.
 * Results are plain indexes, so they hold only while the caller's lists keep the same order.
 */
#include "config/OptionsLogic.h"

#include "config/Masks.h"
#include "settings/Settings.h"

#include <QCoreApplication>

namespace OptionsLogic {

int matchingItem(const QStringList &items, const QString &value)
{
    int match = -1;
    for (int i = 0; i < items.size() && !items.at(i).isEmpty(); ++i) {
        // No break here, so a later duplicate wins: "b" in {"a", "b", "b"} gives 2. An empty value
        // gives -1, because the loop ends before comparing an empty item.
        if (items.at(i) == value)
            match = i;
    }
    return match;
}

int languageItem(int stored)
{
    return stored == 0 || stored == 1 || stored == 3 ? stored : 2;
}

int leaseTimeItem(int stored, int itemCount)
{
    return stored >= 0 && stored < itemCount ? stored : Settings::Default::IpTime;
}

int leaseTimeIndex(const QStringList &items, const QString &shown)
{
    const QString text = shown.trimmed();
    // Keeps at() in range for a list shorter than leaseTimeCount.
    const int count = int(qMin(items.size(), qsizetype(leaseTimeCount)));
    for (int i = 0; i < count; ++i) {
        if (!text.isEmpty() && items.at(i) == text)
            return i;
    }
    return -1;
}

QStringList protectionValues()
{
    // protectionItem returns positions in this list, so its order must match the shown texts.
    return {Masks::Protection::WpaWpa2, Masks::Protection::None, Masks::Protection::Sae, Masks::Protection::Wpa2Wpa3};
}

int protectionItem(const QStringList &values, const QStringList &shown, const QString &stored)
{
    // Values go first, so a shown text that equals another item's value cannot win.
    const int byValue = int(values.indexOf(stored));
    if (byValue >= 0)
        return byValue;
    const int byText = matchingItem(shown, stored);
    return byText >= 0 ? byText : 0;
}

bool passphraseFits(const QString &passphrase)
{
    // Characters as the user sees them, not UTF-16 units.
    const qsizetype length = passphrase.toUcs4().size();
    return length >= 8 && length <= 16;
}

bool passphraseBytesFit(const QString &passphrase)
{
    const qsizetype bytes = passphrase.toUtf8().size();
    return bytes >= 8 && bytes <= maxPassphraseBytes;
}

QString passphraseRefusal(const QString &passphrase, const QString &protection)
{
    // At 8 to 16 characters only the upper byte bound can fail: sixteen 4-byte emoji take 64 bytes
    // and are refused, fifteen take 60 and pass.
    if (!passphraseFits(passphrase) || !usesPassphrase(protection) || passphraseBytesFit(passphrase))
        return QString();
    return QCoreApplication::translate("OptionsWindow",
                                       "The password must take 8 to 63 bytes; this one takes %1. A Latin letter, a "
                                       "digit or a sign takes one byte, other characters take 2 to 4 (a Cyrillic "
                                       "letter 2, a Chinese character 3, an emoji 4). Nothing of this tab was saved.")
        .arg(passphrase.toUtf8().size());
}

bool usesPassphrase(const QString &protection)
{
    return protection == Masks::Protection::WpaWpa2 || protection == Masks::Protection::Sae
        || protection == Masks::Protection::Wpa2Wpa3;
}

bool wepKeyFits(const QString &key)
{
    return Masks::isWepTextKey(key) || Masks::isQuotedWepKey(key) || Masks::isWepHexKey(key);
}

int proposeInterface(QStringList *items, const QString &detected, const QString &stored)
{
    if (!detected.isEmpty()) {
        items->append(detected);
        return int(items->size() - 1);
    }
    // 0 is returned even for an empty list, where it names no item.
    if (stored.isEmpty())
        return 0;
    const int listed = int(items->indexOf(stored));
    if (listed >= 0)
        return listed;
    items->append(stored);
    return int(items->size() - 1);
}

QString interfaceToStore(const QString &shown, const QString &stored)
{
    // Trimming serves only the test; a name is returned with its blanks.
    return shown.trimmed().isEmpty() ? stored : shown;
}

} // namespace OptionsLogic
