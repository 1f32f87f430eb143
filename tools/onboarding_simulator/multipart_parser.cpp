/*
 * Splits a multipart/form-data request body into its parts and reads each part's name, file name
 * and media type from its headers. The result is nullopt for any body that does not follow the
 * expected layout.
 */
#include "simulator_internal.h"

#include <QRegularExpression>

namespace ekyc::sim {

namespace {

// Returns one parameter's value from a header value. For "name" in 'form-data; name="a";
// filename="b"' it gives a, because the name must follow the start or a ';', so filename does not
// match. Group 1 holds a quoted value and group 2 an unquoted one; capturedStart tells them apart,
// so a quoted empty value still comes from group 1. No match gives an empty array.
QByteArray parameter(const QByteArray& header, const QByteArray& name) {
    // name="value" or name=value, as in Content-Type and Content-Disposition.
    const QRegularExpression pattern(
        QStringLiteral("(?:^|;)\\s*%1=(?:\"([^\"]*)\"|([^;\\s]*))")
            .arg(QRegularExpression::escape(QString::fromLatin1(name))),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return {};
    return (match.capturedStart(1) >= 0 ? match.captured(1) : match.captured(2)).toUtf8();
}

} // namespace

std::optional<QList<MultipartPart>> parseMultipart(const QByteArray& contentType,
                                                   const QByteArray& body) {
    if (!contentType.toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    const QByteArray boundary = parameter(contentType, "boundary");
    if (boundary.isEmpty())
        return std::nullopt;
    const QByteArray delimiter = "--" + boundary;

    QList<MultipartPart> parts;
    // Any text before the first delimiter is skipped.
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return std::nullopt;
    // Each pass starts at a delimiter: "--" after it ends the list, even with no parts, and CRLF
    // starts a part. With boundary B, '--B\r\nContent-Disposition: form-data;
    // name="a"\r\n\r\nhi\r\n--B--' gives one part named a with body hi.
    while (true) {
        position += delimiter.size();
        if (body.mid(position, 2) == "--")
            return parts; // closing delimiter
        if (body.mid(position, 2) != "\r\n")
            return std::nullopt;
        position += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        if (headersEnd < 0)
            return std::nullopt;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headersEnd + 4);
        if (next < 0)
            return std::nullopt;

        MultipartPart part;
        // Header lines are split on LF, and trimming drops the CR; lines without a colon and
        // headers other than these two are ignored.
        for (const QByteArray& line : body.mid(position, headersEnd - position).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const qsizetype colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameter(value, "name");
                part.fileName = parameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.body = body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Skips the CRLF so that position lands on the next delimiter, which the loop then steps
        // over.
        position = next + 2;
    }
}

} // namespace ekyc::sim
