/*
 * Drives the configuration editor dialog with simulated clicks and key presses, then checks the
 * outcome in its widgets, in the message boxes it raised and in real files below /etc and /root.
 * Those files are deleted before every test row, so the program has to run where it may wipe them.
 * A dialog test goes in a fixed order: lay out live files, masks and settings, create the box
 * watcher, construct the editor, act, compare. The order matters because the dialog loads its
 * first file while it opens and a modal box blocks the call that raised it. A few table-driven
 * tests at the start check the text and name rules without a widget.
 */
#include "support/BoxWatcher.h"
#include "support/HostFixture.h"
#include "support/TestFiles.h"
#include "support/TestLog.h"

#include "gui/EditorConfig.h"
#include "gui/MainWindow.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>

#include <sys/stat.h>

namespace {

// The two files the daemons' configuration is installed to. Tests read and write them directly,
// next to the dialog, so that a check never depends on the dialog's own view of the disk.
const QString hostapdLive = QStringLiteral("/etc/hostapd/hostapd.conf");
const QString dnsmasqLive = QStringLiteral("/etc/dnsmasq.conf");
// Both mask folders keep their trailing slash, because tests build a path by appending a bare file
// name.
const QString hostapdMasks = QStringLiteral("/root/.Aeriso/Mask/hostapd/");
const QString dnsmasqMasks = QStringLiteral("/root/.Aeriso/Mask/dnsmasq/");

// The exact bytes expected in the mask the dialog creates when the folder holds none. There is no
// newline after the last line, and comparisons are byte for byte, so an added one would fail. The
// bracketed words are placeholders: saving keeps them as they are, installing replaces those with
// a setting, such as [SSID].
const QByteArray hostapdDefault = "#Name:Default\n#Type:Hostapd\ninterface=[INTERFACE]\ndriver=[DRIVER]\nssid=[SSID]\n"
                                  "country_code=[COUNTRY_CODE]\n[TYPE_AP]\nchannel=[CHANNEL]\nmacaddr_acl=0\n"
                                  "[HIDEAP]\n[PROTECT]";
// The last four lines are the same four that the note under the mask view lists when a mask lacks
// them. That is why this default mask shows no note, while the shorter default in
// dnsmasqMaskNotesAddedLines() does.
const QByteArray dnsmasqDefault =
    "#Name:Default\n#Type:DNSMASQ\ninterface=[INTERFACE]\ndhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n[OpenDNS]\n"
    "bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit";

// The texts shown when no translator is installed. The tests that load a catalogue bring their own
// expected strings in their data rows instead.
const QString updatedText = QStringLiteral("Конфигурационный файл обновлён.");
const QString updatedInformative =
    QStringLiteral("Настройки применены. Для того, чтобы они вступили в силу, перезапустите точку доступа.");
const QString notFoundText = QStringLiteral("Ошибка!");
const QString notFoundInformative = QStringLiteral("Указанный файл не найден. Будет открыт файл по-умолчанию.");
const QString badNameText = QStringLiteral("The template name is not valid.");
const QString saveFailedText = QStringLiteral("The file could not be saved.");
const QString deleteFailedText = QStringLiteral("The template could not be deleted.");
const QString tooLargeText = QStringLiteral("The file is too large to edit.");
const QString notPlainText = QStringLiteral("The file cannot be edited here.");

// Writes a file as another program would, with the given mode.
bool putFile(const QString &path, const QByteArray &content, int mode = 0644)
{
    // Creates missing parent folders, since a test may place a mask before the dialog has made the
    // mask folders.
    QDir().mkpath(QFileInfo(path).path());
    // The mode is set by chmod() after writing because a new file's mode is narrowed by the umask,
    // while chmod() is not. The chmod() is skipped when the write fails, and either failure makes
    // the result false.
    return HostFixture::writeFile(path, content) && ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

// Every file below the program's folder and the daemons' configuration, with
// its mode and content: what "nothing changed" is checked against.
QMap<QString, QByteArray> snapshot()
{
    // The map is sorted by path, so two snapshots compare equal whatever order the folders were
    // walked in. A created, deleted, rewritten or re-moded file changes at least one entry.
    QMap<QString, QByteArray> files;
    for (const QString &root : {QStringLiteral("/root/.Aeriso"), QStringLiteral("/etc/hostapd")}) {
        // Hidden and System make the walk report dot files, FIFOs and dangling links as well, so
        // that a leftover temporary file also counts as a change. The folder's own "." and ".."
        // entries are left out.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info(path);
            // One value holds mode and content: a file of mode 0600 with the text "live" is stored
            // as "600 live". Folders get a fixed marker in place of content, so only their mode
            // and their presence are compared.
            files.insert(path, QByteArray::number(TestLog::modeOf(path), 8) + ' '
                                   + (info.isDir() ? QByteArray("<folder>") : TestFiles::contentOf(path)));
        }
    }
    // This file lies directly in /etc, which is not walked, so it is added by hand, with its
    // content alone.
    files.insert(dnsmasqLive, TestFiles::contentOf(dnsmasqLive));
    return files;
}

// The editor as the user sees it: shown, with its widgets by object name.
class Editor
{
public:
    // The dialog member is already constructed when this body runs, so files and settings must be
    // in place before an Editor is declared. Showing it is needed for the isVisible() checks,
    // which are false for a child of a hidden window.
    Editor() { dialog.show(); }

    template <typename T>
    T *child(const char *name)
    {
        // The lookup needs both the object name and a matching type. A base class works too, which
        // lets click() find radio buttons and push buttons alike as QAbstractButton. A miss ends
        // the whole test program through qFatal(), because a function that returns a value cannot
        // use QVERIFY.
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    QRadioButton *radio(const char *name) { return child<QRadioButton>(name); }
    QPushButton *button(const char *name) { return child<QPushButton>(name); }
    QComboBox *list() { return child<QComboBox>("mask_chooser"); }
    QTextEdit *area() { return child<QTextEdit>("textEdit"); }
    QFrame *maskFrame() { return child<QFrame>("MaskFrame"); }
    QString text() { return area()->toPlainText(); }

    // Reads the drop-down entries in their shown order. The edit field is not part of it, so a
    // typed name that was never saved does not appear here.
    QStringList items()
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names.append(list()->itemText(i));
        return names;
    }

    // Sends a real press and release to the widget, so a disabled button ignores it as it would
    // for a user. Push buttons are hit in the centre. Radio buttons are hit 6 pixels from the left
    // at half height, because the centre of one stretched by a layout can lie beyond its label.
    void click(QAbstractButton *button)
    {
        // A radio button reacts to clicks on its indicator and label.
        const QPoint point =
            qobject_cast<QRadioButton *>(button) ? QPoint(6, button->height() / 2) : button->rect().center();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, point);
    }
    void click(const char *name) { click(child<QAbstractButton>(name)); }

    void showMasks() { click("Config_Set_View_2"); }
    void showLiveFile() { click("Config_Set_View_1"); }
    // Maps the daemon column of the data tables to a radio button: 0 is hostapd, any other value
    // is dnsmasq.
    void chooseDaemon(int daemon) { click(daemon == 0 ? "Type_Config_1" : "Type_Config_2"); }

    // Picks an existing mask from the drop-down list.
    bool chooseMask(const QString &name)
    {
        // The match is exact and case-sensitive, as findText() does by default. A missing name
        // gives false, so callers wrap the call in QVERIFY instead of going on with the wrong
        // mask.
        const int index = list()->findText(name);
        if (index < 0)
            return false;
        // Setting the index that is already current emits no change signal, so choosing the shown
        // mask again triggers nothing.
        list()->setCurrentIndex(index);
        return true;
    }

    // Types into the list's edit field, replacing what it shows.
    void typeMaskName(const QString &name, bool pressEnter)
    {
        // Clearing comes first and separately, so an empty name really leaves an empty field:
        // keyClicks() then types nothing. Without Enter the name only stands in the field, where
        // the buttons read it. With Enter the dialog looks the name up and may raise a box before
        // this call returns.
        QLineEdit *edit = list()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, name);
        if (pressEnter)
            QTest::keyClick(edit, Qt::Key_Return);
    }

    // Replaces the area's text by typing it, line by line.
    void typeIntoArea(const QString &text)
    {
        // Works through key events instead of setPlainText(), so the dialog sees the same edits a
        // user makes. The text is split at newlines and Return is pressed before every line but
        // the first: "a\nb" becomes a, Return, b. Text without a final newline leaves none in the
        // area, which the byte comparisons rely on.
        QTextEdit *edit = area();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(edit, Qt::Key_Return);
            QTest::keyClicks(edit, lines[i]);
        }
    }

    // The dialog is held by value, so it is destroyed at the end of the test's scope, also when a
    // failed check returns early.
    EditorConfig dialog;
};

} // namespace

// QTest calls the private slots in the order of declaration and runs a test once for each row its
// _data() partner adds, with init() before and cleanup() after every row. State that must outlive
// a failed check, such as mounts, is therefore kept in members and undone in cleanup().
class TestEditorConfig : public QObject
{
    Q_OBJECT

private:
    // Folders currently mounted read-only by makeReadOnly(), in mount order. cleanup() empties the
    // list after every row.
    QStringList m_readOnly;

