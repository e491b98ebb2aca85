/*
 * Checks the program's main window from the outside: its form, menus, texts, timers, remembered
 * geometry, both tables, dialogs, and the steps it takes on start and close. Most tests follow one
 * path: prepare the settings, lease file, undo record or translator, build a ProgramWindow, find
 * its widgets by object name, then compare what they show or what was logged and recorded. The
 * preparation has to come before the window is built, because the tests read what the constructor
 * made of it. The tests share state outside the process, namely the settings folder, the day's log
 * and the sandbox's list of commands, and init() puts the ground back before each one. Readings
 * are called by name where a test cannot wait for the window's own timers.
 */
#include "support/HostFixture.h"
#include "support/SandboxRecord.h"
#include "support/TestLog.h"

#include "app/SignalCloser.h"
#include "gui/AboutWindow.h"
#include "gui/MainWindow.h"
#include "gui/ShareDialog.h"
#include "gui/ThemeIcon.h"
#include "host/UndoRecord.h"
#include "log/LogWriter.h"
#include "settings/Settings.h"
#include "support/ProgramWindow.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <memory>

// Qt Test runs the private slots as tests. A slot named like another with _data appended supplies
// its rows, and QFETCH reads one row's columns by name and exact type. The two helpers above the
// slots are plain private functions, so they are not run as tests. Each test builds its own
// window, so none depends on what another left in a widget.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // The result is ignored on purpose of being callable at any time: a folder that does not exist
    // yet counts as removed, so the first test needs no special case.
    static void resetHome() { QDir(Settings::programFolder).removeRecursively(); }

    // Reads the visible text of any named object so that one table of rows can cover actions,
    // buttons, menus, table headers and tab titles. A key is an object name, with a header
    // position after a dot for tables: "Clients.h3" is the horizontal header of column 3,
    // "TrafficTable.v1" the vertical header of row 1. A key that finds nothing gives a text in
    // angle brackets, which then shows up in the failed comparison instead of a crash.
    static QString textOf(const MainWindow &window, const QString &key)
    {
        const QStringList parts = key.split(QLatin1Char('.'));
        QObject *object = window.findChild<QObject *>(parts[0]);
        if (!object)
            return QStringLiteral("<no %1>").arg(parts[0]);
        if (auto *action = qobject_cast<QAction *>(object))
            return action->text();
        if (auto *button = qobject_cast<QPushButton *>(object))
            return button->text();
        if (auto *menu = qobject_cast<QMenu *>(object))
            return menu->title();
        // A table's key must carry the second part, since parts[1] is read without a check. For
        // "h3", mid(1) leaves "3", which becomes index 3; a first letter other than h means the
        // vertical header.
        if (auto *table = qobject_cast<QTableWidget *>(object)) {
            const int index = parts[1].mid(1).toInt();
            const QTableWidgetItem *item = parts[1].startsWith(QLatin1Char('h')) ? table->horizontalHeaderItem(index)
                                                                                 : table->verticalHeaderItem(index);
            return item ? item->text() : QStringLiteral("<no header>");
        }
        // This cast has to stay after the button, menu and table casts: those are QWidgets too and
        // would be taken for tab pages here. A page does not know its own title, so it is looked
        // up through its index in the tab widget; a widget that is no page gives index -1 and an
        // empty text.
        if (auto *page = qobject_cast<QWidget *>(object)) {
            auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
            return tabs->tabText(tabs->indexOf(page));
        }
        return QStringLiteral("<unknown>");
    }

