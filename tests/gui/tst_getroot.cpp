#include "support/SandboxRecord.h"

#include "app/StartUp.h"
#include "gui/GetRoot.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The root-method dialog, and the ordinary user's road of start-up that
// shows it and starts the elevation command, run in this process with the
// sandbox's recording stand-ins as the elevation programs and a home folder
// of the test's own.
class TestGetRoot : public QObject
{
    Q_OBJECT

private:
    static inline const QString programPath = QStringLiteral("/opt/my apps/aeriso");

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_bin;
    // The pkexec stand-in's control folder (see tests/app/pkexec/main.cpp).
    std::unique_ptr<QTemporaryDir> m_control;
    QByteArray m_savedHome;
    QByteArray m_savedPath;

    QString storePath() const { return m_home->path() + QStringLiteral("/.Aeriso/Aeriso.conf"); }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The store as the toolkit's own INI reader sees it.
    QVariant stored(const QString &key) const { return QSettings(storePath(), QSettings::IniFormat).value(key); }

    void prepareStore(const QVariant &suCommand, const QString &rootCommand)
    {
        QSettings store(storePath(), QSettings::IniFormat);
        if (suCommand.isValid())
            store.setValue(QStringLiteral("Programm/suCommand"), suCommand);
        if (!rootCommand.isNull())
            store.setValue(QStringLiteral("Programm/rootCommand"), rootCommand);
        store.setValue(QStringLiteral("AP/SSID"), QStringLiteral("Cafe"));
    }

