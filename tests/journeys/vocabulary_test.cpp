/*
 * Collects words from a film's subtitle and follows them into the vocabulary book, with its cards,
 * filters, grades, exports and the way back to the film. The cards are either collected through
 * the player, which also writes a still and a sound clip, or inserted straight into the database
 * when a test needs thousands. Several tests leave the page or remove the film to show what a card
 * keeps and which work stops.
 */
#include "journeys/player_journey.h"
#include "support/http_server.h"
#include "vantrel_player/ui/future_picture.h"
#include "vantrel_player/vocab/card_files.h"
#include "vantrel_player/vocab/word_card_tile.h"
#include "vl_async/waiting.h"
#include "vl_platform/folders.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl::test {
namespace {

class Book : public PlayerJourney {
protected:
    // Leaves the player open, once the still and the clip of the cue are on disk.
    void collectTwoWords()
    {
        folder.write("film.srt", "1\n00:00:20,000 --> 00:00:26,000\nThe harbour lights linger.\n");
        VocabularyCollector& collector = startPaused(film).vocabulary();
        // Both words come from the same cue. `context` ends as that of "linger", the later one.
        for (const char* lemma : {"harbour", "linger"}) {
            context = must(await(collector.collect({.lemma = lemma, .language = "en"},
                                                   session().timeline().cues().at(0))))
                          .contexts.at(0);
        }
        // The still is found by the film's reference and the cue's start, 20 s. Both files may
        // appear after collect() has returned, so a test that closes the player has to wait for
        // them.
        const QString still =
            vocabularyThumbnailPath(services().paths.vocabularyThumbs(), context.mediaRefId, 20s);
        ASSERT_TRUE(
            eventually([&] { return QFile::exists(still) && QFile::exists(*context.audioPath); }));
    }

    // In reading order.
    QStringList lemmasShown() const
    {
        // The map sorts by y and then by x, which puts the tiles row by row from left to right.
        // The first visible text of a tile is its lemma.
        std::map<std::pair<int, int>, QString> byPlace;
        for (const WordCardTile* tile : window().findChildren<WordCardTile*>()) {
            const QPoint place = tile->mapTo(&window(), QPoint());
            if (tile->isVisible())
                byPlace[{place.y(), place.x()}] = visibleTexts(*tile).value(0);
        }
        const auto lemmas = byPlace | std::views::values;
        return {lemmas.begin(), lemmas.end()};
    }

    [[nodiscard]] bool shows(const QStringList& lemmas) const
    {
        return eventually([&] { return lemmasShown() == lemmas; });
    }

    void removeACard()
    {
        click("移出生词本");
        click("移出");
    }

    // Cards "word1" to "wordN", without contexts.
    void startWithCards(int count)
    {
        // The first run creates the database and its tables; it is closed again before sqlite3
        // writes to the file. created_at_us rises with the number, so the last word is the newest
        // card.
        start();
        close();
        runTool("sqlite3", {AppPaths::inDocuments(documentsFolder()).root + "/vantrel.sqlite",
                            "INSERT INTO word_card (id, lemma, lang, mastery, created_at_us) SELECT"
                            " value, 'word' || value, 'en', 1, value FROM generate_series(1, "
                                + QString::number(count) + ")"});
        start();
    }

