#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vl {

// Names and values in the order of the wire. Names compare in any letter case.
using HttpHeaders = QList<std::pair<QString, QString>>;

std::optional<QString> headerValue(const HttpHeaders& headers, const QString& name);

// `headers` with `value` in place of whatever they had under `name`.
HttpHeaders withHeader(HttpHeaders headers, const QString& name, const QString& value);
HttpHeaders withoutHeader(HttpHeaders headers, const QString& name);

// `text` as it goes on the wire, where it cannot end its line.
QByteArray headerBytes(const QString& text);

// Both ends are included.
struct ByteRange {
    std::int64_t first = 0;
    std::int64_t last = -1;

    std::int64_t size() const { return last - first + 1; }
    bool isSatisfiable() const { return first <= last; }

    bool operator==(const ByteRange&) const = default;
};

// The first range of a "Range" header, cut to a resource of `length`. Absent for a malformed
// header, which counts as none.
std::optional<ByteRange> parseRange(const std::optional<QString>& header, std::int64_t length);

struct ContentRange {
    ByteRange range;
    std::optional<std::int64_t> total;
};

std::optional<ContentRange> parseContentRange(const std::optional<QString>& header);

}  // namespace vl
