// Feeds arbitrary bytes to knitfleet serve's connection guard's reader of request heads, as one
// connection's stream: whole, a byte at a time and in uneven pieces. Nothing may crash; every
// step takes no more than it was given; a head ends after a CRLF blank line within 16 KiB; a
// body ends after exactly its declared length; and the three ways of cutting the stream give
// the same ends and refusals at the same places, so no request can hide in how a client splits
// its bytes. The route /upload takes a body of up to 1000 bytes, every other none.
#include "seeds.h"

#include "dashboard/headreader.h"

#include <QByteArray>

namespace {

struct Mark
{
    HeadReader::Event event;
    qsizetype at; // stream offset after the step
    int refusal;
    bool operator==(const Mark &o) const { return event == o.event && at == o.at && refusal == o.refusal; }
};

std::vector<Mark> read(const QByteArray &bytes, qsizetype piece)
{
    HeadReader reader([](const QByteArray &method, const QByteArray &path, const QByteArray &) {
        return method == "POST" && path == "/upload" ? qint64(1000) : qint64(0);
    });
    std::vector<Mark> marks;
    qsizetype pos = 0;
    qsizetype headStart = 0;
    qsizetype bodyStart = 0;
    while (pos < bytes.size()) {
        // Uneven pieces: 1, 2, ... piece bytes, over again.
        const qsizetype n = qMin(bytes.size() - pos, piece > 0 ? piece : 1 + pos % 13);
        const HeadReader::Step s = reader.read(bytes.constData() + pos, n);
        ABORT_IF(s.used < 0 || s.used > n);
        pos += s.used;
        if (s.event == HeadReader::Event::Refused) {
            ABORT_IF(reader.refusal() < 400 || reader.read("x", 1).event != HeadReader::Event::Refused);
            marks.push_back({s.event, pos, reader.refusal()});
            break;
        }
        ABORT_IF(s.event == HeadReader::Event::More && s.used != n);
        if (s.event == HeadReader::Event::HeadEnd) {
            const QByteArray head = bytes.mid(headStart, pos - headStart);
            ABORT_IF(!head.endsWith("\r\n\r\n") || head.size() > HeadReader::kMaxHead || !reader.path().startsWith('/'));
            ABORT_IF(reader.bodyLength() > 0 && (reader.path() != "/upload" || reader.bodyLength() > 1000));
            ABORT_IF(reader.inBody() != (reader.bodyLength() > 0));
            bodyStart = pos;
        }
        if (s.event == HeadReader::Event::BodyEnd)
            ABORT_IF(pos - bodyStart != reader.bodyLength() || reader.inBody());
        if (s.event != HeadReader::Event::More) {
            marks.push_back({s.event, pos, 0});
            if (s.event == HeadReader::Event::BodyEnd || !reader.inBody())
                headStart = pos;
        }
    }
    return marks;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::vector<Mark> whole = read(bytes, qsizetype(size) + 1);
    ABORT_IF(read(bytes, 1) != whole || read(bytes, 0) != whole);
    return 0;
}

std::vector<std::string> knit_fuzz_seeds()
{
    const std::string get = "GET /api/health HTTP/1.1\r\nHost: 127.0.0.1:8080\r\nAuthorization: Basic b2ZmaWNlOnMzY3JldA==\r\n\r\n";
    return {get + get + "HEAD / HTTP/1.0\r\n\r\n",
            "POST /upload HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" + get,
            "POST /upload HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
            "GET / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc",
            "GET / HTTP/1.1\nHost: x\n\n",
            "GET / HTTP/1.1\r\nX: " + std::string(17000, 'a') + "\r\n\r\n"};
}
