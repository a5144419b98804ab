/*
 * Scores synthesised tones with small models that the fixture installs in a temporary folder. A
 * request goes to an opened source for verdicts, or through the assessment provider for scores and
 * notes, where a failure in the phoneme part shows up as a note. Other tests spoil, remove or
 * replace files in that folder and check the error or null handle that follows. The last one fills
 * a second folder with the download script and opens it the same way.
 */
#include "vl_phoneme_onnx/phoneme_source.h"

#include "support/http_server.h"
#include "support/speech.h"
#include "support/test.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

struct PhonemeSource : testing::Test {
    PhonemeSource() { installToneModels(folder.path()); }

    // Keeps the Result unopened, since a test may expect an error, a null handle for a missing
    // file, or a source.
    Result<PhonemeModelHandle> open() const
    {
        return await(createOnnxPhonemeSource({folder.path()}));
    }

    // Opens the source anew on each call, so files changed between two calls take effect in the
    // second.
    AssessmentResult assess(const AssessmentRequest& request) const
    {
        return must(
            await(SignalAssessmentProvider(AssessmentLanguagePack::gop("", ""), must(open()))
                      .assess(request)));
    }

    TempFolder folder;
    const AssessmentRequest right{.samples = tones({{kHello}, {kWorld}}),
                                  .referenceText = "Hello, world!"};
};

TEST_F(PhonemeSource, RightSoundsScoreAboveWrongOnes)
{
    // Has the first word spoken twice, so of the two words in the text only the first is hit.
    const AssessmentRequest wrong{.samples = tones({{kHello}, {kHello}}),
                                  .referenceText = right.referenceText};
    const AssessmentResult good = assess(right);
    EXPECT_EQ(good.method, AssessmentMethod::FullGop);
    EXPECT_EQ(good.notes.first(), kUncalibratedNote);
    EXPECT_GT(good.scores.accuracy.value(), 95);
    const AssessmentResult bad = assess({.samples = tones({{kHello}}), .referenceText = "world"});
    EXPECT_LT(bad.scores.accuracy.value(), 20);

    const PhonemeModelHandle source = must(open());
    EXPECT_EQ(must(*await(source->verdictsFor(right))).hitCount(), 2);
    EXPECT_EQ(must(*await(source->verdictsFor(wrong))).hitCount(), 1);
    // The text "the" gives no phoneme to score, as the note checked below says, and still its one
    // word counts as a hit.
    EXPECT_EQ(must(*await(source->verdictsFor({.samples = right.samples, .referenceText = "the"})))
                  .hitCount(),
              1);
    EXPECT_EQ(assess({.samples = right.samples, .referenceText = "the"}).gopNote,
              "参考文本没有可评分的音素");
    EXPECT_EQ(assess({.samples = right.samples, .localeHint = "zh-CN"}).gopNote,
              "本次未获得音素后验，已显示三维评分。");
}

TEST_F(PhonemeSource, ChangedFilesAreRefusedAndMissingOnesAreNoModel)
{
    // The damage piles up: lexicon.tsv is still spoilt when vocab.json is tried, and both are when
    // the model's turn comes. Each message thus also shows that a fault in the later file is
    // reported ahead of those before it, so the order of this list matters.
    for (const auto& [name, message] :
         {std::pair{"lexicon.tsv", "发音词典校验失败，已停用音素评分"},
          {"vocab.json", "音素词表校验失败，已停用音素评分"},
          {"wav2vec2_int8.onnx", "音素模型指纹不符，已停用音素评分"}}) {
        QByteArray bytes = contentOf(folder.path(name));
        // Flipping one bit keeps the size, so the content check has to catch it and not the size
        // check.
        bytes[bytes.size() / 2] ^= 1;
        folder.write(name, bytes);
        EXPECT_THAT(open(), FailsWith(message));
    }
    folder.write("wav2vec2_int8.onnx", "cut");
    EXPECT_THAT(open(), FailsWith("音素模型文件大小不符，已停用音素评分"));
    // The model is still cut short here, yet the answer is a null handle and no error: a missing
    // file outranks a damaged one.
    QFile::remove(folder.path("vocab.json"));
    EXPECT_EQ(must(open()), nullptr);
}

