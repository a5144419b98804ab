/*
 * Builds small SQLite files and gzip packs in a temporary folder, then checks what the English and
 * Chinese providers answer and when DictionaryInstaller unpacks a pack again. fileOf turns SQL
 * into a database that has a meta table, and install ships new content under the fixture's one
 * pack description. Changes a test makes to that description or to the shipped pack carry over to
 * its later installs.
 */
#include "support/test.h"
#include "vl_dictionary/exam_tags.h"
#include "vl_dictionary/offline_dictionary.h"
#include "vl_dictionary/zh_dictionary.h"

#include <QDateTime>

namespace vl::test {
namespace {

struct Dictionary : testing::Test {
    QString fileOf(const QByteArray& rows)
    {
        // The name is the number of files already in the folder, so databases made one after
        // another do not collide.
        const QString path = folder.path(QString::number(folder.files().size()));
        // The connection is a temporary that closes with this statement, before a provider opens
        // the file.
        sqlite::Connection(path, sqlite::Connection::Mode::ReadWriteCreate)
            .executeScript(("CREATE TABLE meta (key, value);" + rows).constData());
        return path;
    }

    // Ships a pack that holds `content`, and installs it.
    Result<QString> install(const QByteArray& content)
    {
        folder.write("pack.gz", runTool("gzip", {"-c", folder.write("plain", content)}));
        return DictionaryInstaller::install(folder.path(), pack);
    }

