#include "session_fixture.h"
#include "support/subtitle_services.h"
#include "vl_platform/secrets.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

class OnlineSession : public Session {
protected:
    QString stored(const QString& key)
    {
        return await(services->storage->settings().readOrNull(key)).value_or("none");
    }

    SubtitleServices online{kCues};
};

TEST_F(OnlineSession, KeysAreStoredProtectedEvenWhenFoundInTheClear)
{
    // Written straight to the settings, past the service that would protect it, so that the next
    // start finds a key in the clear.
    must(await(services->storage->settings().write("subdl.api_key", SubtitleServices::kSubdlKey)));
    must(await(services->onlineSubtitles->configureApiKey(" open-secret ")));
    must(await(services->onlineSubtitles->configureSearchLanguages({" ZE ", "", "ja"})));
    // The old services finish before new ones start on the same data. The session is opened after
    // the swap, so it does not hold on to the disposed ones.
    await(services->dispose());
    services = must(await(AppServices::start({})));
    EXPECT_EQ(stored("subtitle.search_languages.v2"), "ze,ja");
    EXPECT_TRUE(isProtectedSecret(stored("subdl.api_key")));
    EXPECT_TRUE(isProtectedSecret(stored("opensubtitles.api_key")));

    open(filmWithCues());
    must(await(services->onlineSubtitles->configureSearchLanguages({})));
    EXPECT_EQ(must(await(session->online().searchOnlineSubtitles("The Hill 2023"))).size(), 5U);

    must(await(services->onlineSubtitles->clearApiKey()));
    EXPECT_EQ(stored("opensubtitles.api_key"), "none");
    // Three of the five results depended on the key just cleared.
    EXPECT_EQ(must(await(session->online().searchOnlineSubtitles("The Hill 2023"))).size(), 2U);
}

TEST_F(OnlineSession, ADownloadKeepsItsCalibrationAndGetsItsNameLater)
{
    open(filmWithCues());
    const auto results = must(await(session->online().searchOnlineSubtitles("The Hill 2023")));
    RemoteSubtitle nameless = results.at(0);
    // A name made of just the file's id counts as missing, and that is what the later backfill
    // looks for.
    nameless.fileName = "31.srt";
    const SubtitleTrack first = must(await(session->online().attachOnlineSubtitle(nameless))).track;
    EXPECT_EQ(first.id, "track_" + session->media().ref.id + "_online_yifysubtitles_31");
    EXPECT_EQ(first.sourceUri, "yifysubtitles://31");
    EXPECT_TRUE(noticed("这个字幕不是为当前版本制作的，时间轴可能有偏差 —— 可用字幕偏移微调"));

    await(session->calibrator().setSubtitleOffsetFor(first.id, 2s));
    EXPECT_EQ(await(session->online().backfillOnlineSubtitleNames(results)), 1);
    // The first pass stored the real name, so a second finds nothing to do.
    EXPECT_EQ(await(session->online().backfillOnlineSubtitleNames(results)), 0);
    // Attaching again gives the same track id. It must not reset the offset, nor put back the
    // "31.srt" that this result still carries.
    must(await(session->online().attachOnlineSubtitle(nameless)));
    EXPECT_EQ(session->timeline().track()->offset, 2s);
    EXPECT_EQ(session->timeline().track()->displayName, results[0].fileName);
}

class Aligning : public Session {
protected:
    // A talk with its subtitle three seconds late.
    QString lateTalk()
    {

        // Same base name as the video, so opening the talk picks it up as its sidecar.
        folder.write("talk.srt", timedSrtOf(dialogue, 3s));
        return makeTalk(folder, "talk.mkv", dialogue);
    }

    const std::vector<Cue> dialogue = dialogueOf(100s);
};

TEST_F(Aligning, CalibratesTheTrackThatItWasStartedFor)
{
    open(lateTalk());
    const QString trackId = session->timeline().track()->id;
    // A wrong calibration on purpose: the result must replace it, not add to it, giving -3 s and
    // scale 1.
    await(session->calibrator().setSubtitleCalibration(trackId, 9s, 1.04, {}));
    const auto aligning = session->aligner().autoAlignCurrentSubtitle();
    // Switches tracks after alignment has started and before it is awaited. The result must go to
    // the stored track it began with, and the one now showing must stay at 0 s.
    session->timeline().setSubtitle(SubtitleTrack{.id = "another"}, dialogue);

    EXPECT_EQ(must(await(aligning)).method, SubtitleAlignmentMethod::SpeechActivity);
    EXPECT_EQ(session->timeline().track()->offset, 0s);
    const auto track =
        await(services->mediaLibrary->tracks().existingTrack(session->media().ref.id, trackId));
    // Speech is measured from sound, so the offset is allowed 0.05 s of error.
    EXPECT_NEAR(toSeconds(track->offset), -3, 0.05);
    EXPECT_EQ(track->scaleFactor, 1);
}

TEST_F(Aligning, PrefersATrackOfTheMediumAndSwitchesToTheChoice)
{
    open(lateTalk());

    // This track is 1 s late and the sidecar 3 s, so aligning to it gives 1 - 3 = -2 s. Aligning
    // to the speech would give -3 s, which tells the two methods apart.
    must(await(services->mediaLibrary->tracks().storeText({.mediaId = session->media().ref.id,
                                                           .trackId = "embedded",
                                                           .kind = SubtitleTrackKind::Embedded},
                                                          {timedSrtOf(dialogue, 1s), "UTF-8"})));
    // Copied before subtitles are switched off, because the timeline then has no track to take it
    // from.
    const SubtitleChoice sidecar{.storedTrack = session->timeline().track()};
    session->subtitles().disableSubtitle();
    EXPECT_THAT(await(session->aligner().autoAlignCurrentSubtitle()), FailsWith("先加载一条字幕"));

    must(await(session->aligner().autoAlignSubtitleChoice(sidecar)));
    EXPECT_TRUE(noticed("自动对齐 −00:02.000 · 按已有字幕"));
    EXPECT_EQ(session->timeline().track()->offset, -2s);

    EXPECT_THAT(await(session->aligner().autoAlignSubtitleChoice(
                    {.storedTrack = SubtitleTrack{.id = "gone"}})),
                FailsWith("没能切换到这条字幕，请先手动选中再对齐"));
}

TEST_F(Aligning, MovesNothingOnWeakEvidence)
{
    const QString talk = lateTalk();
    // One subtitle belongs to another dialogue and the other is the ordinary test text. Neither
    // matches the talk, so the outcome is an inconclusive error and an untouched offset.
    for (const QByteArray& subtitle : {timedSrtOf(dialogueOf(100s, 2)), QByteArray(kCues)}) {
        folder.write("talk.srt", subtitle);
        open(talk);
        const auto aligned = await(session->aligner().autoAlignCurrentSubtitle());
        // The left side has to come first: error() is read only when there is no result.
        EXPECT_TRUE(!aligned && aligned.error().inconclusive);
        EXPECT_EQ(session->timeline().track()->offset, 0s);
    }
}

}  // namespace
}  // namespace vl::test
