// The telemetry's plain parts. Faults caught: a telemetry.ini taken that should be refused (a
// login in the URL, a remote broker from a host build, a machine id unsafe as a topic level) or
// a refusal that quotes the password; a bad or missing file that still connects; an outbox that
// drops an alarm while a state waits, or grows past its bound through messages in flight; a
// back-off that does not double to 60 s; knitfleet's reader taking hostile topics and payloads,
// passing control characters on, or sorting alarms after quiet machines.
#include "testroot.h"

#include "platform/atomicfile.h"
#include "telemetry/backoff.h"
#include "telemetry/fleetstate.h"
#include "telemetry/outbox.h"
#include "telemetry/telemetry.h"

#include <QTcpServer>
#include <QTest>

class TestTelemetry : public QObject
{
    Q_OBJECT

private slots:
    void config_data()
    {
        QTest::addColumn<QString>("mqtt");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("error"); // empty: accepted
        const QString ok = QStringLiteral("url = mqtt://127.0.0.1:1883\nmachine = M-01_a\n");
        QTest::addRow("minimal") << ok << false << "";
        QTest::addRow("login") << "url = mqtt://127.0.0.1\nmachine = M\nusername = u\npassword = s3cret\ninterval_ms = 250\n"
                               << false << "";
        QTest::addRow("login in url") << "url = mqtt://u:s3cret@127.0.0.1\nmachine = M\n" << false << "must not carry a login";
        QTest::addRow("remote broker") << "url = mqtts://broker.example\nmachine = M\n" << false << "loopback";
        QTest::addRow("remote allowed") << "url = mqtts://broker.example\nmachine = M\n" << true << "";
        QTest::addRow("machine with /") << "url = mqtt://localhost\nmachine = a/b\n" << false << "machine must be";
        QTest::addRow("machine of 33") << "url = mqtt://localhost\nmachine = " + QString(33, QLatin1Char('m')) << false
                                       << "machine must be";
        QTest::addRow("password alone") << ok + "password = s3cret\n" << false << "needs a username";
        QTest::addRow("interval 50") << ok + "interval_ms = 50\n" << false << "interval_ms";
        QTest::addRow("port 70000") << "url = mqtt://127.0.0.1:70000\nmachine = M\n" << false << "port";
        QTest::addRow("unknown key") << ok + "passwd = s3cret\n" << false << "unknown key passwd";
        QTest::addRow("no machine") << "url = mqtt://127.0.0.1\n" << false << "needs url and machine";
    }
    void config()
    {
        QFETCH(QString, mqtt);
        QFETCH(bool, remote);
        QFETCH(QString, error);
        qputenv("KNIT_ALLOW_REMOTE", remote ? "1" : "0");
        TelemetryConfig c;
        QString why;
        const QByteArray ini = "[other]\nurl = junk\n[mqtt]\n" + mqtt.toUtf8();
        QCOMPARE(TelemetryConfig::parse(ini, &c, &why), error.isEmpty());
        QVERIFY2(why.contains(error), qPrintable(why));
        QVERIFY(!why.contains(QLatin1String("s3cret")));
        if (QTest::currentDataTag() == QLatin1String("login"))
            QVERIFY(c.username == "u" && c.password == "s3cret" && c.intervalMs == 250 && c.url.port == 1883);
    }

    // No file, or a bad one: no connection; a good one connects (the control).
    void connectsOnlyWhenConfigured()
    {
        TestRoot root;
        QTcpServer broker;
        QVERIFY(broker.listen(QHostAddress::LocalHost));
        const QByteArray url = "url = mqtt://127.0.0.1:" + QByteArray::number(broker.serverPort()) + '\n';
        for (const QByteArray &ini : {QByteArray(), "[mqtt]\n" + url + "machine = a b\n", "[mqtt]\n" + url + "machine = M1\n"}) {
            if (!ini.isEmpty())
                QVERIFY(AtomicFile::save(TelemetryConfig::path(), ini));
            std::unique_ptr<Telemetry> t(Telemetry::fromConfig([] { return TelemetryMessages::State(); }));
            const bool good = ini.contains("M1");
            QCOMPARE(bool(t), good);
            QCOMPARE(broker.waitForNewConnection(good ? 5000 : 1500), good);
        }
    }

