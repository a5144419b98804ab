/*
 * Lays out old files in a temporary documents folder, runs the migration and compares the whole
 * list of files afterwards, so anything lost, moved or left over shows.
 */
#include "vantrel_player/app/paths_migration.h"

#include "support/test.h"

namespace vl::test {
namespace {

using testing::UnorderedElementsAre;

TEST(PathsMigration, MovesTheFlatLayoutAndReplacesNothing)
{
    const TempFolder documents;
    for (const char* name :
         {"vantrel.sqlite", "vantrel.sqlite-wal", "models/m", "previews/old",
          "Vantrel/cache/previews/new", "dict/notes.txt", "vantrel-update-2.EXE"})
        documents.write(name, "x");
    EXPECT_FALSE(PathsMigration(documents.path()).run().blocked);
    // "previews/old" stays where it is because "Vantrel/cache/previews" exists already, while
    // "models" has a free destination and moves as a whole.
    EXPECT_THAT(documents.files(),
                UnorderedElementsAre("Vantrel/vantrel.sqlite", "Vantrel/vantrel.sqlite-wal",
                                     "Vantrel/assets/models/m", "previews/old",
                                     "Vantrel/cache/previews/new", "dict/notes.txt",
                                     "Vantrel/updates/vantrel-update-2.EXE"));
}

TEST(PathsMigration, LeavesTheUsersOwnFoldersWithoutAnOldDatabase)
{
    const TempFolder documents;
    documents.write("downloads/holiday.jpg", "x");
    EXPECT_FALSE(PathsMigration(documents.path()).run().blocked);
    EXPECT_THAT(documents.files(), UnorderedElementsAre("downloads/holiday.jpg"));
}

TEST(PathsMigration, TakesTheDatabaseBackWhenItsJournalCannotFollow)
{
    const TempFolder documents;
    // The last entry makes a folder at the very place the journal should move to. The database
    // could move alone, but then it would be parted from its journal, so both must be back at the
    // end.
    for (const char* name :
         {"vantrel.sqlite", "vantrel.sqlite-wal", "Vantrel/vantrel.sqlite-wal/x"})
        documents.write(name, "x");
    const QStringList before = documents.files();
    EXPECT_TRUE(PathsMigration(documents.path()).run().blocked);
    EXPECT_EQ(documents.files(), before);
}

}  // namespace
}  // namespace vl::test
