/*
 * Measures how reliably alignToSpeech brings shifted and stretched subtitles back onto a film, and
 * at what cost. Sentences are synthesised once, spread over a random script and mixed into a
 * generated background to make a film. The film is probed for speech, then subtitles derived from
 * its script are put wrong on purpose and aligned to what was heard, while those of unrelated
 * scripts should be refused. Both backgrounds share one temporary folder, so the first film must
 * be probed before the second is recorded.
 */
#include "support/bench.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_media/audio/speech_activity_probe.h"
#include "vl_platform/files.h"
#include "vl_subtitle_online/alignment/cue_alignment.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <numbers>
#include <random>

using namespace vl;
using namespace vl::bench;

namespace {

constexpr int kRate = 22050;  // espeak-ng's
constexpr Duration kFilmLength = 45min;
constexpr double kNtsc = 24000.0 / 1001;

using Samples = std::vector<float>;

enum class Background { Music, Noise };

// The voice points into the vector that synthesiseVoices returned, so that vector must outlive the
// script and must not grow.
struct Utterance {
    Duration start;
    const Samples* voice;
};

// The fixed seed repeats the draws at every run. One generator serves all the random choices, so
// an added or reordered draw changes the script, sound and subtitles made after it.
std::mt19937 dice(7);

double between(double least, double most)
{
    return std::uniform_real_distribution(least, most)(dice);
}

// Sentences of two to twelve words in several voices, without the silence around them.
std::vector<Samples> synthesiseVoices(const QTemporaryDir& folder)
{
    // A sentence starts at word 0 to 13 of these 26 and takes 2 to 12, so even the latest start
    // with the longest run fits and mid() never cuts it short.
    const QStringList words =
        QString("we should never have opened that door because somebody was waiting behind it "
                "and now the whole village knows what happened to your brother last winter")
            .split(' ');
    const QStringList speakers{"en-us", "en-us+f3", "en-gb+m3", "en-gb+f2"};
    const QString path = folder.filePath("sentence.wav");
    std::vector<Samples> voices;
    for (int i = 0; i < 80; ++i) {
        const QString sentence = words.mid(dice() % 14, 2 + dice() % 11).join(' ');
        runTool("espeak-ng", {"-v", speakers[i % 4], "-s", QString::number(140 + dice() % 60), "-w",
                              path, sentence});
        const QByteArray pcm = readFile(path).value().mid(44);
        Samples voice;
        for (qsizetype at = 0; at + 1 < pcm.size(); at += 2)
            voice.push_back(qFromLittleEndian<qint16>(pcm.data() + at) / 32768.F);
        const auto audible = [](float sample) { return std::abs(sample) > 0.01; };
        // base() of the reverse iterator lies one past the last audible sample, so that sample is
        // kept.
        voices.emplace_back(std::ranges::find_if(voice, audible),
                            std::find_if(voice.rbegin(), voice.rend(), audible).base());
    }
    return voices;
}

Duration lengthOf(const Samples& samples)
{
    return fromSeconds(double(samples.size()) / kRate);
}

// Quick exchanges, with long pauses between the scenes.
std::vector<Utterance> writeScript(const std::vector<Samples>& voices)
{
    std::vector<Utterance> script;
    // Stopping a minute early leaves room for the last voice, which recordFilm adds to the mix
    // without checking for its end.
    for (Duration at = 70s; at < kFilmLength - 1min;) {
        script.push_back({at, &voices[dice() % voices.size()]});
        const double pause = dice() % 12 == 0 ? between(5, 30) : between(0.15, 2.5);
        at += lengthOf(*script.back().voice) + fromSeconds(pause);
    }
    return script;
}

// Struck notes or a rumble, swelling and fading, at about 10 dB below the speech.
Samples backgroundOf(Background kind)
{
    Samples samples(kFilmLength / 1s * kRate);
    double pitch = 0;
    double age = 0;
    double rumble = 0;
    for (std::size_t i = 0; i < samples.size(); ++i, age += 1.0 / kRate) {
        // Every 5512 samples, about a quarter of a second, a note is struck at even odds, from 110
        // Hz up to 29 semitones higher, about 587 Hz. Until the first one the pitch is 0 and both
        // sines are silent.
        if (i % (kRate / 4) == 0 && dice() % 2 == 0) {
            pitch = 2 * std::numbers::pi * 110 * std::exp2(double(dice() % 30) / 12);
            age = 0;
        }
        // Each step keeps nine tenths of the last, which softens the noise and holds it within
        // 0.02 / (1 - 0.9) = 0.2.
        rumble = 0.9 * rumble + between(-0.02, 0.02);
        const double note = 0.05 * std::exp(-age) * (sin(pitch * age) + sin(1.5 * pitch * age) / 2);
        const double swell = 1 + 0.6 * std::sin(double(i) / kRate / 7);
        samples[i] = float(swell * (kind == Background::Music ? note : rumble));
    }
    return samples;
}

QString recordFilm(const QTemporaryDir& folder, const std::vector<Utterance>& script,
                   Background background)
{
    Samples mix = backgroundOf(background);
    for (const auto& [start, voice] : script) {
        const auto loudness = float(between(0.5, 1));
        auto out = mix.begin() + std::llround(toSeconds(start) * kRate);
        for (const float sample : *voice)
            *out++ += loudness * sample;
    }
    const QString raw = folder.filePath("mix.raw");
    const QString film = folder.filePath("film.m4a");
    if (!writeFileAtomically(raw, std::as_bytes(std::span(mix))))
        qFatal("cannot write the sound");
    // Raw samples carry no header, so their format and rate must be named. With -y the second
    // background can replace the first one's film.
    runTool("ffmpeg", {"-v", "error", "-y", "-f", "f32le", "-ar", QString::number(kRate), "-i", raw,
                       "-aac_coder", "fast", film});
    return film;
}

// As a person times them: a little off, lingering, and with one line in ten left out.
std::vector<Cue> subtitlesOf(const std::vector<Utterance>& script)
{
    std::vector<Cue> cues;
    for (const auto& [start, voice] : script) {
        const Duration shown = start + fromSeconds(between(-0.1, 0.1));
        // The last cue ends where this line would appear, even if this line is then left out: one
        // lasting until 10.8 s is cut at 10.25 s when the next is due then. Pauses last at least
        // 0.15 s and cues come at most 0.1 s early, so the cut still falls after the voice.
        if (!cues.empty())
            cues.back().end = std::min(cues.back().end, shown);
        if (dice() % 10 != 0)
            cues.push_back(
                {.start = shown, .end = start + lengthOf(*voice) + fromSeconds(between(0, 0.9))});
    }
    return cues;
}

std::vector<SpeechWindow> listenTo(const QString& film)
{
    const auto starts = speechWindowStarts(kFilmLength, MpvSpeechActivityProbe::kDefaultWindow);
    std::vector<Task<Result<SpeechActivity>>> probes;
    for (const Duration start : starts)
        probes.push_back(MpvSpeechActivityProbe::analyzeWindow(film, start));
    // The number of windows so far is the index of the result at hand, so each gets its own start
    // only while whenAll keeps the order of the probes.
    std::vector<SpeechWindow> windows;
    for (const auto& activity : await(whenAll(std::move(probes))))
        windows.push_back({starts[windows.size()], activity.value()});
    return windows;
}

// The share of the cues that come back to within 100 ms of where they were.
double shareRestored(const std::vector<Cue>& right, const SubtitleTrack& error,
                     const std::vector<SpeechWindow>& speech)
{
    std::vector<Cue> wrong;
    for (const Cue& cue : right)
        wrong.push_back({.start = error.unproject(cue.start), .end = error.unproject(cue.end)});
    const auto found = alignToSpeech(wrong, speech);
    // A refusal restores nothing, so a single one brings the worst case in measure down to 0.
    if (!found)
        return 0;
    const SubtitleTrack mended{.offset = found->offset, .scaleFactor = found->scale};
    // The wrong cues were made with error.unproject, so error.project gives the right start to
    // compare with. Ends are not compared.
    const auto restored = std::ranges::count_if(wrong, [&](const Cue& cue) {
        return abs(mended.project(cue.start) - error.project(cue.start)) <= 100ms;
    });
    return double(restored) / double(wrong.size());
}

void measure(const QString& name, Background background, const std::vector<Samples>& voices,
             const QTemporaryDir& folder, Report& report)
{
    const auto script = writeScript(voices);
    const QString film = recordFilm(folder, script, background);
    std::vector<SpeechWindow> speech;
    const bench::Samples decoding = secondsOfRuns([&] { speech = listenTo(film); });

    double worst = 1;
    // Over 45 minutes 25/24 drifts by 112.5 s, but 24/kNtsc by only 2.7 s. Subtitles are drawn
    // anew for each case, and the two random shifts for each scale.
    for (const double scale :
         {1.0, 24 / kNtsc, kNtsc / 24, 25.0 / 24, 24.0 / 25, 25 / kNtsc, kNtsc / 25}) {
        for (const double shift : {-60.0, 0.0, 60.0, between(-60, 60), between(-5, 5)}) {
            const SubtitleTrack error{.offset = fromSeconds(shift), .scaleFactor = scale};
            worst = std::min(worst, shareRestored(subtitlesOf(script), error, speech));
        }
    }
    report.atLeast(name + ": cues within 100 ms, in the worst of 35 cases", {100 * worst}, 95, "%");

    // Fresh scripts use the same voices at times unrelated to the film. Of 200 tries, 190 refused
    // make 95 %.
    int refused = 0;
    for (int i = 0; i < 200; ++i)
        refused += !alignToSpeech(subtitlesOf(writeScript(voices)), speech);
    report.atLeast(name + ": unrelated subtitles refused, of 200", {refused / 2.0}, 95, "%");

    const auto cues = subtitlesOf(script);
    const bench::Samples correlating = secondsOfRuns([&] { alignToSpeech(cues, speech).value(); });
    report.ratioAtMost({name + ": correlating", "s", correlating, "decoding", decoding}, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    // On Unix QCoreApplication takes the locale from the environment, so this must come after it.
    // libmpv needs the C locale for numbers.
    std::setlocale(LC_NUMERIC, "C");
    const QTemporaryDir folder;
    const auto voices = synthesiseVoices(folder);
    Report report;
    measure("over music", Background::Music, voices, folder, report);
    measure("over noise", Background::Noise, voices, folder, report);
    return report.exitCode();
}
