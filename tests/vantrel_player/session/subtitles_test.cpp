/*
 * Checks how subtitles are edited, merged, chosen, loaded and turned off, from plain functions on
 * drafts and sources up to whole sessions with films muxed by mkvmerge. The session tests mostly
 * concern overlap: a film opens in stages, and a session made from the located medium takes the
 * finished opening later through takeOpening, while a choice or a container search may still be
 * running. Futures are therefore often kept and awaited only after the competing call, and that
 * order is what each such test is about. Results are read from the timeline, the session's medium
 * and the notices.
 */
#include "session_fixture.h"

namespace vl::test {
namespace {

// Gives the drafts an editor would start from, one per cue in the same order, so a test can change
// single fields by cue index.
std::vector<SubtitleEditDraft> draftsOf(const std::vector<Cue>& cues)
{
    std::vector<SubtitleEditDraft> drafts;
    std::ranges::transform(cues, std::back_inserter(drafts), SubtitleEditDraft::fromCue);
    return drafts;
}

TEST(SubtitleEditing, FindsAndReplacesLiterallyInAnyCase)
{
    // The query is trimmed and its dot is no wildcard, so "axb" is not found. Matches are
    // half-open ranges in the untouched text: 0 to 3 and 4 to 7.
    const std::vector<SubtitleEditDraft> drafts{{.id = "a", .text = "A.B a.b axb"}};
    EXPECT_THAT(findSubtitleDraftMatches(drafts, " a.b "),
                testing::ElementsAre(SubtitleDraftMatch{"a", 0, 3}, SubtitleDraftMatch{"a", 4, 7}));
    // The replacement is literal too: "\1" is inserted as it stands, not read as a group
    // reference.
    EXPECT_EQ(replaceAllInSubtitleDrafts(drafts, "a.b", "\\1").drafts[0].text, "\\1 \\1 axb");
    // A blank query matches nothing; otherwise it would hit the spaces between the words.
    EXPECT_EQ(replaceAllInSubtitleDrafts(drafts, "  ", "x").drafts, drafts);
}

TEST(SubtitleChoices, RenditionsDifferBeforeTheyAreDownloaded)
{
    SubtitleSources sources{.mediaId = "m"};
    // The two renditions differ by index alone, so the track id cannot be built from the language
    // only.
    for (int index = 0; index < 2; ++index) {
        HlsSubtitleInfo& rendition = sources.renditions.emplace_back();
        rendition.index = index;
        rendition.language = "en";
    }
    const auto choices = subtitleChoicesOf(sources);
    ASSERT_EQ(choices.size(), 2U);
    EXPECT_NE(choices[0].trackId, choices[1].trackId);
}

TEST_F(Session, SavingEditsRewritesTheSidecarAndAFailedSaveChangesNothing)
{
    const QString film = filmWithCues();
    open(film);
    auto drafts = draftsOf(session->timeline().cues());
    // An emptied cue is a deletion, not an error; the save fails because of the second draft's end
    // time, and then the first draft's deletion must not reach the file either.
    drafts[0].text = " ";
    drafts[1].endText = "soon";
    EXPECT_THAT(await(session->editor().saveSubtitleEdits(false, drafts)),
                FailsWith("第 2 条字幕的结束时间格式不正确"));
    EXPECT_EQ(contentOf(folder.path("film.srt")), kCues);
    EXPECT_FALSE(notices.contains("第 2 条字幕的结束时间格式不正确"));  // the transcript tells it

    drafts[1].endText = "12";
    // Moves the third cue to 5 s, ahead of the second at 11.2 s, which forces the reordering.
    drafts[2].startText = "5";
    // Replacing the last draft by one with an unknown id removes the old cue and adds a new one.
    // With the emptied first cue gone as well, three cues are left: the second, the third and the
    // new one.
    drafts[3] = {.id = "new", .text = "Added", .startText = "40", .endText = "41"};
    must(await(session->editor().saveSubtitleEdits(false, drafts)));
    EXPECT_EQ(
        notices.last(),
        "字幕修改已保存：3 条，新增 1 条，移除 1 条，删除清空的 1 条，已按开始时间重排，原字幕文件已更新");
    EXPECT_TRUE(contentOf(folder.path("film.srt")).startsWith("1\n00:00:05,000"));

    open(film);
    EXPECT_TRUE(session->editor().currentTrackEdited());
    // The reordered cue comes first after reopening, and its markup has survived the editing.
    EXPECT_EQ(cue(0).rawText, "<i>Good night.</i>");
}

TEST_F(Session, MergedCuesLoopAsOneSentence)
{
    open(filmWithCues());
    seekTo(20500ms);
    session->loops().toggleSentenceLoop();
    // Cue 1 lies between these two, so they are not neighbours.
    EXPECT_THAT(await(session->editor().mergeCues({cue(0), cue(2)})),
                FailsWith("只能合并相邻的字幕"));
    // The order of the arguments does not matter. The running loop follows the merge at once: it
    // now ends with the last cue, at 31 s plus the 120 ms tail.
    must(await(session->editor().mergeCues({cue(3), cue(2)})));
    EXPECT_EQ(session->loops().loopEnd(), 31120ms);
    // Naming one member is enough to dissolve the whole group, and the loop shrinks back to the
    // cue at the position, ending at 21.12 s.
    must(await(session->editor().unmergeCues({cue(3)})));
    EXPECT_EQ(session->loops().loopEnd(), 21120ms);
    EXPECT_EQ(notices.last(), "已取消合并：2 条字幕恢复为单条");
}

TEST_F(Session, ContainerTracksAreListedSwitchedAndRememberedEachWithItsOffset)
{
    const QString film = folder.path("tracks.mkv");
    const QString cues = folder.write("cues.srt", kCues);
    // The options before a file apply to that file: the same cues go in twice, first as an English
    // track, then as a named track that is not the default.
    runTool("mkvmerge", {"-o", film, makeVideo(folder, "plain.mkv"), "--language", "0:eng", cues,
                         "--track-name", "0:Commentary", "--default-track", "0:no", cues});
    open(film);
    await(session->subtitles().tryLoadEmbeddedSubtitle());
    EXPECT_EQ(notices.last(), "已提取内嵌字幕：4 条");
    // Offsets are limited to ten minutes, so these 700 s come back as 600 s below.
    await(session->calibrator().setSubtitleOffsetFor(session->timeline().track()->id, 700s));

    const auto choices = must(await(session->subtitles().listSubtitleChoices()));
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[0].detail, "轨道 #3 · 默认 · 已缓存");
    await(session->subtitles().selectSubtitleChoice(choices[1]));
    EXPECT_EQ(notices.last(), "已切换字幕：Commentary");

