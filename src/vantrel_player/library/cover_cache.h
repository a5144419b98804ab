#pragma once

#include "vl_core/time.h"

#include <QByteArray>
#include <QString>

// The covers of recent media: a picture for each, and beside it the position in whole seconds that
// it was made for. These block, and ignore failures: a cover can always be made again.
namespace vl {

QString recentCoverPath(const QString& folder, const QString& mediaId);
QString recentCoverPositionPath(const QString& folder, const QString& mediaId);

void writeRecentCover(const QString& folder, const QString& mediaId, const QByteArray& jpeg,
                      std::int64_t seconds);

// Keeps the frame at which the learner left the player.
void saveRecentCoverFrame(const QString& folder, const QString& mediaId, const QByteArray& jpeg,
                          Duration position);

void deleteRecentCover(const QString& folder, const QString& mediaId);

}  // namespace vl
