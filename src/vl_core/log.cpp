/*
 * Sends unquoted debug lines to the "vl" category, whose default level of info hides them until
 * logging rules enable them.
 */
#include "vl_core/log.h"

#include <QLoggingCategory>

namespace vl {

void debugLog(const QString& line)
{
    static const QLoggingCategory category("vl", QtInfoMsg);
    qCDebug(category).noquote() << line;
}

}  // namespace vl
