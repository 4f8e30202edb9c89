// The telemetry below the screens. Faults caught: a telemetry.ini taken that should be refused
// (a login in the URL, a remote broker from a host build, a machine id unsafe as a topic level)
// or a refusal that quotes the password; a bad or missing file that still connects; an outbox
// that drops an alarm while a state waits, or grows past its bound through messages in flight;
// a back-off that does not double to 60 s, or is not kept between the attempts at a broker that
// is down; a refused login at a real mosquitto not marked as such or told with the password in
// it (the panel prints what the client tells); knitfleet's reader taking hostile topics and
// payloads, passing control characters on or growing past its bound of machines.
#include "brokerprocess.h"
#include "testroot.h"

#include "platform/atomicfile.h"
#include "telemetry/backoff.h"
#include "telemetry/fleetstate.h"
#include "telemetry/mqttclient.h"
#include "telemetry/outbox.h"
#include "telemetry/telemetry.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <mutex>

namespace {

// Every link change a client tells, with when it came.
struct LinkLog {
    std::mutex mutex;
    QElapsedTimer clock;
    QList<qint64> at;
    QStringList whys;
    MqttClient::Hooks hooks()
    {
        clock.start();
        return {[this](LinkState, const QString &why) {
                    std::lock_guard<std::mutex> lock(mutex);
                    at << clock.elapsed();
                    whys << why;
                }, nullptr, nullptr};
    }
    // While the client runs: the list is the network thread's until it stops.
    qsizetype count()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return whys.size();
    }
};

} // namespace

class TestTelemetry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void config_data()
    {
        QTest::addColumn<QString>("mqtt");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<QString>("error"); // empty: accepted
        const QString ok = QStringLiteral("url = mqtt://127.0.0.1:1883\nmachine = M-01_a\n");
        QTest::addRow("login") << "url = mqtt://127.0.0.1\nmachine = M\nusername = u\npassword = s3cret\ninterval_ms = 250\n"
                               << false << "";
        QTest::addRow("login in url") << "url = mqtt://u:s3cret@127.0.0.1\nmachine = M\n" << false << "must not carry a login";
        QTest::addRow("bad port beside a login") << "url = mqtt://u:s3cret@127.0.0.1:99999\nmachine = M\n" << false << "url";
        QTest::addRow("remote broker") << "url = mqtts://broker.example\nmachine = M\n" << false << "loopback";
        QTest::addRow("remote allowed") << "url = mqtts://broker.example\nmachine = M\n" << true << "";
        QTest::addRow("machine with /") << "url = mqtt://localhost\nmachine = a/b\n" << false << "machine must be";
        QTest::addRow("password alone") << ok + "password = s3cret\n" << false << "needs a username";
        QTest::addRow("unknown key") << ok + "passwd = s3cret\n" << false << "unknown key passwd";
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
        QVERIFY2(why.contains(error) && !why.contains(QLatin1String("s3cret")), qPrintable(why));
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
        QTest::addRow("oldest state goes") << "SASAS" << "A2S3A4S5";
        QTest::addRow("alarms stay while a state waits") << "AAASA" << "A1A2A3A5";
        QTest::addRow("only alarms: the oldest goes") << "AAAAA" << "A2A3A4A5";
        QTest::addRow("in flight count") << "SSTTSSS" << "S4S5";
        QTest::addRow("delivered make room") << "SSTTDDSSSS" << "S3S4S5S6";
    }
    void outbox()
    {
        QFETCH(QString, steps);
        QFETCH(QString, left);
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
        QByteArray rest;
        while (box.take(&m, 100))
            rest += m.payload;
        QCOMPARE(QString::fromUtf8(rest), left);
    }

    void backoff()
    {
        Backoff b;
        QList<int> waits;
        for (int i = 0; i < 9; ++i)
            waits << (i < 8 ? b.next() : (b.reset(), b.next()));
        QCOMPARE(waits, QList<int>({1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 1000}));
    }

    // Hostile input; the order and the merging are the end-to-end test's.
    void fleetReader()
    {
        FleetState fleet;
        // moc cannot read raw strings: the escapes are JSON's.
        QVERIFY(fleet.take("knit/B/state", "{\"alarm\":{\"text\":\"x\\u001b[2Jy\"},\"row\":-5,\"job\":7}", 0));
        const QList<std::pair<QByteArray, QByteArray>> ignored{
            {"knit/a b/state", "{}"}, {"knit/B/state/x", "{}"}, {"other/B/state", "{}"}, {"knit/B/alarm", "{}"},
            {"knit/B/state", "[1]"}, {"knit/B/state", "{\"job\":\"" + QByteArray(5000, 'x') + "\"}"}, {"knit/B/status", "maybe"}};
        for (const auto &m : ignored)
            QVERIFY2(!fleet.take(m.first, m.second, 0), m.first.constData());
        const TelemetryMessages::State &s = fleet.sorted().value(0).state;
        QVERIFY(fleet.size() == 1 && s.alarmText == QLatin1String("x[2Jy") && s.row == 0 && s.job.isEmpty());
        for (int i = 0; i < FleetState::kMaxMachines; ++i)
            fleet.take("knit/M" + QByteArray::number(i) + "/status", "online", 0);
        QCOMPARE(fleet.size(), FleetState::kMaxMachines);
    }

    void refusedLogin()
    {
        QString why;
        if (!BrokerProcess::available(&why))
            QSKIP(qPrintable(why));
        BrokerProcess broker;
        broker.setLogin(QStringLiteral("panel"), QStringLiteral("s3cret"));
        QVERIFY2(broker.start(&why), qPrintable(why));
        MqttClient::Options o;
        QVERIFY(BrokerUrl::parse(broker.url(), &o.url, nullptr));
        o.username = "panel";
        o.password = "wr0ng-pw";
        LinkLog log;
        MqttClient client(o, log.hooks());
        client.start();
        QTRY_COMPARE_WITH_TIMEOUT(int(client.link()), int(LinkState::Refused), 5000);
        client.stop();
        const QString told = log.whys.join(QLatin1Char('|'));
        QVERIFY2(told.contains(QLatin1String("not authorised")) && !told.contains(QLatin1String("wr0ng-pw")), qPrintable(told));
    }

    void backoffWhileDown()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        MqttClient::Options o;
        QVERIFY(BrokerUrl::parse(QStringLiteral("mqtt://127.0.0.1:%1").arg(closed.serverPort()), &o.url, nullptr));
        closed.close();
        LinkLog log;
        MqttClient client(o, log.hooks());
        client.start();
        QTRY_COMPARE_WITH_TIMEOUT(log.count(), 3, 6000);
        client.stop();
        QCOMPARE(log.whys.size(), 3);
        QVERIFY2(log.whys[2].endsWith(QLatin1String(", next try in 4 s")), qPrintable(log.whys.join(QLatin1Char('|'))));
        QVERIFY2(qAbs(log.at[1] - log.at[0] - 1000) < 300 && qAbs(log.at[2] - log.at[1] - 2000) < 300,
                 qPrintable(QString::number(log.at[2])));
    }
};

QTEST_GUILESS_MAIN(TestTelemetry)
#include "test_telemetry.moc"
