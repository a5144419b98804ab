/*
 * Checks the sound clips, cue playback and still pictures made for vocabulary cards, using
 * generated films whose pitch or picture tells which track or second was used. Each context needs
 * a stored media record, since the services find the film through its id.
 */
#include "vantrel_player/session/session_fixture.h"
#include "vantrel_player/vocab/card_files.h"
#include "vantrel_player/vocab/vocabulary_cue_audio.h"
#include "vantrel_player/vocab/vocabulary_cue_player.h"
#include "vantrel_player/vocab/vocabulary_thumbnail.h"

namespace vl::test {
namespace {

class CardMedia : public Session {
protected:
    // Registers the path under its file name as id. The file need not exist, which is how a moved
    // film is imitated.
    CardContext contextIn(const QString& path)
    {
        must(await(services->storage->mediaRefs().upsert(
            {.id = path.section('/', -1), .lastKnownPath = path})));
        return {.mediaRefId = path.section('/', -1), .start = 2s, .end = 3s};
    }
};

TEST_F(CardMedia, AClipIsCutFromTheTrackThatWasHeardElseTheDefault)
{
    CardContext context =
        contextIn(makeVideo(folder, "dubs.mkv", {.audio = {{440, "jpn"}, {880, "eng"}}}));
    // "en" matches the track tagged "eng"; no track is French, so the default one at 440 Hz is
    // used.
    for (const auto& [language, pitch] : {std::pair("en", 880), {"fr", 440}}) {
        context.audioLanguage = language;
        // Left unawaited: once the second request for the same clip is answered, the first must be
        // done too.
        const auto warming = services->vocabularyCueAudio->ensure(context);
        const auto clip = await(services->vocabularyCueAudio->ensure(context));
        EXPECT_TRUE(warming.isDone());
        EXPECT_NEAR(pitchOf(clip.value()), pitch, 20);
    }
}

TEST_F(CardMedia, ACueThatCannotBeHeardIsNotReportedAsPlaying)
{
    VocabularyCuePlayer player(*services);
    EXPECT_THAT(await(player.toggle({.mediaRefId = "unknown", .end = 1s})),
                FailsWith("这句台词的片源记录已不存在"));
    EXPECT_THAT(await(player.toggle(contextIn(folder.path("gone.mkv")))),
                FailsWith("原片已移走，无法回放这句台词"));
    const CardContext silent = contextIn(makeVideo(folder, "silent.mkv", {.audio = {}}));
    EXPECT_FALSE(await(player.toggle(silent)));
    EXPECT_FALSE(player.isPlaying(silent));
}

TEST_F(CardMedia, AnEmptyStillIsTakenAgainAndARealOneIsKept)
{
    const CardContext context = contextIn(makeVideo(folder, "film.mkv"));
    const QString stills = services->paths.vocabularyThumbs();
    const QString file = vocabularyThumbnailPath(stills, context.mediaRefId, context.start);
    // Leaves a file of zero bytes, which must not pass for a finished still.
    ASSERT_TRUE(QDir().mkpath(stills) && QFile(file).open(QIODevice::WriteOnly));
    EXPECT_EQ(
        secondShownBy(await(VocabularyThumbnailResolver(*services).thumbnailFor(context)).value()),
        2);
    // The file now holds a real picture, so these bytes are not written over it; it still shows
    // second 2, the context's start.
    await(saveVocabularyThumbnail(stills, context.mediaRefId, context.start, "other"));
    EXPECT_EQ(secondShownBy(contentOf(file)), 2);
}

}  // namespace

}  // namespace vl::test