    // A read-only mount over a folder: even the superuser cannot write there.
    bool makeReadOnly(const QString &folder)
    {
        // The folder is recorded only once the mount has succeeded, so cleanup() never unmounts
        // something that was not mounted here. Anything the test has to place in the folder must
        // be written before this call.
        if (!HostFixture::bindReadOnly(folder))
            return false;
        m_readOnly.append(folder);
        return true;
    }

private slots:
    void init()
    {
        // Drops the masks of the row before, so that a row which places none starts with the
        // dialog creating its default mask. The results of these removals are ignored because the
        // files are often absent.
        QDir(Settings::programFolder).removeRecursively();
        QDir().mkpath(QStringLiteral("/etc/hostapd"));
        QFile::remove(hostapdLive);
        QFile::remove(dnsmasqLive);
        // Copies of live files the program did not write, kept by earlier rows.
        QVERIFY(HostFixture::sh(QStringLiteral("rm -rf /etc/dnsmasq.conf.aeriso-orig* "
                                               "/etc/hostapd/hostapd.conf.aeriso-orig*")));
    }

    void cleanup()
    {
        // Unmounts the newest mount first, so that stacked mounts come apart in the right order.
        // takeLast() shortens the list even if umount fails, so the loop always ends. This has to
        // come before the removals below, which a read-only folder would refuse.
        while (!m_readOnly.isEmpty())
            HostFixture::sh(QStringLiteral("umount '%1'").arg(m_readOnly.takeLast()));
        // A row of hostileLiveFile() leaves a folder at this path, which QFile::remove() does not
        // delete. The second call takes care of a file, a FIFO or a link.
        QDir(hostapdLive).removeRecursively();
        QFile::remove(hostapdLive);
        // A box or dialog still open here would carry over into the next row, so it fails this
        // one.
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The rules that need no widget.

    void nameProblem_data()
    {
        // The enum is carried as an int, which QTest can store, print and compare without further
        // declarations. The slash rule is the one reported for "../x.conf", while the dot rule
        // covers just the two exact names "." and "..". Longer runs such as "..." and names with
        // leading dots are ordinary file names.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("problem");
        QTest::newRow("plain") << "home.conf" << int(EditorText::NameProblem::None);
        QTest::newRow("no extension") << "x" << int(EditorText::NameProblem::None);
        QTest::newRow("three dots") << "..." << int(EditorText::NameProblem::None);
        QTest::newRow("leading dots") << "..conf" << int(EditorText::NameProblem::None);
        QTest::newRow("blank inside") << "my mask" << int(EditorText::NameProblem::None);
        QTest::newRow("empty") << "" << int(EditorText::NameProblem::Empty);
        QTest::newRow("slash") << "a/b" << int(EditorText::NameProblem::Slash);
        QTest::newRow("parent path") << "../x.conf" << int(EditorText::NameProblem::Slash);
        QTest::newRow("absolute") << "/etc/passwd" << int(EditorText::NameProblem::Slash);
        QTest::newRow("trailing slash") << "x/" << int(EditorText::NameProblem::Slash);
        QTest::newRow("dot") << "." << int(EditorText::NameProblem::DotOrDotDot);
        QTest::newRow("dot dot") << ".." << int(EditorText::NameProblem::DotOrDotDot);
    }
    void nameProblem()
    {
        QFETCH(QString, name);
        QFETCH(int, problem);
        QCOMPARE(int(EditorText::nameProblem(name)), problem);
    }

    void shownMaskIndex_data()
    {
        // The result is the position of an exact, case-sensitive match, else 0 for the first
        // entry, and -1 for an empty list, which is also how a combo box says "no current item".
        // "Z.conf" gives 0 although "z.conf" stands at 2.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("index");
        const QStringList three = {"a.conf", "default.conf", "z.conf"};
        QTest::newRow("chosen listed") << three << "z.conf" << 2;
        QTest::newRow("chosen first") << three << "a.conf" << 0;
        QTest::newRow("chosen missing") << three << "gone.conf" << 0;
        QTest::newRow("letter case matters") << three << "Z.conf" << 0;
        QTest::newRow("empty chosen") << three << "" << 0;
        QTest::newRow("empty list") << QStringList() << "default.conf" << -1;
    }
    void shownMaskIndex()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, chosen);
        QFETCH(int, index);
        QCOMPARE(EditorText::shownMaskIndex(names, chosen), index);
    }

    void decode_data()
    {
        // The bound counts bytes, not characters. Over the bound, the text ends at the last
        // character that fits completely and the result is Cut. Some literals are split in two
        // because a hexadecimal escape takes in every hex digit after it: "\xb6c" would be read as
        // a single escape.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fidelity");
        const int whole = int(EditorText::Fidelity::Whole);
        const int cut = int(EditorText::Fidelity::Cut);
        const int notPlain = int(EditorText::Fidelity::NotPlainText);
        QTest::newRow("empty") << QByteArray() << qint64(4) << "" << whole;
        QTest::newRow("short") << QByteArray("abc") << qint64(10) << "abc" << whole;
        QTest::newRow("exactly the bound") << QByteArray("abcd") << qint64(4) << "abcd" << whole;
        QTest::newRow("one byte over") << QByteArray("abcde") << qint64(4) << "abcd" << cut;
        // "ж" is D0 B6.
        QTest::newRow("cut inside a two-byte letter") << QByteArray("ab\xd0\xb6"
                                                                    "c")
                                                      << qint64(3) << "ab" << cut;
        // Five bytes with a bound of 4: both bytes of the letter fit and only the "c" is dropped.
        // With a bound of 3, as in the row before, the lone D0 has to go as well.
        QTest::newRow("cut after a two-byte letter") << QByteArray("ab\xd0\xb6"
                                                                   "c")
                                                     << qint64(4) << QString::fromUtf8("abж") << cut;
        // U+1F600 is F0 9F 98 80.
        QTest::newRow("cut inside a four-byte sign") << QByteArray("a\xf0\x9f\x98\x80"
                                                                   "b")
                                                     << qint64(3) << "a" << cut;
        // The bound of 4 keeps "a", F0, 9F and 98. Without the fourth byte the sign is incomplete,
        // so three bytes are given up and "a" remains, the furthest a cut has to step back.
        QTest::newRow("cut before the last byte of a four-byte sign") << QByteArray("a\xf0\x9f\x98\x80"
                                                                                    "b")
                                                                      << qint64(4) << "a" << cut;
        QTest::newRow("UTF-8 letters whole")
            << QByteArray("ssid=\xd0\x9a\xd0\xbe\xd1\x82\n") << qint64(100) << QString::fromUtf8("ssid=Кот\n") << whole;
        // E9 begins a three-byte sequence in UTF-8, but a newline follows, so the decoder puts
        // U+FFFD in its place. The original byte cannot be recovered from that text, hence
        // NotPlainText even though the file is far below its bound.
        QTest::newRow("Latin-1") << QByteArray("ssid=caf\xe9\n") << qint64(100)
                                 << QStringLiteral("ssid=caf") + QChar(0xfffd) + QStringLiteral("\n") << notPlain;
        // EF BB BF is kept in the text as U+FEFF. If the decoder swallowed it, saving an unedited
        // file would lose three bytes.
        QTest::newRow("byte order mark kept")
            << QByteArray("\xef\xbb\xbfx=1") << qint64(100) << QString(QChar(0xfeff)) + QStringLiteral("x=1") << whole;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, bound);
        QFETCH(QString, text);
        QFETCH(int, fidelity);
        const EditorText::Loaded loaded = EditorText::decode(bytes, bound);
        QCOMPARE(loaded.text, text);
        QCOMPARE(int(loaded.fidelity), fidelity);
    }

    // The dialog.

    void opensOnLiveHostapdFileAndCreatesDefaultMask()
    {
        // The text differs from the default mask on purpose, so the check of the area below can
        // tell which of the two was loaded.
        QVERIFY(putFile(hostapdLive, "interface=wlan9\nssid=cafe\n", 0600));
        // Created before the editor, so that a box raised while the dialog opens is answered and
        // recorded. Left unanswered, a modal box would stop the test in the constructor. Tests
        // that expect no message check that the record stays empty.
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;

        // The default mask is created on opening, although the dialog starts with the live file,
        // and it is owner-only because it belongs to hostapd.
        QCOMPARE(TestFiles::contentOf(hostapdMasks + QStringLiteral("default.conf")), hostapdDefault);
        QCOMPARE(TestLog::modeOf(hostapdMasks + QStringLiteral("default.conf")), 0600);
        QCOMPARE(editor.items(), QStringList{"default.conf"});
        QCOMPARE(editor.list()->currentText(), QStringLiteral("default.conf"));
        QCOMPARE(editor.text(), QStringLiteral("interface=wlan9\nssid=cafe\n"));
        QVERIFY(editor.radio("Type_Config_1")->isChecked());
        QVERIFY(!editor.radio("Type_Config_2")->isChecked());
        QVERIFY(editor.radio("Config_Set_View_1")->isChecked());
        QVERIFY(!editor.radio("Config_Set_View_2")->isChecked());
        // The controls for masks are disabled while the live file is shown.
        // switchingViewsTogglesMaskFrame() checks the way there and back.
        QVERIFY(!editor.maskFrame()->isEnabled());
        QVERIFY(answerer.seen.isEmpty());

        QCOMPARE(editor.dialog.objectName(), QStringLiteral("EditorConfig"));
        QCOMPARE(editor.dialog.windowTitle(), QStringLiteral("Редактор конфигураций"));
        QCOMPARE(editor.dialog.minimumSize(), QSize(755, 480));
        QCOMPARE(editor.dialog.maximumSize(), QSize(1024, 768));
        QVERIFY(editor.dialog.isSizeGripEnabled());
        QVERIFY(!editor.area()->acceptRichText());
        QVERIFY(editor.list()->isEditable());
        QCOMPARE(editor.button("save_mask")->text(), QStringLiteral("Сохранить шаблон"));
        QCOMPARE(editor.button("load_mask")->text(), QStringLiteral("Установить"));
        QCOMPARE(editor.button("delet_mask")->text(), QStringLiteral("Удалить"));
        QCOMPARE(editor.button("saveConfig")->text(), QStringLiteral("Сохранить"));
        QCOMPARE(editor.button("restore")->text(), QStringLiteral("Сброс"));
    }

    void missingLiveFileShowsEmptyArea()
    {
        // init() has removed both live files, so nothing is there to load. That is a normal first
        // start and must raise no message.
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        QCOMPARE(editor.text(), QString());
        QVERIFY(answerer.seen.isEmpty());
    }

    void switchingViewsTogglesMaskFrame()
    {
        QVERIFY(putFile(hostapdLive, "interface=wlan0\n", 0600));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;

        // No mask was placed, so what the mask view shows is the default mask written while the
        // dialog opened.
        editor.showMasks();
        QVERIFY(editor.radio("Config_Set_View_2")->isChecked());
        QVERIFY(editor.maskFrame()->isEnabled());
        QCOMPARE(editor.text(), QString::fromUtf8(hostapdDefault));

        // Going back loads the live file again, so the mask's text must not stay behind in the
        // area.
        editor.showLiveFile();
        QVERIFY(editor.radio("Config_Set_View_1")->isChecked());
        QVERIFY(!editor.maskFrame()->isEnabled());
        QCOMPARE(editor.text(), QStringLiteral("interface=wlan0\n"));
        QVERIFY(answerer.seen.isEmpty());
    }

    // The mask view and the list always name the same mask: the chosen one
    // when it exists, else the list's first, loaded without a message.
    void maskViewShowsTheListedMask_data()
    {
        // The two settings columns are QVariant so that an invalid value can mean "leave this key
        // unset", which an empty string could not express.
        QTest::addColumn<QStringList>("masks");
        QTest::addColumn<QVariant>("chosen");
        QTest::addColumn<QVariant>("noNameMask");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("shown");
        const QStringList abd = {"a.conf", "b.conf", "default.conf"};
        // Both settings name an existing mask: ConfigMask decides and HostapdMask has no say.
        QTest::newRow("chosen mask") << abd << QVariant("b.conf") << QVariant("a.conf") << abd << "b.conf";
        QTest::newRow("chosen mask missing") << abd << QVariant("gone.conf") << QVariant() << abd << "a.conf";
        // With ConfigMask unset the name looked for is default.conf. It exists here, so it is
        // shown, although a.conf is first in the list.
        QTest::newRow("no-name mask missing") << abd << QVariant() << QVariant("none.conf") << abd << "default.conf";
        // Ignoring case gives Alpha, b, Zeta, where a plain byte order would give Alpha, Zeta, b.
        // No default.conf exists and none is created, since the folder already holds masks, so the
        // first entry is shown.
        QTest::newRow("order ignores letter case")
            << QStringList{"Zeta.conf", "b.conf", "Alpha.conf"} << QVariant() << QVariant()
            << QStringList{"Alpha.conf", "b.conf", "Zeta.conf"} << "Alpha.conf";
    }
    void maskViewShowsTheListedMask()
    {
        QFETCH(QStringList, masks);
        QFETCH(QVariant, chosen);
        QFETCH(QVariant, noNameMask);
        QFETCH(QStringList, items);
        QFETCH(QString, shown);
        // Each mask contains its own name, so the text in the area proves which file was loaded.
        for (const QString &mask : masks)
            QVERIFY(putFile(hostapdMasks + mask, "content of " + mask.toUtf8() + '\n', 0600));
        {
            // The enclosing block destroys the store before the editor is constructed, so the
            // settings are complete by the time the dialog reads them. The other tests that
            // prepare settings use the same pattern.
            SettingsStore store;
            if (chosen.isValid())
                store.setValue(Settings::Key::ConfigMask, chosen);
            if (noNameMask.isValid())
                store.setValue(Settings::Key::HostapdMask, noNameMask);
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        QCOMPARE(editor.items(), items);
        QCOMPARE(editor.list()->currentText(), shown);
        QCOMPARE(editor.text(), QStringLiteral("content of %1\n").arg(shown));

        // Through a daemon switch and back the two still agree.
        editor.chooseDaemon(1);
        // Back on hostapd the same entry has to be chosen again from the settings, not just the
        // first one in the refilled list.
        editor.chooseDaemon(0);
        QCOMPARE(editor.list()->currentText(), shown);
        QCOMPARE(editor.text(), QStringLiteral("content of %1\n").arg(shown));
        QVERIFY2(answerer.seen.isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('\n'))));
    }

    // Refilling the list loads nothing by itself: each action loads what it
    // shows once, as a reset (one load by definition) does.
    void refillingTheListLoadsOnce()
    {
        // Every mask has different content, so a wrong load shows in the text as well as in the
        // signal count.
        QVERIFY(putFile(hostapdMasks + QStringLiteral("a.conf"), "A\n", 0600));
        QVERIFY(putFile(hostapdMasks + QStringLiteral("b.conf"), "B\n", 0600));
        QVERIFY(putFile(dnsmasqMasks + QStringLiteral("c.conf"), "C\n", 0644));
        QVERIFY(putFile(dnsmasqMasks + QStringLiteral("d.conf"), "D\n", 0644));
        {
            SettingsStore store;
            store.setValue(Settings::Key::ConfigMask, QStringLiteral("b.conf"));
            store.setValue(Settings::Key::ConfigMask1, QStringLiteral("d.conf"));
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        // One load may emit textChanged more than once, so the number is measured instead of
        // assumed. The reset below loads exactly one file, and its count is the yardstick for the
        // other actions. A list refill that also triggered a load would push the count above it.
        QSignalSpy changes(editor.area(), &QTextEdit::textChanged);
        editor.click("restore");
        const int oneLoad = int(changes.count());
        // With a yardstick of zero the comparisons below would hold even if nothing were loaded at
        // all.
        QVERIFY(oneLoad > 0);

        changes.clear();
        // The mask view stays on, so this refills the list with the dnsmasq masks and shows the
        // one named by ConfigMask1.
        editor.chooseDaemon(1);
        QCOMPARE(editor.text(), QStringLiteral("D\n"));
        QCOMPARE(changes.count(), oneLoad);

        changes.clear();
        // The mask view is already selected. Clicking its radio button again still reloads the
        // mask, and does so once.
        editor.showMasks();
        QCOMPARE(changes.count(), oneLoad);

        // Moves away from the chosen d.conf, so that the delete below removes c.conf and has to
        // return to d.conf.
        QVERIFY(editor.chooseMask(QStringLiteral("c.conf")));
        changes.clear();
        editor.click("delet_mask");
        QCOMPARE(editor.text(), QStringLiteral("D\n"));
        QCOMPARE(changes.count(), oneLoad);

        // Saving keeps the area as it is: the list is refilled around it.
        editor.typeMaskName(QStringLiteral("e.conf"), false);
        // Cleared only after typing the name, so that the count covers the save alone. Typing a
        // name without Enter loads nothing either, but that is not what is measured here.
        changes.clear();
        editor.click("save_mask");
        QCOMPARE(changes.count(), 0);
        QCOMPARE(editor.list()->currentText(), QStringLiteral("e.conf"));
        QVERIFY(answerer.seen.isEmpty());
    }

    void choosingAMaskShowsIt()
    {
        QVERIFY(putFile(hostapdMasks + QStringLiteral("a.conf"), "A\n", 0600));
        QVERIFY(putFile(hostapdMasks + QStringLiteral("b.conf"), "B\n", 0600));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        // Neither default.conf nor a setting exists, so the first mask is shown.
        QCOMPARE(editor.text(), QStringLiteral("A\n"));
        QVERIFY(editor.chooseMask(QStringLiteral("b.conf")));
        QCOMPARE(editor.text(), QStringLiteral("B\n"));
        QVERIFY(answerer.seen.isEmpty());
    }

    void switchingDaemonShowsItsFiles_data()
    {
        // The same steps run once per view, because switching the daemon has to keep the view and
        // show the other daemon's file of the same kind.
        QTest::addColumn<bool>("maskView");
        QTest::addColumn<QString>("dnsmasqText");
        QTest::addColumn<QString>("hostapdText");
        QTest::newRow("live files") << false << "interface=wlan0\nport=0\n"
                                    << "driver=nl80211\n";
        QTest::newRow("masks") << true << QString::fromUtf8(dnsmasqDefault) << QString::fromUtf8(hostapdDefault);
    }
    void switchingDaemonShowsItsFiles()
    {
        QFETCH(bool, maskView);
        QFETCH(QString, dnsmasqText);
        QFETCH(QString, hostapdText);
        QVERIFY(putFile(dnsmasqLive, "interface=wlan0\nport=0\n"));
        QVERIFY(putFile(hostapdLive, "driver=nl80211\n", 0600));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        if (maskView)
            editor.showMasks();

        editor.chooseDaemon(1);
        QVERIFY(editor.radio("Type_Config_2")->isChecked());
        // The dnsmasq default mask is created on the switch in both views. Unlike the hostapd one
        // it is readable by everyone, 0644 against 0600.
        QCOMPARE(TestFiles::contentOf(dnsmasqMasks + QStringLiteral("default.conf")), dnsmasqDefault);
        QCOMPARE(TestLog::modeOf(dnsmasqMasks + QStringLiteral("default.conf")), 0644);
        QCOMPARE(editor.items(), QStringList{"default.conf"});
        QCOMPARE(editor.text(), dnsmasqText);
        QCOMPARE(editor.maskFrame()->isEnabled(), maskView);

        editor.chooseDaemon(0);
        QCOMPARE(editor.text(), hostapdText);
        QVERIFY(answerer.seen.isEmpty());
    }

    // A name typed into the list and saved becomes a mask. With Enter the
    // name is first looked up: it names no file yet, which is said, and the
    // default mask is shown in its place.
    void typedNameSavedCreatesMask_data()
    {
        // The mode column follows the daemon: hostapd masks are 0600, dnsmasq masks 0644.
        QTest::addColumn<int>("daemon");
        QTest::addColumn<bool>("pressEnter");
        QTest::addColumn<int>("mode");
        QTest::newRow("hostapd") << 0 << false << 0600;
        QTest::newRow("hostapd with Enter") << 0 << true << 0600;
        QTest::newRow("dnsmasq") << 1 << false << 0644;
        QTest::newRow("dnsmasq with Enter") << 1 << true << 0644;
    }
    void typedNameSavedCreatesMask()
    {
        QFETCH(int, daemon);
        QFETCH(bool, pressEnter);
        QFETCH(int, mode);
        const QString folder = daemon == 0 ? hostapdMasks : dnsmasqMasks;
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.chooseDaemon(daemon);
        editor.showMasks();

        editor.typeMaskName(QStringLiteral("new.conf"), pressEnter);
        // The typed name stays in the field in both cases, also after the failed lookup, when the
        // area already shows the default mask. The save below relies on that to find its file
        // name.
        QCOMPARE(editor.list()->currentText(), QStringLiteral("new.conf"));
        if (pressEnter) {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].icon, QMessageBox::Information);
            QCOMPARE(answerer.seen[0].text, notFoundText);
            QCOMPARE(answerer.seen[0].informative, notFoundInformative);
            QVERIFY(answerer.seen[0].okIsDefault);
            QCOMPARE(editor.text(), QString::fromUtf8(daemon == 0 ? hostapdDefault : dnsmasqDefault));
        } else {
            QVERIFY(answerer.seen.isEmpty());
        }
        // Neither typing nor looking up a name creates a file. Only the save button does.
        QVERIFY(!QFile::exists(folder + QStringLiteral("new.conf")));

        editor.typeIntoArea(QStringLiteral("interface=[INTERFACE]\nchannel=[CHANNEL]"));
        editor.click("save_mask");
        // The count is the same as before the click, so a successful save raises no box of its
        // own.
        QCOMPARE(answerer.seen.size(), pressEnter ? 1 : 0);
        QCOMPARE(TestFiles::contentOf(folder + QStringLiteral("new.conf")),
                 QByteArray("interface=[INTERFACE]\nchannel=[CHANNEL]"));
        QCOMPARE(TestLog::modeOf(folder + QStringLiteral("new.conf")), mode);
        // The refilled list contains the new mask in sorted order, and the line below checks that
        // it is also the current one.
        QCOMPARE(editor.items(), (QStringList{"default.conf", "new.conf"}));
        QCOMPARE(editor.list()->currentText(), QStringLiteral("new.conf"));
        QCOMPARE(editor.text(), QStringLiteral("interface=[INTERFACE]\nchannel=[CHANNEL]"));
        // The default mask was shown, not saved over.
        QCOMPARE(TestFiles::contentOf(folder + QStringLiteral("default.conf")),
                 daemon == 0 ? hostapdDefault : dnsmasqDefault);
    }

    // A hidden name is a file name too, but the list leaves hidden files out:
    // after saving, list and area both show the chosen mask again.
    void hiddenNameIsSavedButNotListed()
    {
        // The name passes the name rules, so the save succeeds without a message. It cannot be
        // selected afterwards, however, because the list does not contain it.
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        editor.typeIntoArea(QStringLiteral("hidden=1"));
        editor.typeMaskName(QStringLiteral(".hidden.conf"), false);
        editor.click("save_mask");
        QVERIFY(answerer.seen.isEmpty());
        QCOMPARE(TestFiles::contentOf(hostapdMasks + QStringLiteral(".hidden.conf")), QByteArray("hidden=1"));
        QCOMPARE(editor.items(), QStringList{"default.conf"});
        QCOMPARE(editor.list()->currentText(), QStringLiteral("default.conf"));
        // The typed text has left the area. It is on disk in the hidden file, while the area
        // follows the list's current entry.
        QCOMPARE(editor.text(), QString::fromUtf8(hostapdDefault));
    }

    // Installing fills the placeholders from the settings into the live file;
    // the mask itself keeps them, and becomes the daemon's chosen mask.
    void installWritesFilledLiveFileAndKeepsMask_data()
    {
        QTest::addColumn<int>("daemon");
        QTest::addColumn<QByteArray>("mask");
        QTest::addColumn<QByteArray>("live");
        QTest::addColumn<int>("mode");
        // Every occurrence of a placeholder is replaced, also in a comment line. The
        // ctrl_interface line is appended because the mask has none.
        QTest::newRow("hostapd") << 0 << QByteArray("ssid=[SSID]\nchannel=[CHANNEL]\n#[SSID]\n")
                                 << QByteArray(
                                        "ssid=Cafe Wi-Fi\nchannel=11\n#Cafe Wi-Fi\nctrl_interface=/run/hostapd\n")
                                 << 0600;
        // The dnsmasq file gets the lines the mask lacks, as the options window writes it.
        QTest::newRow("dnsmasq") << 1 << QByteArray("interface=[INTERFACE]\ndhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n")
                                 << QByteArray("interface=wlan1\ndhcp-range=10.1.0.2,10.1.0.9,6h\n"
                                               "# Added by Aeriso: listen on the access point's interface only, "
                                               "leaving port 53 elsewhere to a local resolver such as "
                                               "systemd-resolved; offer addresses without a 3 s ping check; give "
                                               "clients that ask for rapid commit their address at once.\n"
                                               "bind-dynamic\nexcept-interface=lo\nno-ping\ndhcp-rapid-commit\n")
                                 << 0644;
        // A mask with bind-interfaces gets neither bind-dynamic nor except-interface=lo added, so
        // that line counts for both. As nothing is appended, the file also keeps its missing final
        // newline.
        QTest::newRow("dnsmasq, nothing lacking")
            << 1 << QByteArray("interface=[INTERFACE]\nbind-interfaces\nno-ping\ndhcp-rapid-commit")
            << QByteArray("interface=wlan1\nbind-interfaces\nno-ping\ndhcp-rapid-commit") << 0644;
    }
    void installWritesFilledLiveFileAndKeepsMask()
    {
        QFETCH(int, daemon);
        QFETCH(QByteArray, mask);
        QFETCH(QByteArray, live);
        QFETCH(int, mode);
        const QString folder = daemon == 0 ? hostapdMasks : dnsmasqMasks;
        const QString liveFile = daemon == 0 ? hostapdLive : dnsmasqLive;
        // A second mask is present so that choosing m.conf is a real change of the list's current
        // entry.
        QVERIFY(putFile(folder + QStringLiteral("default.conf"), "default\n", 0600));
        QVERIFY(putFile(folder + QStringLiteral("m.conf"), mask, 0600));
        {
            SettingsStore store;
            store.setValue(Settings::Key::SSID, QStringLiteral("Cafe Wi-Fi"));
            store.setValue(Settings::Key::Channels, QStringLiteral("11"));
            store.setValue(Settings::Key::Iface, QStringLiteral("wlan1"));
            store.setValue(Settings::Key::IpClient1, QStringLiteral("10.1.0.2"));
            store.setValue(Settings::Key::IpClient2, QStringLiteral("10.1.0.9"));
            // This setting holds a number that stands for a time, not the time itself: the stored
            // 4 comes out as 6h in the expected dhcp-range line.
            store.setValue(Settings::Key::IpTime, 4);
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.chooseDaemon(daemon);
        editor.showMasks();
        QVERIFY(editor.chooseMask(QStringLiteral("m.conf")));
        // The mask view shows placeholders unfilled. The same comparison after the install proves
        // that the filled text did not get into the area.
        QCOMPARE(editor.text(), QString::fromUtf8(mask));

        editor.click("load_mask");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Information);
        QCOMPARE(answerer.seen[0].text, updatedText);
        QCOMPARE(answerer.seen[0].informative, updatedInformative);
        QVERIFY(answerer.seen[0].okIsDefault);
        QCOMPARE(TestFiles::contentOf(liveFile), live);
        QCOMPARE(TestLog::modeOf(liveFile), mode);
        QCOMPARE(TestFiles::contentOf(folder + QStringLiteral("m.conf")), mask);
        QCOMPARE(editor.text(), QString::fromUtf8(mask));
        // A store opened after the install reads what the dialog recorded. Each daemon has its own
        // key, ConfigMask for hostapd and ConfigMask1 for dnsmasq, and installing for one must not
        // set the other's.
        const SettingsStore store;
        QCOMPARE(store.string(daemon == 0 ? Settings::Key::ConfigMask : Settings::Key::ConfigMask1),
                 QStringLiteral("m.conf"));
        QVERIFY(!store.contains(daemon == 0 ? Settings::Key::ConfigMask1 : Settings::Key::ConfigMask));
    }

    // The area's edits are installed whether or not they were saved as a mask.
    void installTakesTheEditedText()
    {
        {
            SettingsStore store;
            store.setValue(Settings::Key::SSID, QStringLiteral("Home"));
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        // The mask is edited but never saved, so the live file can have this text only from the
        // area. It has no final newline, and the install adds one before it appends the
        // ctrl_interface line.
        editor.typeIntoArea(QStringLiteral("ssid=[SSID]\n#edited"));
        editor.click("load_mask");
        QCOMPARE(answerer.texts(), QStringList{updatedText});
        // Made into the daemon's file: it names a control interface.
        QCOMPARE(TestFiles::contentOf(hostapdLive), QByteArray("ssid=Home\n#edited\nctrl_interface=/run/hostapd\n"));
        // Installing edited text must not change the mask it was edited from.
        QCOMPARE(TestFiles::contentOf(hostapdMasks + QStringLiteral("default.conf")), hostapdDefault);
    }

    // "Сохранить" writes the area as it stands, placeholders included.
    void saveWritesTheAreaUnfilled_data()
    {
        // The rows with an empty typed text save the mask as it was loaded. Its placeholders must
        // then appear literally in the live file, with nothing filled in and no line added.
        QTest::addColumn<int>("daemon");
        QTest::addColumn<bool>("maskView");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("live");
        QTest::addColumn<int>("mode");
        QTest::newRow("hostapd file") << 0 << false << "interface=wlan0\nssid=Typed"
                                      << QByteArray("interface=wlan0\nssid=Typed") << 0600;
        QTest::newRow("hostapd mask") << 0 << true << QString() << hostapdDefault << 0600;
        QTest::newRow("dnsmasq file") << 1 << false << "port=0" << QByteArray("port=0") << 0644;
        QTest::newRow("dnsmasq mask") << 1 << true << QString() << dnsmasqDefault << 0644;
    }
    void saveWritesTheAreaUnfilled()
    {
        QFETCH(int, daemon);
        QFETCH(bool, maskView);
        QFETCH(QString, typed);
        QFETCH(QByteArray, live);
        QFETCH(int, mode);
        const QString liveFile = daemon == 0 ? hostapdLive : dnsmasqLive;
        // Written by the test and not by the program, so saving has to put this file aside first.
        // Its 0644 mode also shows that the copy gets a mode of its own.
        QVERIFY(putFile(liveFile, "old\n"));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.chooseDaemon(daemon);
        if (maskView)
            editor.showMasks();
        // In the mask rows the expected live content is the default mask itself, so the same
        // column tells what the area has to show first.
        QCOMPARE(editor.text(), maskView ? QString::fromUtf8(live) : QStringLiteral("old\n"));
        if (!typed.isEmpty())
            editor.typeIntoArea(typed);

        editor.click("saveConfig");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].text, updatedText);
        // The old file, not written by the program, is kept and named.
        const QString kept = liveFile + QStringLiteral(".aeriso-orig");
        // One box carries both messages: the usual confirmation and, after an empty line, where
        // the earlier file went.
        QCOMPARE(answerer.seen[0].informative, updatedInformative + QStringLiteral("\n\nAeriso did not write ")
                                                   + liveFile + QStringLiteral(": the file found there is kept as ")
                                                   + kept + QStringLiteral(", readable by root only."));
        QCOMPARE(TestFiles::contentOf(liveFile), live);
        QCOMPARE(TestLog::modeOf(liveFile), mode);
        QCOMPARE(TestFiles::contentOf(kept), QByteArray("old\n"));
        // The kept copy is owner-only although the file it was made from was readable by everyone.
        QCOMPARE(TestLog::modeOf(kept), 0600);
    }

    // Every way the editor writes a hostapd file leaves it owner-only, also
    // over a file that was readable by everyone before.
    void hostapdFilesAreOwnerOnly_data()
    {
        // The action names steer the test body, which compares them as text. The file column says
        // where the result is expected.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("save over a mask") << "save mask" << hostapdMasks + QStringLiteral("m.conf");
        QTest::newRow("save a new mask") << "save new mask" << hostapdMasks + QStringLiteral("fresh.conf");
        QTest::newRow("install over the live file") << "install" << hostapdLive;
        QTest::newRow("install a new live file") << "install new" << hostapdLive;
        QTest::newRow("save the live file") << "save file" << hostapdLive;
        QTest::newRow("save a mask as the live file") << "save mask as file" << hostapdLive;
    }
    void hostapdFilesAreOwnerOnly()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        // Mask and live file both start as 0644, so a write that merely keeps the existing mode
        // would fail the check.
        QVERIFY(putFile(hostapdMasks + QStringLiteral("m.conf"), "wpa_passphrase=[SSID]\n", 0644));
        // This one row leaves the live file out, so that the mode of a newly created file is
        // checked too.
        if (action != QLatin1String("install new"))
            QVERIFY(putFile(hostapdLive, "wpa_passphrase=old\n", 0644));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        // The mask view is needed for every action but this one. Without the switch, "save file"
        // and "save mask as file" would do the same, since both end in a click on saveConfig.
        if (action != QLatin1String("save file")) {
            editor.showMasks();
            QVERIFY(editor.chooseMask(QStringLiteral("m.conf")));
        }
        if (action == QLatin1String("save mask")) {
            editor.click("save_mask");
        } else if (action == QLatin1String("save new mask")) {
            editor.typeMaskName(QStringLiteral("fresh.conf"), false);
            editor.click("save_mask");
        } else if (action.startsWith(QLatin1String("install"))) {
            // The prefix matches "install" and "install new", which differ only in whether a live
            // file existed before.
            editor.click("load_mask");
        } else {
            editor.click("saveConfig");
        }
        QVERIFY(QFile::exists(file));
        QCOMPARE(TestLog::modeOf(file), 0600);
        // A failed save would leave the old 0644 file behind. Checking for the message makes such
        // a failure plain.
        QVERIFY(!answerer.texts().contains(saveFailedText));
    }

    // A name that names no mask file changes nothing and says why.
    void badMaskNameChangesNothing_data()
    {
        // The three kinds of bad name each have their own explanation, and the buttons have to
        // agree on it.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");
        const QString empty = QStringLiteral("Enter a name for the template. No file was changed.");
        const QString slash = QStringLiteral("A template name cannot contain \"/\". No file was changed.");
        const QString dots = QStringLiteral("\".\" and \"..\" cannot be template names. No file was changed.");
        // Several paths aim at places that matter: seen from the hostapd mask folder,
        // "../dnsmasq/default.conf" is the other daemon's default mask and "../../Aeriso.conf"
        // lies in the program folder.
        const QList<std::pair<QString, QString>> names = {{QString(), empty},
                                                          {QStringLiteral("../escaped.conf"), slash},
                                                          {QStringLiteral("../../Aeriso.conf"), slash},
                                                          {QStringLiteral("../dnsmasq/default.conf"), slash},
                                                          {QStringLiteral("sub/x.conf"), slash},
                                                          {QStringLiteral("."), dots},
                                                          {QStringLiteral(".."), dots}};
        // Crosses three buttons with seven names into 21 rows. The row name carries both parts, so
        // a failure says which pair it was.
        for (const char *button : {"save_mask", "delet_mask", "load_mask"}) {
            for (const auto &[name, why] : names)
                QTest::addRow("%s '%s'", button, qPrintable(name)) << QString::fromLatin1(button) << name << why;
        }
    }
    void badMaskNameChangesNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, why);
        QVERIFY(putFile(hostapdLive, "live\n", 0600));
        {
            SettingsStore store;
            store.setValue(Settings::Key::SSID, QStringLiteral("Original"));
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        // A visit to dnsmasq and back creates that daemon's default mask, so
        // "../dnsmasq/default.conf" names a file that exists and could be overwritten or deleted.
        editor.chooseDaemon(1);
        editor.chooseDaemon(0);
        editor.showMasks();
        // Taken after the editor has opened and visited both daemons, so that the masks created on
        // the way count as the starting state and not as a change.
        const QMap<QString, QByteArray> before = snapshot();

        editor.typeMaskName(name, false);
        // The field must hold the name exactly as typed. Otherwise the click would test a
        // different name from the one in the row.
        QCOMPARE(editor.list()->currentText(), name);
        editor.click(qPrintable(button));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
        QCOMPARE(answerer.seen[0].text, badNameText);
        QCOMPARE(answerer.seen[0].informative, why);
        QVERIFY(answerer.seen[0].okIsDefault);
        // Compares every recorded path, mode and content, which covers a rewrite or a deletion
        // anywhere in the watched folders.
        QCOMPARE(snapshot(), before);
        QVERIFY(!QFile::exists(QStringLiteral("/root/.Aeriso/Mask/escaped.conf")));
        // After a refused action the area keeps its text. Nothing is reloaded or cleared.
        QCOMPARE(editor.text(), QString::fromUtf8(hostapdDefault));
    }

    // A path typed into the list and confirmed with Enter reads nothing
    // outside the mask folder.
    void typedPathReadsNothingOutside()
    {
        // The file sits one level above the hostapd mask folder, exactly where "../secret.conf"
        // would lead if the name were appended to the folder unchecked.
        QVERIFY(putFile(QStringLiteral("/root/.Aeriso/Mask/secret.conf"), "SECRET\n", 0600));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        editor.typeMaskName(QStringLiteral("../secret.conf"), true);
        // Confirming with Enter reports such a path like a mask that does not exist. The box about
        // invalid names belongs to the buttons.
        QCOMPARE(answerer.texts(), QStringList{notFoundText});
        QCOMPARE(editor.text(), QString::fromUtf8(hostapdDefault));
    }

    // A write that fails is reported, never confirmed, and loses nothing.
    void writeIntoReadOnlyFolderIsReported_data()
    {
        // The folder column says which place is made read-only. The error column separates saving
        // and installing from deleting, which has its own message.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("maskView");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("error");
        QTest::newRow("install") << "/etc/hostapd" << true << QString() << "load_mask" << saveFailedText;
        QTest::newRow("save live file") << "/etc/hostapd" << false << QString() << "saveConfig" << saveFailedText;
        QTest::newRow("save mask as live file")
            << "/etc/hostapd" << true << QString() << "saveConfig" << saveFailedText;
        QTest::newRow("save over a mask") << hostapdMasks << true << QString() << "save_mask" << saveFailedText;
        QTest::newRow("save a new mask") << hostapdMasks << true << "fresh.conf"
                                         << "save_mask" << saveFailedText;
        QTest::newRow("delete a mask") << hostapdMasks << true << QString() << "delet_mask" << deleteFailedText;
    }
    void writeIntoReadOnlyFolderIsReported()
    {
        QFETCH(QString, folder);
        QFETCH(bool, maskView);
        QFETCH(QString, typedName);
        QFETCH(QString, button);
        QFETCH(QString, error);
        QVERIFY(putFile(hostapdLive, "interface=wlan0\nwpa_passphrase=kept-secret\n", 0600));
        // The test uses a mask of its own, chosen through the settings, so that the rows act on
        // m.conf and not on a generated default.
        QVERIFY(putFile(hostapdMasks + QStringLiteral("m.conf"), "ssid=[SSID]\n", 0600));
        {
            SettingsStore store;
            store.setValue(Settings::Key::ConfigMask, QStringLiteral("m.conf"));
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        if (maskView)
            editor.showMasks();
        // The area is edited before the name is typed. Typing a name without Enter does not
        // reload, so the edit survives and can be checked after the failure.
        editor.typeIntoArea(QStringLiteral("edited=1"));
        if (!typedName.isEmpty())
            editor.typeMaskName(typedName, false);
        // The snapshot comes before the mount and all files are already in place, since nothing
        // can be written into the folder afterwards. It also covers temporary files that a failed
        // write might leave in the folders it walks.
        const QMap<QString, QByteArray> before = snapshot();
        QVERIFY(makeReadOnly(folder));

        editor.click(qPrintable(button));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(answerer.seen[0].text, error);
        // Only the presence of a reason is required here, not its wording.
        QVERIFY2(!answerer.seen[0].informative.isEmpty(), "the box says why");
        QCOMPARE(snapshot(), before);
        // The two files at stake are also compared with their literal content, so this check does
        // not lean on the snapshot.
        QCOMPARE(TestFiles::contentOf(hostapdLive), QByteArray("interface=wlan0\nwpa_passphrase=kept-secret\n"));
        QCOMPARE(TestFiles::contentOf(hostapdMasks + QStringLiteral("m.conf")), QByteArray("ssid=[SSID]\n"));
        // The edits stay in the area for another try.
        if (button != QLatin1String("delet_mask"))
            QCOMPARE(editor.text(), QStringLiteral("edited=1"));
    }

    // Files are shown whole up to 1 MiB; what cannot be shown or given back
    // whole is shown read-only and never written back.
    void longAndOddFiles_data()
    {
        // A shownChars of -1 means that the length is not checked, and an empty box text means
        // that no message is expected.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("maskView");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shownChars");
        QTest::addColumn<QString>("box");

        // Grows in whole lines of 34 bytes until it reaches 50000, which gives 1471 lines or 50014
        // bytes.
        QByteArray fifty;
        while (fifty.size() < 50000)
            fifty += "# a comment line of the live file\n";
        // Exactly at the bound of 1048576 bytes, which still counts as whole. The content is plain
        // ASCII, so bytes and characters are the same number in these rows.
        QByteArray justFits(1024 * 1024, 'x');
        QByteArray tooLong(1024 * 1024 + 100, 'y');
        QTest::newRow("50 kB live file") << fifty << false << "saveConfig" << int(fifty.size()) << updatedText;
        QTest::newRow("1 MiB live file") << justFits << false << "saveConfig" << int(justFits.size()) << updatedText;
        QTest::newRow("50 kB mask saved") << fifty << true << "save_mask" << int(fifty.size()) << QString();
        // The area holds the first 1048576 characters and the last 100 are missing. Writing that
        // back would shorten the file, so each button that writes has to refuse, as this row and
        // the next three show.
        QTest::newRow("too long live file") << tooLong << false << "saveConfig" << 1024 * 1024 << tooLargeText;
        QTest::newRow("too long mask saved") << tooLong << true << "save_mask" << 1024 * 1024 << tooLargeText;
        QTest::newRow("too long mask installed") << tooLong << true << "load_mask" << 1024 * 1024 << tooLargeText;
        QTest::newRow("too long mask as live file") << tooLong << true << "saveConfig" << 1024 * 1024 << tooLargeText;
        // Ten characters: the eight of "ssid=caf", one U+FFFD in place of the byte E9, and the
        // newline.
        QTest::newRow("Latin-1") << QByteArray("ssid=caf\xe9\n") << false << "saveConfig" << 10 << notPlainText;
        // Valid UTF-8, but the text area keeps line ends without the carriage return, so the file
        // would come back shorter than it was.
        QTest::newRow("carriage returns")
            << QByteArray("a=1\r\nb=2\r\n") << false << "saveConfig" << -1 << notPlainText;
        // Also valid UTF-8, but toPlainText() returns an ordinary space for U+00A0. A passphrase
        // or network name with such a character would be changed without notice.
        QTest::newRow("no-break space") << QByteArray("ssid=a\xc2\xa0"
                                                      "b\n")
                                        << true << "load_mask" << -1 << notPlainText;
    }
    void longAndOddFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, maskView);
        QFETCH(QString, button);
        QFETCH(int, shownChars);
        QFETCH(QString, box);
        const QString file = maskView ? hostapdMasks + QStringLiteral("odd.conf") : hostapdLive;
        QVERIFY(putFile(file, content, 0600));
        {
            SettingsStore store;
            // Makes odd.conf the shown mask in the mask rows. In the live rows no such mask exists
            // and the mask view is not opened.
            store.setValue(Settings::Key::ConfigMask, QStringLiteral("odd.conf"));
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        if (maskView)
            editor.showMasks();
        // Derived from the expected box, so that the read-only state, the icon and the unchanged
        // files are all tied to a refusal.
        const bool refused = box == tooLargeText || box == notPlainText;
        if (shownChars >= 0)
            QCOMPARE(editor.text().size(), shownChars);
        // A file that may be saved has to come out of the area byte for byte as it went in. The
        // check after the click then proves the same for the file on disk.
        if (!refused)
            QCOMPARE(editor.text().toUtf8(), content);
        QCOMPARE(editor.area()->isReadOnly(), refused);
        // Taken after the file was loaded, so that the default masks the dialog creates are not
        // taken for a change made by the click.
        const QMap<QString, QByteArray> before = snapshot();

        editor.click(qPrintable(button));
        QCOMPARE(answerer.texts(), box.isEmpty() ? QStringList() : QStringList{box});
        if (refused) {
            QCOMPARE(answerer.seen[0].icon, QMessageBox::Warning);
            QCOMPARE(snapshot(), before);
        } else {
            QCOMPARE(TestFiles::contentOf(file), content);
        }
    }

    void tooLongFileNamesTheBound()
    {
        // One byte over the bound is the smallest file that is refused. The message gives the
        // bound, 1048576, and not the size of the file.
        QVERIFY(putFile(hostapdLive, QByteArray(1024 * 1024 + 1, 'z'), 0600));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.click("saveConfig");
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].informative,
                 QStringLiteral("Only the first 1048576 bytes of this file were loaded. Saving would cut off the rest, "
                                "so nothing was saved."));
    }

    // "Сброс" drops the edits and shows the file as it is on disk now.
    void restoreReloadsTheShownFile_data()
    {
        // Resetting has to follow the current view: the mask in one, the live file in the other.
        QTest::addColumn<bool>("maskView");
        QTest::newRow("live file") << false;
        QTest::newRow("mask") << true;
    }
    void restoreReloadsTheShownFile()
    {
        QFETCH(bool, maskView);
        const QString file = maskView ? hostapdMasks + QStringLiteral("m.conf") : hostapdLive;
        // Both files exist in both rows with different text, so a reset that loads the wrong one
        // shows up.
        QVERIFY(putFile(hostapdMasks + QStringLiteral("m.conf"), "mask=1\n", 0600));
        QVERIFY(putFile(hostapdLive, "live=1\n", 0600));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        if (maskView)
            editor.showMasks();
        QCOMPARE(editor.text(), maskView ? QStringLiteral("mask=1\n") : QStringLiteral("live=1\n"));

        editor.typeIntoArea(QStringLiteral("unsaved edit"));
        editor.click("restore");
        QCOMPARE(editor.text(), maskView ? QStringLiteral("mask=1\n") : QStringLiteral("live=1\n"));

        // Changes the file behind the dialog's back. The reset has to read the disk again instead
        // of returning to the text it loaded earlier.
        QVERIFY(putFile(file, "changed=2\n", 0600));
        editor.click("restore");
        QCOMPARE(editor.text(), QStringLiteral("changed=2\n"));
        // Resetting only reads. Neither the dropped edit nor the text loaded first may reach the
        // file.
        QCOMPARE(TestFiles::contentOf(file), QByteArray("changed=2\n"));
        QVERIFY(answerer.seen.isEmpty());
    }

    // After a typed name fell back to the default mask, reset reloads the
    // default mask that is shown, without another message.
    void restoreAfterFallbackReloadsDefault()
    {
        // The name in the list is still missing.conf after the fallback. A reset that looked this
        // name up again would raise the same box a second time, so the list of messages must stay
        // at one entry.
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        editor.typeMaskName(QStringLiteral("missing.conf"), true);
        QCOMPARE(answerer.texts(), QStringList{notFoundText});
        editor.typeIntoArea(QStringLiteral("unsaved"));
        editor.click("restore");
        QCOMPARE(editor.text(), QString::fromUtf8(hostapdDefault));
        QCOMPARE(answerer.texts(), QStringList{notFoundText});
    }

    void deleteMask_data()
    {
        // The settings name b.conf in all rows. After a delete that mask is shown if it is still
        // there, else the first one left.
        QTest::addColumn<QStringList>("masks");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("shownText");
        QTest::newRow("another mask") << QStringList{"a.conf", "b.conf", "default.conf"} << "a.conf"
                                      << QStringList{"b.conf", "default.conf"} << "b.conf" << QByteArray("B\n");
        QTest::newRow("the chosen mask") << QStringList{"a.conf", "b.conf", "default.conf"} << "b.conf"
                                         << QStringList{"a.conf", "default.conf"} << "a.conf" << QByteArray("A\n");
        // Deleting the last mask empties the folder, so the default is created anew. The expected
        // text is the built-in default, not the "D" line the test wrote, which proves that the
        // file was replaced.
        QTest::newRow("the last mask comes back as default")
            << QStringList{"default.conf"} << "default.conf" << QStringList{"default.conf"} << "default.conf"
            << hostapdDefault;
        // A valid name without a file is not an error: nothing is deleted, no box appears, and the
        // list returns to the chosen mask.
        QTest::newRow("a name with no file") << QStringList{"a.conf", "b.conf"} << "nothing.conf"
                                             << QStringList{"a.conf", "b.conf"} << "b.conf" << QByteArray("B\n");
    }
    void deleteMask()
    {
        QFETCH(QStringList, masks);
        QFETCH(QString, deleted);
        QFETCH(QStringList, items);
        QFETCH(QString, shown);
        QFETCH(QByteArray, shownText);
        for (const QString &mask : masks)
            QVERIFY(putFile(hostapdMasks + mask, mask.left(1).toUpper().toUtf8() + '\n', 0600));
        {
            SettingsStore store;
            store.setValue(Settings::Key::ConfigMask, QStringLiteral("b.conf"));
        }
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        editor.showMasks();
        // Listed masks are picked from the drop-down. A name without a file can only be typed, and
        // without Enter, which would raise the not-found box.
        if (masks.contains(deleted))
            QVERIFY(editor.chooseMask(deleted));
        else
            editor.typeMaskName(deleted, false);

        editor.click("delet_mask");
        QVERIFY(answerer.seen.isEmpty());
        QCOMPARE(editor.items(), items);
        QCOMPARE(editor.list()->currentText(), shown);
        QCOMPARE(editor.text().toUtf8(), shownText);
        // Compares the disk with the list, using the same case-insensitive order, so a mask that
        // only vanished from the list would be noticed.
        QCOMPARE(QDir(hostapdMasks).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase), items);
        // The masks that were not deleted still hold their first letter as text. A mask with the
        // deleted name is skipped because, when it is back, it has the default content.
        for (const QString &item : items) {
            if (item != deleted)
                QCOMPARE(TestFiles::contentOf(hostapdMasks + item), item.left(1).toUpper().toUtf8() + '\n');
        }
    }

    // The live file may be anything: the editor neither hangs on it nor
    // writes through it.
    void hostileLiveFile_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("shown");
        // Opening a FIFO for reading normally waits until another process opens it for writing, so
        // a plain read would freeze the dialog here. The expected area is empty.
        QTest::newRow("FIFO") << "mkfifo /etc/hostapd/hostapd.conf"
                              << "";
        QTest::newRow("folder") << "mkdir /etc/hostapd/hostapd.conf"
                                << "";
        // Reading through a link is allowed, so the target's text is shown. Saving is refused all
        // the same.
        QTest::newRow("link") << "printf 'kept=1\\n' > /root/target.conf && ln -s /root/target.conf "
                                 "/etc/hostapd/hostapd.conf"
                              << "kept=1\n";
    }
    void hostileLiveFile()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, shown);
        QVERIFY(HostFixture::sh(setUp));
        // Without -L, stat describes the link itself and not its target. If a save replaced the
        // link, the folder or the FIFO by a regular file, the type would differ afterwards.
        const QString before = HostFixture::output(QStringLiteral("stat -c %F /etc/hostapd/hostapd.conf"));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        QCOMPARE(editor.text(), shown);
        editor.typeIntoArea(QStringLiteral("written=1"));
        editor.click("saveConfig");
        QCOMPARE(answerer.texts(), QStringList{saveFailedText});
        QCOMPARE(HostFixture::output(QStringLiteral("stat -c %F /etc/hostapd/hostapd.conf")), before);
        // The target lies outside the folders that init() and cleanup() clear, so the test removes
        // it itself.
        QFile::remove(QStringLiteral("/root/target.conf"));
    }

    void translatedTexts_data()
    {
        // The not-found text is expected in the informative part of its box, while the updated
        // text is the main text of the other one.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dhcp");
        QTest::addColumn<QString>("install");
        QTest::addColumn<QString>("notFound");
        QTest::addColumn<QString>("updated");
        QTest::newRow("English") << "app_en"
                                 << "Editor config files"
                                 << "DHCP Server"
                                 << "Set Template"
                                 << "File not found."
                                 << "The configuration file is updated.";
        QTest::newRow("Russian") << "app_ru"
                                 << "Редактор конфигурационных файлов"
                                 << "DHCP сервер"
                                 << "Установить шаблон"
                                 << "Файл не найден."
                                 << "Конфигурационный файл обновлён.";
        QTest::newRow("Chinese") << "app_zh"
                                 << "配置文件编辑器"
                                 << "DHCP 服务器"
                                 << "应用模板"
                                 << "未找到指定的文件，将打开默认文件。"
                                 << "配置文件已更新。";
    }
    void translatedTexts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, title);
        QFETCH(QString, dhcp);
        QFETCH(QString, install);
        QFETCH(QString, notFound);
        QFETCH(QString, updated);
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        // Installed before the editor is constructed, so that the window title and the button
        // texts already come from the catalogue.
        QCoreApplication::installTranslator(&translator);
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        {
            Editor editor;
            QCOMPARE(editor.dialog.windowTitle(), title);
            QCOMPARE(editor.radio("Type_Config_2")->text(), dhcp);
            QCOMPARE(editor.button("load_mask")->text(), install);
            editor.showMasks();
            editor.typeMaskName(QStringLiteral("missing.conf"), true);
            // After the fallback the area holds the default mask, so this writes the live file and
            // raises the second of the two boxes checked below.
            editor.click("saveConfig");
        }
        // The block above has destroyed the editor by now, so no open dialog has to react to the
        // change of language. The recorded boxes outlive it in the watcher.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(answerer.seen.size(), 2);
        QCOMPARE(answerer.seen[0].informative, notFound);
        QCOMPARE(answerer.seen[1].text, updated);
    }

    // Below a dnsmasq mask that lacks the lines the program adds to the file
    // made from it, a note names them, and follows the user's edits; it is
    // not shown for the live file or for hostapd.
    void dnsmasqMaskNotesAddedLines_data()
    {
        // An empty catalogue means that no translator is installed and the source text is
        // expected. The %1 in each note is filled with the missing lines, which are not
        // translated.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("note");
        QTest::newRow("source") << QString()
                                << "Aeriso adds the lines this template lacks to the generated file: %1. They make "
                                   "dnsmasq listen on the access point's interface only and answer new clients at "
                                   "once.";
        QTest::newRow("English") << "app_en"
                                 << "Aeriso adds the lines this template lacks to the generated file: %1. They make "
                                    "dnsmasq listen on the access point's interface only and answer new clients at "
                                    "once.";
        QTest::newRow("Russian") << "app_ru"
                                 << "Aeriso добавляет в создаваемый файл строки, которых нет в этом шаблоне: %1. "
                                    "С ними dnsmasq слушает только интерфейс точки доступа и сразу отвечает новым "
                                    "клиентам.";
        QTest::newRow("Chinese") << "app_zh"
                                 << "Aeriso 会把此模板缺少的以下行添加到生成的文件中：%1。这些行使 dnsmasq "
                                    "只在接入点的接口上监听，并立即应答新客户端。";
    }
    void dnsmasqMaskNotesAddedLines()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, note);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        // A mask folder of an earlier version: its default mask lacks them all.
        QVERIFY(putFile(dnsmasqMasks + QStringLiteral("default.conf"),
                        "#Name:Default\n#Type:DNSMASQ\ninterface=[INTERFACE]\n"
                        "dhcp-range=[RANGE_1],[RANGE_2],[IP_TIME]\n[OpenDNS]",
                        0644));
        // No note may appear for this file, although it lacks the same lines as the mask.
        QVERIFY(putFile(dnsmasqLive, "interface=wlan0\n"));
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        auto *label = editor.child<QLabel>("addedLinesNote");
        // The dialog is shown, so a hidden label here means the dialog hid it. It starts with the
        // hostapd live file, for which there is no note.
        QVERIFY(!label->isVisible());
        editor.chooseDaemon(1);
        QVERIFY(!label->isVisible()); // the live file
        editor.showMasks();
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString(note).arg(QStringLiteral("bind-dynamic, except-interface=lo, no-ping, "
                                                                 "dhcp-rapid-commit")));
        // An indented line counts as present and a commented one does not. bind-interfaces covers
        // bind-dynamic and except-interface=lo, so two of the four lines remain in the note.
        editor.typeIntoArea(QStringLiteral("interface=[INTERFACE]\n  bind-interfaces\n#no-ping"));
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString(note).arg(QStringLiteral("no-ping, dhcp-rapid-commit")));
        // Nothing is lacking any more, so the note disappears while the user is still typing,
        // without a save or reload.
        editor.typeIntoArea(QStringLiteral("interface=[INTERFACE]\nbind-interfaces\nno-ping\ndhcp-rapid-commit"));
        QVERIFY(!label->isVisible());
        editor.typeIntoArea(QStringLiteral("interface=[INTERFACE]"));
        QVERIFY(label->isVisible());
        // The note depends on the view and the daemon as well as on the text. It was visible just
        // before, so the switch itself has to hide it, and going back has to bring it up again.
        editor.showLiveFile();
        QVERIFY(!label->isVisible());
        editor.showMasks();
        QVERIFY(label->isVisible());
        editor.chooseDaemon(0);
        QVERIFY(!label->isVisible());
        if (!catalogue.isEmpty())
            QCoreApplication::removeTranslator(&translator);
        QCOMPARE(answerer.seen.size(), 0);
    }

    // The default mask lacks nothing: no note.
    void newDefaultMaskHasNoNote()
    {
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        // The dialog creates this default mask itself, and with IPv6 for clients not turned on it
        // contains each line the note asks for.
        editor.chooseDaemon(1);
        editor.showMasks();
        QCOMPARE(editor.text(), QString::fromUtf8(dnsmasqDefault));
        QVERIFY(!editor.child<QLabel>("addedLinesNote")->isVisible());
        QCOMPARE(answerer.seen.size(), 0);
    }

    // With IPv6 for clients on, the default mask lacks the IPv6 lines: the
    // note names them and what they do, beside the other lines where the
    // mask lacks those too; the install writes them.
    void ipv6LinesAreNoted_data()
    {
        // Works like the table of dnsmasqMaskNotesAddedLines(): an empty catalogue stands for the
        // untranslated source text.
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("note");
        QTest::newRow("source") << QString()
                                << "With IPv6 for clients on, Aeriso adds these lines the template lacks to the "
                                   "generated file: %1. They announce the access point's IPv6 network to clients and "
                                   "name its DNS server.";
        QTest::newRow("Russian") << "app_ru"
                                 << "При включённом IPv6 для клиентов Aeriso добавляет в создаваемый файл строки, "
                                    "которых нет в шаблоне: %1. Они объявляют клиентам IPv6-сеть точки доступа и "
                                    "называют её DNS-сервер.";
        QTest::newRow("Chinese") << "app_zh"
                                 << "开启客户端 IPv6 时，Aeriso 会把此模板缺少的这些行添加到生成的文件中：%1。"
                                    "它们向客户端通告接入点的 IPv6 网络，并指明其 DNS 服务器。";
    }
    void ipv6LinesAreNoted()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, note);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        {
            SettingsStore store;
            // IPv6 for clients has to be on for these lines to be wanted at all. With it off, the
            // same default mask shows no note, as newDefaultMaskHasNoNote() checks.
            store.setValue(Settings::Key::Ipv6, true);
            store.setValue(Settings::Key::Ipv6Prefix, QStringLiteral("fd3c:29a0:5d60::/64"));
        }
        // The prefix itself does not appear: "constructor:wlan0" makes dnsmasq take it from the
        // address of that interface, and 64 is its length. No interface is set in this test, so
        // wlan0 is the one used without a setting.
        const QString lines = QStringLiteral("enable-ra, dhcp-range=::,constructor:wlan0,ra-stateless,64");
        BoxWatcher answerer({}, BoxWatcher::Fallback::DefaultButton);
        Editor editor;
        auto *label = editor.child<QLabel>("addedLinesNote");
        editor.chooseDaemon(1);
        editor.showMasks();
        QCOMPARE(editor.text(), QString::fromUtf8(dnsmasqDefault));
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString(note).arg(lines));
        // Lacks one line of each group: dhcp-rapid-commit of the general ones and dhcp-range of
        // the IPv6 ones. except-interface=lo is also absent, but bind-dynamic is enough to cover
        // it, as the last text below shows.
        editor.typeIntoArea(QStringLiteral("interface=[INTERFACE]\nbind-dynamic\nno-ping\nenable-ra"));
        // The other note first, for the line the mask lacks of those.
        QVERIFY2(label->text().endsWith(
                     QLatin1Char(' ')
                     + QString(note).arg(QStringLiteral("dhcp-range=::,constructor:wlan0,ra-stateless,64"))),
                 qPrintable(label->text()));
        QVERIFY(label->text().contains(QLatin1String("dhcp-rapid-commit")));
        // Searched with its comma, because the lines are joined by commas and enable-ra would come
        // before dhcp-range. The mask has it, so it must not be listed.
        QVERIFY(!label->text().contains(QLatin1String("enable-ra,")));
        // A different dhcp-range with the same constructor also counts as present, here with slaac
        // in place of ra-stateless and the length. With that, both notes have nothing left to name
        // and the label is hidden.
        editor.typeIntoArea(QStringLiteral("interface=[INTERFACE]\nbind-dynamic\nno-ping\ndhcp-rapid-commit\n"
                                           "enable-ra\ndhcp-range=::,constructor:wlan0,slaac"));
        QVERIFY(!label->isVisible());
        if (!catalogue.isEmpty())
            QCoreApplication::removeTranslator(&translator);
        QCOMPARE(answerer.seen.size(), 0);
    }

    void editorActionOpensTheEditor()
    {
        ProgramWindow window;
        window.show();
        QString title;
        // Queued before the action is triggered, because trigger() does not return until the modal
        // dialog closes. The timer fires inside the dialog's own event loop, reads the title and
        // rejects the dialog, which lets trigger() return. Capturing title by reference works
        // because all of this happens before the function ends.
        QTimer::singleShot(0, &window, [&title] {
            // If another modal widget or none is active, the cast gives null and title stays
            // empty, so the comparison at the end fails.
            if (auto *editor = qobject_cast<EditorConfig *>(QApplication::activeModalWidget())) {
                title = editor->windowTitle();
                editor->reject();
            }
        });
        window.findChild<QAction *>(QStringLiteral("EditorW"))->trigger();
        QCOMPARE(title, QStringLiteral("Редактор конфигураций"));
    }
};

// Creates a QApplication, which the widgets need, and runs the test class. The .moc file is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestEditorConfig)
#include "tst_editorconfig.moc"
