/*
 * Checks that a protected secret comes back only whole and under the key that protected it, while
 * text never protected passes through unchanged.
 */
#include "vl_platform/secrets.h"

#include "support/test.h"
#include "vl_platform/folders.h"

namespace vl::test {
namespace {

TEST(Secrets, OnlyTheUsersKeyRevealsThem)
{
    const QString stored = must(protectSecret("token-密"));
    EXPECT_FALSE(stored.contains("token"));
    EXPECT_EQ(revealSecret(stored), "token-密");
    EXPECT_EQ(revealSecret("in the clear"), "in the clear");
    EXPECT_EQ(revealSecret(stored.chopped(4)), std::nullopt);

    const QString key = configurationFolder() + "/secret.key";
    EXPECT_EQ(runTool("stat", {"-c", "%a", key}), "600\n");
    // With the key file gone the next call makes a new one, which cannot open the older secret.
    QFile::remove(key);
    must(protectSecret("makes another key"));
    EXPECT_EQ(revealSecret(stored), std::nullopt);
}

}  // namespace
}  // namespace vl::test
