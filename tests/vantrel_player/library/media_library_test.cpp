/*
 * Opens films through a real media library with its store on disk and checks which subtitle comes
 * with them: the sidecar beside the film, a stored copy, an edit, an attached file or link, or a
 * track inside the container. The fixture's open() reads the present value of `film`, so a test
 * turns to another file by assigning it. Many tests open, change a file or the store, and open
 * again, because the outcome rests on what was stored before; the notice tells which source won.
 */
#include "vantrel_player/library/media_library.h"

#include "support/http_server.h"
#include "support/test.h"
#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/ids.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

// A subtitle file with a single cue from 1s to 2s, the same times that edit() writes.
QByteArray srt(const QByteArray& text)
{
    return "1\n00:00:01,000 --> 00:00:02,000\n" + text + "\n";
}

// Sets the file's time to the first of January of that year, far enough from now to count as a
// change.
void setModified(const QString& path, int year)
{
    runTool("touch", {"-d", QString("%1-01-01").arg(year), path});
}

class Library : public testing::Test {
protected:
    OpenedMedia open() { return must(await(library.openPicked({.name = "film", .path = film}))); }

    // Saves one cue as the edit of `track` under `targetId`. With the track's own id the edit
    // takes its slot; with another id it becomes a track beside it.
    void edit(const SubtitleTrack& track, const QString& targetId, const QString& text)
    {
        const Cue cue{.id = cueIdFor(targetId, 0), .start = 1s, .end = 2s, .plainText = text};
        must(await(library.tracks().saveEdit({track, targetId, {cue}})));
    }

    // The order counts: the film is written into the folder, and `library` refers into the
    // services, which must be started before it and live as long.
    TempFolder folder;
    QString film = folder.write("film.avi", "not really a film");
    std::unique_ptr<AppServices> services = must(await(AppServices::start({})));
    MediaLibrary& library = *services->mediaLibrary;
};

