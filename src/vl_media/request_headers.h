#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vl {

// HTTP request headers for a remote medium, by name and value.
using RequestHeaders = QList<std::pair<QString, QString>>;

// The one header "Referer"; none for an absent or empty referer.
RequestHeaders refererHeaders(const std::optional<QString>& referer);

// `headers` with a browser's user agent, unless they name one or are empty.
RequestHeaders withBrowserAgent(RequestHeaders headers);

// `text` without the characters that would end a header line.
QString singleLine(QString text);

// "Name: value", one line whatever the two hold.
QString headerLine(const QString& name, const QString& value);

}  // namespace vl
