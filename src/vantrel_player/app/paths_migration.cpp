/*
 * Moves the database, data folders and update installers from Documents into the data root. run
 * moves the database first and the folders only if that worked, so they are not parted from a
 * database that had to stay. Targets that exist are left as they are.
 */
#include "vantrel_player/app/paths_migration.h"

#include "vl_platform/files.h"
#include "vl_storage/sqlite_local_storage.h"

#include <QDir>
#include <QFileInfo>

namespace vl {
namespace {

constexpr const char* kDatabase = SqliteLocalStorage::kFileName;

void moveUnlessTaken(const QString& source, const QString& target)
{
    if (!QFileInfo::exists(source) || QFileInfo::exists(target))
        return;
    // A rename does not create the folder it moves into.
    QDir().mkpath(QFileInfo(target).path());
    renameOver(source, target);  // what cannot be moved stays, and the new folder starts empty
}

bool looksLikeDictionary(const QString& folder)
{
    return !QDir(folder)
                .entryList({"*.sqlite", "*.sqlite.version"}, QDir::AllEntries | QDir::CaseSensitive)
                .isEmpty();
}

}  // namespace

PathsMigration::PathsMigration(const QString& documentsFolder)
    : documents_(documentsFolder), paths_(AppPaths::inDocuments(documentsFolder))
{}

PathsMigrationReport PathsMigration::run() const
{
    QDir().mkpath(paths_.root);
    // Only the old database shows that a folder such as "downloads" is ours and not the user's.
    if (QFileInfo::exists(old(kDatabase))) {
        // On failure the folders stay beside the old database, and a later run can try again.
        if (!moveDatabase())
            return {.blocked = true};
        moveFolders();
    }
    moveInstallers();
    return {};
}

bool PathsMigration::moveDatabase() const
{
    const QString source = old(kDatabase);
    const QString target = paths_.root + '/' + kDatabase;
    // A database already in the data root wins. The old one stays in Documents, and the folders
    // are still moved.
    if (QFileInfo::exists(target))
        return true;

    QStringList moved;
    // SQLite may keep committed changes in "-wal" until they reach the main file, so the files
    // must move together. If "-wal" fails, moved holds only the empty suffix, and the main file is
    // renamed back.
    for (const QString suffix : {"", "-wal", "-shm"}) {
        if (!QFileInfo::exists(source + suffix))
            continue;
        if (!renameOver(source + suffix, target + suffix)) {
            // Without its journal the database would lose its latest changes.
            for (const QString& done : moved)
                renameOver(target + done, source + done);
            return false;
        }
        moved.append(suffix);
    }
    return true;
}

void PathsMigration::moveFolders() const
{
    moveUnlessTaken(old("media_cache"), paths_.mediaCache());
    moveUnlessTaken(old("previews"), paths_.thumbnails());
    moveUnlessTaken(old("recent-covers"), paths_.recentCovers());
    moveUnlessTaken(old("vocab-thumbs"), paths_.vocabularyThumbs());
    moveUnlessTaken(old("pronunciation"), paths_.pronunciation());
    moveUnlessTaken(old("models"), paths_.modelsDirectory());
    moveUnlessTaken(old("downloads"), paths_.downloadsDirectory());
    moveUnlessTaken(old("updates"), paths_.updatesDirectory());
    // The name "dict" alone proves too little even beside the old database, so the folder must
    // also hold a dictionary file.
    if (looksLikeDictionary(old("dict")))
        moveUnlessTaken(old("dict"), paths_.dictionaryDirectory());
}

// Needs no old database, since the prefix and the .exe ending pick out the files. Each is moved
// singly, so one that is stuck does not hold up the others.
void PathsMigration::moveInstallers() const
{
    for (const QString& name :
         QDir(documents_).entryList({"vantrel-update-*"}, QDir::Files | QDir::CaseSensitive)) {
        if (name.endsWith(".exe", Qt::CaseInsensitive))
            moveUnlessTaken(old(name), paths_.updatesDirectory() + '/' + name);
    }
}

}  // namespace vl
