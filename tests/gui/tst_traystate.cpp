#include "gui/TrayState.h"

#include <QTest>
#include <QTranslator>

using TrayState::CloseAction;
using TrayState::CloseChoice;

Q_DECLARE_METATYPE(CloseAction)
Q_DECLARE_METATYPE(CloseChoice)

class TestTrayState : public QObject
{
    Q_OBJECT

private slots:
    // The tooltip in each catalogue's language, from the state and the count.
    void toolTip_data()
    {
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("clients");
        QTest::addColumn<QString>("expected");

        QTest::newRow("en down") << "app_en" << false << 0 << "Aeriso: access point down";
        QTest::newRow("en down, stale count left out") << "app_en" << false << 3 << "Aeriso: access point down";
        QTest::newRow("en up, none") << "app_en" << true << 0 << "Aeriso: access point up, 0 clients";
        QTest::newRow("en up, one") << "app_en" << true << 1 << "Aeriso: access point up, 1 client";
        QTest::newRow("en up, two") << "app_en" << true << 2 << "Aeriso: access point up, 2 clients";
        QTest::newRow("en up, many") << "app_en" << true << 254 << "Aeriso: access point up, 254 clients";
        QTest::newRow("en up, negative count") << "app_en" << true << -1 << "Aeriso: access point up, 0 clients";
        QTest::newRow("ru down") << "app_ru" << false << 2 << "Aeriso: точка доступа отключена";
        QTest::newRow("ru up, one") << "app_ru" << true << 1 << "Aeriso: точка доступа работает, 1 клиент";
        QTest::newRow("ru up, five") << "app_ru" << true << 5 << "Aeriso: точка доступа работает, клиентов: 5";
        QTest::newRow("zh down") << "app_zh" << false << 0 << "Aeriso：接入点已关闭";
        QTest::newRow("zh up, two") << "app_zh" << true << 2 << "Aeriso：接入点运行中，2 个客户端";
    }
    void toolTip()
    {
        QFETCH(QString, catalogue);
        QFETCH(bool, up);
        QFETCH(int, clients);
        QFETCH(QString, expected);
        QTranslator translator;
        QVERIFY(translator.load(catalogue, QStringLiteral(":/translate/")));
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const QString text = TrayState::toolTip(up, clients);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(text, expected);
    }

    // The menu's entries from the window's buttons and an open dialog.
    void menu_data()
    {
        QTest::addColumn<bool>("activateButton");
        QTest::addColumn<bool>("disactiveButton");
        QTest::addColumn<bool>("dialogOpen");
        // activate, disactive, share, show window, exit
        QTest::addColumn<QList<bool>>("expected");

        QTest::newRow("down") << true << false << false << QList<bool>{true, false, true, true, true};
        QTest::newRow("up") << false << true << false << QList<bool>{false, true, true, true, true};
        QTest::newRow("sequence running") << false << false << true << QList<bool>{false, false, false, true, false};
        QTest::newRow("down, a dialog open") << true << false << true << QList<bool>{false, false, false, true, false};
        QTest::newRow("up, a dialog open") << false << true << true << QList<bool>{false, false, false, true, false};
        QTest::newRow("both buttons off, no dialog")
            << false << false << false << QList<bool>{false, false, true, true, true};
    }
    void menu()
    {
        QFETCH(bool, activateButton);
        QFETCH(bool, disactiveButton);
        QFETCH(bool, dialogOpen);
        QFETCH(QList<bool>, expected);
        const TrayState::Menu menu = TrayState::menu(activateButton, disactiveButton, dialogOpen);
        const QList<bool> got{menu.activate, menu.disactive, menu.share, menu.showWindow, menu.exit};
        QCOMPARE(got, expected);
    }

    void closeChoice_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<CloseChoice>("expected");
        QTest::newRow("0 ask") << 0 << CloseChoice::Ask;
        QTest::newRow("1 keep") << 1 << CloseChoice::KeepInTray;
        QTest::newRow("2 exit") << 2 << CloseChoice::Exit;
        QTest::newRow("3 out of range") << 3 << CloseChoice::Ask;
        QTest::newRow("-1 out of range") << -1 << CloseChoice::Ask;
        QTest::newRow("huge") << 2147483647 << CloseChoice::Ask;
    }
    void closeChoice()
    {
        QFETCH(int, stored);
        QFETCH(CloseChoice, expected);
        QCOMPARE(TrayState::closeChoice(stored), expected);
    }

    void closeAction_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("ending");
        QTest::addColumn<CloseChoice>("choice");
        QTest::addColumn<CloseAction>("expected");

        QTest::newRow("up, tray, not asked yet") << true << true << false << CloseChoice::Ask << CloseAction::Ask;
        QTest::newRow("up, tray, keep") << true << true << false << CloseChoice::KeepInTray << CloseAction::HideToTray;
        QTest::newRow("up, tray, exit") << true << true << false << CloseChoice::Exit << CloseAction::Close;
        QTest::newRow("down, tray, keep") << true << false << false << CloseChoice::KeepInTray << CloseAction::Close;
        QTest::newRow("down, tray, ask") << true << false << false << CloseChoice::Ask << CloseAction::Close;
        QTest::newRow("up, no tray, keep") << false << true << false << CloseChoice::KeepInTray << CloseAction::Close;
        QTest::newRow("up, no tray, ask") << false << true << false << CloseChoice::Ask << CloseAction::Close;
        QTest::newRow("up, tray, keep, ending")
            << true << true << true << CloseChoice::KeepInTray << CloseAction::Close;
        QTest::newRow("up, tray, ask, ending") << true << true << true << CloseChoice::Ask << CloseAction::Close;
    }
    void closeAction()
    {
        QFETCH(bool, tray);
        QFETCH(bool, up);
        QFETCH(bool, ending);
        QFETCH(CloseChoice, choice);
        QFETCH(CloseAction, expected);
        QCOMPARE(TrayState::closeAction(tray, up, ending, choice), expected);
    }
};

QTEST_GUILESS_MAIN(TestTrayState)
#include "tst_traystate.moc"
