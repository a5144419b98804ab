#pragma once

#include <QString>

#include <optional>

// Online media come with a page's title full of slogans, a file name that is a hash, or no name at
// all. These decide what they are called. `uri` is the medium's address, and may be empty.
namespace vl {

// The title without its site's name and tags; empty when it says nothing about the medium.
QString cleanMediaName(const QString& name, const QString& uri);

bool isPlaceholderMediaName(const QString& name, const QString& uri);

// The finder site that the address belongs to.
std::optional<QString> siteLabelFor(const QString& uri);

// The cleaned `name`, else a stored name that says something, else the site or the host, or the
// name of a local file.
QString preferredDisplayName(const QString& name, const QString& storedName, const QString& uri);

}  // namespace vl
