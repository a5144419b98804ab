/*
 * Checks that an atomic write replaces the content behind a path and nothing else, and that a
 * failed one leaves the folder as it was.
 */
#include "vl_platform/files.h"

#include "support/test.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

TEST(AtomicFile, KeepsTheModeAndFollowsALink)
{
    const TempFolder folder;
    const QString real = folder.write("real.srt", "old");
    // Lets others read but not the group, an unusual mode that a newly made file would hardly have
    // by chance.
    QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const auto mode = QFile::permissions(real);
    QFile::link(real, folder.path("link.srt"));

    ASSERT_THAT(writeFileAtomically(folder.path("link.srt"), "new", {.durable = true}), IsOk());
    EXPECT_EQ(contentOf(real), "new");
    EXPECT_EQ(QFile::permissions(real), mode);
    EXPECT_TRUE(QFileInfo(folder.path("link.srt")).isSymLink());
}

TEST(AtomicFile, LeavesNothingWhenAbandonedOrRefused)
{
    const TempFolder folder;
    const QString path = folder.write("taken/a", "old");
    // The temporary dies at the end of this line without a commit, so "half" must never reach the
    // file.
    AtomicFile(path).write("half");
    EXPECT_FALSE(writeFileAtomically(folder.path("taken"), "a folder is in the way"));
    EXPECT_FALSE(writeFileAtomically(folder.path("missing/b"), "no folder"));
    EXPECT_THAT(folder.files(), ElementsAre("taken/a"));
    EXPECT_EQ(contentOf(path), "old");
}

}  // namespace
}  // namespace vl::test
