#include "app/Settings.h"

#include "BuildConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

namespace Default {
QString password()
{
    return QStringLiteral(AERISO_DEFAULT_PASSPHRASE);
}
} // namespace Default

} // namespace Settings

SettingsStore::SettingsStore(const QString &path)
    : m_path(path)
    , m_settings(std::make_unique<QSettings>(path, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::string(const QString &key, const QString &defaultValue) const
{
    return m_settings->value(key, defaultValue).toString();
}

int SettingsStore::integer(const QString &key, int defaultValue) const
{
    // A value that is present but no integer reads as 0, not as the default.
    return m_settings->value(key, defaultValue).toInt();
}

bool SettingsStore::boolean(const QString &key, bool defaultValue) const
{
    // Empty, "0" and "false" (any case) read as false, any other text as true;
    // a check box state stored as 2 reads as true.
    return m_settings->value(key, defaultValue).toBool();
}

bool SettingsStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void SettingsStore::setValue(const QString &key, const QVariant &value)
{
    prepareForWrite();
    m_settings->setValue(key, value);
}

void SettingsStore::remove(const QString &key)
{
    prepareForWrite();
    m_settings->remove(key);
}

void SettingsStore::clear()
{
    prepareForWrite();
    m_settings->clear();
}

void SettingsStore::sync()
{
    m_settings->sync();
}

void SettingsStore::prepareForWrite()
{
    if (m_prepared)
        return;
    m_prepared = true;
    const QFileInfo info(m_path);
    if (!Settings::ensurePrivateFolder(info.absolutePath()))
        return;
    if (info.exists())
        return;
    // The toolkit saves through a temporary file that takes over the mode of
    // the file it replaces, so an empty owner-only file keeps every later
    // version owner-only too.
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        file.close();
}
