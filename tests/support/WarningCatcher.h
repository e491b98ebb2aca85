#pragma once

// Collects the program's warnings (qWarning) for a test instead of printing
// them, from any thread, while an instance lives.

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class WarningCatcher final
{
public:
    WarningCatcher()
    {
        const QMutexLocker lock(&s_mutex);
        s_caught.clear();
        m_old = qInstallMessageHandler(&WarningCatcher::handle);
    }
    ~WarningCatcher() { qInstallMessageHandler(m_old); }
    WarningCatcher(const WarningCatcher &) = delete;
    WarningCatcher &operator=(const WarningCatcher &) = delete;

    QStringList caught() const
    {
        const QMutexLocker lock(&s_mutex);
        return s_caught;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type != QtWarningMsg)
            return;
        const QMutexLocker lock(&s_mutex);
        s_caught.append(text);
    }

    static inline QMutex s_mutex;
    static inline QStringList s_caught;
    QtMessageHandler m_old = nullptr;
};