    // PATH holds only the named programs: the sandbox's recording stand-ins,
    // or, for a name ending in ":broken", an executable file that cannot be
    // started (its interpreter does not exist).
    bool putOnPath(const QStringList &names)
    {
        const QString standIns = QFileInfo(SandboxRecord::path()).absolutePath() + QStringLiteral("/bin/");
        for (const QString &entry : names) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0);
            const QString target = m_bin->path() + QLatin1Char('/') + name;
            if (entry.endsWith(QLatin1String(":broken"))) {
                QFile file(target);
                if (!file.open(QIODevice::WriteOnly) || file.write("#!/nonexistent/interpreter\n") <= 0)
                    return false;
                file.close();
                if (!file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                    return false;
            } else if (!QFile::link(standIns + name, target)) {
                return false;
            }
        }
        qputenv("PATH", QFile::encodeName(m_bin->path()));
        return true;
    }

    // The pkexec stand-in on PATH under `name`, its control folder with the
    // FIFO it waits on, and a program for it to run: a script that writes its
    // process id to "program" in the control folder and stays.
    bool putStandInOnPath(const QString &name, QString *program)
    {
        m_control = std::make_unique<QTemporaryDir>();
        const QString target = m_bin->path() + QLatin1Char('/') + name;
        if (!m_control->isValid() || !QFile::copy(QStringLiteral(AERISO_TEST_PKEXEC), target)
            || !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            || ::mkfifo(QFile::encodeName(control(QStringLiteral("answer"))).constData(), 0600) != 0)
            return false;
        qputenv("AERISO_TEST_PKEXEC_CONTROL", QFile::encodeName(m_control->path()));
        qputenv("PATH", QFile::encodeName(m_bin->path()));
        *program = m_home->path() + QStringLiteral("/my apps/aeriso");
        QDir().mkpath(QFileInfo(*program).absolutePath());
        // PATH holds the stand-ins alone.
        const QString tail =
            QStandardPaths::findExecutable(QStringLiteral("tail"),
                                           QString::fromLocal8Bit(m_savedPath).split(QLatin1Char(':')));
        QFile script(*program);
        if (tail.isEmpty() || !script.open(QIODevice::WriteOnly))
            return false;
        script.write("#!/bin/sh\nprintf '%s' \"$$\" > '" + QFile::encodeName(control(QStringLiteral("program")))
                     + "'\nexec " + QFile::encodeName(tail) + " -f /dev/null\n");
        script.close();
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString control(const QString &name) const { return m_control->path() + QLatin1Char('/') + name; }

    // A process's state letter and name from /proc; empty once it is gone.
    static QString processState(pid_t pid)
    {
        QFile file(QStringLiteral("/proc/%1/status").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QString name;
        QString state;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                name = QString::fromLatin1(line.mid(5).trimmed());
            else if (line.startsWith("State:"))
                state = QString::fromLatin1(line.mid(6).trimmed().left(1));
        }
        return state + QLatin1Char(' ') + name;
    }

    // Each recorded call as its words joined by "|".
    static QStringList recordedCalls()
    {
        QStringList result;
        for (const QStringList &call : SandboxRecord::calls())
            result.append(call.join(QLatin1Char('|')));
        return result;
    }

    // Answers the modal windows that come up while it lives, as a user would:
    // `answer` is called once for each new one. A window left open for five
    // seconds is closed, so that a test fails instead of hanging.
    class ModalAnswer
    {
    public:
        explicit ModalAnswer(std::function<void(QWidget *)> answer)
            : m_answer(std::move(answer))
        {
            QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
            m_timer.start(20);
        }
        QStringList seen;

    private:
        void look()
        {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (modal != m_current) {
                m_current = modal;
                m_open.start();
                seen.append(QString::fromLatin1(modal->metaObject()->className()));
                m_answer(modal);
            } else if (m_open.elapsed() > 5000) {
                modal->close();
            }
        }
        std::function<void(QWidget *)> m_answer;
        QTimer m_timer;
        QWidget *m_current = nullptr;
        QElapsedTimer m_open;
    };

private slots:
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        m_savedHome = qgetenv("HOME");
        m_savedPath = qgetenv("PATH");
    }

    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_bin = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid() && m_bin->isValid());
        qputenv("HOME", QFile::encodeName(m_home->path()));
        SandboxRecord::reset();
    }

    void cleanup()
    {
        qputenv("HOME", m_savedHome);
        qputenv("PATH", m_savedPath);
        qunsetenv("AERISO_TEST_PKEXEC_CONTROL");
    }

    void formAsDesigned()
    {
        GetRoot dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("GetRoot"));
        QVERIFY(!dialog.parent());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.size(), QSize(407, 131));

        auto *label = dialog.findChild<QLabel *>(QStringLiteral("label"));
        QVERIFY(label);
        QCOMPARE(label->geometry(), QRect(10, 10, 381, 51));
        QVERIFY(label->wordWrap());
        QCOMPARE(label->text(),
                 QStringLiteral("Для работы этому приложению необходимы привелегии суперпользователя. Пожалуйста, "
                                "выберите способ получения привелегий суперпользователя:"));

        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("comboBox"));
        QVERIFY(combo);
        QCOMPARE(combo->geometry(), QRect(10, 70, 191, 24));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("Gnome (gksu)"));
        QCOMPARE(combo->itemText(1), QStringLiteral("KDE (kdesudo)"));
        QCOMPARE(combo->currentIndex(), 0);

        auto *button = dialog.findChild<QPushButton *>(QStringLiteral("pushButton"));
        QVERIFY(button);
        QCOMPARE(button->geometry(), QRect(290, 100, 97, 24));
        QCOMPARE(button->text(), QStringLiteral("Запуск"));
    }

    // The button stores the choice as a command prefix with its trailing
    // blank, and that the dialog is no longer wanted; other keys stay.
    void buttonStoresTheChoice_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("storeBefore");
        QTest::addColumn<QString>("command");
        QTest::newRow("Gnome, no store yet") << 0 << false << "gksudo ";
        QTest::newRow("KDE, no store yet") << 1 << false << "kdesudo ";
        QTest::newRow("Gnome over a stored choice") << 0 << true << "gksudo ";
        QTest::newRow("KDE over a stored choice") << 1 << true << "kdesudo ";
    }
    void buttonStoresTheChoice()
    {
        QFETCH(int, index);
        QFETCH(bool, storeBefore);
        QFETCH(QString, command);
        if (storeBefore)
            prepareStore(true, QStringLiteral("gksu "));

        GetRoot dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("comboBox"));
        QVERIFY(combo);
        combo->setCurrentIndex(index);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("pushButton")), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());

        QCOMPARE(stored(QStringLiteral("Programm/rootCommand")).toString(), command);
        QCOMPARE(stored(QStringLiteral("Programm/suCommand")).toString(), QStringLiteral("false"));
        QCOMPARE(stored(QStringLiteral("AP/SSID")).toString(), storeBefore ? QStringLiteral("Cafe") : QString());
        // The file is private to its owner: it is the settings file.
        QCOMPARE(QFileInfo(storePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }

    // Closed from the title bar or with Escape, the dialog stores nothing,
    // whatever was chosen in the list.
    void closeWithoutChoiceStoresNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("storeBefore");
        QTest::newRow("window closed, no store") << false << false;
        QTest::newRow("window closed, stored choice") << false << true;
        QTest::newRow("Escape, no store") << true << false;
        QTest::newRow("Escape, stored choice") << true << true;
    }
    void closeWithoutChoiceStoresNothing()
    {
        QFETCH(bool, escape);
        QFETCH(bool, storeBefore);
        if (storeBefore)
            prepareStore(true, QStringLiteral("kdesudo "));
        const QByteArray before = fileBytes(storePath());

        GetRoot dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(1);
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());

        QCOMPARE(fileBytes(storePath()), before);
        QCOMPARE(QFile::exists(storePath()), storeBefore);
    }

    // The ordinary user's road: the dialog comes up on the first start, when
    // the store still asks for it, or when "-su" is the last argument; the
    // store says it is no longer wanted before it shows; the command it
    // stores is the one started.
    void roadShowsTheDialog_data()
    {
        QTest::addColumn<QVariant>("suCommand");  // invalid: not stored
        QTest::addColumn<QString>("rootCommand"); // null: not stored
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("answer"); // item chosen, -1 closes the dialog
        QTest::addColumn<QString>("call");
        const QVariant none;
        QTest::newRow("first start, Gnome")
            << none << QString() << QStringList() << true << 0 << "gksudo|" + programPath;
        QTest::newRow("first start, KDE")
            << none << QString() << QStringList() << true << 1 << "kdesudo|" + programPath;
        QTest::newRow("first start, closed: the default command")
            << none << QString() << QStringList() << true << -1 << "gksu|" + programPath;
        QTest::newRow("still asked for, closed: the stored command")
            << QVariant(true) << "kdesudo " << QStringList() << true << -1 << "kdesudo|" + programPath;
        QTest::newRow("chosen before") << QVariant(false) << "kdesudo " << QStringList() << false << 0
                                       << "kdesudo|" + programPath;
        QTest::newRow("chosen before, -su last")
            << QVariant(false) << "kdesudo " << QStringList{"-su"} << true << 0 << "gksudo|" + programPath;
        QTest::newRow("chosen before, -su last after others")
            << QVariant(false) << "gksudo " << QStringList{"-style", "fusion", "-su"} << true << 1
            << "kdesudo|" + programPath;
        QTest::newRow("chosen before, -su not last")
            << QVariant(false) << "kdesudo " << QStringList{"-su", "x"} << false << 0 << "kdesudo|" + programPath;
        QTest::newRow("chosen before, --su")
            << QVariant(false) << "kdesudo " << QStringList{"--su"} << false << 0 << "kdesudo|" + programPath;
    }
    void roadShowsTheDialog()
    {
        QFETCH(QVariant, suCommand);
        QFETCH(QString, rootCommand);
        QFETCH(QStringList, arguments);
        QFETCH(bool, shown);
        QFETCH(int, answer);
        QFETCH(QString, call);
        if (suCommand.isValid() || !rootCommand.isNull())
            prepareStore(suCommand, rootCommand);
        QVERIFY(putOnPath({"gksu", "gksudo", "kdesudo", "pkexec"}));

        QVariant suCommandWhileShown;
        ModalAnswer user([&](QWidget *modal) {
            auto *dialog = qobject_cast<GetRoot *>(modal);
            if (!dialog)
                return;
            suCommandWhileShown = stored(QStringLiteral("Programm/suCommand"));
            if (answer < 0) {
                dialog->close();
                return;
            }
            dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(answer);
            dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        });
        QCOMPARE(StartUp::runAsOrdinaryUser(programPath, arguments), 0);

        QCOMPARE(user.seen, shown ? QStringList{"GetRoot"} : QStringList());
        if (shown)
            QCOMPARE(suCommandWhileShown.toString(), QStringLiteral("false"));
        QCOMPARE(recordedCalls(), QStringList{call});
        QCOMPARE(stored(QStringLiteral("Programm/suCommand")).toString(), QStringLiteral("false"));
        // Only the dialog's button writes the command.
        const QString expectedStored =
            shown && answer >= 0 ? call.section(QLatin1Char('|'), 0, 0) + QLatin1Char(' ') : rootCommand;
        QCOMPARE(stored(QStringLiteral("Programm/rootCommand")).toString(), expectedStored);
    }

    // Which program is started when the stored one is gone, and the error
    // box that names what was tried when nothing can be started.
    void roadFallsBackToPkexec_data()
    {
        QTest::addColumn<QString>("rootCommand");
        QTest::addColumn<QStringList>("onPath");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("tried"); // empty: no error box
        QTest::newRow("stored tool installed")
            << "gksudo " << QStringList{"gksudo", "pkexec"} << QStringList{"gksudo|" + programPath} << QString();
        QTest::newRow("gksu gone: pkexec")
            << "gksu " << QStringList{"pkexec"} << QStringList{"pkexec|" + programPath} << QString();
        QTest::newRow("kdesudo gone, gksudo there: pkexec")
            << "kdesudo " << QStringList{"gksudo", "pkexec"} << QStringList{"pkexec|" + programPath} << QString();
        QTest::newRow("gksu there but cannot start: pkexec")
            << "gksu " << QStringList{"gksu:broken", "pkexec"} << QStringList{"pkexec|" + programPath} << QString();
        QTest::newRow("stored pkexec with an option")
            << "pkexec --disable-internal-agent " << QStringList{"pkexec"}
            << QStringList{"pkexec|--disable-internal-agent|" + programPath} << QString();
        QTest::newRow("nothing installed") << "gksu " << QStringList() << QStringList() << "gksu, pkexec";
        QTest::newRow("only a tool that cannot start")
            << "kdesudo " << QStringList{"kdesudo:broken"} << QStringList() << "kdesudo, pkexec";
        QTest::newRow("stored pkexec, not installed") << "pkexec " << QStringList{"gksu"} << QStringList() << "pkexec";
    }
    void roadFallsBackToPkexec()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QStringList, onPath);
        QFETCH(QStringList, calls);
        QFETCH(QString, tried);
        prepareStore(false, rootCommand);
        QVERIFY(putOnPath(onPath));

        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        ModalAnswer user([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        const int result = StartUp::runAsOrdinaryUser(programPath, {});

        QCOMPARE(recordedCalls(), calls);
        if (tried.isEmpty()) {
            QCOMPARE(result, 0);
            QCOMPARE(user.seen, QStringList());
            return;
        }
        // No catalogue is installed in this road: the source texts show.
        QCOMPARE(user.seen, QStringList{"QMessageBox"});
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(title, QStringLiteral("Ошибка"));
        QCOMPARE(text, QStringLiteral("Не удалось получить привилегии суперпользователя: ни одну программу повышения "
                                      "привилегий не удалось запустить (опробованы: %1). Установите pkexec и "
                                      "запустите программу снова.")
                           .arg(tried));
        QCOMPARE(result, 1);
    }

    // pkexec is waited for as long as it asks, well past the bound that
    // holds for other elevation commands (100 ms here, 30 s in the program):
    // the stand-in is answered only once 20 bounds have passed. The start
    // ends once the program runs, leaving it running under pkexec's process
    // id, or with pkexec's own status when it gives up. gksu is waited for
    // the bound only.
    void pkexecIsWaitedForPastTheBound_data()
    {
        QTest::addColumn<QString>("elevation"); // the stand-in's name
        QTest::addColumn<QString>("answer");    // empty: never answered
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("programRuns");
        QTest::newRow("pkexec authorised") << "pkexec"
                                           << "allow" << 0 << true;
        QTest::newRow("pkexec dialog dismissed") << "pkexec"
                                                 << "dismiss" << 126 << false;
        QTest::newRow("pkexec not authorised") << "pkexec"
                                               << "deny" << 127 << false;
        QTest::newRow("gksu asking: the bound ends the wait") << "gksu" << QString() << 0 << false;
    }
    void pkexecIsWaitedForPastTheBound()
    {
        QFETCH(QString, elevation);
        QFETCH(QString, answer);
        QFETCH(int, result);
        QFETCH(bool, programRuns);
        constexpr int bound = 100;
        prepareStore(false, QStringLiteral("gksu "));
        QString program;
        QVERIFY(putStandInOnPath(elevation, &program));

        // Answers the stand-in, as its user would, once it asks and 20
        // bounds have passed.
        QElapsedTimer clock;
        qint64 answeredAt = -1;
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (answer.isEmpty() || answeredAt >= 0 || clock.elapsed() < 20 * bound
                || !QFile::exists(control(QStringLiteral("asking"))))
                return;
            // Opens only while the stand-in waits at the other end.
            const int fd = ::open(QFile::encodeName(control(QStringLiteral("answer"))).constData(),
                                  O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return;
            const QByteArray word = answer.toLatin1();
            const bool written = ::write(fd, word.constData(), size_t(word.size())) == word.size();
            ::close(fd);
            if (written)
                answeredAt = clock.elapsed();
        });
        user.start(10);
        clock.start();
        const int got = StartUp::runAsOrdinaryUser(program, {}, bound);
        const qint64 took = clock.elapsed();
        user.stop();

        QFile asking(control(QStringLiteral("asking")));
        QVERIFY(asking.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(asking.readAll().toInt());
        QVERIFY(pid > 0);
        const auto stop = qScopeGuard([pid] {
            ::kill(pid, SIGKILL);
            // Collected by the start's process object as events run (waited
            // for also after a failure, when QTRY_* would not wait).
            if (!QTest::qWaitFor([pid] { return processState(pid).isEmpty(); }, 20000))
                qWarning("process %d still there 20 s after SIGKILL", int(pid));
        });
        QCOMPARE(got, result);
        QCOMPARE(fileBytes(control(QStringLiteral("arguments"))), QFile::encodeName(program) + '\0');
        QVERIFY2(took >= bound, qPrintable(QString::number(took)));
        if (answer.isEmpty()) {
            // Ended by the bound: the stand-in still asks.
            QCOMPARE(processState(pid), QStringLiteral("S ") + elevation);
            QVERIFY(!QFile::exists(control(QStringLiteral("program"))));
            return;
        }
        // Still waiting when it was answered, 20 bounds on.
        QVERIFY(answeredAt >= 20 * bound);
        QVERIFY2(took >= answeredAt, qPrintable(QStringLiteral("%1 < %2").arg(took).arg(answeredAt)));
        if (!programRuns) {
            // pkexec has ended, and its status was collected.
            QVERIFY(processState(pid).isEmpty());
            QVERIFY(!QFile::exists(control(QStringLiteral("program"))));
            return;
        }
        // The program runs in pkexec's place and outlives the start.
        QTRY_COMPARE_WITH_TIMEOUT(fileBytes(control(QStringLiteral("program"))), QByteArray::number(pid), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(processState(pid), QStringLiteral("S tail"), 10000);
    }
};

QTEST_MAIN(TestGetRoot)
#include "tst_getroot.moc"