    void outbox_data()
    {
        QTest::addColumn<QString>("steps"); // S, A: push a state, an alarm; T: take one; D: delivered
        QTest::addColumn<QString>("left");  // what waits, by push number
        QTest::addColumn<int>("dropped");
        QTest::addRow("oldest state goes") << "SASAS" << "A2S3A4S5" << 1;
        QTest::addRow("alarms stay while a state waits") << "AAASA" << "A1A2A3A5" << 1;
        QTest::addRow("only alarms: the oldest goes") << "AAAAA" << "A2A3A4A5" << 1;
        QTest::addRow("in flight count") << "SSTTSSS" << "S4S5" << 1;
        QTest::addRow("delivered make room") << "SSTTDDSSSS" << "S3S4S5S6" << 0;
    }
    void outbox()
    {
        QFETCH(QString, steps);
        QFETCH(QString, left);
        QFETCH(int, dropped);
        Outbox box(4);
        Outbox::Message m;
        int pushed = 0;
        for (const QChar c : steps) {
            if (c == QLatin1Char('T'))
                QVERIFY(box.take(&m, 20));
            else if (c == QLatin1Char('D'))
                box.delivered();
            else
                box.push({c == QLatin1Char('S') ? Outbox::Kind::State : Outbox::Kind::Alarm, "t",
                          QString(c).toUtf8() + QByteArray::number(++pushed), c == QLatin1Char('S')});
        }
        QCOMPARE(int(box.dropped()), dropped);
        QByteArray rest;
        while (box.take(&m, 100))
            rest += m.payload;
        QCOMPARE(QString::fromUtf8(rest), left);
    }

    void backoff()
    {
        Backoff b;
        QList<int> waits;
        for (int i = 0; i < 8; ++i)
            waits << b.next();
        QCOMPARE(waits, QList<int>({1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000}));
        b.reset();
        QCOMPARE(b.next(), 1000);
    }

    void fleetReader()
    {
        FleetState fleet;
        TelemetryMessages::State s;
        s.job = QStringLiteral("J1");
        s.row = 17;
        const QByteArray quiet = TelemetryMessages::state(QStringLiteral("A"), QDateTime::currentDateTime(), s);
        QVERIFY(fleet.take("knit/C/state", quiet, 0) && fleet.take("knit/A/state", quiet, 0));
        // moc cannot read raw strings: the escapes are JSON's.
        QVERIFY(fleet.take("knit/B/state", "{\"alarm\":{\"type\":2,\"code\":23,\"text\":\"x\\u001b[2Jy\"},\"row\":-5,\"job\":7}", 0));
        QVERIFY(fleet.take("knit/A/status", "offline", 0));
        const QList<QByteArray> junkTopics{"knit/a b/state", "knit/A/state/x", "other/A/state", "knit//state", "knit/A/alarm"};
        for (const QByteArray &topic : junkTopics)
            QVERIFY(!fleet.take(topic, quiet, 0));
        for (const QByteArray &payload : {QByteArray("[1]"), QByteArray("{"), "{\"job\":\"" + QByteArray(5000, 'x') + "\"}"})
            QVERIFY(!fleet.take("knit/D/state", payload, 0));
        QVERIFY(!fleet.take("knit/A/status", "maybe", 0));

        const QList<FleetState::Machine> m = fleet.sorted();
        QCOMPARE(m.size(), 3);
        QCOMPARE(m[0].id + m[1].id + m[2].id, QStringLiteral("BAC"));
        QCOMPARE(m[0].state.alarmText, QStringLiteral("x[2Jy"));
        QVERIFY(m[0].state.row == 0 && m[0].state.job.isEmpty());
        QVERIFY(m[1].state.sameAs(s) && m[1].online == 0 && m[2].online == -1);

        for (int i = fleet.size(); i <= FleetState::kMaxMachines; ++i)
            fleet.take("knit/M" + QByteArray::number(i) + "/status", "online", 0);
        QCOMPARE(fleet.size(), FleetState::kMaxMachines);
    }
};

QTEST_GUILESS_MAIN(TestTelemetry)
#include "test_telemetry.moc"
