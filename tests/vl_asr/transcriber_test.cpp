/*
 * Feeds synthetic tones that stand for words to the speech recogniser, and checks how its model
 * files are found and unpacked. A session runs from start through acceptPcm16 to stop or cancel;
 * updates come through the callback given to start, and stop answers the whole text. The model
 * files live in a temporary folder made anew for each test.
 */
#include "support/speech.h"
#include "support/test.h"
#include "vl_asr/sherpa_transcriber.h"

namespace vl::test {
namespace {

struct Transcriber : testing::Test {
    Transcriber() { installToneModels(folder.path()); }

    AsrModel model() const { return locateAsrModel({}, folder.path()).value(); }

    TempFolder folder;
};

TEST_F(Transcriber, HearsWordsFromTheFirstSampleToTheLastAndTheEndOnce)
{
    SherpaTranscriber transcriber(model());
    std::vector<TranscriptionUpdate> updates;
    const auto record = [&](const TranscriptionUpdate& update) { updates.push_back(update); };
    transcriber.start(record);
    // The closing silence comes in two chunks, yet the end may be reported only once: five chunks,
    // three updates.
    for (const Tone tone :
         {Tone{kSilence, 3s}, {kHello, 1s}, {kWorld, 1s}, {kSilence, 2s}, {kSilence, 1s}})
        transcriber.acceptPcm16(tones({tone}));
    EXPECT_EQ(await(transcriber.stop()), "HELLO WORLD");
    ASSERT_EQ(updates.size(), 3);
    EXPECT_EQ(updates[0].text.trimmed(), "HELLO");
    EXPECT_TRUE(!updates[1].done && updates[2].done);

    transcriber.start(record);
    transcriber.acceptPcm16(tones({{kHello, 1s}}));
    // Cancelling drops what was heard, so stop answers an empty text and the count of updates
    // stays at 3.
    transcriber.cancel();
    EXPECT_EQ(await(transcriber.stop()), "");
    EXPECT_EQ(updates.size(), 3);

    must(await(transcriber.start(record)));
    // The word lasts 150 ms and no silence follows it, so stop itself must bring out what is still
    // pending.
    transcriber.acceptPcm16(tones({{kSilence, 700ms}, {kWorld, 150ms}}));
    EXPECT_EQ(await(transcriber.stop()), "WORLD");
    EXPECT_EQ(await(transcriber.stop()), "WORLD");
}

TEST_F(Transcriber, AFaultyModelFailsWithoutEndingTheProcess)
{
    // One fault per copy: an unfit type, a damaged encoder and a malformed token list.
    std::vector faulty(3, model());
    faulty[0].modelType = "zipformer2";
    faulty[1].encoder = folder.write("damaged.onnx", "not a model");
    faulty[2].tokens = folder.write("damaged.txt", "one two three\n");
    for (const AsrModel& each : faulty) {
        SherpaTranscriber transcriber(each);
        const auto started = transcriber.start([](const auto&) { ADD_FAILURE(); });
        transcriber.acceptPcm16(tones({{kHello}}));
        EXPECT_THAT(await(started), FailsWith("内置语音识别起不来：模型已损坏或类型不符"));
        EXPECT_EQ(await(transcriber.stop()), "");
    }
}

TEST(AsrModels, TheBundleIsUnpackedAndTheFirstCompleteFolderWins)
{
    const TempFolder folder;
    const auto install = [&] {
        return installBundledAsrModel(folder.path("bundle"), folder.path("models"));
    };
    EXPECT_THAT(install(), FailsWith("解包内置识别模型失败"));
    for (const QString piece : {"encoder", "decoder", "joiner"}) {
        folder.write("bundle/" + piece + "-epoch-99-avg-1.int8.onnx", "x");
        folder.write("own/" + piece.toUpper() + "-a.ONNX", "x");
    }
    folder.write("bundle/tokens.txt", "x");
    // An empty token file in the target does not count as an installed model, so the first install
    // still unpacks; the second finds nothing to do.
    folder.write("models/asr/tokens.txt", "");
    EXPECT_TRUE(must(install()));
    EXPECT_FALSE(must(install()));

    // This folder holds the three networks but no token list yet, so the search passes it over and
    // goes on to models/asr.
    qputenv("VL_ASR_MODEL_DIR", folder.path("own").toUtf8());
    EXPECT_EQ(locateAsrModel({}, folder.path("models")).value().directory,
              folder.path("models/asr"));
    folder.write("own/Tokens.TXT", "x");
    // Both encoders now match by name, and the int8 one is preferred.
    const QString quantised = folder.write("own/encoder-b.int8.onnx", "x");
    EXPECT_EQ(locateAsrModel({}, folder.path("models")).value().encoder, quantised);
    qunsetenv("VL_ASR_MODEL_DIR");
}

}  // namespace

}  // namespace vl::test
