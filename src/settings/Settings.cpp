#include "settings/Settings.h"

#include "BuildConfig.h"
#include "host/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>

namespace {

using Sentence = std::function<QString()>;

// What the whole process knows about refused stores and unshown warnings.
struct Registry {
    QMutex mutex;
    QSet<QString> reportedTopics;
    QList<Sentence> unshown;
    // Refused store paths, each with the values set during the run.
    QHash<QString, QHash<QString, QVariant>> refusedStores;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

QString storeKey(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isRefused(const QString &path)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.refusedStores.contains(storeKey(path));
}

QString refusedSentence(const QString &reason, const QString &path)
{
    return reason + QLatin1Char(' ')
         + QCoreApplication::translate("SettingsStore",
                                       "The settings are neither read from nor saved to %1: the program runs with "
                                       "its default settings, and changes last only until it closes.")
               .arg(path);
}

// Why the store at `path` may not be used, as a sentence to be worded when
// needed; an empty function when it may be used (a missing folder or file is
// fine: the first write creates them).
Sentence storeProblem(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    int error = 0;
    SafeFile::Refusal refusal = SafeFile::examineFolder(folder, &error);
    if (refusal != SafeFile::Refusal::None)
        return [=] { return refusedSentence(SafeFile::refusalText(refusal, folder, error), path); };
    refusal = SafeFile::examineFile(path, &error);
    if (refusal != SafeFile::Refusal::None)
        return [=] { return refusedSentence(SafeFile::refusalText(refusal, path, error), path); };
    if (SafeFile::sizeOf(path) > Settings::maxStoreBytes) {
        return [=] {
            return refusedSentence(QCoreApplication::translate("SettingsStore", "%1 is larger than 1 MiB.").arg(path),
                                   path);
        };
    }
    return {};
}

void refuse(const QString &path, const Sentence &sentence)
{
    const QString key = storeKey(path);
    {
        Registry &r = registry();
        const QMutexLocker lock(&r.mutex);
        if (!r.refusedStores.contains(key))
            r.refusedStores.insert(key, {});
    }
    Settings::warnOnce(QStringLiteral("settings store ") + key, sentence);
}

QVariant refusedValue(const QString &path, const QString &key, const QVariant &defaultValue)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.refusedStores.value(storeKey(path)).value(key, defaultValue);
}

bool refusedContains(const QString &path, const QString &key)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.refusedStores.value(storeKey(path)).contains(key);
}

// Applies `change` to the values kept in memory for a refused store.
template <typename Change>
void changeRefused(const QString &path, Change change)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    change(r.refusedStores[storeKey(path)]);
}

Sentence notNarrowed(const QString &path, int error)
{
    return [=] {
        return QCoreApplication::translate("SettingsStore", "The access rights of %1 could not be narrowed: %2.")
            .arg(path, qt_error_string(error));
    };
}

} // namespace

namespace Settings {

QString homeStorePath()
{
    return QDir::homePath() + QStringLiteral("/.Aeriso/Aeriso.conf");
}

bool ensurePrivateFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return true;
    QDir parent = info.absoluteDir();
    if (!parent.exists() && !QDir().mkpath(parent.absolutePath()))
        return false;
    // Created with its final mode in one step: there is no moment in which
    // the folder is open to others.
    return parent.mkdir(info.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
        || QFileInfo(path).isDir();
}

bool warnOnce(const QString &topic, const std::function<QString()> &sentence)
{
    {
        Registry &r = registry();
        const QMutexLocker lock(&r.mutex);
        if (r.reportedTopics.contains(topic))
            return false;
        r.reportedTopics.insert(topic);
        r.unshown.append(sentence);
    }
    qWarning().noquote() << sentence();
    return true;
}

QStringList takeWarnings()
{
    QList<Sentence> taken;
    {
        Registry &r = registry();
        const QMutexLocker lock(&r.mutex);
        taken.swap(r.unshown);
    }
    QStringList sentences;
    for (const Sentence &sentence : std::as_const(taken))
        sentences.append(sentence());
    return sentences;
}

CloseChoice closeChoice(int stored)
{
    switch (stored) {
    case int(CloseChoice::KeepInTray):
        return CloseChoice::KeepInTray;
    case int(CloseChoice::Exit):
        return CloseChoice::Exit;
    default:
        return CloseChoice::Ask;
    }
}

bool tightenModes(const QString &storePath, QString *warning)
{
    const QString folder = QFileInfo(storePath).absolutePath();
    QStringList sentences;
    const auto report = [&](const QString &topic, const Sentence &sentence) {
        warnOnce(topic, sentence);
        sentences.append(sentence());
    };

    int error = 0;
    // A refused folder or file is left exactly as it is.
    if (SafeFile::examineFolder(folder) == SafeFile::Refusal::None) {
        if (!SafeFile::narrowMode(folder, true, S_IRWXU, &error))
            report(QStringLiteral("narrow ") + folder, notNarrowed(folder, error));
        if (SafeFile::examineFile(storePath) == SafeFile::Refusal::None
            && !SafeFile::narrowMode(storePath, false, S_IRUSR | S_IWUSR, &error))
            report(QStringLiteral("narrow ") + storePath, notNarrowed(storePath, error));
    }
    if (const Sentence problem = storeProblem(storePath)) {
        refuse(storePath, problem);
        sentences.append(problem());
    }
    if (warning)
        *warning = sentences.join(QLatin1Char(' '));
    return sentences.isEmpty();
}

namespace Default {
QString password()
{
    return QStringLiteral(AERISO_DEFAULT_PASSPHRASE);
}
} // namespace Default

} // namespace Settings

