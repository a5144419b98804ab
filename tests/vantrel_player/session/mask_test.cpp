/*
 * Covers the board that hides burned-in subtitles, from its stored settings to the probes that
 * decide whether to switch it on. Settings must survive encoding and decoding, and unusable text
 * must fall back to defaults. The online probe gathers samples while a stream plays, and the other
 * one asks for timestamps in a film; both end in a verdict on hard subtitles. The session tests
 * then check that a verdict is remembered and gives way to the learner's own choice.
 */
#include "support/http_server.h"
#include "vantrel_player/session/mask/mask_probes.h"
#include "vantrel_player/session/session_fixture.h"

namespace vl::test {
namespace {

TEST(MaskBoardSettings, ReadsWhatItWroteAndRepairsTheRest)
{
    const QString kDefault = R"({"on":false,"l":0.0891,"t":0.8124,"r":0.9109,"b":0.9504,)"
                             R"("c":4278190080,"o":0.2,"f":true,"v":2})";
    EXPECT_EQ(MaskBoardSettings().encode(), kDefault);

    // Left without its closing brace so that each row can add its own ending.
    const QString legacy = R"({"on":true,"l":0.0619,"t":0.74,"r":0.94,"b":0.94,"c":4278190080)";
    const MaskRect whole{0, 0, 1, 1};
    // A rectangle of the wrong type, too narrow or out of range discards the whole text, even
    // "on". The legacy rectangle is replaced by the default place in its three rows, but opacity 1
    // without frosting survives just where the version is the integer 2: 2.0 counts as no version.
    const std::vector<std::pair<QString, MaskBoardSettings>> cases{
        {kDefault, {}},
        {"not json", {}},
        {R"({"on":true,"l":"0.1","t":0,"r":1,"b":1})", {}},
        {R"({"on":true,"l":0,"t":0,"r":0.029,"b":1})", {}},
        {R"({"on":true,"l":0,"t":0,"r":1,"b":1.0001})", {}},
        {legacy + R"(,"o":1})", {.enabled = true}},
        {legacy + R"(,"v":2.0})", {.enabled = true}},
        {legacy + R"(,"v":2})", {.enabled = true, .opacity = 1, .frosted = false}},
        {R"({"on":1,"l":0,"t":0,"r":1,"b":1,"c":4294901760,"o":-3})",
         {false, whole, Qt::red, 0, false}},
        // A board at its least width, which in doubles is 0.029999999999999916.
        {R"({"l":0.67,"t":0,"r":0.7,"b":1})", {.rect = {0.67, 0, 0.7, 1}}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(MaskBoardSettings::decode(text).encode(), expected.encode())
            << text.toStdString();
        // Comparing encoded text would miss a field that encode rounds or leaves out, so the
        // decoded value is compared too.
        EXPECT_TRUE(MaskBoardSettings::decode(expected.encode()) == expected);
    }
}

TEST(MaskProbes, ScreenshotsAreSpacedAndEndWithTheTwelfthText)
{
    OnlineMaskProbe probe(10s);
    EXPECT_FALSE(probe.canCapture(14s, true));
    EXPECT_FALSE(probe.canCapture(15s, false));
    for (int i = 0; i < 12; ++i) {
        // Runs backwards from 100 s to 56 s: spacing is a distance either way, with 4 s enough and
        // 3 s too near.
        const Duration position = 100s - i * 4s;
        ASSERT_TRUE(probe.canCapture(position, true));
        probe.addSample(position, kDialogue.value(i));
        EXPECT_FALSE(probe.canCapture(position - 3s, true));
    }
    EXPECT_TRUE(probe.isDone() && probe.result().value().hasHardSubtitles);

    OnlineMaskProbe inVain(0s);
    // Samples without text end the probe as well, here after three of them spread over two
    // minutes, with a verdict of no subtitles.
    for (const Duration position : {5s, 60s, 125s})
        inVain.addSample(position, {});
    EXPECT_TRUE(inVain.isDone() && !inVain.result().value().hasHardSubtitles);
}

TEST(MaskProbes, GrabbedFramesDenySubtitlesOnlyWhenMostWereRead)
{
    for (const int unreadable : {4, 5, 6}) {
        MiddleOutMaskProbe probe(600s);
        int taken = 0;
        // The unreadable frames come first. Six in a row end the run early; otherwise twelve
        // timestamps are handed out.
        while (probe.takeTimestamp())
            probe.addSample(taken++ < unreadable ? std::nullopt : std::optional(QString()));
        EXPECT_EQ(taken, unreadable == 6 ? 6 : 12);
        // Four failures leave 8 of 12 frames read, enough to say there are no subtitles. Five
        // leave 7, and the probe gives no verdict.
        EXPECT_EQ(probe.finish().has_value(), unreadable == 4);
    }
}

using MaskSession = Session;

TEST_F(MaskSession, AStreamIsProbedOnceItPlays)
{
    makeSubtitledVideo(folder, "film.mp4", kDialogue);
    HttpServer server;
    server.serveFolder(folder.path());
    const QString address = server.url("/film.mp4");
    const MediaRef ref{.id = "u_1", .lastKnownPath = address};
    must(await(services->storage->mediaRefs().upsert(ref)));
    start({.ref = ref, .playableUri = address});
    EXPECT_EQ(session->ocr().ocrUnavailableReason(),
              "在线视频要先把文件存到本地才能逐帧识别画面里的字幕");
    session->engine().play();
    EXPECT_TRUE(eventually([&] { return session->maskBoard().settings().enabled; }));

    // The second start does not play, so the enabled board has to come from what the first one
    // stored.
    start({.ref = ref, .playableUri = address});
    EXPECT_TRUE(session->maskBoard().settings().enabled);
    EXPECT_FALSE(session->maskBoard().wantsProbe());
}

TEST_F(MaskSession, AVerdictNeverOverridesTheLearner)
{
    open(makeVideo(folder, "film.mkv"));
    session->maskBoard().toggleMaskBoard();
    // Two toggles put the board back to off, its initial state, yet they still count as a choice
    // that the verdict may not change.
    session->maskBoard().toggleMaskBoard();
    session->maskBoard().completeProbe(true);
    EXPECT_FALSE(session->maskBoard().settings().enabled);
}

}  // namespace
}  // namespace vl::test