TEST_F(Library, TheIdFollowsTheContentAndAMovedFileIsMissed)
{
    EXPECT_EQ(must(localMediaId(folder.write("empty", ""))), "m_0_811c9dc5");
    // Both files have the same size and 70,000 equal leading bytes, so an id made from the size
    // and the beginning alone would take them for one film.
    const QByteArray head(70'000, 'a');
    EXPECT_NE(must(localMediaId(folder.write("a", head + "1"))),
              must(localMediaId(folder.write("b", head + "2"))));

    // The duration is stored under the id. The renamed file has the same content and thus the same
    // id, so opening it finds the 90s again.
    const MediaRef ref = open().ref.copyWith(90s);
    services->storage->mediaRefs().upsert(ref);
    QFile::rename(film, folder.path("moved.avi"));
    EXPECT_THAT(await(library.openPicked({.path = film})), FailsWith("文件已不存在"));
    Scope owner;
    EXPECT_THAT(await(library.openRecent(ref, owner)),
                FailsWith("源文件已被移动或删除。生词卡片中的上下文仍然可用。"));

    film = folder.path("moved.avi");
    EXPECT_EQ(open().ref.duration, 90s);
}

// The player loads the film while its subtitle is still being read.
TEST_F(Library, AFilmIsKnownBeforeItsSubtitleIsReadAndAMissingOneFailsBothSteps)
{
    folder.write("film.srt", srt("Hello"));
    Scope owner;
    const auto opening = library.openPickedInStages({.name = "film", .path = film}, owner);
    const OpenedMedia located = must(await(opening.located));
    // The film's place is known while the second stage still runs; `located` therefore has a path
    // but no track yet.
    EXPECT_FALSE(opening.opened.isDone());
    EXPECT_EQ(located.playableUri, film);
    EXPECT_FALSE(located.track);
    const OpenedMedia opened = must(await(opening.opened));
    EXPECT_EQ(opened.ref.id, located.ref.id);
    EXPECT_EQ(opened.cues.at(0).plainText, "Hello");

    QFile::remove(film);
    const auto missing = library.openPickedInStages({.path = film}, owner);
    EXPECT_THAT(await(missing.located), FailsWith("文件已不存在"));
    // The second stage must end with the same failure, or whoever waits for it would wait for
    // ever.
    EXPECT_THAT(await(missing.opened), FailsWith("文件已不存在"));
}

TEST_F(Library, ASidecarKeepsItsCalibrationAndFallsBackToTheStoredCues)
{
    EXPECT_EQ(open().notice, "未找到同名外挂字幕（.srt/.vtt/.ass）");
    const QString sidecar = folder.write("film.srt", srt("Hello") + "\n2\nbroken --> time\nx\n");
    // The second block has no valid times. It is skipped and counted in the notice, and the good
    // cue still loads.
    const OpenedMedia first = open();
    EXPECT_EQ(first.notice, "有 1 个坏块被跳过");
    services->storage->subtitles().updateTrackCalibration(first.track->id, 2s);
    // The calibration is stored with the track, and reading the sidecar again must not put it back
    // to zero.
    EXPECT_EQ(open().track->offset, 2s);

    // A file without a cue must not replace the stored cues: they serve now, and again once the
    // file is gone, each time with a notice of its own.
    folder.write("film.srt", "");
    EXPECT_EQ(open().notice, "外挂字幕解析失败（字幕文件为空），已使用上次缓存");
    QFile::remove(sidecar);
    const OpenedMedia last = open();
    EXPECT_EQ(last.notice, "未找到同名外挂字幕，已使用上次缓存");
    EXPECT_EQ(last.cues.at(0).plainText, "Hello");
}

// A long transcript is numbered and copied for storing in shares side by side; the opened cues and
// the stored ones must both be the file's, each in its place.
TEST_F(Library, ALongSidecarIsOpenedAndStoredAsRead)
{
    constexpr int kCues = 40'000;
    QByteArray text;
    for (int index = 0; index < kCues; ++index) {
        // The last cue starts after 39,999 seconds, at 11:06:39, so the time of day does not wrap
        // round.
        const QTime start = QTime(0, 0).addSecs(index);
        text += QString("%1\n%2,000 --> %2,500\nline %1\n\n")
                    .arg(QString::number(index + 1), start.toString("hh:mm:ss"))
                    .toUtf8();
    }
    folder.write("film.srt", text);

    const OpenedMedia media = open();
    ASSERT_EQ(std::ssize(media.cues), kCues);
    for (int index = 0; index < kCues; ++index) {
        const Cue& cue = media.cues[index];
        // Index and id are compared as well as text, because a share that is numbered from the
        // wrong place would still have the right words.
        ASSERT_EQ(std::tie(cue.index, cue.id, cue.start, cue.plainText),
                  std::make_tuple(index, cueIdFor(media.track->id, index),
                                  Duration(std::chrono::seconds(index)),
                                  QString("line %1").arg(index + 1)));
    }
    // Opening returns before the cues are all stored, so the test waits for the writes to finish
    // before it reads them back.
    await(services->mediaLibrary->tracks().drained());
    EXPECT_EQ(must(await(services->storage->subtitles().loadCues(media.track->id))), media.cues);
}

// UTF-16 without a mark, as iconv and some subtitle tools write it, and Windows-1252 whose
// apostrophes all stand before a letter, which also reads as GB18030.
TEST_F(Library, ASidecarInAnEncodingOfOtherToolsOpensWithItsCues)
{
    const QByteArray second = "\n2\n00:00:03,000 --> 00:00:04,000\nBye\n";
    for (const auto& [charset, line] : {std::pair<QString, QString>{"UTF-16LE", "一起走吧"},
                                        {"WINDOWS-1252", "I’m sure it’s fine."}}) {
        SCOPED_TRACE(charset.toStdString());
        // The film's content is the name of the charset, so the two films get different ids and
        // neither finds the other's subtitle in the store.
        const QString path = folder.write(charset + "/film.avi", charset.toUtf8());
        const QString in = folder.write("in.txt", srt(line.toUtf8()) + second);
        folder.write(charset + "/film.srt", runTool("iconv", {"-f", "UTF-8", "-t", charset, in}));
        const OpenedMedia media = must(await(library.openPicked({.name = "film", .path = path})));
        // The second cue proves that line breaks and times were read too, not just one line of
        // text.
        ASSERT_EQ(media.cues.size(), 2u);
        EXPECT_EQ(media.cues[0].plainText, line);
        EXPECT_EQ(media.cues[1].start, 3s);
    }
}

TEST_F(Library, AnEditStandsInOnlyForTheSidecarItWasMadeFrom)
{
    folder.write("film.srt", srt("beside"));
    const SubtitleTrack slot = *open().track;
    // The edit takes the place of the sidecar's own track, and the unchanged sidecar gives way to
    // it.
    edit(slot, slot.id, "edited");
    EXPECT_EQ(open().notice, "已使用你编辑过的字幕");

    // The same film in another folder, beside a subtitle of its own.
    const TempFolder elsewhere;
    // Equal content gives the same media id, so both films share one track slot. The edit in it
    // belongs to the first sidecar and must not hide the second.
    film = elsewhere.write("film.avi", contentOf(film));
    const QString itsOwn = elsewhere.write("film.srt", srt("its own"));
    const OpenedMedia copy = open();
    EXPECT_EQ(copy.ref.id, slot.mediaRefId);
    EXPECT_EQ(copy.notice, std::nullopt);
    EXPECT_EQ(copy.cues.at(0).plainText, "its own");

    edit(*copy.track, slot.id, "its own, edited");
    EXPECT_EQ(open().notice, "已使用你编辑过的字幕");
    // The text of the sidecar is the same, but its new time makes it another file than the one
    // edited, so the edit no longer stands in.
    setModified(itsOwn, 2002);
    EXPECT_EQ(open().notice, std::nullopt);
}

TEST_F(Library, AnAttachedFileOrLinkThatWasEditedGivesWayToTheSidecar)
{
    HttpServer server;
    server.answer("/a.srt", srt("linked"));
    // The sidecar's time is set before the first open, so nothing about it changes during the
    // test, and what gives way does so because of its source.
    setModified(folder.write("film.srt", srt("beside")), 2001);
    const QString mediaId = open().ref.id;
    // Attaches into the slot, edits there and opens again. The edit was made from another file or
    // link, so the sidecar's text comes back.
    const auto editAndReopen = [&](Task<Result<OpenedSubtitle>> attaching) {
        const SubtitleTrack slot = must(await(std::move(attaching))).track;
        edit(slot, slot.id, "edited");
        return open().cues.at(0).plainText;
    };
    const QString attached = folder.write("other.vtt", "WEBVTT\n\n00:01.000 --> 00:02.000\nx\n");
    EXPECT_EQ(editAndReopen(library.tracks().attachSubtitle(mediaId, attached)), "beside");
    EXPECT_EQ(
        editAndReopen(library.tracks().attachOnlineSubtitle(mediaId, server.url("/a.srt"), {}, {})),
        "beside");
}

TEST_F(Library, AFileOrLinkInTheSidecarSlotStartsWithoutTheCalibrationOfTheLast)
{
    HttpServer server;
    server.answer("/a.srt", srt("linked"));
    const QString sidecar = folder.write("film.srt", srt("beside"));
    const QString mediaId = open().ref.id;
    const QString slot = sidecarTrackId(mediaId);
    // Puts a calibration on the slot first, so that zero and 1.0 afterwards mean it was reset and
    // not that there was none.
    const auto calibrationAfter = [&](Task<Result<OpenedSubtitle>> attaching) {
        await(services->storage->subtitles().updateTrackCalibration(slot, -1250ms, 1.04));
        const SubtitleTrack track = must(await(std::move(attaching))).track;
        return std::pair{track.offset, track.scaleFactor};
    };
    TrackStore& tracks = library.tracks();
    // The slot goes from sidecar to link and then from link to sidecar; each change of source
    // resets it. The third time "./film.srt" is the same file spelled differently, so the
    // calibration stays.
    EXPECT_EQ(calibrationAfter(tracks.attachOnlineSubtitle(mediaId, server.url("/a.srt"), {}, {})),
              std::pair(Duration(0), 1.0));
    EXPECT_EQ(calibrationAfter(tracks.attachSubtitle(mediaId, sidecar)),
              std::pair(Duration(0), 1.0));
    EXPECT_EQ(calibrationAfter(tracks.attachSubtitle(mediaId, folder.path("./film.srt"))),
              std::pair(Duration(-1250ms), 1.04));
}

TEST_F(Library, AFilmMovedWithItsSubtitleKeepsItsCalibrationAndACopyStartsWithout)
{
    folder.write("film.srt", srt("beside"));
    const QString slot = open().track->id;
    const auto calibration = [&] {
        const SubtitleTrack track = *open().track;
        return std::pair{track.offset, track.scaleFactor};
    };
    const auto calibrate = [&] {
        must(await(services->storage->subtitles().updateTrackCalibration(slot, -1250ms, 1.04)));
    };

    // Another copy of the film, while the first is still where it was.
    const TempFolder copied;
    // The first film is still in its folder, so the second is a copy and not a move, and it starts
    // with no offset and a scale of 1.0.
    calibrate();
    film = copied.write("film.avi", contentOf(film));
    copied.write("film.srt", srt("beside"));
    EXPECT_EQ(calibration(), std::pair(Duration(0), 1.0));

    const TempFolder moved;
    // The slot now belongs to the copy and is calibrated afresh. Film and subtitle are then
    // renamed, so the old place is empty and the calibration follows them.
    calibrate();
    for (const QString name : {"film.avi", "film.srt"})
        ASSERT_TRUE(QFile::rename(copied.path(name), moved.path(name)));
    film = moved.path("film.avi");
    EXPECT_EQ(calibration(), std::pair(Duration(-1250ms), 1.04));
}

TEST_F(Library, ACopyIsRememberedAndNeverRewritesTheFile)
{
    const QString sidecar = folder.write("film.srt", srt("original"));
    const OpenedMedia media = open();
    // The copy has a track id of its own, so the sidecar's track stays as it was. The next open
    // prefers the copy as the last choice.
    edit(*media.track, editedCopyTrackId(media.ref.id), "copy");
    const OpenedMedia again = open();
    EXPECT_EQ(again.notice, "已使用上次选择的字幕");

    // A second edit goes to the copy's own id and overwrites it in place, still without touching
    // the file on disk.
    edit(*again.track, again.track->id, "copy, edited again");
    EXPECT_EQ(open().cues.at(0).plainText, "copy, edited again");
    EXPECT_EQ(contentOf(sidecar), srt("original"));
}

TEST_F(Library, TheDefaultContainerTrackLoadsAndAnAttachedFileWinsOnceChosen)
{
    // The container has two tracks and the second is marked as default, so "second" shows that the
    // mark decides and not the order. No sidecar lies beside this film.
    film = folder.path("film.mkv");
    runTool("mkvmerge", {"-o", film, "--default-track", "0:no", folder.write("a.srt", srt("first")),
                         "--language", "0:chi", "--default-track", "0:yes",
                         folder.write("b.srt", srt("second"))});
    const OpenedMedia media = open();
    const ContainerSubtitles container = library.containerOf(media);
    EXPECT_EQ(must(await(container.autoLoadEmbeddedSubtitle()))->cues.at(0).plainText, "second");
    EXPECT_EQ(open().notice, "未找到同名外挂字幕，已使用上次提取的内嵌字幕");

    const auto attached =
        must(await(library.tracks().attachSubtitle(media.ref.id, folder.path("a.srt"))));
    // Attaching alone is not the choice: the track has to be remembered to win over the one
    // extracted from the container.
    library.tracks().rememberSubtitleTrack(media.ref.id, attached.track.id);
    EXPECT_EQ(open().cues.at(0).plainText, "first");
}

TEST_F(Library, AContainerTrackThatAnOlderReaderStoredIsExtractedAgainUnlessItWasEdited)
{
    film = folder.path("film.mkv");
    runTool("mkvmerge", {"-o", film, folder.write("a.srt", srt("read today"))});
    const ContainerSubtitles container = library.containerOf(open());
    const OpenedSubtitle extracted = *must(await(container.autoLoadEmbeddedSubtitle()));
    EXPECT_EQ(extracted.track.readerVersion, kEmbeddedReaderVersion);
    const EmbeddedSubtitleInfo info = must(await(container.listTextTracks())).at(0);

    // What a reader that kept no version stored, calibrated by the learner since.
    SqliteSubtitleRepository& subtitles = services->storage->subtitles();
    // Puts the track back as it might have been stored earlier, with the given text and reader
    // version, and calibrates it by 2s so that a later extraction can be checked for keeping this.
    const auto storeAsStoredBefore = [&](const QString& text, std::optional<int> version) {
        SubtitleTrack track = extracted.track;
        track.readerVersion = version;
        Cue cue = extracted.cues.at(0);
        cue.rawText = cue.plainText = text;
        must(await(subtitles.saveTrackWithCues(track, {cue})));
        must(await(subtitles.updateTrackCalibration(track.id, 2s)));
    };
    storeAsStoredBefore("read by an older reader", std::nullopt);
    // With no version stored, opening reads the container again: the text is new and the version
    // current, but the learner's 2s remain.
    const OpenedMedia reopened = open();
    EXPECT_EQ(reopened.notice, "未找到同名外挂字幕，已使用上次提取的内嵌字幕");
    EXPECT_EQ(reopened.cues.at(0).plainText, "read today");
    EXPECT_EQ(std::pair(reopened.track->offset, reopened.track->readerVersion),
              std::pair(Duration(2s), std::optional(kEmbeddedReaderVersion)));
    storeAsStoredBefore("read by an older reader", std::nullopt);
    // Loading the track directly follows the same rule as opening the film.
    EXPECT_EQ(must(await(container.loadEmbeddedSubtitle(info))).cues.at(0).plainText, "read today");

    // The text differs from the container's on purpose: as the version is current, the stored text
    // must come back, which shows that nothing was extracted.
    storeAsStoredBefore("read by today's reader", kEmbeddedReaderVersion);
    EXPECT_EQ(open().cues.at(0).plainText, "read by today's reader");

    storeAsStoredBefore("read by an older reader", std::nullopt);
    // The edit outranks the old version. Extracting again would lose the learner's work, so both
    // ways of loading must return it.
    edit(extracted.track, extracted.track.id, "edited");
    EXPECT_EQ(open().cues.at(0).plainText, "edited");
    EXPECT_EQ(must(await(container.loadEmbeddedSubtitle(info))).cues.at(0).plainText, "edited");
}

TEST_F(Library, TheSamplePlaysWithItsSubtitleEvenWhenTheStoreCannotKeepIt)
{
    const OpenedMedia stored = must(await(library.openSample()));
    EXPECT_TRUE(stored.isSample);
    EXPECT_EQ(stored.track->id, "track_builtin_sample_sidecar");
    ASSERT_FALSE(stored.cues.empty());

    // With the store closed nothing can be saved or looked up, so the sample's subtitle has to
    // come with the same id and cues without it.
    must(await(services->storage->close()));
    const OpenedMedia unstored = must(await(library.openSample()));
    EXPECT_EQ(unstored.track->id, stored.track->id);
    EXPECT_EQ(unstored.cues, stored.cues);
}

}  // namespace
}  // namespace vl::test