    QString film = makeVideo(folder, "film.mkv", {.seconds = 60});
    // Filled by collectTwoWords(); tests that don't call it must not read the audio path.
    CardContext context;
};

TEST_F(Book, ACardKeepsItsFrameAndSoundWhenTheFilmAndItsSiblingAreGone)
{
    collectTwoWords();
    close();
    QFile::remove(film);
    start();
    click("学习");
    // The newest card comes first.
    ASSERT_TRUE(shows({"linger", "harbour"}) && appears("film · 00:20"));
    screenshot("book");
    removeACard();
    ASSERT_TRUE(eventually([&] { return lemmasShown().size() == 1; }));
    // The picture still shows second 20 although the film is gone, so it comes from the stored
    // still.
    EXPECT_TRUE(eventually(
        [&] { return secondShownBy(findVisible<FuturePicture>(window())->picture()) == 20; }));
    click("播放台词");
    EXPECT_TRUE(appears("停止播放"));
    click("美式发音");
    EXPECT_TRUE(appears("没有取到读音，请检查网络后重试"));
    screenshot("book-single");

    // Both cards were made from the same cue. The clip was still playable after the first was
    // removed, and goes only with the second.
    removeACard();
    EXPECT_TRUE(appears("还没有收藏任何词"));
    EXPECT_TRUE(eventually([&] { return !QFile::exists(*context.audioPath); }));
    screenshot("book-empty");
}

TEST_F(Book, FiltersGradesAndLeadsBackToTheFilm)
{
    collectTwoWords();
    // No film is recorded under this reference, so the way back from this card has to end in a
    // message.
    must(await(services().vocabulary->collect(
        "take off", "en", {.mediaRefId = "forgotten", .cueText = "Take off."})));
    click("首页");
    click("harbour");
    // The word clicked on the home page leads; the others follow with the newest first.
    ASSERT_TRUE(shows({"harbour", "take off", "linger"}));
    click("vocab-filter-kind-phrase");
    ASSERT_TRUE(shows({"take off"}));
    click("回到原片");
    EXPECT_TRUE(appears("找不到这条上下文对应的媒体记录"));
    // The phrase filter is still on, so "take off" is the card that gets the new grade.
    click("vocab-filter-mastery-fuzzy");
    click("掌握程度");
    screenshot("book-mastery");
    click("已掌握");
    click("清除筛选");
    click("vocab-filter-mastery-mastered");
    ASSERT_TRUE(shows({"take off"}));
    window().resize(480, 720);
    click("vocab-filter-mastery-fuzzy");
    ASSERT_TRUE(eventually([&] { return lemmasShown().startsWith("harbour"); }));
    screenshot("book-narrow");

    click("回到原片");
    // Given 15 s because the film has to be opened before it can seek.
    EXPECT_TRUE(eventually([&] { return session().state().position >= 20s; }, 15s));
}

TEST_F(Book, OverThePlayerItSeeksInTheSameFilmAndOpensAnother)
{
    collectTwoWords();
    click("生词本");
    click("回到原片");
    // The book has left the stack: the home page and the player remain, and that same player has
    // moved to 20 s.
    EXPECT_EQ(navigator().depth(), 2);
    EXPECT_NEAR(toSeconds(session().displayPosition()), 20, 0.5);

    click("首页");
    folder.write("other.srt", contentOf(folder.path("film.srt")));
    showPlayer(makeVideo(folder, "other.mkv", {.seconds = 30}));
    session();
    click("生词本");
    click("回到原片");
    // The card belongs to the first film, so a new player opens on top: home page, player, book,
    // player.
    EXPECT_TRUE(eventually([&] { return navigator().depth() == 4; }));
}

TEST_F(Book, ExportsBothFormatsAndTellsOfATargetThatCannotBeWritten)
{
    const auto exportTo = [&](const QString& format, const QString& path) {
        click("导出文档");
        click(format);
        chooseFile(path);
    };
    collectTwoWords();
    click("首页");
    click("学习");
    exportTo("导出 PDF 文档", folder.path("book.pdf"));
    EXPECT_TRUE(appears("已导出 book.pdf"));
    runTool("qpdf", {"--check", folder.path("book.pdf")});
    exportTo("导出 Word 文档", folder.path("book.docx"));
    EXPECT_TRUE(appears("已导出 book.docx"));
    // A .docx is a ZIP archive, which keeps the names of its entries uncompressed, so the second
    // picture can be found by its name in the raw bytes.
    EXPECT_TRUE(contentOf(folder.path("book.docx")).contains("word/media/image2.jpeg"));
    // No file can be created in /proc, whoever runs the test.
    exportTo("导出 Word 文档", "/proc/book.docx");
    EXPECT_TRUE(appears("保存文件失败"));
}

TEST_F(Book, LeavingThePageWhileAWordIsFetchedStopsIt)
{
    HttpServer site;
    // The answer is held back for an hour, so the request is certainly open when the page is left.
    site.route("/dictvoice", [](HttpExchange*) { return sleep(1h); });
    // Set before the application starts, which happens in collectTwoWords().
    qputenv("VL_WORD_AUDIO_URL", site.url().toUtf8());
    collectTwoWords();
    click("首页");
    click("学习");
    click("美式发音");
    ASSERT_TRUE(eventually([&] { return !site.requestsFor("/dictvoice").empty(); }));
    click("首页");
    click("学习");
    // A fetch still running would leave the button disabled on the new page.
    EXPECT_TRUE(waitForWidget("美式发音")->isEnabled());
}

TEST_F(Book, LeavingThePageWhileTheBookIsMadeEndsTheExport)
{
    // Enough cards to keep the export busy while the page is left.
    startWithCards(2000);
    click("学习");
    click("导出文档");
    click("导出 PDF 文档");
    ASSERT_TRUE(appears("正在生成文档"));
    click("首页");
    click("学习");
    EXPECT_TRUE(appears("导出文档"));
    EXPECT_FALSE(findWidget("fileNameEdit"));  // of the save dialog
}

TEST_F(Book, OfFiveThousandCardsOnlyThoseInSightAreBuilt)
{
    startWithCards(5000);
    click("学习");
    // word5000 has the highest creation time and so comes first.
    ASSERT_TRUE(eventually([&] { return lemmasShown().startsWith("word5000"); }));
    EXPECT_LT(window().findChildren<WordCardTile*>().size(), 30);
}

}  // namespace

}  // namespace vl::test