TEST_F(PhonemeSource, WhatCannotBeLoadedCostsOnlyTheAccuracy)
{
    const PhonemeModelHandle source = must(open());
    // The source has already passed its checks, so the damage shows only when logitsFor loads the
    // model.
    folder.write("wav2vec2_int8.onnx", "damaged since the check");
    EXPECT_TRUE(await(source->logitsFor(right))->error().message.startsWith("加载音素模型失败："));

    installToneModels(folder.path());
    const QString runtime = folder.write("libonnxruntime.so", "no library");
    EXPECT_EQ(assess(right).notes.first(), "音素评分本次未启用：无法加载 ONNX Runtime：" + runtime);
}

TEST(Lexicon, TakesOnlyIdsOfTheVocabulary)
{
    // The later line for "go" replaces the first, the line without a word is skipped although "x"
    // is no number, and the gap in "1,,2" adds nothing. "no" stays known with zero phonemes, so
    // the lookup gives counts 0 and 2 over the ids 1, 2.
    const auto lexicon =
        must(PhonemeLexicon::parse("go\t9\r\n\tx\ngo\t1,,2\rno\t\n", R"({"s":1,"x":392})"));
    const LexiconLookup found = lexicon.lookup({"no", "go"}, PhonemeLexicon::WeakForms::Keep);
    EXPECT_THAT(found.phonemeIds, ElementsAre(1, 2));
    EXPECT_THAT(found.wordPhonemeCounts, ElementsAre(0, 2));
    for (const char* line : {"go\t392", "go\t-1", "go\tx"})
        EXPECT_FALSE(PhonemeLexicon::parse(line, "{}")) << line;
    EXPECT_THAT(PhonemeLexicon::parse("", "[]"), FailsWith("vocab.json 不是对象"));
}

TEST_F(PhonemeSource, GetModelsResumesAndInstallsWhatThePlayerAccepts)
{
    const TempFolder site;
    const QString recogniser =
        "csukuangfj/sherpa-onnx-streaming-zipformer-en-20M-2023-02-17/resolve/main/";
    const QString modelPath =
        "onnx-community/wav2vec2-lv-60-espeak-cv-ft-ONNX/resolve/main/onnx/model_int8.onnx";
    for (const QString piece : {"encoder", "decoder", "joiner"})
        site.write(recogniser + piece + "-epoch-99-avg-1.int8.onnx",
                   contentOf(folder.path("asr/" + piece + ".onnx")));
    site.write(recogniser + "tokens.txt", contentOf(folder.path("asr/tokens.txt")));
    site.write("facebook/wav2vec2-lv-60-espeak-cv-ft/resolve/main/vocab.json",
               contentOf(folder.path("vocab.json")));
    HttpServer server;
    server.serveFolder(site.path());

    const TempFolder models;
    const QString words =
        site.write("words.js", "  \"a\": \"\",\n  \"dog\": \"\",\n  \"sees\": \"\",\n");
    // Run twice below; runTool throws when the script fails, which the first run relies on.
    const auto getModels = [&] {
        runTool("/usr/bin/python3",
                {"-B", QCoreApplication::applicationDirPath() + "/../speech_tools/get_models.py",
                 "--mirror", server.url(), "--into", models.path(), "--cmudict", words});
    };
    // Serves another file in the model's place: the script must fail and leave nothing under the
    // model's final name.
    site.write(modelPath, contentOf(folder.path("asr/joiner.onnx")));
    EXPECT_ANY_THROW(getModels());
    EXPECT_FALSE(QFile::exists(models.path("wav2vec2_int8.onnx")));

    // What was fetched before is not fetched again, so spoiling it on the server does no harm.
    const QByteArray model = contentOf(folder.path("wav2vec2_int8.onnx"));
    // The server's copy has question marks in its first 1000 bytes, so the right model comes out
    // only if the download goes on from byte 1000 of the partial file.
    models.write("wav2vec2_int8.onnx.part", model.first(1000));
    site.write(modelPath, QByteArray(1000, '?') + model.sliced(1000));
    getModels();
    EXPECT_EQ(contentOf(models.path("lexicon.tsv")), "a\t4\nsees\t1,3,2\n");
    EXPECT_NE(must(await(createOnnxPhonemeSource({models.path()}))), nullptr);
}

}  // namespace

}  // namespace vl::test
