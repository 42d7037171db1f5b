/*
 * Runs NtpTimeProvider against a small SNTP server on the loopback address and checks what it
 * sends and which replies it takes for the time. A test picks a Reply, SntpResponder starts a
 * thread that binds a free port, and the provider is pointed at that port. The thread answers one
 * request with a correct packet, altered as the Reply says, and keeps the request bytes for the
 * test to collect. A believed reply must give an exact UTC time; otherwise the provider must
 * return nullopt.
 */
#include "services/NtpTimeProvider.h"

#include <QHostAddress>
#include <QTest>
#include <QUdpSocket>

#include <array>
#include <future>
#include <thread>

namespace {

// A new value needs its own case in Serve's switch, or it is answered like Good. The data rows
// carry these values as int and the tests cast them back.
enum class Reply {
    Good,
    NextEra,      // seconds with the top bit clear: after the 2036 wrap
    LongerPacket, // a header followed by extension data
    Short,
    ZeroTime,
    KissOfDeath, // stratum 0
    Stratum16,
    ClientMode,
    Unsynchronised, // leap indicator 3
    WrongOrigin,
    Silence,
    JunkFirst,  // a datagram that is no NTP reply, then the reply
    StaleFirst, // a reply to some other request, then the reply
};

// 2024-01-01T00:00:00Z in NTP seconds, and half a second.
constexpr quint32 Seconds2024 = 3'913'056'000u;
// The fraction field counts in 1/2^32 of a second: 0x80000000 / 2^32 = 0.5, the .5000000 in
// Time2024.
constexpr quint32 HalfSecond = 0x8000'0000u;
const QString Time2024 = QStringLiteral("2024-01-01T00:00:00.5000000Z");

// Network byte order: i = 0 stores the top byte (shift 24), i = 3 the lowest (shift 0), so 16
// becomes 00 00 00 10. The packet must already reach to at + 3.
void WriteBigEndian32(QByteArray& packet, int at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        packet[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A one-shot SNTP server on 127.0.0.1 that answers the first request as told.
class SntpResponder {
public:
    // Returns only once the socket is bound, so Port is valid and a request sent at once waits in
    // the socket instead of being lost. The wait also keeps the promise, a local that the thread
    // refers to, alive until the value is set.
    explicit SntpResponder(Reply reply) {
        std::promise<quint16> port;
        auto bound = port.get_future();
        _thread = std::thread([this, reply, &port] { Serve(reply, port); });
        Port = bound.get();
    }
    // TakeRequest may have joined already, and a second join would throw; destroying a thread that
    // is still joinable would end the program.
    ~SntpResponder() {
        if (_thread.joinable())
            _thread.join();
    }

    // What the client sent; call after the client's query has returned.
    QByteArray TakeRequest() {
        // The join puts the thread's write to _request before this read, so no lock is needed. It
        // works once per responder; if no request came, it waits out the 5 seconds and the result
        // is empty.
        _thread.join();
        return _request;
    }

    quint16 Port = 0;

private:
    void Serve(Reply reply, std::promise<quint16>& port) {
        // Created inside the thread because a QUdpSocket has to be used in the thread it belongs
        // to.
        QUdpSocket socket;
        socket.bind(QHostAddress::LocalHost, 0);
        port.set_value(socket.localPort());
        if (!socket.waitForReadyRead(5000))
            return;
        QHostAddress client;
        quint16 clientPort = 0;
        _request.resize(socket.pendingDatagramSize());
        socket.readDatagram(_request.data(), _request.size(), &client, &clientPort);
        // The request is stored before this return, and the 48 bytes are needed for the transmit
        // time read at offset 40 below.
        if (reply == Reply::Silence || _request.size() < 48)
            return;

        QByteArray packet(48, '\0');
        packet[0] = 0x24;                           // leap 0, version 4, mode 4 (server)
        packet[1] = 2;                              // stratum
        packet.replace(24, 8, _request.mid(40, 8)); // origin = the client's transmit time
        WriteBigEndian32(packet, 40, Seconds2024);
        WriteBigEndian32(packet, 44, HalfSecond);
        switch (reply) {
        case Reply::NextEra:
            // A small second count belongs to the era after the wrap: 2^32 + 16 seconds after
            // 1900, not 16 seconds.
            WriteBigEndian32(packet, 40, 16);
            WriteBigEndian32(packet, 44, 0);
            break;
        case Reply::LongerPacket:
            packet.append(20, '\x5A');
            break;
        case Reply::Short:
            // One byte less than the 48-byte header, the smallest shortfall.
            packet.truncate(47);
            break;
        case Reply::ZeroTime:
            WriteBigEndian32(packet, 40, 0);
            WriteBigEndian32(packet, 44, 0);
            break;
        case Reply::KissOfDeath:
            packet[1] = 0;
            // With stratum 0, bytes 12 to 15 hold the kiss code. The time fields stay plausible,
            // so only the stratum can give the reply away.
            packet.replace(12, 4, "RATE");
            break;
        case Reply::Stratum16:
            packet[1] = 16;
            break;
        case Reply::ClientMode:
            // Differs from 0x24 in the mode alone: 3, a client's request, instead of 4.
            packet[0] = 0x23;
            break;
        case Reply::Unsynchronised:
            // Binary 11 100 100: leap 3, version 4, mode 4.
            packet[0] = static_cast<char>(0xE4);
            break;
        case Reply::WrongOrigin:
            // The last byte of the origin field; a single wrong bit must be enough to reject the
            // reply.
            packet[31] = static_cast<char>(packet[31] ^ 0x01);
            break;
        case Reply::JunkFirst:
            socket.writeDatagram(QByteArray("junk"), client, clientPort);
            break;
        case Reply::StaleFirst: {
            QByteArray stale = packet;
            stale[31] = static_cast<char>(stale[31] ^ 0x01);
            // An hour early, so that a provider believing this reply would report 23:00 of the day
            // before and fail the comparison with Time2024.
            WriteBigEndian32(stale, 40, Seconds2024 - 3600);
            socket.writeDatagram(stale, client, clientPort);
            break;
        }
        default:
            break;
        }
        socket.writeDatagram(packet, client, clientPort);
    }

    std::thread _thread;
    QByteArray _request;
};

} // namespace

class NtpTimeProviderTest : public QObject {
    Q_OBJECT

private slots:
    void goodReply_data() {
        QTest::addColumn<int>("reply");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("time");
        QTest::newRow("address") << int(Reply::Good) << "127.0.0.1" << Time2024;
        QTest::newRow("host name") << int(Reply::Good) << "localhost" << Time2024;
        QTest::newRow("longer packet") << int(Reply::LongerPacket) << "127.0.0.1" << Time2024;
        // What fails the checks is passed over; the real reply still counts.
        QTest::newRow("junk datagram first") << int(Reply::JunkFirst) << "127.0.0.1" << Time2024;
        QTest::newRow("stale reply first") << int(Reply::StaleFirst) << "127.0.0.1" << Time2024;
        // 2^32 + 16 seconds after 1900.
        QTest::newRow("after the 2036 wrap") << int(Reply::NextEra) << "127.0.0.1"
                                             << "2036-02-07T06:28:32.0000000Z";
    }
    void goodReply() {
        QFETCH(int, reply);
        QFETCH(QString, server);
        QFETCH(QString, time);
        std::optional<DateTime> result;
        QByteArray request;
        {
            SntpResponder responder(static_cast<Reply>(reply));
            result = NtpTimeProvider(responder.Port).GetNetworkTimeAsync(server, 3000);
            request = responder.TakeRequest();
        }
        QVERIFY(result);
        QCOMPARE(result->GetKind(), DateTime::Kind::Utc);
        QCOMPARE(result->ToRoundTripString(), time);

        QCOMPARE(request.size(), 48);
        // Binary 00 011 011: leap 0, version 3, mode 3 (client). Between this byte and the
        // transmit time at offset 40, all must be zero.
        QCOMPARE(request.at(0), '\x1B');
        QCOMPARE(request.mid(1, 39), QByteArray(39, '\0'));
    }

    // The server echoes these eight bytes as the origin, which ties a reply to its request; with
    // equal values an old reply could pass for a new one. A responder answers once, hence one for
    // each query.
    void eachRequestCarriesItsOwnTransmitTime() {
        QByteArray first, second;
        {
            SntpResponder responder(Reply::Good);
            QVERIFY(NtpTimeProvider(responder.Port).GetNetworkTimeAsync("127.0.0.1", 3000));
            first = responder.TakeRequest().mid(40, 8);
        }
        {
            SntpResponder responder(Reply::Good);
            QVERIFY(NtpTimeProvider(responder.Port).GetNetworkTimeAsync("127.0.0.1", 3000));
            second = responder.TakeRequest().mid(40, 8);
        }
        QVERIFY(first != second);
    }

    // The local clock is read somewhere between before and after, so server - local must lie from
    // server - after to server - before. The bounds hold however long the query takes.
    void offsetIsServerMinusLocal() {
        SntpResponder responder(Reply::Good);
        const qint64 server = DateTime::TryParse(Time2024)->ToUniversalTime().Ticks();
        const qint64 before = DateTime::UtcNow().Ticks();
        const auto offset = NtpTimeProvider(responder.Port).GetTimeOffsetAsync("127.0.0.1", 3000);
        const qint64 after = DateTime::UtcNow().Ticks();
        QVERIFY(offset);
        QVERIFY(*offset <= server - before);
        QVERIFY(*offset >= server - after);
    }

    void replyNotBelieved_data() {
        QTest::addColumn<int>("reply");
        QTest::newRow("short") << int(Reply::Short);
        QTest::newRow("zero transmit time") << int(Reply::ZeroTime);
        QTest::newRow("kiss-o'-death") << int(Reply::KissOfDeath);
        QTest::newRow("stratum 16") << int(Reply::Stratum16);
        QTest::newRow("wrong mode") << int(Reply::ClientMode);
        QTest::newRow("unsynchronised") << int(Reply::Unsynchronised);
        QTest::newRow("wrong origin") << int(Reply::WrongOrigin);
        QTest::newRow("silence") << int(Reply::Silence);
    }
    void replyNotBelieved() {
        QFETCH(int, reply);
        SntpResponder responder(static_cast<Reply>(reply));
        NtpTimeProvider provider(responder.Port);
        // The wait is short because a provider that passes over a bad reply goes on listening
        // until its time is up.
        QCOMPARE(provider.GetNetworkTimeAsync("127.0.0.1", 300), std::nullopt);
    }

    void offsetAbsentWithoutAnswer() {
        SntpResponder responder(Reply::KissOfDeath);
        QCOMPARE(NtpTimeProvider(responder.Port).GetTimeOffsetAsync("127.0.0.1", 300),
                 std::nullopt);
    }

    void unusableServer_data() {
        QTest::addColumn<QString>("server");
        QTest::newRow("empty") << "";
        QTest::newRow("IPv6 address") << "::1";
        // Read as a C string, this would end at the NUL and pass for 127.0.0.1.
        QTest::newRow("embedded NUL") << QStringLiteral("127.0.0.1") + QChar(0) + "x";
    }
    void unusableServer() {
        QFETCH(QString, server);
        QCOMPARE(NtpTimeProvider(1).GetNetworkTimeAsync(server, 300), std::nullopt);
    }

    void nobodyListening() {
        // Bind a port and let it go, so that nothing answers there.
        quint16 port = 0;
        {
            QUdpSocket socket;
            QVERIFY(socket.bind(QHostAddress::LocalHost, 0));
            port = socket.localPort();
        }
        QCOMPARE(NtpTimeProvider(port).GetNetworkTimeAsync("127.0.0.1", 300), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(NtpTimeProviderTest)
#include "tst_ntptimeprovider.moc"
