/*
 * Runs the start-up rules of the program as Qt tests: which translation catalogues load, who
 * counts as superuser, how an elevation command is built and pkexec followed, when stored settings
 * are cleared, and how end signals close windows. Most checks feed table rows from a slot ending
 * in _data into pure functions, so no elevation tool is started. Two tests need a second process:
 * one forks to take on other user ids, the other starts this executable again with a special
 * argument, which main() diverts to showYesButton(). The signal tests share state that lasts for
 * the whole process, so their order of declaration matters.
 */
#include "app/Elevation.h"
#include "app/SignalCloser.h"
#include "app/StartUp.h"
#include "host/EndSignals.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The argument by which this test starts itself as the program's start.
constexpr const char *showYesButtonArgument = "--show-yes-button";
} // namespace

// Qt Test calls the private slots in the order they are declared, and runs a slot once for each
// row that its partner ending in _data has added. Moving the signal tests changes which signals
// have already been seen when each starts.
class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the language number and locale that go in, then the name asked for and the
    // resource expected to load. The two differ for language 0: app_ru_RU is requested, no such
    // resource is expected, and QTranslator cuts the name at the underscore until app_ru.qm
    // matches.
    void catalogueChoice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("closedText");
        const QString en = QStringLiteral(":/translate/app_en.qm");
        const QString ru = QStringLiteral(":/translate/app_ru.qm");
        const QString zh = QStringLiteral(":/translate/app_zh.qm");
        const QString enClosed = QStringLiteral("Programm closed");
        const QString ruClosed = QStringLiteral("Программа завершила работу");
        const QString zhClosed = QStringLiteral("程序已关闭");
        QTest::newRow("auto, ru_RU finds app_ru") << 0 << "ru_RU"
                                                  << "app_ru_RU" << ru << ruClosed;
        QTest::newRow("auto, en_US finds app_en") << 0 << "en_US"
                                                  << "app_en_US" << en << enClosed;
        QTest::newRow("auto, zh_CN finds app_zh") << 0 << "zh_CN"
                                                  << "app_zh_CN" << zh << zhClosed;
        // An empty loaded path marks a row whose lookup has to fail. The name is still built from
        // the locale, here app_C, so the program's own texts stay as written in the source.
        QTest::newRow("auto, C locale finds none") << 0 << "C"
                                                   << "app_C" << QString() << QString();
        QTest::newRow("auto, de_DE finds none") << 0 << "de_DE"
                                                << "app_de_DE" << QString() << QString();
        QTest::newRow("English whatever the locale") << 1 << "ru_RU"
                                                     << "app_en" << en << enClosed;
        // The numbers 2, 5 and -1 all lead to app_zh, so a stored number outside the known choices
        // still gives a catalogue instead of none. The locale column is ignored as soon as the
        // language is not 0.
        QTest::newRow("stored 2 keeps meaning Chinese") << 2 << "ru_RU"
                                                        << "app_zh" << zh << zhClosed;
        QTest::newRow("Russian") << 3 << "en_US"
                                 << "app_ru" << ru << ruClosed;
        QTest::newRow("5 is Chinese") << 5 << "C"
                                      << "app_zh" << zh << zhClosed;
        QTest::newRow("-1 is Chinese") << -1 << "C"
                                       << "app_zh" << zh << zhClosed;
    }
    // Checks the choice in two steps: first the name that is computed, then what QTranslator makes
    // of that name in the resource folder. A wrong name and a missing catalogue therefore fail at
    // different lines.
    void catalogueChoice()
    {
        QFETCH(int, language);
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, loaded);
        QFETCH(QString, closedText);
        QCOMPARE(StartUp::catalogueName(language, locale), name);

        QTranslator translator;
        // For a row with no catalogue load() must return false, and filePath() is then empty,
        // which equals the empty expected path in the next comparison.
        QCOMPARE(translator.load(name, QStringLiteral(":/translate/")), !loaded.isEmpty());
        QCOMPARE(translator.filePath(), loaded);
        // A known text is looked up as well, because the right path alone would not show that the
        // catalogue holds translations. The context "MainWindow" is part of the key; another
        // context would find nothing.
        if (!loaded.isEmpty())
            QCOMPARE(translator.translate("MainWindow", "Programm closed"), closedText);
    }

    // The toolkit's own catalogue that goes with the program's: its name, and
    // the file of Debian's qt6-translations-l10n that the lookup finds.
    void qtCatalogueChoice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("auto, ru_RU") << 0 << "ru_RU"
                                     << "qtbase_ru_RU"
                                     << "qtbase_ru.qm";
        // No row expects a Ukrainian-region file: qtbase_ru_UA is cut back to qtbase_ru, so the
        // region does not matter for Russian.
        QTest::newRow("auto, ru_UA") << 0 << "ru_UA"
                                     << "qtbase_ru_UA"
                                     << "qtbase_ru.qm";
        QTest::newRow("auto, en_US") << 0 << "en_US"
                                     << "qtbase_en_US"
                                     << "qtbase_en.qm";
        // Chinese keeps its region, since the file itself is named qtbase_zh_CN.qm. A bare
        // qtbase_zh would not find it, as the lookup shortens names but does not lengthen them.
        QTest::newRow("auto, zh_CN") << 0 << "zh_CN"
                                     << "qtbase_zh_CN"
                                     << "qtbase_zh_CN.qm";
        // The program's texts there are app_zh's, in simplified characters.
        QTest::newRow("auto, zh_TW gets the simplified one") << 0 << "zh_TW"
                                                             << "qtbase_zh_CN"
                                                             << "qtbase_zh_CN.qm";
        QTest::newRow("auto, zh_HK gets the simplified one") << 0 << "zh_HK"
                                                             << "qtbase_zh_CN"
                                                             << "qtbase_zh_CN.qm";
        // German has a toolkit catalogue although catalogueChoice_data() expects no program
        // catalogue for de_DE. The two names are chosen separately, and this table covers the
        // toolkit's side only.
        QTest::newRow("auto, de_DE") << 0 << "de_DE"
                                     << "qtbase_de_DE"
                                     << "qtbase_de.qm";
        // The C locale gives an empty name, not qtbase_C, and the test then stops before any
        // lookup.
        QTest::newRow("auto, C locale has none") << 0 << "C" << QString() << QString();
        QTest::newRow("English whatever the locale") << 1 << "ru_RU"
                                                     << "qtbase_en"
                                                     << "qtbase_en.qm";
        QTest::newRow("Russian whatever the locale") << 3 << "zh_CN"
                                                     << "qtbase_ru"
                                                     << "qtbase_ru.qm";
        QTest::newRow("stored 2 is Chinese") << 2 << "ru_RU"
                                             << "qtbase_zh_CN"
                                             << "qtbase_zh_CN.qm";
        QTest::newRow("-1 is Chinese") << -1 << "C"
                                       << "qtbase_zh_CN"
                                       << "qtbase_zh_CN.qm";
    }
    // Compares the chosen name, then loads it from the folder Qt reports for its own translations.
    // The catalogues have to be installed on the machine for the second half to pass.
    void qtCatalogueChoice()
    {
        QFETCH(int, language);
        QFETCH(QString, locale);
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(Translation::qtCatalogueName(language, locale), name);
        // An empty name means that no toolkit catalogue is wanted, so there is nothing to load and
        // the row has passed.
        if (name.isEmpty())
            return;
        QCOMPARE(Translation::qtCatalogueFolder(), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        QTranslator translator;
        // A missing package fails the test with a hint instead of skipping it, so that a machine
        // without the catalogues is not taken for a pass.
        QVERIFY2(translator.load(name, Translation::qtCatalogueFolder()),
                 "the toolkit's catalogues are missing: install qt6-translations-l10n (scripts/install-deps.sh)");
        // Only the last part of the path is compared, because the folder differs from one
        // installation to another while the file's name does not.
        QCOMPARE(QFileInfo(translator.filePath()).fileName(), file);
    }

    // The texts the toolkit gives its standard buttons, once the program's
    // catalogue of a language has been installed; English again once it is
    // gone.
    void toolkitButtonTexts_data()
    {
        // The ampersands mark keyboard shortcuts and belong to the expected text. Russian has them
        // on Yes and No but not on Save and Cancel, so the strings must be copied exactly from the
        // toolkit's catalogue.
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts"); // Yes, No, Save, Cancel, the file dialog's name field
        QTest::newRow("Russian") << 3 << QStringList{"&Да", "&Нет", "Сохранить", "Отмена", "&Имя файла:"};
        QTest::newRow("Chinese") << 2 << QStringList{"是(&Y)", "否(&N)", "保存", "取消", "文件名称(&N)："};
        QTest::newRow("English") << 1 << QStringList{"&Yes", "&No", "Save", "Cancel", "File &name:"};
    }
    // Reads the same five texts three times: before a catalogue is installed, while it is, and
    // after its translator has been destroyed. The first reading also proves that the row starts
    // from a clean English state.
    void toolkitButtonTexts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        // Builds new widgets on every call, so the texts come from whatever catalogues are
        // installed at that moment and not from an earlier reading.
        const auto shown = [] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                            QMessageBox::Yes | QMessageBox::No);
            QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
            QFileDialog files;
            // The name label exists as a child widget only in Qt's own dialog; a native one would
            // leave nothing for findChild() to return.
            files.setOption(QFileDialog::DontUseNativeDialog);
            // The label is found by the object name Qt gives it. Should that name be absent, the
            // pointer is null and an empty string is returned, which makes the comparison fail
            // instead of crashing.
            const auto *name = files.findChild<QLabel *>(QStringLiteral("fileNameLabel"));
            return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                               buttons.button(QDialogButtonBox::Save)->text(),
                               buttons.button(QDialogButtonBox::Cancel)->text(), name ? name->text() : QString()};
        };
        const QStringList english = {"&Yes", "&No", "Save", "Cancel", "File &name:"};
        QCOMPARE(shown(), english);
        {
            // The inner block limits the translator's life. Its destructor takes it out of the
            // application, and the English check after the block also requires that the toolkit's
            // catalogue installed along with it is gone by then.
            QTranslator translator;
            StartUp::installCatalogue(&translator, language);
            QCOMPARE(shown(), texts);
        }
        QCOMPARE(shown(), english);
    }

    // Language 0 follows the locale the program was started in: this test,
    // started again with the row's LANG, shows the toolkit's Yes and Save
    // buttons (Save tells simplified from traditional characters).
    void toolkitButtonTextsFollowTheLocale_data()
    {
        // The expected texts are the child's whole output: the Yes text, a line break, then the
        // Save text. For ru_RU.UTF-8 that is "&Да" and "Сохранить" on two lines.
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("texts");
        QTest::newRow("ru_RU") << "ru_RU.UTF-8"
                               << "&Да\nСохранить";
        QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                               << "是(&Y)\n保存";
        QTest::newRow("zh_TW gets the simplified characters") << "zh_TW.UTF-8"
                                                              << "是(&Y)\n保存";
        QTest::newRow("en_GB") << "en_GB.UTF-8"
                               << "&Yes\nSave";
        QTest::newRow("C") << "C"
                           << "&Yes\nSave";
    }
    // A new process is used because the locale is taken from the environment at start, so changing
    // LANG inside the running test would come too late.
    void toolkitButtonTextsFollowTheLocale()
    {
        QFETCH(QString, lang);
        QFETCH(QString, texts);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These variables take precedence over LANG when the language of messages is chosen. If
        // the machine had one of them set, each row would show that language whatever its own LANG
        // says.
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("LANG"), lang);
        QProcess child;
        child.setProcessEnvironment(environment);
        // The same executable is started with the argument that main() looks for, so the child
        // prints two button texts and runs no tests.
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(showYesButtonArgument)});
        // waitForFinished() also returns false when the process could not be started, and
        // errorString() tells that case from a timeout of 60 seconds.
        QVERIFY2(child.waitForFinished(60000), qPrintable(child.errorString()));
        // The kind of exit is checked before the code, since the exit code of a crashed process
        // means nothing.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The child writes UTF-8 and ends its output with a line break. trimmed() removes that
        // last break but leaves the one between the two texts.
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).trimmed(), texts);
    }

    // One of the two ids being 0 is enough. The rows 1000/0 and 0/1000 are both true, while
    // 1000/1001 is false: a mere difference between the ids does not count.
    void superuserTest_data()
    {
        QTest::addColumn<uint>("realUid");
        QTest::addColumn<uint>("effectiveUid");
        QTest::addColumn<bool>("superuser");
        QTest::newRow("root") << 0u << 0u << true;
        QTest::newRow("effective root only (set-user-id program)") << 1000u << 0u << true;
        QTest::newRow("real root only (dropped for a while)") << 0u << 1000u << true;
        QTest::newRow("ordinary user") << 1000u << 1000u << false;
        QTest::newRow("nobody") << 65534u << 65534u << false;
        QTest::newRow("real and effective differ, neither root") << 1000u << 1001u << false;
    }
    // The ids are passed in as numbers, so these rows need no privileges;
    // superuserTestOfTheProcess() covers the ids that the kernel reports.
    void superuserTest()
    {
        QFETCH(uint, realUid);
        QFETCH(uint, effectiveUid);
        QFETCH(bool, superuser);
        QCOMPARE(StartUp::isSuperuser(realUid, effectiveUid), superuser);
    }

    // The test as this process answers it, in a child that has taken on the
    // row's ids. Membership in the root group makes nobody the superuser.
    void superuserTestOfTheProcess_data()
    {
        // The group column is there for the last row: user 65534 in group 0 must still give false,
        // as only user ids decide.
        QTest::addColumn<uint>("realUid");
        QTest::addColumn<uint>("effectiveUid");
        QTest::addColumn<uint>("group");
        QTest::addColumn<bool>("superuser");
        QTest::newRow("root") << 0u << 0u << 0u << true;
        QTest::newRow("effective root only") << 65534u << 0u << 65534u << true;
        QTest::newRow("real root only") << 0u << 65534u << 65534u << true;
        QTest::newRow("nobody") << 65534u << 65534u << 65534u << false;
        QTest::newRow("nobody in the root group") << 65534u << 65534u << 0u << false;
    }
    // The child reports through its exit status: 0 for not superuser, 1 for superuser, 3 when the
    // ids could not be set and 4 when they did not take effect.
    void superuserTestOfTheProcess()
    {
        QFETCH(uint, realUid);
        QFETCH(uint, effectiveUid);
        QFETCH(uint, group);
        QFETCH(bool, superuser);
        if (::geteuid() != 0)
            QSKIP("switching user ids needs root");

        // The ids are changed in a forked child because the test process must stay root for the
        // rows and tests that follow.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only async-signal-safe calls between fork() and _exit().
            const gid_t groups[] = {gid_t(group)};
            // Groups have to be set before the user ids, because giving up effective root takes
            // away the right to change them. The saved user id stays 0 in each row, so the
            // "nobody" row also shows that a saved 0 alone does not make a superuser.
            if (::setgroups(1, groups) != 0 || ::setresgid(group, group, group) != 0
                || ::setresuid(realUid, effectiveUid, 0) != 0)
                ::_exit(3);
            // Reads the ids back before asking the question. Status 4 matches neither expected
            // answer, so a row whose ids did not take effect fails instead of passing by chance.
            if (::getuid() != realUid || ::geteuid() != effectiveUid)
                ::_exit(4);
            ::_exit(StartUp::runsAsSuperuser() ? 1 : 0);
        }
        int status = 0;
        // Waiting for this very child collects its status and leaves no zombie behind.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        // Status 3 has to be sorted out before the comparison; a container that forbids the id
        // change would otherwise look like a wrong answer.
        if (WEXITSTATUS(status) == 3)
            QSKIP("this sandbox cannot switch to other user ids");
        QCOMPARE(WEXITSTATUS(status), superuser ? 1 : 0);
    }

    // The stored command is split at blanks, and the program's path is then added as one last
    // argument. No shell is involved, so blanks, quotes and "$(x)" in the path reach the tool
    // unchanged.
    void elevationCall_data()
    {
        QTest::addColumn<QString>("rootCommand");
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("default") << "gksu "
                                 << "/usr/bin/aeriso"
                                 << "gksu" << QStringList{"/usr/bin/aeriso"};
        QTest::newRow("path with blanks stays one argument") << "kdesudo "
                                                             << "/opt/my apps/aeriso"
                                                             << "kdesudo" << QStringList{"/opt/my apps/aeriso"};
        QTest::newRow("shell characters stay in the path") << "gksudo "
                                                           << "/tmp/a;b $(x) 'c'/aeriso"
                                                           << "gksudo" << QStringList{"/tmp/a;b $(x) 'c'/aeriso"};
        // Two blanks follow pkexec here. Empty pieces must be dropped, or the tool would receive
        // an empty argument before its option.
        QTest::newRow("command with its own option")
            << "pkexec  --disable-internal-agent "
            << "/usr/bin/aeriso"
            << "pkexec" << QStringList{"--disable-internal-agent", "/usr/bin/aeriso"};
        QTest::newRow("no trailing blank") << "gksu"
                                           << "/usr/bin/aeriso"
                                           << "gksu" << QStringList{"/usr/bin/aeriso"};
    }
    // Program and arguments are compared separately, so that a path joined to the command by
    // mistake shows up in both places.
    void elevationCall()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QString, programPath);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const StartUp::ElevationCall call = StartUp::elevationCall(rootCommand, programPath);
        QCOMPARE(call.program, program);
        QCOMPARE(call.arguments, arguments);
    }

    // Whether the root-method dialog comes up: the store still asks for it,
    // or the last argument (the program's name not counted) is exactly "-su".
    void rootDialogWanted_data()
    {
        // The stored flag wins outright: when it is true the arguments do not matter. When it is
        // false, the last argument must equal "-su" in full, with case and blanks counting.
        QTest::addColumn<bool>("suCommand");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("first start") << true << QStringList() << true;
        QTest::newRow("asked for, other arguments") << true << QStringList{"-x", "y"} << true;
        QTest::newRow("chosen before") << false << QStringList() << false;
        QTest::newRow("-su last") << false << QStringList{"-su"} << true;
        QTest::newRow("-su last after others") << false << QStringList{"-style", "fusion", "-su"} << true;
        QTest::newRow("-su first") << false << QStringList{"-su", "x"} << false;
        QTest::newRow("-su in the middle") << false << QStringList{"a", "-su", "b"} << false;
        QTest::newRow("--su") << false << QStringList{"--su"} << false;
        QTest::newRow("-SU") << false << QStringList{"-SU"} << false;
        QTest::newRow("-su with a blank") << false << QStringList{"-su "} << false;
        QTest::newRow("su") << false << QStringList{"su"} << false;
        // The empty string is the last argument here, so the "-su" before it is no longer last and
        // the dialog stays away.
        QTest::newRow("empty last argument") << false << QStringList{"-su", ""} << false;
    }
    // The list leaves out the program's name, so an empty list is a start without arguments and
    // must not be indexed for its last item.
    void rootDialogWanted()
    {
        QFETCH(bool, suCommand);
        QFETCH(QStringList, arguments);
        QFETCH(bool, wanted);
        QCOMPARE(Elevation::rootDialogWanted(suCommand, arguments), wanted);
    }

    // The programs an ordinary user's start tries, in order, given which of
    // them are installed ("name=path" in `installed`; absent means missing).
    void elevationAttempts_data()
    {
        // The stored tool comes first and pkexec follows as the fallback. A tool that is not
        // installed stays in the list with an empty path, as in "gksu;;/opt/my apps/aeriso", so
        // that the names tried can still be reported.
        QTest::addColumn<QString>("rootCommand");
        QTest::addColumn<QStringList>("installed");
        // One row per attempt: "name;found path;arguments joined by |".
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("tried");
        QTest::newRow("stored tool installed")
            << "gksudo " << QStringList{"gksudo=/usr/bin/gksudo", "pkexec=/usr/bin/pkexec"}
            << QStringList{"gksudo;/usr/bin/gksudo;/opt/my apps/aeriso", "pkexec;/usr/bin/pkexec;/opt/my apps/aeriso"}
            << "gksudo, pkexec";
        QTest::newRow("stored tool gone, pkexec there")
            << "gksu " << QStringList{"pkexec=/usr/bin/pkexec"}
            << QStringList{"gksu;;/opt/my apps/aeriso", "pkexec;/usr/bin/pkexec;/opt/my apps/aeriso"} << "gksu, pkexec";
        QTest::newRow("nothing installed")
            << "kdesudo " << QStringList() << QStringList{"kdesudo;;/opt/my apps/aeriso", "pkexec;;/opt/my apps/aeriso"}
            << "kdesudo, pkexec";
        // The fallback is left out when the stored tool is pkexec already. The stored options are
        // kept in that single attempt.
        QTest::newRow("stored pkexec is not tried twice")
            << "pkexec --disable-internal-agent " << QStringList{"pkexec=/usr/bin/pkexec"}
            << QStringList{"pkexec;/usr/bin/pkexec;--disable-internal-agent|/opt/my apps/aeriso"} << "pkexec";
        // The comparison with pkexec goes by the file's name, so a full path counts as pkexec too.
        // Even though that path is missing, no second attempt with the plain name is expected.
        QTest::newRow("stored pkexec by its path, missing")
            << "/usr/local/bin/pkexec " << QStringList() << QStringList{"/usr/local/bin/pkexec;;/opt/my apps/aeriso"}
            << "/usr/local/bin/pkexec";
        QTest::newRow("blank command: pkexec alone")
            << "   " << QStringList{"pkexec=/usr/bin/pkexec"}
            << QStringList{"pkexec;/usr/bin/pkexec;/opt/my apps/aeriso"} << "pkexec";
        // The name has to match as a whole: pkexec2 only begins like pkexec, so the fallback is
        // still added after it.
        QTest::newRow("a name like pkexec is another program")
            << "pkexec2 " << QStringList{"pkexec=/usr/bin/pkexec"}
            << QStringList{"pkexec2;;/opt/my apps/aeriso", "pkexec;/usr/bin/pkexec;/opt/my apps/aeriso"}
            << "pkexec2, pkexec";
    }
    // Gives attempts() a lookup of its own, so the result depends on the row and not on the tools
    // installed on the machine.
    void elevationAttempts()
    {
        QFETCH(QString, rootCommand);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, expected);
        QFETCH(QString, tried);
        QStringList asked;
        // Answers from the row's "name=path" entries and notes each name it is asked for. An empty
        // string means not installed, which is the answer attempts() has to carry into its result.
        const auto find = [&installed, &asked](const QString &name) {
            asked.append(name);
            for (const QString &entry : installed) {
                if (entry.section(QLatin1Char('='), 0, 0) == name)
                    return entry.section(QLatin1Char('='), 1);
            }
            return QString();
        };
        const QList<Elevation::Attempt> attempts =
            Elevation::attempts(rootCommand, QStringLiteral("/opt/my apps/aeriso"), find);
        QStringList got;
        // Flattens each attempt to one string, so that a failed comparison prints readable text.
        // The bar between arguments keeps a path with blanks distinguishable from two arguments.
        for (const Elevation::Attempt &attempt : attempts)
            got.append(attempt.name + QLatin1Char(';') + attempt.program + QLatin1Char(';')
                       + attempt.arguments.join(QLatin1Char('|')));
        QCOMPARE(got, expected);
        QCOMPARE(Elevation::triedNames(attempts), tried);
        // Each program is looked up once, by the name the user stored.
        QCOMPARE(asked.size(), expected.size());
    }

    // pkexec passes the display on only as the caller's environment names
    // it; a cookie in the caller's home is named when nothing else is.
    void elevationEnvironment_data()
    {
        // A value the caller already has wins over the cookie in the home folder. The folder is
        // used only if the caller has no value and the cookie exists.
        QTest::addColumn<QString>("xauthority");
        QTest::addColumn<bool>("homeHasCookie");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cookie in the home") << QString() << true << "/home/ann/.Xauthority";
        QTest::newRow("no cookie anywhere") << QString() << false << QString();
        QTest::newRow("caller's own is kept") << "/run/user/1000/xauth_abc" << true << "/run/user/1000/xauth_abc";
    }
    void elevationEnvironment()
    {
        QFETCH(QString, xauthority);
        QFETCH(bool, homeHasCookie);
        QFETCH(QString, expected);
        // Starts from an empty environment instead of the system's, so an XAUTHORITY set on the
        // machine cannot slip into the result.
        QProcessEnvironment caller;
        caller.insert(QStringLiteral("DISPLAY"), QStringLiteral(":1"));
        if (!xauthority.isEmpty())
            caller.insert(QStringLiteral("XAUTHORITY"), xauthority);
        // Whether the cookie exists is passed as a flag, so the home folder named here need not
        // exist.
        const QProcessEnvironment result = Elevation::environment(caller, QStringLiteral("/home/ann"), homeHasCookie);
        QCOMPARE(result.value(QStringLiteral("XAUTHORITY")), expected);
        // value() returns an empty string both for a missing variable and for an empty one.
        // contains() tells them apart: with no cookie the variable must be absent, not set to
        // nothing.
        QCOMPARE(result.contains(QStringLiteral("XAUTHORITY")), !expected.isEmpty());
        // The other variables have to pass through unchanged, since the display is needed as much
        // as the cookie.
        QCOMPARE(result.value(QStringLiteral("DISPLAY")), QStringLiteral(":1"));
    }

    // Which elevation programs are waited for as pkexec.
    void pkexecRecognised_data()
    {
        // Only the last part of the path counts, and it must be exactly "pkexec". A folder of that
        // name, as in /opt/pkexec/gksu, does not make the program inside it pkexec.
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("pkexec");
        QTest::newRow("name") << "pkexec" << true;
        QTest::newRow("found path") << "/usr/bin/pkexec" << true;
        QTest::newRow("other folder") << "/usr/local/bin/pkexec" << true;
        QTest::newRow("a name like it") << "pkexec2" << false;
        QTest::newRow("a wrapper") << "/opt/bin/pkexec-wrapper" << false;
        QTest::newRow("a folder of that name") << "/opt/pkexec/gksu" << false;
        QTest::newRow("capitals") << "PKEXEC" << false;
        QTest::newRow("gksu") << "/usr/bin/gksu" << false;
        QTest::newRow("nothing") << "" << false;
    }
    void pkexecRecognised()
    {
        QFETCH(QString, program);
        QFETCH(bool, pkexec);
        QCOMPARE(Elevation::isPkexec(program), pkexec);
    }

    // What a reading of pkexec's /proc/<pid>/status means to the ordinary
    // user's start (user 1000 here). The texts are laid out as the kernel
    // writes them.
    void pkexecState_data()
    {
        // The state follows from three fields of the text, Name, State and the first number of
        // Uid, together with the caller's id and whether pkexec was seen asking before. The rows
        // change these one or two at a time.
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<uint>("caller");
        QTest::addColumn<bool>("seenAsking");
        QTest::addColumn<int>("state");
        // Builds a status text around the three fields that matter. The four numbers after Uid are
        // the real, effective, saved and file system user id, in that order.
        const auto status = [](const char *name, const char *state, const char *uids) {
            return QByteArray("Name:\t") + name + "\nUmask:\t0022\nState:\t" + state
                 + "\nTgid:\t4321\nNgid:\t0\nPid:\t4321\nPPid:\t4300\nTracerPid:\t0\nUid:\t" + uids
                 + "\nGid:\t1000\t1000\t1000\t1000\nFDSize:\t64\nGroups:\t1000 \nVmPeak:\t  10000 kB\n";
        };
        // The states travel through the table as int, so the column needs no registration of the
        // enum with Qt's type system.
        const int starting = int(Elevation::PkexecState::Starting);
        const int asking = int(Elevation::PkexecState::Asking);
        const int runs = int(Elevation::PkexecState::ProgramRuns);
        const int ended = int(Elevation::PkexecState::Ended);
        // pkexec is a set-user-id program: its effective id is 0 while it asks, but its real id is
        // still the caller's 1000. Judging by the effective id would report the program as running
        // too early.
        QTest::newRow("asking, set-user-id root")
            << status("pkexec", "S (sleeping)", "1000\t0\t0\t0") << 1000U << false << asking;
        QTest::newRow("asking, seen before")
            << status("pkexec", "S (sleeping)", "1000\t0\t0\t0") << 1000U << true << asking;
        QTest::newRow("asking, running") << status("pkexec", "R (running)", "1000\t0\t0\t0") << 1000U << true << asking;
        QTest::newRow("stopped is still asking")
            << status("pkexec", "T (stopped)", "1000\t0\t0\t0") << 1000U << true << asking;
        // Between fork and exec the child still carries the caller's name and ids. As pkexec has
        // not been seen yet, this means Starting and not that the elevated program runs.
        QTest::newRow("the caller's own name: not pkexec yet")
            << status("aeriso", "R (running)", "1000\t1000\t1000\t1000") << 1000U << false << starting;
        // The real id has changed from 1000 to 0, which happens after authorisation. That alone is
        // enough for ProgramRuns, although the name is still pkexec.
        QTest::newRow("authorised: the user switched, still named pkexec")
            << status("pkexec", "R (running)", "0\t0\t0\t0") << 1000U << false << runs;
        QTest::newRow("the program as root") << status("aeriso", "S (sleeping)", "0\t0\t0\t0") << 1000U << true << runs;
        QTest::newRow("the program as root, never seen asking")
            << status("aeriso", "S (sleeping)", "0\t0\t0\t0") << 1000U << false << runs;
        QTest::newRow("the program as another user")
            << status("aeriso", "S (sleeping)", "1001\t1001\t1001\t1001") << 1000U << true << runs;
        // The ids are the caller's and the name is not pkexec, as in the Starting row. Only the
        // memory of having seen pkexec ask turns the answer into ProgramRuns.
        QTest::newRow("the program as the caller, seen asking")
            << status("aeriso", "S (sleeping)", "1000\t1000\t1000\t1000") << 1000U << true << runs;
        QTest::newRow("a program named like the caller, seen asking")
            << status("tst_startup", "S (sleeping)", "1000\t1000\t1000\t1000") << 1000U << true << runs;
        // When root is the caller, the real id is 0 before and after authorisation, so the ids
        // tell nothing and the name has to decide.
        QTest::newRow("root's start, pkexec asking")
            << status("pkexec", "S (sleeping)", "0\t0\t0\t0") << 0U << false << asking;
        QTest::newRow("root's start, the program")
            << status("aeriso", "S (sleeping)", "0\t0\t0\t0") << 0U << true << runs;
        // A zombie still has its name and user ids. The state letter must be looked at first, or
        // this row would read as Asking and the wait would go on.
        QTest::newRow("pkexec ended, not collected")
            << status("pkexec", "Z (zombie)", "1000\t0\t0\t0") << 1000U << true << ended;
        QTest::newRow("the program ended, not collected")
            << status("aeriso", "Z (zombie)", "0\t0\t0\t0") << 1000U << true << ended;
        QTest::newRow("dead") << status("pkexec", "X (dead)", "1000\t0\t0\t0") << 1000U << true << ended;
        // An empty text stands for a process whose status can no longer be read. It counts as
        // Ended, as do the rows below that lack a field or hold an id that is not a number.
        QTest::newRow("gone: nothing read") << QByteArray() << 1000U << true << ended;
        QTest::newRow("cut before the user ids")
            << QByteArray("Name:\tpkexec\nUmask:\t0022\nState:\tS (sleeping)\n") << 1000U << false << ended;
        QTest::newRow("no state") << QByteArray("Name:\tpkexec\nUid:\t0\t0\t0\t0\n") << 1000U << false << ended;
        QTest::newRow("user ids not numbers")
            << status("pkexec", "S (sleeping)", "x\t0\t0\t0") << 1000U << false << ended;
        // Field names must match up to the colon. If Uidx were taken for Uid, the real id would
        // read as 0 instead of 1000 and the answer would be ProgramRuns.
        QTest::newRow("a field that only begins like one")
            << QByteArray("Name:\tpkexec\nState:\tS (sleeping)\nUidx:\t0\t0\t0\t0\nUid:\t1000\t0\t0\t0\n") << 1000U
            << false << asking;
    }
    // The enum is compared as int, in the form in which the table stores it.
    void pkexecState()
    {
        QFETCH(QByteArray, status);
        QFETCH(uint, caller);
        QFETCH(bool, seenAsking);
        QFETCH(int, state);
        QCOMPARE(int(Elevation::pkexecState(status, uid_t(caller), seenAsking)), state);
    }

    // The kernel's own text for this process: its name is not pkexec's.
    void pkexecStateOfARealProcess()
    {
        // The rows of pkexecState_data() are written by hand; this reads a text from the running
        // kernel, to show that the parser copes with the real layout and its additional fields.
        QFile file(QStringLiteral("/proc/self/status"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray status = file.readAll();
        QCOMPARE(Elevation::pkexecState(status, ::getuid(), false), Elevation::PkexecState::Starting);
        QCOMPARE(Elevation::pkexecState(status, ::getuid(), true), Elevation::PkexecState::ProgramRuns);
        // With a caller's id that is not this process's real id, the user counts as switched, so
        // the answer is ProgramRuns even though pkexec was never seen.
        QCOMPARE(Elevation::pkexecState(status, ::getuid() + 1, false), Elevation::PkexecState::ProgramRuns);
    }

    // How pkexec's exit status is taken when the program was not seen
    // running, what the start says and its exit code.
    void pkexecEnd_data()
    {
        // Only 126 and 127 are pkexec's own answers on a normal exit. The neighbours 125 and 128
        // are in the table to pin both edges of that range.
        QTest::addColumn<bool>("normalExit");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text");
        const int ranAndEnded = int(Elevation::PkexecEnd::ProgramEnded);
        const QString dismissed = QStringLiteral(
            "Программа не запущена с правами суперпользователя: окно pkexec для ввода пароля было закрыто.");
        const QString refused = QStringLiteral(
            "Программа не запущена с правами суперпользователя: pkexec не получил разрешения (неверный пароль, нет "
            "права на запуск или нет агента аутентификации polkit).");
        const QString killed =
            QStringLiteral("Программа не запущена с правами суперпользователя: pkexec был прерван сигналом.");
        QTest::newRow("dialog dismissed") << true << 126 << int(Elevation::PkexecEnd::Dismissed) << 126 << dismissed;
        QTest::newRow("not authorised") << true << 127 << int(Elevation::PkexecEnd::NotAuthorised) << 127 << refused;
        QTest::newRow("the program ran and ended") << true << 0 << ranAndEnded << 0 << QString();
        // The program's own failure is not a failure to start it: status 1 gives exit code 0 and
        // no message.
        QTest::newRow("the program ran and failed") << true << 1 << ranAndEnded << 0 << QString();
        QTest::newRow("125 is the program's") << true << 125 << ranAndEnded << 0 << QString();
        QTest::newRow("128 is the program's") << true << 128 << ranAndEnded << 0 << QString();
        // After a signal the number is no exit status, so it is ignored. The next row uses 126 to
        // show that it is not mistaken for a dismissed dialog.
        QTest::newRow("killed") << false << 9 << int(Elevation::PkexecEnd::Killed) << 1 << killed;
        QTest::newRow("killed, whatever the number")
            << false << 126 << int(Elevation::PkexecEnd::Killed) << 1 << killed;
    }
    // Runs the whole chain: the status becomes an end, and that end alone gives both the exit code
    // and the message.
    void pkexecEnd()
    {
        QFETCH(bool, normalExit);
        QFETCH(int, status);
        QFETCH(int, end);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        const Elevation::PkexecEnd got = Elevation::pkexecEnd(normalExit, status);
        QCOMPARE(int(got), end);
        QCOMPARE(Elevation::pkexecEndExitCode(got), exitCode);
        QCOMPARE(Elevation::pkexecEndText(got), text);
    }

    // The stored name must equal "MyWiFi_AP" in full. One capital letter or one trailing blank
    // more makes it another name, and then the store has to be kept.
    void staleHomeStore_data()
    {
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("stale name") << "MyWiFi_AP" << true;
        QTest::newRow("capital I is today's default") << "MyWiFI_AP" << false;
        QTest::newRow("lower case") << "mywifi_ap" << false;
        QTest::newRow("trailing blank") << "MyWiFi_AP " << false;
        QTest::newRow("own name") << "Cafe" << false;
    }
    // Three stores open the same path one after the other: the first fills it, the second is given
    // to clearStaleHomeStore(), the third looks at what is left.
    void staleHomeStore()
    {
        QFETCH(QString, ssid);
        QFETCH(bool, cleared);
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        {
            // The block ends the store before the next one opens the path, so each step works on
            // what the previous store left behind.
            SettingsStore store(path);
            store.setValue(Settings::Key::SSID, ssid);
            // Two unrelated keys are written too, because a stale name must empty the whole store,
            // not just remove the name itself.
            store.setValue(Settings::Key::RootCommand, QStringLiteral("kdesudo "));
            store.setValue(Settings::Key::FirstLoad, false);
        }
        {
            SettingsStore store(path);
            QCOMPARE(StartUp::clearStaleHomeStore(store), cleared);
        }
        const SettingsStore store(path);
        // All three keys share one fate: gone after a clearing, all present otherwise.
        QCOMPARE(store.contains(Settings::Key::SSID), !cleared);
        QCOMPARE(store.contains(Settings::Key::RootCommand), !cleared);
        QCOMPARE(store.contains(Settings::Key::FirstLoad), !cleared);
    }

    // The signal handling of start-up, in this order (the handlers stay for
    // the rest of the process). A signal that comes while a dialog runs its
    // loop before the window exists (a message box from the window's
    // constructor, say) ends that dialog, and the window is closed once it is
    // installed.
    void signalBeforeTheWindowClosesItOnceInstalled()
    {
        // The handlers have to be in place before a signal is raised, since the default action of
        // SIGTERM would end the test process. The check after it confirms that no earlier signal
        // is pending.
        SignalCloser::watchForEnd();
        QVERIFY(!EndSignals::endRequested());

        QDialog box;
        // The timer fires inside the loop of box.exec(), so the signal arrives while the dialog is
        // open and no window has been installed.
        QTimer::singleShot(50, &box, [] { ::raise(SIGTERM); });
        // Ends a dialog the signal failed to end, so that the test fails
        // instead of waiting forever.
        constexpr int notEnded = 2;
        // The value 2 is neither Rejected nor Accepted, so the comparison after exec() can tell
        // this rescue from an end caused by the signal.
        QTimer::singleShot(5000, &box, [&box] { box.done(notEnded); });
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        // Ending the dialog must not use up the request: it has to be remembered until there is a
        // window to close.
        QVERIFY(EndSignals::endRequested());

        QWidget window;
        window.show();
        // The window has to be really on screen first; otherwise a window that had not appeared
        // yet would pass for one that was closed.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No further signal is raised here. Installing the window is what has to act on the
        // request that is still open.
        SignalCloser::install(&window);
        QTRY_VERIFY(!window.isVisible());
    }

    // A signal that one window has answered does not close the next one; the
    // next signal does.
    void handledSignalLeavesTheNextWindowOpen()
    {
        // Relies on the handlers set up by the test before it; without them SIGINT would end the
        // process.
        QWidget first;
        first.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        SignalCloser::install(&first);
        ::raise(SIGINT);
        // The closing goes through the event loop and not straight from raise(), so the check is
        // repeated while events are processed.
        QTRY_VERIFY(!first.isVisible());

        QWidget second;
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        SignalCloser::install(&second);
        // Gives the event loop 200 ms in which a leftover request could close the window. An
        // immediate check would pass even if a close were already on its way.
        QTest::qWait(200);
        QVERIFY(second.isVisible());
        ::raise(SIGHUP);
        // Shows that the second window was left open because the first signal was used up, and not
        // because it failed to listen.
        QTRY_VERIFY(!second.isVisible());
    }

    // A store without a name is not stale. Neither the check nor the sync() after it may create
    // the settings file, so that looking at an unused home leaves no trace there.
    void emptyStoreIsLeftAlone()
    {
        QTemporaryDir home;
        const QString path = home.path() + QStringLiteral("/.Aeriso/Aeriso.conf");
        SettingsStore store(path);
        QVERIFY(!StartUp::clearStaleHomeStore(store));
        store.sync();
        QVERIFY(!QFile::exists(path));
    }
};

// With this argument the test is the program at its start: it installs the
// catalogues of language 0 (the locale's) and prints the texts of a message
// box's Yes button and of a Save button, one a line.
int showYesButton(int argc, char *argv[])
{
    // The application object must exist before the catalogues and widgets, and it takes its locale
    // from the environment the parent test has set.
    QApplication application(argc, argv);
    QTranslator translator;
    StartUp::installCatalogue(&translator, 0);
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"), QMessageBox::Yes);
    QDialogButtonBox buttons(QDialogButtonBox::Save);
    // The byte arrays made by toUtf8() live until the end of the whole printf() statement, so the
    // pointers stay valid while they are printed.
    std::printf("%s\n%s\n", box.button(QMessageBox::Yes)->text().toUtf8().constData(),
                buttons.button(QDialogButtonBox::Save)->text().toUtf8().constData());
    return 0;
}

// Chooses between the two roles of the executable, and returns the number of failed tests when it
// runs as the test.
int main(int argc, char *argv[])
{
    // The argument is looked for before a QApplication is made, because a process can have only
    // one at a time and showYesButton() makes its own. The search starts at 1 to pass over the
    // program's name.
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], showYesButtonArgument) == 0)
            return showYesButton(argc, argv);
    }
    QApplication application(argc, argv);
    // Fonts are laid out for 96 dots per inch whatever the screen reports, which keeps widget
    // sizes alike across machines.
    application.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartUp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