    open(film);
    EXPECT_TRUE(must(await(session->subtitles().listSubtitleChoices()))[1].isCurrent);
    // The second track has its own offset, still zero; the first one's returns only when that
    // track is selected again.
    EXPECT_EQ(session->timeline().track()->offset, 0s);
    await(session->subtitles().selectSubtitleChoice(choices[0]));
    EXPECT_EQ(session->timeline().track()->offset, 600s);

    must(await(session->subtitles().deleteSubtitleTrack(*choices[0].storedTrack)));
    EXPECT_FALSE(session->timeline().hasSubtitle());
    // Deleting the current track leaves none showing, but that is not the same as the learner
    // turning subtitles off.
    EXPECT_FALSE(session->subtitles().subtitlesOff());
}

// Subtitles turned off stay off when the film's container holds one, whether the learner turned
// them off while the film was still being opened or while its container was read.
TEST_F(Session, SubtitlesTurnedOffStayOffOverTheContainersOwn)
{
    const QString cues = folder.write("cues.srt", kCues);
    Scope openings;
    for (const bool whileOpening : {true, false}) {
        SCOPED_TRACE(whileOpening ? "while opening" : "while reading the container");
        const QString film = folder.path(whileOpening ? "early.mkv" : "late.mkv");
        // Both passes share the same services, so each gets a film with its own name and length.
        runTool("mkvmerge",
                {"-o", film, makeVideo(folder, "plain.mkv", {.seconds = whileOpening ? 10 : 12}),
                 cues});
        auto [located, opened] =
            services->mediaLibrary->openPickedInStages({.name = "film", .path = film}, openings);
        startWhileOpening(must(await(std::move(located))));
        if (whileOpening)
            session->subtitles().disableSubtitle();
        await(session->takeOpening(must(await(std::move(opened)))));
        // Not awaited yet: the second pass has to turn subtitles off while this search is still
        // outstanding.
        const Future<> extracting = session->subtitles().tryLoadEmbeddedSubtitle();
        if (!whileOpening)
            session->subtitles().disableSubtitle();
        await(extracting);

        EXPECT_FALSE(session->timeline().hasSubtitle());
        EXPECT_TRUE(session->subtitles().subtitlesOff());
        EXPECT_EQ(notices.last(), "字幕已关闭");
    }
}

// What the learner chooses while the film is being opened shows, and the medium then holds it;
// a choice that fails leaves the opening's subtitle in place, and its failure as the last word.
TEST_F(Session, TheOpeningsSubtitleGivesWayOnlyToAChoiceThatShows)
{
    const QString film = folder.path("film.mkv");
    runTool("mkvmerge", {"-o", film, makeVideo(folder, "plain.mkv", {.seconds = 10}),
                         folder.write("cues.srt", kCues)});
    folder.write("film.srt", "1\n00:00:01,000 --> 00:00:02,000\nBeside the film.\n");
    Scope openings;
    // Leaves a session that was made before the opening finished and has not been given its
    // result; the caller passes that to takeOpening when the test wants it to arrive.
    const auto openWhileChoosing = [&] {
        auto [located, opened] =
            services->mediaLibrary->openPickedInStages({.name = "film", .path = film}, openings);
        startWhileOpening(must(await(std::move(located))));
        return must(await(std::move(opened)));
    };
    // Stands for "no track" with an empty id, so a missing track shows as a failed comparison
    // instead of an access to an empty optional.
    const auto idOf = [](const std::optional<SubtitleTrack>& track) {
        return track ? track->id : QString();
    };

    OpenedMedia opening = openWhileChoosing();
    const auto choices = must(await(session->subtitles().listSubtitleChoices()));
    const auto container = std::ranges::find_if(
        choices, [](const SubtitleChoice& choice) { return choice.containerTrack.has_value(); });
    ASSERT_NE(container, choices.end());
    await(session->subtitles().selectSubtitleChoice(*container));
    await(session->takeOpening(opening));
    EXPECT_EQ(idOf(session->timeline().track()), container->trackId);
    EXPECT_EQ(idOf(session->media().track), container->trackId);

    opening = openWhileChoosing();
    // The opening brings the file beside the film; value() throws if it found no subtitle.
    const QString openingsId = opening.track.value().id;
    // A long transcript being stored holds up the switch's reading of the stored tracks until the
    // opening has been taken.
    const SubtitleTrack longOne{.id = "track_long", .mediaRefId = opening.ref.id};
    std::vector<Cue> longCues(50'000);
    for (int index = 0; index < std::ssize(longCues); ++index)
        longCues[index] = {.id = cueIdFor(longOne.id, index), .index = index, .rawText = "Hm."};
    const Future<Result<>> storing =
        services->storage->subtitles().saveTrackWithCues(longOne, std::move(longCues));
    const Future<> taking = session->takeOpening(opening);
    const SubtitleTrack gone{.id = "track_gone", .mediaRefId = opening.ref.id};
    // No cues were ever stored for this track, so selecting it fails, and the opening's subtitle
    // has to remain in both the timeline and the medium.
    await(session->subtitles().selectSubtitleChoice({.trackId = gone.id, .storedTrack = gone}));
    await(taking);
    must(await(storing));
    EXPECT_EQ(idOf(session->timeline().track()), openingsId);
    EXPECT_EQ(idOf(session->media().track), openingsId);
    EXPECT_TRUE(notices.contains("这条字幕轨没有内容，请重新加载或识别"));

    opening = openWhileChoosing();
    // Turning subtitles off counts as a choice that shows, so the opening's track is not put into
    // the medium.
    session->subtitles().disableSubtitle();
    await(session->takeOpening(opening));
    EXPECT_FALSE(session->media().track);
}

// The learner's own subtitle, loaded while the container is searched, stays, and is what the
// learner is told of last, whichever of the two is done first.
TEST_F(Session, AContainerSubtitleFoundLateLeavesTheLearnersOwn)
{
    const QString film = folder.path("film.mkv");
    runTool("mkvmerge", {"-o", film, makeVideo(folder, "plain.mkv", {.seconds = 10}),
                         folder.write("cues.srt", kCues)});
    const QString own = folder.write("own.srt", "1\n00:00:01,000 --> 00:00:02,000\nMine.\n");
    open(film);
    // Started first and awaited last, so the search is under way when the learner's file is
    // attached. No subtitle file named after the film exists here.
    const Future<> extracting = session->subtitles().tryLoadEmbeddedSubtitle();
    must(await(session->subtitles().attachSubtitle({.name = "own.srt", .path = own})));
    await(extracting);
    EXPECT_THAT(session->timeline().cues(),
                testing::ElementsAre(testing::Field(&Cue::plainText, "Mine.")));
    EXPECT_EQ(session->latestNotice()->text, "字幕已加载：own.srt");
}

}  // namespace
}  // namespace vl::test
