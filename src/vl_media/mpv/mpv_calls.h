#pragma once

#include "vl_core/result.h"

#include <QImage>
#include <QStringList>

struct mpv_handle;

// libmpv's synchronous calls in our types. They wait for the player's core, so they are made on a
// player's own thread. A failure's cause is libmpv's reason.
namespace vl::mpv {

Result<> check(int status);

Result<> setProperty(mpv_handle* handle, const QString& name, const QString& value);

// For list options, whose text form would split an address at ":" and a header at ",".
Result<> setList(mpv_handle* handle, const char* name, const QStringList& values);

// Empty when the property is unavailable.
QString property(mpv_handle* handle, const QString& name);

Result<> command(mpv_handle* handle, const QStringList& words);

// Makes `address` the only playlist entry and answers the entry's id.
Result<std::int64_t> loadFile(mpv_handle* handle, const QString& address);

// The current frame without subtitles; null when there is none.
QImage screenshot(mpv_handle* handle);

}  // namespace vl::mpv
