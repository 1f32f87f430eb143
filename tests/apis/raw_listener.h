#pragma once

// A bare TLS listener that keeps each request exactly as it arrived on the wire (request line
// and header lines, unparsed) and answers every request with one canned answer. It shows what
// an HTTP server library would tidy away: the slashes of the request line, header lines split
// by a CR/LF inside a value.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

namespace ekyc::test {

// A body as a server sends it with "Content-Encoding: deflate": a zlib stream (qCompress puts
// the unpacked length in front of one, in four bytes of its own).
inline QByteArray deflated(const QByteArray& bytes) {
    return qCompress(bytes, 9).mid(4);
}

// A body as a server sends it with "Content-Encoding: gzip": the zlib stream's deflate data
// between a gzip header and a trailer of its CRC-32 and length.
inline QByteArray gzipped(const QByteArray& bytes) {
    quint32 crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    const auto littleEndian = [](quint32 value) {
        QByteArray four(4, '\0');
        for (int i = 0; i < 4; ++i)
            four[i] = char((value >> (8 * i)) & 0xff);
        return four;
    };
    const QByteArray stream = deflated(bytes);
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff", 10) + stream.mid(2, stream.size() - 6) +
           littleEndian(crc) + littleEndian(quint32(bytes.size()));
}

class RawTlsListener : public QObject {
public:
    struct Request {
        QByteArray requestLine;
        QList<QByteArray> headerLines;

        bool hasHeaderLine(const QByteArray& line) const { return headerLines.contains(line); }
        bool hasHeaderNamed(const QByteArray& name) const {
            for (const QByteArray& line : headerLines) {
                if (line.left(line.indexOf(':')).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
            return false;
        }
    };

    RawTlsListener(const QSslCertificate& certificate, const QSslKey& key) {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(configuration);
        connect(&m_server, &QSslServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    QString base() const { return QStringLiteral("https://127.0.0.1:%1/").arg(port()); }
    const QList<Request>& requests() const { return m_requests; }
    // Bytes of answers written so far (dripping answers count as they go).
    qint64 bytesSent() const { return m_bytesSent; }

    struct Answer {
        QByteArray statusLine = "HTTP/1.1 200 OK";
        QList<QByteArray> headerLines{"Content-Type: application/json"};
        QByteArray body = R"({"status":"SUCCESS","code":"","message":"","data":{}})";
        // Without Content-Length the body ends when the connection closes.
        bool declareLength = true;
        // When above 0, the answer goes out one byte every this many milliseconds.
        int dripMs = 0;
        // An answer that never ends: after the status line and headers, one header line that
        // goes on for ever, or (without a declared length) a body that does.
        enum class Endless { No, HeaderLine, Body };
        Endless endless = Endless::No;
    };
    // The answers in turn, the last one for every later request.
    void setAnswers(const QList<Answer>& answers) { m_answers = answers; }

private:
    void serve(QTcpSocket* socket) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            QByteArray& buffer = m_buffers[socket];
            buffer += socket->readAll();
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            Request request;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QByteArray line = lines[i];
                if (line.endsWith('\r'))
                    line.chop(1);
                if (i == 0)
                    request.requestLine = line;
                else
                    request.headerLines.append(line);
            }
            m_requests.append(request);
            // The body (if any) is not needed: the answer closes the connection.
            const Answer answer = m_answers.size() > 1 ? m_answers.takeFirst() : m_answers.last();
            QByteArray reply = answer.statusLine + "\r\n";
            for (const QByteArray& line : answer.headerLines)
                reply += line + "\r\n";
            if (answer.declareLength)
                reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            reply += "Connection: close\r\n\r\n" + answer.body;
            m_buffers.remove(socket);
            if (answer.endless != Answer::Endless::No) {
                endless(socket, answer);
                return;
            }
            if (answer.dripMs > 0) {
                drip(socket, reply, answer.dripMs);
                return;
            }
            m_bytesSent += socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    // Writes as fast as the reader takes it, never more than a few blocks ahead of it, until
    // the reader goes. Past kEndlessBytes it writes no more but keeps the connection open, so
    // that a reader without bounds waits for ever rather than fill the test machine's memory.
    static constexpr qint64 kEndlessBytes = 64 * 1024 * 1024;
    void endless(QTcpSocket* socket, const Answer& answer) {
        QByteArray start = answer.statusLine + "\r\n";
        for (const QByteArray& line : answer.headerLines)
            start += line + "\r\n";
        start += answer.endless == Answer::Endless::HeaderLine ? QByteArray("X-Filler: ")
                                                               : "Connection: close\r\n\r\n";
        m_bytesSent += socket->write(start);
        const QByteArray block(64 * 1024, 'x');
        auto* tls = qobject_cast<QSslSocket*>(socket);
        const auto more = [this, socket, tls, block] {
            const auto pending = [&] {
                return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0);
            };
            while (socket->state() == QAbstractSocket::ConnectedState &&
                   pending() < 4 * block.size() && m_bytesSent < kEndlessBytes)
                m_bytesSent += socket->write(block);
        };
        connect(socket, &QIODevice::bytesWritten, socket, more);
        if (tls)
            connect(tls, &QSslSocket::encryptedBytesWritten, socket, more);
        more();
    }

    void drip(QTcpSocket* socket, const QByteArray& reply, int intervalMs) {
        auto* timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, timer, reply, sent = qsizetype(0)]() mutable {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            m_bytesSent += socket->write(reply.mid(sent++, 1));
            if (sent == reply.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(intervalMs);
    }

    QSslServer m_server;
    QList<Request> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Answer> m_answers{Answer{}};
    qint64 m_bytesSent = 0;
};

} // namespace ekyc::test