SettingsStore::SettingsStore(const QString &path)
    : m_path(path)
{
    if (isRefused(path))
        return;
    // Checked before the toolkit opens anything: it would read a FIFO until a
    // writer comes, a link to /dev/zero until memory runs out, and write the
    // target of a link.
    if (const Sentence problem = storeProblem(path)) {
        refuse(path, problem);
        return;
    }
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::usesFile() const
{
    // An instance that has written keeps its file: the toolkit would write
    // its pending changes anyway when the instance goes.
    return m_settings && (m_prepared || !isRefused(m_path));
}

QVariant SettingsStore::value(const QString &key, const QVariant &defaultValue) const
{
    if (usesFile())
        return m_settings->value(key, defaultValue);
    return refusedValue(m_path, key, defaultValue);
}

QString SettingsStore::string(const QString &key, const QString &defaultValue) const
{
    return value(key, defaultValue).toString();
}

int SettingsStore::integer(const QString &key, int defaultValue) const
{
    // A value that is present but no integer reads as 0, not as the default.
    return value(key, defaultValue).toInt();
}

bool SettingsStore::boolean(const QString &key, bool defaultValue) const
{
    // Empty, "0" and "false" (any case) read as false, any other text as true;
    // a check box state stored as 2 reads as true.
    return value(key, defaultValue).toBool();
}

QStringList SettingsStore::stringList(const QString &key, const QStringList &defaultValue) const
{
    return value(key, defaultValue).toStringList();
}

QRect SettingsStore::rect(const QString &key) const
{
    const QVariant stored = value(key, QVariant());
    return stored.typeId() == QMetaType::QRect ? stored.toRect() : QRect();
}

bool SettingsStore::contains(const QString &key) const
{
    if (usesFile())
        return m_settings->contains(key);
    return refusedContains(m_path, key);
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    if (prepareForWrite())
        m_settings->setValue(key, value);
    else
        changeRefused(m_path, [&](QHash<QString, QVariant> &values) { values.insert(key, value); });
}

void SettingsStore::remove(const QString &key)
{
    if (prepareForWrite()) {
        m_settings->remove(key);
        return;
    }
    // As in the file: the key and every key below it.
    const QString prefix = key + QLatin1Char('/');
    changeRefused(m_path, [&](QHash<QString, QVariant> &values) {
        values.removeIf([&](const auto &entry) { return entry.key() == key || entry.key().startsWith(prefix); });
    });
}

void SettingsStore::clear()
{
    if (prepareForWrite())
        m_settings->clear();
    else
        changeRefused(m_path, [](QHash<QString, QVariant> &values) { values.clear(); });
}

void SettingsStore::sync()
{
    if (usesFile())
        m_settings->sync();
}

bool SettingsStore::prepareForWrite()
{
    if (m_prepared)
        return true;
    if (!usesFile())
        return false;
    // Looked at again: the file may have changed since it was read.
    if (const Sentence problem = storeProblem(m_path)) {
        refuse(m_path, problem);
        return false;
    }
    m_prepared = true;
    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    if (!Settings::ensurePrivateFolder(folder))
        return true; // the toolkit's write fails; write failures stay silent
    int error = 0;
    SafeFile::narrowMode(folder, true, S_IRWXU, &error);
    // The toolkit saves through a temporary file that takes over the mode of
    // the file it replaces, so an owner-only file keeps every later version
    // owner-only too. Created here, and with that mode from the start.
    if (!SafeFile::createOwnerOnly(m_path))
        SafeFile::narrowMode(m_path, false, S_IRUSR | S_IWUSR, &error);
    return true;
}