private slots:
    // Runs once before all tests. A failed check here makes Qt Test skip the rest, which keeps the
    // tests from running on a real host, where closing the window would reach real services.
    void initTestCase()
    {
        QVERIFY2(SandboxRecord::available(), "this test runs only inside the host sandbox");
        // No desktop theme here: every icon comes from the program's own pictures.
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QStringLiteral("no-such-theme"));
    }

    // Runs before each test and also before each data row, so a value stored by one row is not
    // there for the next. Tests that store settings do so after this, and the sandbox's list of
    // commands starts empty, which lets them compare it whole.
    void init()
    {
        resetHome();
        // Not the very first start, which writes the daemons' configuration
        // files before the window's own steps.
        SettingsStore().setValue(Settings::Key::FirstLoad, false);
        SandboxRecord::reset();
    }

    // Each row names a widget, its exact class and its direct parent. Adding a widget to the form
    // needs a row here only if other code relies on its place.
    void form_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("parentName");
        QTest::newRow("identificator") << "identificator"
                                       << "QLabel"
                                       << "centralWidget";
        QTest::newRow("ShareButton") << "ShareButton"
                                     << "QPushButton"
                                     << "centralWidget";
        QTest::newRow("layoutWidget") << "layoutWidget"
                                      << "QWidget"
                                      << "centralWidget";
        QTest::newRow("Activate") << "Activate"
                                  << "QPushButton"
                                  << "layoutWidget";
        QTest::newRow("Disactive") << "Disactive"
                                   << "QPushButton"
                                   << "layoutWidget";
        QTest::newRow("tabWidget") << "tabWidget"
                                   << "QTabWidget"
                                   << "centralWidget";
        QTest::newRow("TrafficTable") << "TrafficTable"
                                      << "QTableWidget"
                                      << "traffictab";
        QTest::newRow("Clients") << "Clients"
                                 << "QTableWidget"
                                 << "clientstab";
        QTest::newRow("StatusIcon") << "StatusIcon"
                                    << "QLabel"
                                    << "centralWidget";
        QTest::newRow("menuBar") << "menuBar"
                                 << "QMenuBar"
                                 << "MainWindow";
        QTest::newRow("statusBar") << "statusBar"
                                   << "QStatusBar"
                                   << "MainWindow";
    }
    // The class name comes from the meta-object, so a subclass with its own Q_OBJECT would fail
    // even though a cast to the expected class would succeed. The parent is the immediate one:
    // Activate must sit in layoutWidget, not merely somewhere below centralWidget.
    void form()
    {
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, parentName);
        ProgramWindow window;
        QWidget *widget = window.findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), className);
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
    }

    // At the first size, and at a larger one, every widget lies inside its
    // parent, none overlaps another, and the tables fill their pages.
    void layoutFollowsTheSize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("first size") << QSize(410, 330);
        QTest::newRow("larger") << QSize(760, 520);
    }
    // Walks through both tab pages at the given size, because a page's contents are laid out and
    // visible only while it is the current one. The common widgets are checked again on each page,
    // so a page that pushes the form apart is noticed.
    void layoutFollowsTheSize()
    {
        QFETCH(QSize, size);
        ProgramWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (size != QSize(410, 330))
            window.resize(size);
        // The window system may apply a resize later, so the size is waited for. Measuring at once
        // could read the old layout.
        QTRY_COMPARE(window.size(), size);
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QWidget *central = window.centralWidget();
            const QStringList names = {QStringLiteral("identificator"), QStringLiteral("ShareButton"),
                                       QStringLiteral("StatusIcon"), QStringLiteral("layoutWidget"),
                                       QStringLiteral("tabWidget")};
            // Holds the rectangles already checked. Each widget is compared with those before it,
            // which covers each pair once: the fifth widget is tested against four others. All are
            // direct children of the central widget, so their rectangles share one coordinate
            // system.
            QList<QRect> placed;
            for (const QString &name : names) {
                QWidget *widget = central->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
                QVERIFY2(widget && widget->isVisible(), qPrintable(name));
                QVERIFY2(!widget->geometry().isEmpty(), qPrintable(name));
                QVERIFY2(central->rect().contains(widget->geometry()), qPrintable(name));
                for (const QRect &other : std::as_const(placed))
                    QVERIFY2(!other.intersects(widget->geometry()), qPrintable(name));
                placed << widget->geometry();
            }
            // These two rectangles are relative to layoutWidget, the buttons' parent, not to the
            // central widget. They may be compared with each other but not with the rectangles
            // collected above.
            const QRect activate = window.findChild<QWidget *>(QStringLiteral("Activate"))->geometry();
            const QRect disactive = window.findChild<QWidget *>(QStringLiteral("Disactive"))->geometry();
            QVERIFY(!activate.intersects(disactive));
            QVERIFY(activate.width() > 0 && disactive.width() > 0);
            // The tab widget takes the height the rows above leave.
            QCOMPARE(tabs->geometry().bottom(), central->rect().bottom() - 6);
            QWidget *pageWidget = tabs->currentWidget();
            QWidget *table = pageWidget->findChild<QTableWidget *>();
            if (pageWidget->objectName() != QStringLiteral("clientstab")) {
                // The traffic table at the top, as wide as its page; the
                // rest of the page is left free below it.
                QCOMPARE(table->geometry().topLeft(), QPoint(0, 0));
                QCOMPARE(table->width(), pageWidget->width());
                QVERIFY(table->geometry().bottom() < pageWidget->rect().bottom());
                continue;
            }
            // The clients table takes the page but for the row of its
            // buttons, which sit below it at the right, whole and apart.
            QCOMPARE(table->geometry().topLeft(), QPoint(0, 0));
            QCOMPARE(table->width(), pageWidget->width());
            const QRect disconnect = pageWidget->findChild<QWidget *>(QStringLiteral("DisconnectClient"))->geometry();
            const QRect block = pageWidget->findChild<QWidget *>(QStringLiteral("BlockClient"))->geometry();
            QVERIFY(disconnect.top() > table->geometry().bottom());
            QCOMPARE(block.top(), disconnect.top());
            QVERIFY(disconnect.right() < block.left());
            QCOMPARE(block.right(), pageWidget->rect().right());
            QVERIFY(pageWidget->rect().contains(block) && pageWidget->rect().contains(disconnect));
            // A button narrower than its size hint would cut its label off, even if it still lay
            // inside the page.
            QVERIFY(disconnect.width()
                    >= pageWidget->findChild<QPushButton *>(QStringLiteral("DisconnectClient"))->sizeHint().width());
        }
        // The identification line takes the width the buttons leave.
        const QRect status = window.findChild<QWidget *>(QStringLiteral("StatusIcon"))->geometry();
        // The icon keeps this size at both window sizes and stays 9 pixels from the right edge, so
        // extra width has to go to the rest of its row.
        QCOMPARE(status.size(), QSize(31, 30));
        QCOMPARE(status.right(), window.centralWidget()->rect().right() - 9);
    }

    // Pins the form's fixed properties on a window that is never shown. Only values set at
    // construction count here, before a reading has filled the tables.
    void windowIsResizableAndLaidOut()
    {
        ProgramWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(window.size(), QSize(410, 330));
        QCOMPARE(window.minimumSize(), QSize(410, 330));
        // QWIDGETSIZE_MAX is Qt's default maximum, so this says that nothing limits how far the
        // window can be enlarged.
        QCOMPARE(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QCOMPARE(window.windowTitle(), QStringLiteral("Aeriso"));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("identificator"))->textFormat(), Qt::RichText);
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("identificator"))->wordWrap());
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->widget(0)->objectName(), QStringLiteral("traffictab"));
        QCOMPARE(tabs->widget(1)->objectName(), QStringLiteral("clientstab"));
        QVERIFY(tabs->acceptDrops());
        QVERIFY(!tabs->usesScrollButtons());
        QVERIFY(window.findChild<QStatusBar *>(QStringLiteral("statusBar"))->currentMessage().isEmpty());

        auto *traffic = window.findChild<QTableWidget *>(QStringLiteral("TrafficTable"));
        QCOMPARE(traffic->rowCount(), 3);
        QCOMPARE(traffic->columnCount(), 2);
        QCOMPARE(traffic->frameShape(), QFrame::NoFrame);
        QCOMPARE(traffic->lineWidth(), 0);
        QCOMPARE(traffic->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(traffic->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(traffic->gridStyle(), Qt::CustomDashLine);
        // isHidden() tells that the header was hidden explicitly, which can be checked without
        // showing the window; isVisible() would be false for any child of an unshown window. This
        // is the state at construction: tablesFitTheirPages() finds the same header visible once
        // the window is shown and TrafficUpdate has run.
        QVERIFY(traffic->horizontalHeader()->isHidden());
        QCOMPARE(traffic->horizontalHeader()->defaultSectionSize(), 121);
        QCOMPARE(traffic->horizontalHeader()->minimumSectionSize(), 121);
        QVERIFY(!traffic->horizontalHeader()->highlightSections());
        QVERIFY(!traffic->horizontalHeader()->stretchLastSection());
        QCOMPARE(traffic->verticalHeader()->defaultSectionSize(), 25);
        QVERIFY(traffic->verticalHeader()->highlightSections());

        auto *clients = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(clients->columnCount(), 7);
        QCOMPARE(clients->rowCount(), 0);
        QCOMPARE(clients->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // One client is chosen at a time, a whole row, for the actions.
        QCOMPARE(clients->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(clients->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(clients->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(clients->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(clients->gridStyle(), Qt::CustomDashLine);
        QVERIFY(!clients->isSortingEnabled());
        QVERIFY(!clients->isCornerButtonEnabled());
        QCOMPARE(clients->horizontalHeader()->defaultSectionSize(), 100);
        QCOMPARE(clients->horizontalHeader()->minimumSectionSize(), 15);
        // The last column absorbs whatever width the others leave. clientColumnsShowWholeValues()
        // and tablesFitTheirPages() both rest on this when they expect the columns to end exactly
        // at the viewport's edge.
        QVERIFY(clients->horizontalHeader()->stretchLastSection());
        QVERIFY(clients->verticalHeader()->isHidden());
        QCOMPARE(clients->verticalHeader()->defaultSectionSize(), 20);
    }

    void menusAndIcons()
    {
        ProgramWindow window;
        // In a menu bar each entry is an action that stands for a menu, so the name is taken from
        // the menu; a plain entry has no menu and gives its own name. The comparisons below are of
        // whole lists, so order matters as well as presence, and an added or moved entry fails.
        auto names = [](const QList<QAction *> &actions) {
            QStringList result;
            for (const QAction *action : actions)
                result.append(action->menu() ? action->menu()->objectName() : action->objectName());
            return result;
        };
        QCOMPARE(names(window.menuBar()->actions()), (QStringList{"menu", "menu_2", "menuHelp"}));
        QCOMPARE(names(window.findChild<QMenu *>(QStringLiteral("menu"))->actions()),
                 (QStringList{"ShareW", "Log", "Exit"}));
        QCOMPARE(names(window.findChild<QMenu *>(QStringLiteral("menu_2"))->actions()),
                 (QStringList{"EditorW", "OptW"}));
        QCOMPARE(names(window.findChild<QMenu *>(QStringLiteral("menuHelp"))->actions()), QStringList{"AboutW"});
        // The documentation entry has nothing to open, so no menu offers it.
        QVERIFY(window.findChild<QAction *>(QStringLiteral("HelpDOC")));
        // associatedObjects() lists what an action has been added to, so an empty list covers
        // menus, toolbars and buttons alike. The action itself still has to exist, as texts()
        // reads its text.
        QVERIFY(window.findChild<QAction *>(QStringLiteral("HelpDOC"))->associatedObjects().isEmpty());
        QVERIFY(window.findChild<QAction *>(QStringLiteral("HelpDOC"))->icon().isNull());

        const QList<QPair<QString, QString>> icons = {{"Activate", "system-run"},       {"Disactive", "dialog-close"},
                                                      {"Exit", "application-exit"},     {"OptW", "configure"},
                                                      {"Log", "applications-system"},   {"EditorW", "document-edit"},
                                                      {"AboutW", "dialog-information"}, {"ShareW", "network-connect"}};
        for (const auto &[name, iconName] : icons) {
            QObject *object = window.findChild<QObject *>(name);
            // The pairs mix buttons and actions, which share no class with an icon() function.
            // Both have a property called icon, so reading it by name serves both.
            const QIcon icon = object->property("icon").value<QIcon>();
            // QImage's comparison needs equal formats, so both pictures are converted to the same
            // one first. QIcon may shrink a picture to the requested size but does not enlarge it,
            // so the size check also fails for a bundled picture larger than 48 pixels.
            const QImage shown =
                icon.pixmap(QSize(48, 48)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage bundled = QImage(QStringLiteral(":/pic/icons/%1.png").arg(iconName))
                                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(!bundled.isNull(), qPrintable(iconName));
            QCOMPARE(shown.size(), bundled.size());
            QVERIFY2(shown == bundled, qPrintable(name));
        }
    }

    // With the theme taken away in initTestCase(), a known name must still give a picture, while
    // an unknown name gives a null icon rather than a placeholder.
    void themeIconFallback()
    {
        QVERIFY(!themeIcon(QStringLiteral("dialog-ok-apply")).isNull());
        QVERIFY(themeIcon(QStringLiteral("no-such-icon")).isNull());
    }

    // Each entry below becomes three rows with the same key. The entry for Log gives "source Log"
    // with no catalogue expecting "Журнал", "en Log" with app_en expecting "Logs", and "ru Log"
    // with app_ru expecting "Журнал". A changed source text therefore has to be changed here too,
    // and in the catalogues, or its translation is no longer found.
    void texts_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        const QList<QStringList> rows = {
            // key, source, English, Russian
            {"Activate", "Активация", "Activate", "Включить"},
            {"Disactive", "Дезактивация", "Disactive", "Отключить"},
            {"traffictab", "Трафик", "Statistics", "Трафик"},
            {"clientstab", "Клиенты", "List of Clients", "Список клиентов"},
            {"TrafficTable.h0", "Загрузка", "Download", "Загрузка"},
            {"TrafficTable.h1", "Выгрузка", "Upload", "Передача"},
            {"TrafficTable.v0", "Траффик", "Traffic", "Трафик"},
            {"TrafficTable.v1", "Скорость", "Speed", "Скорость"},
            {"TrafficTable.v2", "Макс. скорость", "Max speed", "Макс. скорость"},
            {"Clients.h0", "IP", "IP", "IP"},
            {"Clients.h1", "Активен с", "Connection time", "Подключился в"},
            {"Clients.h2", "Устройство", "Device", "Устройство"},
            {"Clients.h3", "Действует до", "End of lease", "Аренда до"},
            {"Clients.h4", "Имя", "Name", "Имя"},
            {"Clients.h5", "В сети", "Associated", "В сети"},
            {"Clients.h6", "IPv6", "IPv6", "IPv6"},
            {"ShareButton", "Поделиться", "Share", "Поделиться"},
            {"ShareW", "Поделиться сетью", "Share", "Поделиться сетью"},
            {"menu", "Файл", "File", "Файл"},
            {"menu_2", "Настройка", "Options", "Настройки"},
            {"Log", "Журнал", "Logs", "Журнал"},
            {"Exit", "Закрыть", "Exit", "Выход"},
            {"EditorW", "Редактор", "Editor", "Редактор"},
            {"OptW", "Настройки", "Settings", "Настройка"},
            {"AboutW", "О программе", "About Programm", "О программе"},
            {"HelpDOC", "Документация", "Help", "Помощь"},
            // A client is sent away with another word than the access point's.
            {"DisconnectClient", "Disconnect", "Disconnect", "Отсоединить"},
            {"disconnectClientAction", "Disconnect", "Disconnect", "Отсоединить"},
            {"BlockClient", "Block", "Block", "Заблокировать"},
        };
        for (const QStringList &row : rows) {
            QTest::addRow("source %s", qPrintable(row[0])) << QString() << row[0] << row[1];
            QTest::addRow("en %s", qPrintable(row[0])) << "app_en" << row[0] << row[2];
            QTest::addRow("ru %s", qPrintable(row[0])) << "app_ru" << row[0] << row[3];
        }
    }
    // The translator has to be installed before the window is built, since the texts are fetched
    // during construction. It is removed straight after, before the comparison can return early,
    // so a failing row does not leave its language to the next one.
    void texts()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        const auto window = std::make_unique<ProgramWindow>();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(textOf(*window, key), text);
    }

    void versionIsStamped_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("first start") << QString();
        QTest::newRow("older version") << "1.0";
        QTest::newRow("same version") << "1.1.1";
    }
    // The inner block destroys the window before the store is read, so the check is of what a
    // whole run leaves behind. Whatever was stored before, nothing, an older version or the same
    // one, the result must be the current version.
    void versionIsStamped()
    {
        QFETCH(QString, stored);
        if (!stored.isEmpty())
            SettingsStore().setValue(Settings::Key::Version, stored);
        {
            ProgramWindow window;
        }
        QCOMPARE(SettingsStore().string(Settings::Key::Version), QStringLiteral("1.1.1"));
    }

    // The menu's Share entry and the button beside the status open the Share
    // dialog, modal and without a parent; it is gone once closed.
    void shareOpensTheDialog_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("menu entry") << "ShareW";
        QTest::newRow("button beside the status") << "ShareButton";
    }
    // Opening the dialog blocks: trigger() or the click returns only when the dialog's own event
    // loop ends. The checks therefore run from a timer inside that loop, which notes the dialog's
    // state in local variables and closes it, and the comparisons follow once control is back
    // here.
    void shareOpensTheDialog()
    {
        QFETCH(QString, from);
        ProgramWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int opened = 0;
        bool modal = false;
        bool parentless = false;
        QPointer<ShareDialog> seen;
        QTimer tick;
        // A tick that finds no ShareDialog does nothing, so the timer can start before the dialog
        // exists. A tick that finds one closes it, and a count other than 1 at the end means that
        // it never opened, did not close at once or opened again.
        connect(&tick, &QTimer::timeout, &tick, [&] {
            auto *dialog = qobject_cast<ShareDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++opened;
            seen = dialog;
            modal = dialog->isModal();
            parentless = dialog->parent() == nullptr;
            dialog->close();
        });
        tick.start(20);
        // A way out of a hang: if some other modal window is up, the ticks above ignore it and the
        // call below would not return. It is tied to tick, so it is dropped when the test ends
        // earlier.
        QTimer::singleShot(20000, &tick, [] {
            if (QWidget *modalWidget = QApplication::activeModalWidget())
                modalWidget->close();
        });
        // The row's name decides the way in. "ShareW" is found as an action and triggered;
        // "ShareButton" is no action, so the search gives null and the button is clicked instead.
        // The click needs the window shown.
        if (auto *action = window.findChild<QAction *>(from))
            action->trigger();
        else
            QTest::mouseClick(window.findChild<QPushButton *>(from), Qt::LeftButton);
        tick.stop();
        QCOMPARE(opened, 1);
        QVERIFY(modal);
        QVERIFY(parentless);
        // The QPointer turns null when the dialog is destroyed, so this tells a deleted dialog
        // from one that is merely hidden.
        QVERIFY(!seen);
    }

    // The window is held by a pointer so that reset() can run its destructor in the middle of the
    // test, with the log and the recorded commands read before and after. Starting must record no
    // command at all; closing must stop both daemons, in this order. value() gives an empty string
    // for a missing line, so a short log fails the comparison instead of crashing.
    void startAndCloseSteps()
    {
        auto window = std::make_unique<ProgramWindow>();
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(0)),
                 QStringLiteral("Aeriso|Programm loaded and ready|0"));
        QCOMPARE(TestLog::todaysLines().size(), 2); // and the state of the access point
        QVERIFY(TestLog::todaysLines().value(1).startsWith(QStringLiteral("Programm|")));
        QVERIFY(SandboxRecord::lines().isEmpty());

        window.reset();
        // NetworkManager was never stopped, so nothing starts it.
        QCOMPARE(SandboxRecord::lines(),
                 (QStringList{"systemctl stop hostapd.service", "systemctl stop dnsmasq.service"}));
        QCOMPARE(TestLog::todaysLines().size(), 3);
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(2)), QStringLiteral("Aeriso|Programm closed|0"));
    }

    // A run that stopped NetworkManager (it could not be asked to leave the
    // interface alone) and unmasked a daemon's unit, and was never
    // deactivated: closing the window masks the unit again once both daemons
    // are seen stopped, then starts NetworkManager again, and empties the
    // undo record.
    void closeStepsMaskAgainWhatARunUnmasked()
    {
        // The undo record is written before the window exists, as if an earlier run had left it
        // behind. The close steps thus have to work from the record and not from anything this
        // window did.
        QVERIFY(UndoRecord::add({QStringLiteral("nm-stopped"), {QStringLiteral("NetworkManager.service")}}));
        QVERIFY(UndoRecord::add(UndoRecord::unmasked(QStringLiteral("hostapd.service"))));
        auto window = std::make_unique<ProgramWindow>();
        // The start writes log lines of its own, so their number is noted and skipped below. What
        // remains are the lines that closing added.
        const int linesBeforeClose = TestLog::todaysLines().size();
        window.reset();

        QCOMPARE(SandboxRecord::lines(),
                 (QStringList{"systemctl stop hostapd.service", "systemctl stop dnsmasq.service",
                              "systemctl mask hostapd.service", "systemctl start NetworkManager"}));
        // The list starts with a stale entry so that load() has to replace its contents. With an
        // empty list, a load() that left it untouched would pass the next check.
        QList<UndoRecord::Change> left{UndoRecord::unmasked(QStringLiteral("stale"))};
        QVERIFY(UndoRecord::load(&left));
        QVERIFY(left.isEmpty());
        QVERIFY(!QFileInfo::exists(QStringLiteral("/run/aeriso/undo")));
        const QStringList lines = TestLog::todaysLines().mid(linesBeforeClose);
        QCOMPARE(lines.size(), 3);
        QCOMPARE(TestLog::withoutTime(lines.value(0)),
                 QStringLiteral("Aeriso|hostapd.service has been masked again, as it was before the access point was "
                                "activated.|0"));
        QCOMPARE(TestLog::withoutTime(lines.value(1)),
                 QStringLiteral("Aeriso|NetworkManager has been started again.|0"));
        QCOMPARE(TestLog::withoutTime(lines.value(2)), QStringLiteral("Aeriso|Programm closed|0"));
    }

    // The block matters: the window is built and destroyed while the translator is installed,
    // because the closing line is written during destruction. Removing the translator earlier
    // would leave that line in the source language.
    void logTextsFollowTheCatalogue()
    {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral("app_ru"), QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        {
            ProgramWindow window;
        }
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().value(0)),
                 QStringLiteral("Aeriso|Программа запущена и готова к работе|0"));
        // constLast() must not be called on an empty list. The comparison before it returns from
        // the test if the log has no line.
        QCOMPARE(TestLog::withoutTime(TestLog::todaysLines().constLast()),
                 QStringLiteral("Aeriso|Программа завершила работу|0"));
    }

    void timersFollowTheSettings_data()
    {
        QTest::addColumn<QVariant>("traffic");
        QTest::addColumn<QVariant>("clients");
        QTest::addColumn<int>("trafficMs");
        QTest::addColumn<int>("clientsMs");
        // An invalid QVariant means that the key is not stored at all, so this row shows the
        // defaults of 1 and 5 seconds. In the other rows the stored numbers are seconds and the
        // expected ones milliseconds.
        QTest::newRow("defaults") << QVariant() << QVariant() << 1000 << 5000;
        QTest::newRow("fastest") << QVariant(1) << QVariant(1) << 1000 << 1000;
        QTest::newRow("slowest") << QVariant(30) << QVariant(30) << 30000 << 30000;
        // Outside the options window's 1 to 30 s: the nearer end.
        QTest::newRow("0 and 7") << QVariant(0) << QVariant(7) << 1000 << 7000;
        QTest::newRow("2 and 0") << QVariant(2) << QVariant(0) << 2000 << 1000;
        QTest::newRow("-5") << QVariant(-5) << QVariant(-5) << 1000 << 1000;
        // Multiplied by 1000 in 32 bits this number wraps to exactly 0, since 536870912 × 1000 is
        // 125 × 2^32. Limiting the product afterwards would then give the fastest interval instead
        // of the slowest, so the seconds have to be limited before they are multiplied.
        QTest::newRow("536870912") << QVariant(536870912) << QVariant(536870912) << 30000 << 30000;
        QTest::newRow("31") << QVariant(31) << QVariant(31) << 30000 << 30000;
    }
    void timersFollowTheSettings()
    {
        QFETCH(QVariant, traffic);
        QFETCH(QVariant, clients);
        QFETCH(int, trafficMs);
        QFETCH(int, clientsMs);
        {
            // The store is closed again at the end of this block, before the window reads the
            // settings. The timers must already run when the constructor returns, as the window is
            // never shown here.
            SettingsStore store;
            if (traffic.isValid())
                store.setValue(Settings::Key::UpdateTraffic, traffic);
            if (clients.isValid())
                store.setValue(Settings::Key::ClientsUpdateTime, clients);
        }
        ProgramWindow window;
        auto *trafficTimer = window.findChild<QTimer *>(QStringLiteral("trafficTimer"));
        auto *clientTimer = window.findChild<QTimer *>(QStringLiteral("clientTimer"));
        QVERIFY(trafficTimer && clientTimer);
        QVERIFY(trafficTimer->isActive() && clientTimer->isActive());
        QCOMPARE(trafficTimer->interval(), trafficMs);
        QCOMPARE(clientTimer->interval(), clientsMs);
    }

    // The size and place the window closes with are the next start's; a
    // stored value that is no rectangle, too small, larger than any screen
    // or off every screen gives the first size.
    void geometryIsRemembered()
    {
        const QRect chosen(40, 50, 620, 440);
        {
            ProgramWindow window;
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Setting the geometry is also a request to the window system, so it is waited for;
            // closing too early could store the old rectangle. The rectangle lies within what the
            // window accepts back: it is larger than the 410 by 330 minimum and near the screen's
            // corner.
            window.setGeometry(chosen);
            QTRY_COMPARE(window.geometry(), chosen);
            QVERIFY(window.close());
        }
        QCOMPARE(SettingsStore().rect(Settings::Key::MainWindowGeometry), chosen);
        ProgramWindow again;
        QCOMPARE(again.geometry(), chosen);
    }
    void storedGeometryOutOfUse_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("text") << QVariant(QStringLiteral("garbage"));
        QTest::newRow("number") << QVariant(1234);
        QTest::newRow("empty rectangle") << QVariant(QRect());
        QTest::newRow("smaller than the form") << QVariant(QRect(10, 10, 200, 100));
        // This size alone would be accepted, being above the minimum; its place is what rules it
        // out. The rectangle ends at x = -29501, left of any ordinary screen.
        QTest::newRow("off every screen") << QVariant(QRect(-30000, -30000, 500, 400));
        QTest::newRow("larger than any screen") << QVariant(QRect(0, 0, 40000, 30000));
    }
    void storedGeometryOutOfUse()
    {
        QFETCH(QVariant, stored);
        SettingsStore().setValue(Settings::Key::MainWindowGeometry, stored);
        ProgramWindow window;
        QCOMPARE(window.size(), QSize(410, 330));
    }
    // Covers damage that storing a QVariant cannot produce. The readable form of such a value is
    // @Rect( followed by four numbers and a closing bracket; here the third number is a letter and
    // the rest is missing.
    void unreadableStoredGeometry()
    {
        // What a hand-edited file may hold: the key without a readable rectangle.
        {
            // Writing a value first makes sure that the settings file exists, and the block closes
            // the store before the line is added by hand. Appending keeps what is already in the
            // file.
            SettingsStore store;
            store.setValue(Settings::Key::FirstLoad, false);
        }
        QFile file(Settings::mainStorePath);
        QVERIFY(file.open(QIODevice::Append));
        file.write("MainWindowGeometry=@Rect(1 2 x\n");
        file.close();
        ProgramWindow window;
        QCOMPARE(window.size(), QSize(410, 330));
    }

    // Two clients with long addresses and a long name: every cell and header
    // shows its whole text, at the first size (scrolling) and, in a window
    // wide enough, with every column in view and the last one filling it.
    void clientColumnsShowWholeValues_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::newRow("source") << QString();
        QTest::newRow("en") << "app_en";
        QTest::newRow("ru") << "app_ru";
        QTest::newRow("zh") << "app_zh";
    }
    void clientColumnsShowWholeValues()
    {
        QFETCH(QString, catalogue);
        // The list shows leases while the access point is up.
        QVERIFY(HostFixture::accessPointUp());
        // Set up only after the access point is up, and run on each way out of the test, since a
        // failed check returns at once and would otherwise leave it up for the tests that follow.
        const auto down = qScopeGuard([] { HostFixture::accessPointDown(); });
        const QString leaseFile = QStringLiteral("/var/lib/misc/dnsmasq.leases");
        QVERIFY(QDir().mkpath(QStringLiteral("/var/lib/misc")));
        {
            QFile leases(leaseFile);
            QVERIFY(leases.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Two hours ahead, so neither lease has run out when it is read. Each line holds the
            // expiry time, hardware address, IP address, host name and client id, and arg()
            // replaces %1 in both lines at once. The block closes the file, so its contents are
            // written before the window reads them.
            const qint64 expiry = QDateTime::currentSecsSinceEpoch() + 7200;
            leases.write(QStringLiteral("%1 02:1f:d3:6e:1a:2b 192.168.112.225 living-room-media-centre-2 *\n"
                                        "%1 a4:5e:60:d8:3c:9f 192.168.112.118 Workstation-Of-Alexandra *\n")
                             .arg(expiry)
                             .toLatin1());
        }
        QTranslator translator;
        if (!catalogue.isEmpty()) {
            QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
            QCoreApplication::installTranslator(&translator);
        }
        ProgramWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        // Called directly so that the test need not wait for the timers, which by default fire
        // after 1 and 5 seconds. The translator is still installed at this point, so headers and
        // cells are measured in the row's language.
        QVERIFY(WindowReadings::call(window, "ClientPriseUpdate"));
        QVERIFY(WindowReadings::call(window, "TrafficUpdate"));
        QCoreApplication::removeTranslator(&translator);
        QFile::remove(leaseFile);
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("192.168.112.225"));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("02:1f:d3:6e:1a:2b"));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("living-room-media-centre-2"));

        // The room the style gives an item's text and a header's label.
        const int cellMargins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        const int headerMargins = 2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, table);
        // The check macros return only from the function they stand in, here the lambda. The test
        // itself would carry on after a failure, which is why currentTestFailed() is asked after
        // the calls.
        const auto checkWhole = [&](QTableWidget *view) {
            const QFontMetrics cellFont(view->font());
            const QFontMetrics headerFont(view->horizontalHeader()->font());
            for (int column = 0; column < view->columnCount(); ++column) {
                const int width = view->columnWidth(column);
                const QString header = view->model()->headerData(column, Qt::Horizontal).toString();
                if (view->horizontalHeader()->isVisible())
                    QVERIFY2(headerFont.horizontalAdvance(header) + headerMargins <= width, qPrintable(header));
                for (int row = 0; row < view->rowCount(); ++row) {
                    // A cell that was never given an item is null and has no text to cut off.
                    const QTableWidgetItem *item = view->item(row, column);
                    if (!item)
                        continue;
                    QVERIFY2(cellFont.horizontalAdvance(item->text()) + cellMargins <= width, qPrintable(item->text()));
                }
            }
        };
        checkWhole(table);
        if (QTest::currentTestFailed())
            return;
        checkWhole(window.findChild<QTableWidget *>(QStringLiteral("TrafficTable")));
        if (QTest::currentTestFailed())
            return;

        int needed = 0;
        for (int column = 0; column < table->columnCount(); ++column)
            needed += table->columnWidth(column);
        // What surrounds the viewport keeps its width, so the window is widened by exactly what
        // the columns lack plus 40. With a window of 410, a viewport of 380 and columns of 700 in
        // all, it becomes 410 - 380 + 700 + 40 = 770 and the viewport 740; the last column takes
        // the spare 40.
        window.resize(window.width() - table->viewport()->width() + needed + 40, window.height());
        QTRY_VERIFY(table->viewport()->width() >= needed);
        checkWhole(table);
        const int last = table->columnCount() - 1;
        // columnViewportPosition() is relative to the visible area, so a column's position plus
        // its width is its right edge as seen. Each must lie inside the viewport, and the last
        // must end exactly on its edge.
        for (int column = 0; column <= last; ++column)
            QVERIFY(table->columnViewportPosition(column) + table->columnWidth(column) <= table->viewport()->width());
        QCOMPARE(table->columnViewportPosition(last) + table->columnWidth(last), table->viewport()->width());
    }

    // Both tables at the first size and enlarged, in each language: the
    // traffic table with nothing to scroll sideways (its scroll bar is the
    // form's, always shown), as tall as its rows and that scroll bar, at the
    // top of its page, its columns sharing its whole width, the page's rest
    // left free; the clients table filling its page, with nothing to scroll
    // once the window is wide enough for its columns.
    void tablesFitTheirPages_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QSize>("size");
        for (const char *catalogue : {"app_en", "app_ru", "app_zh"}) {
            QTest::addRow("%s first size", catalogue) << catalogue << QSize(410, 330);
            // Both sides of the first size times 1.6.
            QTest::addRow("%s enlarged", catalogue) << catalogue << QSize(656, 528);
        }
    }
    void tablesFitTheirPages()
    {
        QFETCH(QString, catalogue);
        QFETCH(QSize, size);
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        // Locals are destroyed in reverse order, so the window, declared after this guard, goes
        // while the translation is still installed, and the guard runs before the translator
        // itself is gone.
        const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        ProgramWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        QVERIFY(WindowReadings::call(window, "TrafficUpdate"));
        QVERIFY(WindowReadings::call(window, "ClientPriseUpdate"));
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        auto *traffic = window.findChild<QTableWidget *>(QStringLiteral("TrafficTable"));
        auto *clients = window.findChild<QTableWidget *>(QStringLiteral("Clients"));

        tabs->setCurrentIndex(0);
        QWidget *page = tabs->widget(0);
        QTRY_VERIFY(traffic->isVisible());
        // Handles layout work still queued from the page change and the readings, so that the
        // measurements below are of the final state.
        QCoreApplication::processEvents();
        QVERIFY(traffic->horizontalHeader()->isVisible());
        QCOMPARE(traffic->horizontalScrollBar()->maximum(), 0);
        QVERIFY(!traffic->verticalScrollBar()->isVisible());
        QCOMPARE(traffic->geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(traffic->width(), page->width());
        // The columns take the table's whole width.
        QCOMPARE(traffic->columnViewportPosition(1) + traffic->columnWidth(1), traffic->viewport()->width());
        // Shared evenly (the odd pixel goes to one of them).
        QVERIFY(qAbs(traffic->columnWidth(0) - traffic->columnWidth(1)) <= 1);
        // As tall as the header, the three rows and the scroll bar: no blank
        // band below them.
        const int frame = 2 * traffic->frameWidth();
        QVERIFY(traffic->horizontalScrollBar()->isVisible());
        // A 24 pixel header, three rows of 25 and a 16 pixel scroll bar make 115 with no frame.
        // The vertical header's length() is the sum of the row heights, so the check still holds
        // if the style makes rows taller.
        QCOMPARE(traffic->height(), frame + traffic->horizontalHeader()->height() + traffic->verticalHeader()->length()
                                        + traffic->horizontalScrollBar()->height());
        // The rest of the page is free.
        QVERIFY(traffic->geometry().bottom() < page->rect().bottom());

        tabs->setCurrentIndex(1);
        QTRY_VERIFY(clients->isVisible());
        QCoreApplication::processEvents();
        QCOMPARE(clients->width(), tabs->widget(1)->width());
        // The columns end at the viewport's edge (the last one takes what is
        // left), or beyond it where the window is too narrow for them, and
        // then, only then, the scroll bar has something to scroll.
        const int end = clients->horizontalHeader()->length();
        QVERIFY(end >= clients->viewport()->width());
        const bool fits = end == clients->viewport()->width();
        QTRY_COMPARE(clients->horizontalScrollBar()->maximum() == 0, fits);
        if (size.width() > 410)
            QVERIFY2(fits,
                     qPrintable(QStringLiteral("columns %1 wide in %2").arg(end).arg(clients->viewport()->width())));
    }

    // Enlarged, the traffic table grows with the window: wider, its columns
    // with it; not a table left in the page's top left corner.
    void trafficTableGrowsWithTheWindow()
    {
        ProgramWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(WindowReadings::call(window, "TrafficUpdate"));
        auto *traffic = window.findChild<QTableWidget *>(QStringLiteral("TrafficTable"));
        QCoreApplication::processEvents();
        const QRect first = traffic->geometry();
        const int firstColumn = traffic->columnWidth(0);
        window.resize(700, 560);
        QTRY_COMPARE(window.size(), QSize(700, 560));
        // The window grows from its first width of 410 to 700, which is 290 more, and the table
        // must gain all of it. Shared by two columns that is 145 each; the check further down asks
        // for 140, which leaves room for rounding.
        QTRY_COMPARE(traffic->width(), first.width() + 290);
        QCOMPARE(traffic->geometry().topLeft(), first.topLeft());
        QVERIFY(traffic->columnWidth(0) >= firstColumn + 140);
        QCOMPARE(traffic->columnViewportPosition(1) + traffic->columnWidth(1), traffic->viewport()->width());
    }

    // The "Associated" column says what it needs: its header always, and
    // each empty cell while hostapd's control interface cannot be reached
    // (the sandbox's hostapd has none).
    void associatedSaysWhatItNeeds_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("headerTip");
        QTest::addColumn<QString>("cellTip");
        QTest::newRow("en") << "app_en"
                            << "Whether the device is associated with the access point right now, as hostapd's "
                               "control interface tells. Empty while that interface cannot be reached."
                            << "Not known: hostapd's control interface cannot be reached (hostapd is not running, or "
                               "its configuration file names no ctrl_interface).";
        QTest::newRow("ru") << "app_ru"
                            << "Подключено ли устройство к точке доступа сейчас, по данным управляющего интерфейса "
                               "hostapd. Пусто, пока этот интерфейс недоступен."
                            << "Неизвестно: управляющий интерфейс hostapd недоступен (hostapd не запущен или в его "
                               "файле настроек нет ctrl_interface).";
        QTest::newRow("zh") << "app_zh"
                            << "设备此刻是否已关联到接入点，由 hostapd 的控制接口提供。无法访问该接口时为空。"
                            << "未知：无法访问 hostapd 的控制接口（hostapd 未运行，或其配置文件未设置 "
                               "ctrl_interface）。";
    }
    // The window need not be shown, since tooltips and texts can be read from the items. One lease
    // gives one row; its cell in column 5 must be empty and say why, while the header's tooltip
    // explains the column as a whole, both in the row's language.
    void associatedSaysWhatItNeeds()
    {
        QFETCH(QString, catalogue);
        QFETCH(QString, headerTip);
        QFETCH(QString, cellTip);
        QVERIFY(HostFixture::accessPointUp());
        const auto down = qScopeGuard([] { HostFixture::accessPointDown(); });
        const QString leaseFile = QStringLiteral("/var/lib/misc/dnsmasq.leases");
        {
            QFile leases(leaseFile);
            QVERIFY(leases.open(QIODevice::WriteOnly | QIODevice::Truncate));
            leases.write(QStringLiteral("%1 02:1f:d3:6e:1a:2b 192.168.112.225 media-centre *\n")
                             .arg(QDateTime::currentSecsSinceEpoch() + 3600)
                             .toLatin1());
        }
        const auto removeLeases = qScopeGuard([&leaseFile] { QFile::remove(leaseFile); });
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        QCoreApplication::installTranslator(&translator);
        // The guards undo the setup in reverse order: first the window goes, then the translator
        // is removed, then the lease file, and last the access point is taken down.
        const auto removeTranslator = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
        ProgramWindow window;
        QVERIFY(WindowReadings::call(window, "ClientPriseUpdate"));
        auto *table = window.findChild<QTableWidget *>(QStringLiteral("Clients"));
        QCOMPARE(table->horizontalHeaderItem(5)->toolTip(), headerTip);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("192.168.112.225"));
        QVERIFY(table->item(0, 5)->text().isEmpty());
        QCOMPARE(table->item(0, 5)->toolTip(), cellTip);
        // What a header's tooltip shows on hover is the model's answer.
        QCOMPARE(table->model()->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), headerTip);
    }

    // trigger() runs the connected slots before it returns, so the window must already be gone
    // from view on the next line. It lives on the stack, so closing may hide it but must not
    // delete it.
    void exitClosesTheWindow()
    {
        ProgramWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.findChild<QAction *>(QStringLiteral("Exit"))->trigger();
        QVERIFY(!window.isVisible());
    }

    void aboutOpensModally()
    {
        ProgramWindow window;
        window.show();
        QString shown;
        // Queued before the dialog exists, since trigger() below does not return while it is open.
        // The zero timer fires inside the dialog's event loop, reads the version and ends that
        // loop with reject(). If no AboutWindow is the active modal widget, the text stays empty
        // and the comparison fails.
        QTimer::singleShot(0, &window, [&shown] {
            if (auto *about = qobject_cast<AboutWindow *>(QApplication::activeModalWidget())) {
                shown = about->findChild<QLabel *>(QStringLiteral("version"))->text();
                about->reject();
            }
        });
        window.findChild<QAction *>(QStringLiteral("AboutW"))->trigger();
        QCOMPARE(shown, QStringLiteral("Version of programm: 1.1.1"));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void signalsCloseDialogsAndWindow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    // Raises a real signal in this process while the modal dialog is open. A signal that closed
    // the window but left the dialog up would keep its event loop running, so control coming back
    // from trigger() is itself part of the check.
    void signalsCloseDialogsAndWindow()
    {
        QFETCH(int, signal);
        ProgramWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Has to come before the signal is raised: the default action of all three signals is to
        // end the process, and the whole test run with it.
        SignalCloser::install(&window);

        bool dialogWasOpen = false;
        // Whether the dialog was open is noted before the signal is raised, because afterwards it
        // may be gone. The 100 ms give the dialog time to open first.
        QTimer::singleShot(100, &window, [&dialogWasOpen, signal] {
            dialogWasOpen = qobject_cast<AboutWindow *>(QApplication::activeModalWidget()) != nullptr;
            ::raise(signal);
        });
        // Runs the dialog's own loop until the signal ends it.
        window.findChild<QAction *>(QStringLiteral("AboutW"))->trigger();
        QVERIFY(dialogWasOpen);
        QVERIFY(!QApplication::activeModalWidget());
        // The window may close a little after the dialog, once control is back in the test, so it
        // is waited for with events being handled.
        QTRY_VERIFY(!window.isVisible());
    }
};

// Supplies main(), with the QApplication that widgets need, and runs the class above. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header; without it the slots could not be found or linked.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
