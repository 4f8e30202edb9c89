// The telemetry below the screens. Faults caught: a telemetry.ini taken that should be refused
// (a login in the URL, a remote broker from a host build, a machine id unsafe as a topic level)
// or a refusal that quotes the password; a bad or missing file that still connects; an outbox
// that drops an alarm for a state, or grows past a bound through messages in flight; alarms and
// stops a restart lost or reordered, the broker's acknowledgement not taking one out, a torn or
// damaged record of the journal sent or taking whole ones with it, a journal left full once all
// is acknowledged, a journal that cannot be written told per message or not told again after it
// recovered; a back-off that does not double to 60 s, or is not kept between the attempts
// at a broker that is down or fails the TLS handshake; a refused login at a real mosquitto not
// marked as such or told with the password in it (the panel prints what the client tells);
// knitfleet's reader taking hostile topics and payloads, passing control characters on or
// growing past its bound of machines.
#include "brokerprocess.h"
#include "outboxsend.h"
#include "testbytes.h"
#include "testroot.h"
#include "testtable.h"

#include "data/libraryconfig.h"
#include "platform/atomicfile.h"
#include "telemetry/backoff.h"
#include "telemetry/fleetstate.h"
#include "telemetry/joboffer.h"
#include "telemetry/mqttclient.h"
#include "telemetry/outbox.h"
#include "telemetry/reasonlist.h"
#include "telemetry/telemetry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <deque>
#include <memory>

namespace {

// Every link change a client tells, with when it came.
struct LinkLog {
    QElapsedTimer clock;
    QList<qint64> at;
    QStringList whys;
    MqttClient::Hooks hooks()
    {
        clock.start();
        return {[this](LinkState, const QString &why) {
                    at << clock.elapsed();
                    whys << why;
                }, nullptr, nullptr};
    }
};

} // namespace

