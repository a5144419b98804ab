#pragma once

#include "vantrel_player/app/app_paths.h"

namespace vl {

struct PathsMigrationReport {
    // The old database could not be moved, so opening a new, empty one would hide the user's data.
    bool blocked = false;
};

// Older versions kept the database and their folders directly in Documents. This moves what is
// left of that into the data root, and never replaces anything.
class PathsMigration {
public:
    explicit PathsMigration(const QString& documentsFolder);

    // Blocks.
    PathsMigrationReport run() const;

private:
    QString old(const QString& name) const { return documents_ + '/' + name; }
    bool moveDatabase() const;
    void moveFolders() const;
    void moveInstallers() const;

    QString documents_;
    AppPaths paths_;
};

}  // namespace vl