    // Declared before the pack, whose initializer asks the folder for its path.
    TempFolder folder;
    DictionaryPack pack{
        .id = "p", .version = "1", .assetPath = folder.path("pack.gz"), .fileName = "p.db"};
};

TEST_F(Dictionary, EnglishAnswersEachHeadwordOnceWithItsLinesAndTags)
{
    const auto english = must(OfflineDictionaryProvider::open(fileOf(R"(
        INSERT INTO meta VALUES ('version', 1);
        CREATE TABLE entries (word, word_lower, phonetic, pos, translation, definition, tags);
        CREATE TABLE forms (form, entry_key);
        INSERT INTO entries VALUES ('Go', 'go', NULL, 'v', '去\n 走', 'to\n  move\r\nto run', ' GRE zk gre x'),
                                   ('ice cream', 'ice cream', NULL, NULL, NULL, NULL, NULL);
        INSERT INTO forms VALUES ('went', 'go');)")));

    // Three forms give two headwords: "Went!" reaches go through the forms table, "go" hits the
    // same entry and adds nothing, and "ice-cream" matches the entry spelled with a space.
    const Senses senses = must(english->lookup({{"Went!", "go", "ice-cream"}}));
    ASSERT_EQ(senses.size(), 2);
    // In the raw string \n is a backslash and a letter, and the provider breaks lines on that
    // pair. The definition's \n followed by two spaces joins "to" and "move", while its \r\n
    // starts a new line. Tags are lower-cased and the second gre is dropped.
    EXPECT_EQ(senses[0], (Sense{.headword = "Go",
                                .fromInflection = true,
                                .partOfSpeech = "v",
                                .translations = {"去", "走"},
                                .definitions = {"to move", "to run"},
                                .examTags = {"gre", "zk", "x"}}));
    // Labels have their own order, zk before gre, and x has no label.
    EXPECT_EQ(examLabels(senses[0].examTags), (QStringList{"中考", "GRE"}));
    EXPECT_EQ(senses[1].headword, "ice cream");
    EXPECT_THAT(english->lookup({{"?!"}}), FailsWith("没有可查询的词形"));
    // The ninth form, go, has an entry, yet the lookup fails, so only the first eight forms count;
    // the message names the first.
    EXPECT_THAT(english->lookup({QString("a b c d e f g h go").split(' ')}),
                FailsWith("离线词库未收录「a」"));
}

TEST_F(Dictionary, ChineseAnswersDistinctReadingsAndCounts)
{
    const auto chinese = must(ChineseDictionaryProvider::open(fileOf(R"(
        INSERT INTO meta VALUES ('version', 1), ('segment_total', 'many');
        CREATE TABLE entries (simp, trad, pinyin, defs);
        CREATE TABLE words (word, freq);
        INSERT INTO entries VALUES ('语言', '語言', 'a', 'x'), ('语言', '語言', 'a', 'x'),
                                   ('语言', '語言', 'b', ' '), ('语言', '語言', 'c', 'x');
        INSERT INTO words VALUES ('语言', 7), ('语', 2);)")));

    // Quotes and the inner space are dropped, and the traditional spelling finds the rows too. The
    // repeated a row counts once and the b row has a blank definition, which leaves a and c.
    const Senses senses = must(chinese->lookup({{"「語 言」"}}));
    ASSERT_EQ(senses.size(), 2);
    EXPECT_EQ(senses[1], (Sense{.headword = "語言", .phonetic = "c", .translations = {"x"}}));
    EXPECT_EQ(chinese->frequencies({"语言", "言", "\"'"}), (WordCounts{{"语言", 7}}));
    // The stored total is not a number, so the counts are summed instead: 7 + 2 = 9.
    EXPECT_EQ(chinese->segmentTotal(), 9);
}

TEST_F(Dictionary, ADamagedFileGivesItsMessage)
{
    const QString garbage = folder.write("garbage", QByteArray(4096, 'x'));
    EXPECT_THAT(OfflineDictionaryProvider::open(garbage), FailsWith("离线词库打开失败"));
    EXPECT_THAT(ChineseDictionaryProvider::open(garbage), FailsWith("离线中文词库打开失败"));
    EXPECT_THAT(OfflineDictionaryProvider::open(fileOf("")), FailsWith("离线词库缺少版本信息"));
    EXPECT_THAT(ChineseDictionaryProvider::open(fileOf("")), FailsWith("离线中文词库缺少版本信息"));

    // A version is enough to open the file; the absent tables show only when something is looked
    // up. frequencies carries no error and answers with nothing.
    const QString hollow = fileOf("INSERT INTO meta VALUES ('version', 1)");
    EXPECT_THAT(must(OfflineDictionaryProvider::open(hollow))->lookup({{"a"}}),
                FailsWith("离线查词失败"));
    const auto chinese = must(ChineseDictionaryProvider::open(hollow));
    EXPECT_THAT(chinese->lookup({{"中"}}), FailsWith("离线中文查词失败"));
    EXPECT_TRUE(chinese->frequencies({"中"}).isEmpty());
}

TEST_F(Dictionary, APackIsUnpackedAgainOnlyWhenItsBuildOrVersionOrItsFileChanges)
{
    const QString file = must(install("one"));
    EXPECT_EQ(contentOf(file + ".version"), "p@1");
    // With the pack gone, this install can only succeed by reusing the unpacked file.
    QFile::remove(pack.assetPath);
    EXPECT_EQ(contentOf(must(DictionaryInstaller::install(folder.path(), pack))), "one");

    // Cut short, and overwritten in place with bytes of the same length.
    void (*const damages[])(const QString&) = {
        [](const QString& damaged) { QFile::resize(damaged, 1); },
        [](const QString& damaged) {
            QFile file(damaged);
            file.open(QFile::ReadWrite);
            file.write("ONE");
            // Flushed first, because a write at close would replace the modification time set
            // next.
            file.flush();
            file.setFileTime(QDateTime::fromSecsSinceEpoch(86400), QFile::FileModificationTime);
        },
    };
    for (const auto& damage : damages) {
        damage(file);
        EXPECT_EQ(contentOf(must(install("one"))), "one");
    }
    // The version is still 1, so the different pack alone causes the new unpacking.
    EXPECT_EQ(contentOf(must(install("two"))), "two");

    pack.version = "2";
    // Eight bytes after the ten-byte gzip header are cut out, so unpacking fails and the earlier
    // file and its version mark must survive.
    folder.write("pack.gz", contentOf(pack.assetPath).remove(10, 8));
    EXPECT_THAT(DictionaryInstaller::install(folder.path(), pack), FailsWith("离线词典解压失败"));
    EXPECT_EQ(contentOf(file), "two");
    EXPECT_EQ(contentOf(file + ".version"), "p@1");
}

}  // namespace
}  // namespace vl::test