class TestTelemetry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void config_data()
    {
        // error: empty: accepted
        // password: when accepted
        TestTable::columns<QString, bool, QString, QByteArray>("mqtt", "remote", "error", "password");
        const QString ok = QStringLiteral("url = mqtt://127.0.0.1:1883\nmachine = M-01_a\n");
        QTest::addRow("login") << "url = mqtt://127.0.0.1\nmachine = M\nusername = u\npassword = s3cret\ninterval_ms = 250\n"
                               << false << "" << QByteArray("s3cret");
        QTest::addRow("login in url") << "url = mqtt://u:s3cret@127.0.0.1\nmachine = M\n" << false << "must not carry a login" << QByteArray();
        QTest::addRow("bad port beside a login") << "url = mqtt://u:s3cret@127.0.0.1:99999\nmachine = M\n" << false << "url" << QByteArray();
        QTest::addRow("remote broker") << "url = mqtts://broker.example\nmachine = M\n" << false << "loopback" << QByteArray();
        QTest::addRow("remote allowed") << "url = mqtts://broker.example\nmachine = M\n" << true << "" << QByteArray();
        QTest::addRow("machine with /") << "url = mqtt://localhost\nmachine = a/b\n" << false << "machine must be" << QByteArray();
        QTest::addRow("password alone") << ok + "password = s3cret\n" << false << "needs a username" << QByteArray();
        QTest::addRow("unknown key") << ok + "passwd = s3cret\n" << false << "unknown key passwd" << QByteArray();
        // What QSettings would read otherwise: a backslash as an escape, a comma as a list, a
        // '#' line as a key whose open quote runs on.
        QTest::addRow("quoted password") << ok + "# a \"note\nusername = u\npassword = \"s3\\\\c,r;et\"\n" << false << ""
                                         << QByteArray("s3\\c,r;et");
        QTest::addRow("backslash unquoted") << ok + "username = u\npassword = s3\\cret\n" << false
                                            << "line 7: a value holding \\ must be in double quotes" << QByteArray();
        QTest::addRow("backslash quoted") << ok + "username = u\npassword = \"s3\\cret\"\n" << false
                                          << "line 7: within double quotes a backslash" << QByteArray();
    }
    void config()
    {
        auto [mqtt, remote, error, password] = TestTable::fetch<QString, bool, QString, QByteArray>("mqtt", "remote", "error", "password");
        qputenv("KNIT_ALLOW_REMOTE", remote ? "1" : "0");
        TelemetryConfig c;
        QString why;
        const QByteArray ini = "[other]\nurl = junk\n[mqtt]\n" + mqtt.toUtf8();
        QCOMPARE(TelemetryConfig::parse(ini, &c, &why), error.isEmpty());
        QVERIFY2(why.contains(error) && !why.contains(QLatin1String("s3cret")) && !why.contains(QLatin1String("cret")), qPrintable(why));
        QCOMPARE(c.password, error.isEmpty() ? password : QByteArray());
        if (QTest::currentDataTag() == QLatin1String("login"))
            QVERIFY(c.username == "u" && c.password == "s3cret" && c.intervalMs == 250 && c.url.port == 1883);
    }

    // library.ini (strict as telemetry.ini) and the office's offer, a row spoiling one of them.
    void libraryInput_data()
    {
        TestTable::columns<QByteArray, QByteArray, QString>("ini", "offer", "error");
        const QByteArray ini = "[library]\nurl = http://127.0.0.1:8080\nmachine = M-1\ntoken = tok_s3cret\n", d(64, 'a');
        const QByteArray offer = "{\"job\":\"M1\",\"version\":3,\"sha256\":{\"cnt\":\"" + d + "\",\"pat\":\"" + d + "\",\"wrk\":\"" + d + "\"},\"by\":\"anna\"}";
        QTest::addRow("good") << ini << offer << "";
        QTest::addRow("remote library") << QByteArray(ini).replace("127.0.0.1", "office.example") << offer << "loopback";
        QTest::addRow("offer: a name with a dot") << ini << QByteArray(offer).replace("\"M1\"", "\"M1.cnt\"") << "offer";
        QTest::addRow("offer: an upper-case digest") << ini << QByteArray(offer).replace("\"cnt\":\"a", "\"cnt\":\"A") << "offer";
    }
    void libraryInput()
    {
        auto [ini, offerText, error] = TestTable::fetch<QByteArray, QByteArray, QString>("ini", "offer", "error");
        qputenv("KNIT_ALLOW_REMOTE", "0");
        LibraryConfig config;
        JobOffer offer;
        QString why; // never quoting the token
        const bool spoilt = error == QLatin1String("offer");
        QCOMPARE(LibraryConfig::parse(ini, &config, &why), error.isEmpty() || spoilt);
        QCOMPARE(JobOffer::parse(offerText, &offer), !spoilt);
        QVERIFY2((spoilt || why.contains(error)) && !why.contains(QLatin1String("s3cret")), qPrintable(why));
        QVERIFY(!error.isEmpty() || (config.token == "tok_s3cret" && config.machine == QLatin1String("M-1") && offer.version == 3));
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

    // The reason list of stops.json and knit/<machine>/config, taken whole or refused whole.
    void reasonList_data()
    {
        // error: empty: taken, with askS and codes (the list's, in order)
        TestTable::columns<QByteArray, QString, int, QString>("json", "error", "askS", "codes");
        const auto reason = [](int code, const QString &zh) {
            return QStringLiteral("{\"code\":%1,\"zh\":\"%2\",\"en\":\"E\",\"planned\":true}").arg(code).arg(zh).toUtf8();
        };
        QByteArray ten;
        for (int code = 0; code <= 9; ++code)
            ten += (code ? "," : "") + reason(code, QStringLiteral("甲"));
        QTest::addRow("keys left out") << QByteArray("{}") << "" << 180 << "1234567890";
        QTest::addRow("own list, 0 added") << "{\"ask_after_s\":10,\"reasons\":[" + reason(7, "休息") + "]}" << "" << 10 << "70";
        QTest::addRow("ten with 0") << "{\"reasons\":[" + ten + "]}" << "" << 180 << "0123456789";
        QTest::addRow("never ask") << QByteArray("{\"ask_after_s\":0}") << "" << 0 << "1234567890";
        QTest::addRow("eleven") << "{\"reasons\":[" + ten + "," + reason(5, "乙") + "]}" << "at most 9" << 0 << "";
        QTest::addRow("code twice") << "{\"reasons\":[" + reason(3, "甲") + "," + reason(3, "乙") + "]}" << "code 3 is listed twice" << 0 << "";
        QTest::addRow("code 10") << "{\"reasons\":[" + reason(10, "甲") + "]}" << "code 0 to 9" << 0 << "";
        QTest::addRow("empty text") << "{\"reasons\":[" + reason(2, "") + "]}" << "code 2: texts" << 0 << "";
        QTest::addRow("17 characters") << "{\"reasons\":[" + reason(2, QString(17, QChar(0x7eb1))) + "]}" << "code 2: texts" << 0 << "";
        QTest::addRow("16 characters") << "{\"reasons\":[" + reason(2, QString(16, QChar(0x7eb1))) + "]}" << "" << 180 << "20";
        QTest::addRow("control character") << "{\"reasons\":[" + reason(2, "a\\u0007b") + "]}" << "code 2: texts" << 0 << "";
        QTest::addRow("ask 9 s") << QByteArray("{\"ask_after_s\":9}") << "ask_after_s" << 0 << "";
        QTest::addRow("ask over a day") << QByteArray("{\"ask_after_s\":86401}") << "ask_after_s" << 0 << "";
        QTest::addRow("not JSON") << QByteArray("{\"reasons\":[") << "not a JSON object" << 0 << "";
    }
    void reasonList()
    {
        auto [json, error, askS, codes] = TestTable::fetch<QByteArray, QString, int, QString>("json", "error", "askS", "codes");
        ReasonList list;
        QString why;
        QCOMPARE(ReasonList::parse(json, &list, &why), error.isEmpty());
        QVERIFY2(why.contains(error), qPrintable(why));
        if (!error.isEmpty())
            return;
        QCOMPARE(list.askAfterS(), askS);
        QString got;
        for (const ReasonList::Reason &r : list.reasons())
            got += QString::number(r.code);
        QCOMPARE(got, codes);
    }

    // The outbox, its journal of events across restarts, power cuts that tore or damaged it, and
    // the bounds.
    void outbox_data()
    {
        // steps: S, A, P push a state, an alarm, a stop; T takes one; D: the oldest taken
        // delivered; R: a restart (made again from the journal), C: one after the journal's last
        // record was cut short, X: after a byte of its second record was changed
        // left: what waits at the end, by push number (4 states and 3 events at most);
        // dropped: counted over all runs
        TestTable::columns<QString, QString, int>("steps", "left", "dropped");
        QTest::addRow("oldest state goes, alarms stay") << "SSASSS" << "S2A3S4S5S6" << 1;
        QTest::addRow("oldest alarm goes, states stay") << "AAASAA" << "A3S4A5A6" << 2;
        QTest::addRow("in flight count") << "SSTTSSS" << "S4S5" << 1;
        QTest::addRow("delivered make room") << "SSTTDDSSSS" << "S3S4S5S6" << 0;
        QTest::addRow("restart: in order, in flight too") << "APATR" << "A1P2A3" << 0;
        QTest::addRow("delivered leave the journal") << "APATTDR" << "P2A3" << 0;
        QTest::addRow("new ones after the old") << "APRAR" << "A1P2A3" << 0;
        QTest::addRow("all delivered: journal emptied") << "APTTDD" << "" << 0;
        QTest::addRow("torn last record") << "APAC" << "A1P2" << 1;
        QTest::addRow("damaged record") << "APAX" << "A1A3" << 1;
        QTest::addRow("bound kept, states not") << "APAPSR" << "P2A3P4" << 1;
    }
    void outbox()
    {
        auto [steps, left, dropped] = TestTable::fetch<QString, QString, int>("steps", "left", "dropped");
        TestRoot root;
        const QString path = root.file(QStringLiteral("/outbox.log"));
        auto box = std::make_unique<Outbox>(path, 4, 3);
        std::deque<quint64> taken;
        quint64 drops = 0;
        int pushed = 0;
        Outbox::Message m;
        for (const char c : steps.toLatin1()) {
            const int kind = QByteArray("SAP").indexOf(c);
            if (kind >= 0) {
                box->push({Outbox::Kind(kind), "t", c + QByteArray::number(++pushed), kind == 0});
            } else if (c == 'T' && box->take(&m, 20)) {
                taken.push_back(m.id);
            } else if (c == 'D') {
                box->delivered(taken.front());
                taken.pop_front();
            } else if (c != 'T') {
                drops += box->dropped();
                box.reset();
                QByteArray file = TestBytes::readFile(path);
                file.chop(c == 'C' ? 5 : 0);
                if (c == 'X')
                    file[file.indexOf('\n', file.indexOf('\n') + 1) - 3] ^= 1;
                QVERIFY(AtomicFile::save(path, file));
                box = std::make_unique<Outbox>(path, 4, 3);
            }
        }
        box->flush();
        QByteArray rest;
        while (box->take(&m, 100000))
            rest += m.payload;
        QCOMPARE(QFileInfo(path).size() == 0, !rest.contains('A') && !rest.contains('P'));
        QCOMPARE(QString::fromUtf8(rest), left);
        QCOMPARE(int(box->dropped() + drops), dropped);
    }

    // Alarms queued while the broker is down reach it, in order, after a restart of the panel.
    void outboxToBroker()
    {
        QString why;
        if (!BrokerProcess::available(&why))
            QSKIP(qPrintable(why));
        TestRoot root;
        BrokerProcess broker;
        QVERIFY2(broker.start(&why), qPrintable(why));
        broker.kill();
        const QString path = root.file(QStringLiteral("/outbox.log"));
        {
            Outbox box(path);
            MqttClient::Options o;
            QVERIFY(BrokerUrl::parse(broker.url(), &o.url, nullptr));
            MqttClient client(o, {}, &box);
            client.start();
            for (int i = 1; i <= 5; ++i)
                box.push({Outbox::Kind::Alarm, "knit/T/alarm", QByteArray::number(i), false});
        }
        QVERIFY(broker.start(&why));
        QProcess *sub = broker.subscribe(QStringLiteral("knit/T/alarm"), this);
        Outbox box(path);
        QVERIFY(sub && sendOutbox(broker.url(), box, "test-restart"));
        QByteArray got;
        const QByteArray inOrder = "0 knit/T/alarm 1\n0 knit/T/alarm 2\n0 knit/T/alarm 3\n0 knit/T/alarm 4\n0 knit/T/alarm 5\n";
        QTRY_VERIFY2((got += sub->readAllStandardOutput()).contains(inOrder), got.constData());
        sub->kill();
        sub->waitForFinished(3000);
        delete sub;
    }

    // A journal that cannot be written (its path a folder here) is told once, not per message,
    // and again once it worked and failed anew; the alarms still reach the broker from memory.
    void journalFailure()
    {
        QString why;
        if (!BrokerProcess::available(&why))
            QSKIP(qPrintable(why));
        TestRoot root;
        BrokerProcess broker;
        QVERIFY2(broker.start(&why), qPrintable(why));
        std::unique_ptr<QProcess> sub(broker.subscribe(QStringLiteral("knit/M1/alarm"), nullptr));
        const QString journal = Telemetry::outboxPath();
        QVERIFY(QDir().mkpath(journal));
        QVERIFY(AtomicFile::save(TelemetryConfig::path(), "[mqtt]\nurl = " + broker.url().toUtf8() + "\nmachine = M1\n"));
        std::unique_ptr<Telemetry> t(Telemetry::fromConfig([] { return TelemetryMessages::State(); }));
        QVERIFY(sub && t);
        QSignalSpy told(t.get(), &Telemetry::journalFailed);
        QByteArray got;
        const auto alarm = [&](int code) {
            t->alarmLogged({QDateTime::currentDateTime(), QStringLiteral("raised"), 1, code, QStringLiteral("x"), {}, {}, 0});
            return QTest::qWaitFor([&] { return (got += sub->readAllStandardOutput()).contains("\"code\":" + QByteArray::number(code) + ','); }, 10000);
        };
        QVERIFY(alarm(11) && alarm(12));
        QVERIFY(QDir(journal).removeRecursively());
        QVERIFY(alarm(13));
        // Once 13 is acknowledged the journal is saved empty; a folder in its place fails anew.
        QTRY_VERIFY(QFileInfo(journal).isFile() && QFileInfo(journal).size() == 0);
        QVERIFY(QFile::remove(journal) && QDir().mkpath(journal));
        QVERIFY(alarm(14));
        QTRY_COMPARE(told.count(), 2);
        sub->kill();
        sub->waitForFinished(3000);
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
        QVERIFY(fleet.take("knit/B/state", "{\"alarm\":{\"text\":\"x\\u001b[2J\\u202ey\"},\"row\":-5,\"job\":7}", 0));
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

    // A broker that is down, and one whose TLS handshake fails: libmosquitto's own loop would
    // never try the latter again.
    void backoffWhileDown_data()
    {
        // answers: junk to each connection, as a non-TLS server would
        TestTable::columns<QString, bool>("scheme", "answers");
        QTest::addRow("down") << "mqtt" << false;
        QTest::addRow("TLS handshake fails") << "mqtts" << true;
    }
    void backoffWhileDown()
    {
        auto [scheme, answers] = TestTable::fetch<QString, bool>("scheme", "answers");
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&server] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                s->write("HTTP/1.0 400 Bad Request\r\n\r\n");
                s->disconnectFromHost();
            }
        });
        MqttClient::Options o;
        QVERIFY(BrokerUrl::parse(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(server.serverPort()), &o.url, nullptr));
        if (!answers)
            server.close();
        LinkLog log;
        MqttClient client(o, log.hooks());
        client.start();
        QTRY_COMPARE_WITH_TIMEOUT(log.whys.size(), 3, 6000);
        client.stop();
        QCOMPARE(log.whys.size(), 3);
        QVERIFY2(log.whys[2].endsWith(QLatin1String(", next try in 4 s")), qPrintable(log.whys.join(QLatin1Char('|'))));
        // Never early; late by what a loaded machine may add, still short of the next step.
        const qint64 first = log.at[1] - log.at[0], second = log.at[2] - log.at[1];
        QVERIFY2(first > 700 && first < 1900 && second > 1700 && second < 3500, qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
        QCOMPARE(client.link() == LinkState::Refused, answers);
    }
};

QTEST_GUILESS_MAIN(TestTelemetry)
#include "test_telemetry.moc"
