/*
 * Feeds literal file contents to the HostAdjust functions and compares their results byte for
 * byte, so the expected edits are spelled out in full. Each test slot takes its columns with
 * QFETCH from the rows its `_data` partner adds, and Qt Test runs the slot once per row under the
 * row's name. A column is looked up by name, so the string in `addColumn` and the variable in
 * QFETCH must match in name and type. The rows share no state, so their order does not matter.
 */
#include "monitor/HostAdjust.h"

#include <QTest>

// A test column stores its values by meta type, so the enum is declared to Qt here. The macro must
// stand outside the class and ahead of the `addColumn` and QFETCH calls that use the type.
Q_DECLARE_METATYPE(HostAdjust::Read)

// The line rules of the start's host adjustments, on the bytes of the files.
class TestHostAdjust : public QObject
{
    Q_OBJECT

private slots:
    // In each row the expected pieces, joined again, give the content back: nothing is trimmed,
    // added or dropped.
    void linesWithBreaks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QByteArray>>("lines");
        // Empty content gives no lines at all, not one empty line.
        QTest::newRow("empty") << QByteArray() << QList<QByteArray>{};
        QTest::newRow("one line") << QByteArray("a\n") << QList<QByteArray>{"a\n"};
        QTest::newRow("last without a break") << QByteArray("a\nb") << QList<QByteArray>{"a\n", "b"};
        QTest::newRow("empty lines") << QByteArray("\n\na\n") << QList<QByteArray>{"\n", "\n", "a\n"};
        QTest::newRow("carriage return kept") << QByteArray("a\r\nb\n") << QList<QByteArray>{"a\r\n", "b\n"};
        // The explicit lengths matter: built from the bare literal, the array would end at the NUL
        // and hold only `a`. Five bytes go in; the first line keeps four of them.
        QTest::newRow("NUL inside") << QByteArray("a\0b\nc", 5) << QList<QByteArray>{QByteArray("a\0b\n", 4), "c"};
    }
    void linesWithBreaks()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<QByteArray>, lines);
        QCOMPARE(HostAdjust::linesWithBreaks(content), lines);
    }

    // A release counts when one line both starts with the codename key and ends with `precise`
    // plus a line feed. The rows change one detail at a time around that rule.
    void affectedRelease_data()
    {
        QTest::addColumn<QByteArray>("lsbRelease");
        QTest::addColumn<bool>("affected");
        const QByteArray ubuntu12 = "DISTRIB_ID=Ubuntu\nDISTRIB_RELEASE=12.04\nDISTRIB_CODENAME=precise\n"
                                    "DISTRIB_DESCRIPTION=\"Ubuntu 12.04.5 LTS\"\n";
        QTest::newRow("Ubuntu 12.04") << ubuntu12 << true;
        // The codename line decides alone; neither the distributor nor the release number has to
        // be there.
        QTest::newRow("only the codename") << QByteArray("DISTRIB_CODENAME=precise\n") << true;
        QTest::newRow("Ubuntu 14.04") << QByteArray("DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=trusty\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // The codename line ends the file without a line break: it does not count.
        QTest::newRow("precise at the end without a break")
            << QByteArray("DISTRIB_ID=Ubuntu\nDISTRIB_CODENAME=precise") << false;
        // The carriage return stands between `precise` and the line feed, so the line no longer
        // ends as the rule wants. The trailing blank in the next row has the same effect.
        QTest::newRow("carriage return") << QByteArray("DISTRIB_CODENAME=precise\r\n") << false;
        QTest::newRow("trailing blank") << QByteArray("DISTRIB_CODENAME=precise \n") << false;
        QTest::newRow("lower case key") << QByteArray("distrib_codename=precise\n") << false;
        QTest::newRow("upper case name") << QByteArray("DISTRIB_CODENAME=PRECISE\n") << false;
        QTest::newRow("indented key") << QByteArray(" DISTRIB_CODENAME=precise\n") << false;
        QTest::newRow("precise in another line") << QByteArray("DISTRIB_DESCRIPTION=precise\n") << false;
        // The first line has the right start and the second the right end. Both must be met by the
        // same line, so a search over the whole text would fail here.
        QTest::newRow("key and name on different lines")
            << QByteArray("DISTRIB_CODENAME=trusty\nDISTRIB_X=precise\n") << false;
        // The rule looks at the line's start and end only.
        QTest::newRow("quoted name") << QByteArray("DISTRIB_CODENAME=\"precise\"\n") << false;
        QTest::newRow("name ending in precise") << QByteArray("DISTRIB_CODENAME=imprecise\n") << true;
        // `DISTRIB_CODENAME_OLD=` still matches, so the compared start cannot include the equals
        // sign.
        QTest::newRow("longer key") << QByteArray("DISTRIB_CODENAME_OLD=precise\n") << true;
        // The search must go on after a codename line that names another release.
        QTest::newRow("second of two codename lines")
            << QByteArray("DISTRIB_CODENAME=trusty\nDISTRIB_CODENAME=precise\n") << true;
    }
    void affectedRelease()
    {
        QFETCH(QByteArray, lsbRelease);
        QFETCH(bool, affected);
        QCOMPARE(HostAdjust::isAffectedRelease(lsbRelease), affected);
    }

    // Wherever `found` is false, `switchedOff` repeats the config unchanged; wherever it is true,
    // the only difference is the added `#` signs.
    void dnsmasqLine_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("switchedOff");
        QTest::newRow("Ubuntu 12.04's file")
            << QByteArray("[main]\nplugins=ifupdown,keyfile\ndns=dnsmasq\n\n[ifupdown]\nmanaged=false\n") << true
            << QByteArray("[main]\nplugins=ifupdown,keyfile\n#dns=dnsmasq\n\n[ifupdown]\nmanaged=false\n");
        // The line now starts with `#`, so a second run does not add another one.
        QTest::newRow("already off") << QByteArray("[main]\n#dns=dnsmasq\n") << false
                                     << QByteArray("[main]\n#dns=dnsmasq\n");
        QTest::newRow("no dns line") << QByteArray("[main]\nplugins=ifupdown\n") << false
                                     << QByteArray("[main]\nplugins=ifupdown\n");
        QTest::newRow("empty") << QByteArray() << false << QByteArray();
        QTest::newRow("indented") << QByteArray("[main]\n dns=dnsmasq\n") << false
                                  << QByteArray("[main]\n dns=dnsmasq\n");
        QTest::newRow("another resolver") << QByteArray("dns=default\n") << false << QByteArray("dns=default\n");
        QTest::newRow("upper case") << QByteArray("DNS=dnsmasq\n") << false << QByteArray("DNS=dnsmasq\n");
        // Unlike the codename rule above, this one accepts a last line without a line feed, and
        // none is added to it.
        QTest::newRow("last line without a break")
            << QByteArray("[main]\ndns=dnsmasq") << true << QByteArray("[main]\n#dns=dnsmasq");
        QTest::newRow("blanks after it") << QByteArray("dns=dnsmasq  \r\n") << true << QByteArray("#dns=dnsmasq  \r\n");
        // Once a line matches, each occurrence in it gets its own `#`, also the one inside the
        // trailing remark.
        QTest::newRow("twice in the line")
            << QByteArray("dns=dnsmasq # was dns=dnsmasq\n") << true << QByteArray("#dns=dnsmasq # was #dns=dnsmasq\n");
        QTest::newRow("glued twice") << QByteArray("dns=dnsmasqdns=dnsmasq\n") << true
                                     << QByteArray("#dns=dnsmasq#dns=dnsmasq\n");
        // Only lines that start with it change.
        QTest::newRow("inside another line")
            << QByteArray("# dns=dnsmasq\ndns=dnsmasq\n") << true << QByteArray("# dns=dnsmasq\n#dns=dnsmasq\n");
        // Sections play no part: the second line stands under `[x]` and is switched off as well.
        QTest::newRow("two lines") << QByteArray("dns=dnsmasq\n[x]\ndns=dnsmasq\n") << true
                                   << QByteArray("#dns=dnsmasq\n[x]\n#dns=dnsmasq\n");
        QTest::newRow("longer value") << QByteArray("dns=dnsmasq-base\n") << true << QByteArray("#dns=dnsmasq-base\n");
        // 15 bytes are 3 for `a`, NUL and line feed, 11 for `dns=dnsmasq` and 1 for the last line
        // feed. The added `#` makes 16.
        QTest::newRow("NUL kept") << QByteArray("a\0\ndns=dnsmasq\n", 15) << true
                                  << QByteArray("a\0\n#dns=dnsmasq\n", 16);
    }
    void dnsmasqLine()
    {
        QFETCH(QByteArray, config);
        QFETCH(bool, found);
        QFETCH(QByteArray, switchedOff);
        // Both functions get the same bytes, so they have to agree on which lines count.
        QCOMPARE(HostAdjust::hasDnsmasqLine(config), found);
        QCOMPARE(HostAdjust::withDnsmasqOff(config), switchedOff);
        // Switched off, nothing is left to ask about.
        QVERIFY(!HostAdjust::hasDnsmasqLine(switchedOff));
    }

    // The status decides first and the bytes matter only after a good read. Empty bytes mean no
    // question with `Ok`, but a question with `CannotOpen` or `ReadError`.
    void askAboutDnsmasq_data()
    {
        QTest::addColumn<HostAdjust::Read>("status");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<bool>("ask");
        QTest::newRow("read, with the line") << HostAdjust::Read::Ok << QByteArray("dns=dnsmasq\n") << true;
        QTest::newRow("read, without it") << HostAdjust::Read::Ok << QByteArray("#dns=dnsmasq\n") << false;
        QTest::newRow("read, empty") << HostAdjust::Read::Ok << QByteArray() << false;
        // It exists but could not be opened: it may hold the line.
        QTest::newRow("cannot be opened") << HostAdjust::Read::CannotOpen << QByteArray() << true;
        QTest::newRow("read error") << HostAdjust::Read::ReadError << QByteArray() << true;
        // Here the content is unknown too, yet no question follows, unlike after a failed open or
        // read. The same holds for `TooLarge`.
        QTest::newRow("FIFO or device") << HostAdjust::Read::NotRegular << QByteArray() << false;
        QTest::newRow("too long") << HostAdjust::Read::TooLarge << QByteArray() << false;
    }
    void askAboutDnsmasq()
    {
        QFETCH(HostAdjust::Read, status);
        QFETCH(QByteArray, config);
        QFETCH(bool, ask);
        QCOMPARE(HostAdjust::askAboutDnsmasq(status, config), ask);
    }

    // `namesConfig` and `filled` are independent: a script can fail to name the config and still
    // come back unchanged, because only an exactly empty assignment is filled.
    void hostapdScript_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("namesConfig");
        QTest::addColumn<QByteArray>("filled");
        const QByteArray head = "#!/bin/sh\nDAEMON_SBIN=/usr/sbin/hostapd\nDAEMON_DEFS=/etc/default/hostapd\n";
        // `DAEMON_OPTS=` is an empty assignment too and must stay empty; only the `DAEMON_CONF`
        // one is filled.
        const QByteArray tail = "DAEMON_OPTS=\n[ -x \"$DAEMON_SBIN\" ] || exit 0\n";
        QTest::newRow("empty assignment")
            << head + "DAEMON_CONF=\n" + tail << false << head + "DAEMON_CONF=/etc/hostapd/hostapd.conf\n" + tail;
        QTest::newRow("already named") << head + "DAEMON_CONF=/etc/hostapd/hostapd.conf\n" + tail << true
                                       << head + "DAEMON_CONF=/etc/hostapd/hostapd.conf\n" + tail;
        // Another value: an edit is needed, but there is no line to change.
        QTest::newRow("another value") << head + "DAEMON_CONF=/etc/hostapd/other.conf\n" + tail << false
                                       << head + "DAEMON_CONF=/etc/hostapd/other.conf\n" + tail;
        // Both rules need the line feed: without it a correct last line does not count as naming
        // the config, and in the next row an empty one is not filled.
        QTest::newRow("named at the end without a break") << head + "DAEMON_CONF=/etc/hostapd/hostapd.conf" << false
                                                          << head + "DAEMON_CONF=/etc/hostapd/hostapd.conf";
        QTest::newRow("empty at the end without a break") << head + "DAEMON_CONF=" << false << head + "DAEMON_CONF=";
        QTest::newRow("no assignment") << head + tail << false << head + tail;
        QTest::newRow("empty file") << QByteArray() << false << QByteArray();
        // Two quotes mean an empty value to the shell, but the rule compares bytes, so the line is
        // left alone.
        QTest::newRow("quoted empty value")
            << QByteArray("DAEMON_CONF=\"\"\n") << false << QByteArray("DAEMON_CONF=\"\"\n");
        QTest::newRow("empty value with a blank")
            << QByteArray("DAEMON_CONF= \n") << false << QByteArray("DAEMON_CONF= \n");
        QTest::newRow("carriage return") << QByteArray("DAEMON_CONF=\r\n") << false << QByteArray("DAEMON_CONF=\r\n");
        QTest::newRow("named with a carriage return")
            << QByteArray("DAEMON_CONF=/etc/hostapd/hostapd.conf\r\n") << false
            << QByteArray("DAEMON_CONF=/etc/hostapd/hostapd.conf\r\n");
        QTest::newRow("commented out") << QByteArray("#DAEMON_CONF=\n") << false << QByteArray("#DAEMON_CONF=\n");
        QTest::newRow("indented") << QByteArray("  DAEMON_CONF=\n") << false << QByteArray("  DAEMON_CONF=\n");
        QTest::newRow("named with more after it") << QByteArray("DAEMON_CONF=/etc/hostapd/hostapd.conf.bak\n") << false
                                                  << QByteArray("DAEMON_CONF=/etc/hostapd/hostapd.conf.bak\n");
        // Each empty assignment is filled, not just the first.
        QTest::newRow("two empty assignments")
            << QByteArray("DAEMON_CONF=\nx\nDAEMON_CONF=\n") << false
            << QByteArray("DAEMON_CONF=/etc/hostapd/hostapd.conf\nx\nDAEMON_CONF=/etc/hostapd/hostapd.conf\n");
        // One naming line is enough for `namesConfig`, wherever it stands. Filling does not look
        // at that and still changes the empty line before it.
        QTest::newRow("named and empty") << QByteArray("DAEMON_CONF=\nDAEMON_CONF=/etc/hostapd/hostapd.conf\n") << true
                                         << QByteArray("DAEMON_CONF=/etc/hostapd/hostapd.conf\n"
                                                       "DAEMON_CONF=/etc/hostapd/hostapd.conf\n");
    }
    void hostapdScript()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, namesConfig);
        QFETCH(QByteArray, filled);
        QCOMPARE(HostAdjust::namesHostapdConfig(script), namesConfig);
        QCOMPARE(HostAdjust::withHostapdConfigFilled(script), filled);
    }
};

// This main sets up a QCoreApplication, so the tests run without a display. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHostAdjust)
#include "tst_hostadjust.moc"
