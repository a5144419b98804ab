#include "films.h"
#include "support/bench.h"
#include "vl_async/worker.h"
#include "vl_core/cjk.h"
#include "vl_core/edit_distance.h"
#include "vl_ocr/cue_recognition.h"
#include "vl_ocr/ocr_subtitle_service.h"
#include "vl_platform/files.h"
#include "vl_subtitle_core/srt_serializer.h"
#include "vl_subtitle_core/subtitle_parser.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

// Films of burnt-in subtitles in English and Chinese, in several faces and at three sizes, over
// plain grainy pictures and over bright, detailed ones, the same at every run: each film's
// fingerprint is printed, and a picture that comes out otherwise when drawn again, by another
// number of threads, counts against a target of none. `--tuning` makes other films, of other fonts,
// lines and pictures, on which the recogniser's rules may be tried; the figures that count are
// those of the films made without it. Any other argument keeps the films whose name contains it,
// and `--part K/N` keeps every Nth film from the Kth on, so that a set can be shared among several
// processes.
//
// `--film FILM --script SUBTITLES` reads a film made elsewhere instead, by the same service, and
// scores it against the cues of its subtitle file (SRT or ASS) as the bench scores its own films;
// `--language en|zh` after them names the film's language when the subtitles' characters should
// not, and `--busy` says its picture is bright and detailed, which lowers its target for Chinese.
// An empty subtitle file stands for a film without text. Any number of films may be named so.
using namespace vl;
using namespace vl::bench;

namespace {

constexpr Duration kShortLine = 500ms;
constexpr double kLargestBoundaryError = 0.3;  // seconds
constexpr int kLinesPerFilm = 16;

// Some lines follow each other at once, some after a pause. Every fourth is a short one: every
// other of them comes between two others at once, the rest after a pause and before one, unless
// all come `between` two others. The short ones are taken from `replies` where there are any.
std::vector<Cue> script(const QString& lines, const QString& replies, int seed, bool between)
{
    QRandomGenerator random(seed);
    const QStringList all = lines.split('|');
    const QStringList brief = replies.isEmpty() ? all : replies.split('|');
    const int first = random.bounded(int(all.size()));
    std::vector<Cue> cues;
    Duration time = 1s + random.bounded(1000) * 1ms;
    for (int i = 0; i < kLinesPerFilm; ++i) {
        const bool isShort = i % 4 == 2;
        const Duration end = time + (isShort ? kShortLine : 1300ms + random.bounded(2200) * 1ms);
        const QString& line = isShort && !replies.isEmpty() ? brief[(first + i / 4) % brief.size()]
                                                            : all[(first + i) % all.size()];
        cues.push_back({.start = time, .end = end, .plainText = line});
        const bool nearShort = isShort || i % 4 == 1;
        const bool joined = nearShort ? between || i % 8 < 4 : random.bounded(3) == 0;
        time = end + (joined ? 0ms : 300ms + random.bounded(2500) * 1ms);
    }
    return cues;
}

QString fractalStill(const QTemporaryDir& folder, QSize size, const char* where)
{
    const QString still = folder.filePath("still.png");
    const QSize larger = size * 5 / 4;
    runTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i",
                       QString("mandelbrot=s=%1x%2:maxiter=600:%3")
                           .arg(larger.width())
                           .arg(larger.height())
                           .arg(where),
                       "-frames:v", "1", still});
    return still;
}

QString assTime(Duration time)
{
    const auto centiseconds = wholeMilliseconds(time) / 10;
    return QString("%1:%2:%3.%4")
        .arg(centiseconds / 360000)
        .arg(centiseconds / 6000 % 60, 2, 10, QChar('0'))
        .arg(centiseconds / 100 % 60, 2, 10, QChar('0'))
        .arg(centiseconds % 100, 2, 10, QChar('0'));
}

// The cues as an ASS file whose lines rise and fade in `fade` ms each, on a stage of the size
// that a subtitle file without its own has.
QString fadingAss(const std::vector<Cue>& cues, int fade)
{
    QString ass = "[Script Info]\nScriptType: v4.00+\nPlayResX: 384\nPlayResY: 288\n"
                  "ScaledBorderAndShadow: yes\n\n[V4+ Styles]\n"
                  "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                  "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, "
                  "Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
                  "MarginV, Encoding\n"
                  "Style: Default,Sans,16,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,"
                  "100,100,0,0,1,1,0,2,10,10,10,1\n\n[Events]\n"
                  "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, "
                  "Text\n";
    for (const Cue& cue : cues)
        ass += QString("Dialogue: 0,%1,%2,Default,,0,0,0,,{\\fad(%3,%3)}%4\n")
                   .arg(assTime(cue.start), assTime(cue.end))
                   .arg(fade)
                   .arg(QString(cue.plainText).replace('\n', "\\N"));
    return ass;
}

// A film's picture before its text: ffmpeg's inputs and a graph whose output is `[picture]`.
struct Picture {
    QStringList inputs;
    QString graph;
};

Picture pictureOf(const QTemporaryDir& folder, const Film& film)
{
    Picture picture;
    if (QString(film.look->picture).contains("[still]"))
        picture.inputs << "-i" << fractalStill(folder, film.size(), film.look->still);
    picture.graph = QString(film.look->picture).arg(film.size().width()).arg(film.size().height());
    if (!picture.inputs.isEmpty())
        picture.graph.prepend("[0:v]").replace("[0:v][still]", "[0:v]");
    return picture;
}

// Enough frames to tell a picture drawn otherwise: sources whose seed or colours are left to
// chance, and filters whose output depends on their number of threads, differ from the first, and
// the second is grown from it, as a game of life's is. One thread draws a busy picture of 1080
// lines by expression at about two seconds a frame, so no more are drawn.
constexpr int kFramesDrawnTwice = 2;

// Whether the first frames of the picture come out the same drawn by one thread and by as many as
// ffmpeg takes on this machine. A picture that does not would be another film at every run and
// on every machine, and its figures would move with it.
bool drawnAlike(const Picture& picture)
{
    const auto checksums = [&](const QStringList& threads) {
        return runTool("ffmpeg",
                       QStringList{"-v", "error"} + threads + picture.inputs
                           + QStringList{"-filter_complex", picture.graph, "-map", "[picture]",
                                         "-frames:v", QString::number(kFramesDrawnTwice), "-f",
                                         "framecrc", "-"});
    };
    return checksums({"-filter_complex_threads", "1"}) == checksums({});
}

// A number of the film's first video stream or of its container, as ffprobe tells it.
double probed(const QString& path, const QString& entry, bool ofStream)
{
    QStringList arguments{"-v",  "error", "-show_entries",
                          entry, "-of",   "default=noprint_wrappers=1:nokey=1"};
    if (ofStream)
        arguments << "-select_streams" << "v:0";
    // A transport stream lists its streams once in each program and once more on their own.
    return runTool("ffprobe", arguments << path).split('\n').value(0).toDouble();
}

// The film as the player opens it, of the length that its container gives, which the player reads
// as ffprobe does: the length asked of the encoder falls short of it by up to a frame, and the
// reading's times are shares of it.
OcrMedia mediaOf(const QString& path)
{
    return {path, fromSeconds(probed(path, "format=duration", false))};
}

// A short name of the film's bytes, by which two runs can be seen to have read the same film.
QString fingerprintOf(const OcrMedia& media)
{
    QFile file(media.path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the film");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().left(12);
}

OcrMedia burn(const QTemporaryDir& folder, const Film& film, const FilmSet& set,
              const Picture& picture, const std::vector<Cue>& cues)
{
    const Duration length = cues.back().end + 2s;
    const QString path = folder.filePath("film.mp4");
    const QStringList& inputs = picture.inputs;
    QString graph = picture.graph;

    // Sizes are of a picture 288 high, as in a subtitle file without its own.
    const int textPixels = film.textPixels > 0     ? film.textPixels
                           : film.language == "en" ? film.height / 20 + 2
                                                   : film.height / 19 + 3;
    const QString font = !film.font.isEmpty()    ? film.font
                         : film.language == "en" ? set.englishFont
                                                 : set.chineseFont;
    const QString srt = folder.filePath(film.fade > 0 ? "film.ass" : "film.srt");
    if (!writeFileAtomically(
            srt, (film.fade > 0 ? fadingAss(cues, film.fade) : serializeSrt(cues)).toUtf8()))
        qFatal("cannot write the subtitles");
    const QString colour = film.colour.isEmpty() ? "" : ",PrimaryColour=" + film.colour;
    // A shadow of black at 0.85, as films commonly cast one.
    const QString edges =
        film.shadowPixels > 0
            ? QString("Outline=0,Shadow=%1,BackColour=&H26000000")
                  .arg(film.shadowPixels * 288.0 / film.height, 0, 'f', 2)
            : QString("Outline=%1,Shadow=0")
                  .arg(film.outlinePixels > 0 ? film.outlinePixels * 288 / film.height
                       : film.height >= 720   ? 1.5
                                              : 1.2);
    graph += film.hasText ? QString(";[picture]subtitles=%1:force_style='FontName=%2,FontSize=%3,"
                                    "%4%5'")
                                .arg(srt, font)
                                .arg(textPixels * 288.0 / film.height, 0, 'f', 2)
                                .arg(edges, colour)
                          : QString(";[picture]null");
    // One thread: x264 makes other pictures with another number of threads, and would take one
    // for each of the machine's cores.
    runTool("ffmpeg",
            QStringList{"-v", "error", "-y"} + inputs
                + QStringList{"-filter_complex", graph, "-t", QString::number(toSeconds(length)),
                              "-preset", "ultrafast", "-crf", "24", "-threads", "1", "-pix_fmt",
                              "yuv420p", path});
    return mediaOf(path);
}

Duration overlap(const Cue& a, const Cue& b)
{
    return std::min(a.end, b.end) - std::max(a.start, b.start);
}

int errorsOf(const Cue& truth, const Cue& read)
{
    return overlap(truth, read) > 0s ? editDistances(truth.plainText, read.plainText).back().back()
                                     : int(truth.plainText.size());
}

// Whether two signs are alike enough that a reading of one as the other is likelier than the loss
// of one and the gain of the other: both letters or digits, or both neither.
bool isSameKind(QChar a, QChar b)
{
    return a.isLetterOrNumber() == b.isLetterOrNumber();
}

// For each sign of `truth`, the sign of `read` that the fewest edits between them put in its place,
// or none where it was lost. Of equally few edits, a sign read as another of its kind is taken
// before a lost or added sign, and those before a sign read as one of another kind: "lknow" for
// "I know" reads the I as l and loses the space, rather than losing the I and reading the space
// as l.
std::vector<std::optional<QChar>> alignedSigns(const QString& truth, const QString& read)
{
    const auto table = editDistances(truth, read);
    std::vector<std::optional<QChar>> aligned(std::size_t(truth.size()));
    std::size_t i = std::size_t(truth.size());
    std::size_t j = std::size_t(read.size());
    while (i > 0 || j > 0) {
        const int here = table[i][j];
        const bool replaced =
            i > 0 && j > 0 && here == table[i - 1][j - 1] + (truth[i - 1] == read[j - 1] ? 0 : 1);
        const bool lost = i > 0 && here == table[i - 1][j] + 1;
        const bool added = j > 0 && here == table[i][j - 1] + 1;
        if (replaced && (isSameKind(truth[i - 1], read[j - 1]) || (!lost && !added))) {
            aligned[--i] = read[--j];
        } else if (lost) {
            --i;
        } else {
            --j;
        }
    }
    return aligned;
}

// The word-initial capital I's of a line: "I", "It", "Ian", the I of "I'm".
const QRegularExpression& wordInitialI()
{
    static const QRegularExpression capital(R"(\bI)");
    return capital;
}

// What became of the word-initial capital I's of a line ("I", "It", "Ian", "I'm") in its reading.
struct Capitals {
    int asL = 0;        // read as l: "lan" for "Ian"
    int otherwise = 0;  // read as another sign, "tan", "i", "|", or lost: "an", "know" for "I know"
};

// Each capital I of `truth` is judged by the sign that the alignment of `read` puts in its place,
// so that a word read right elsewhere in the line ("i wish I could" for "I wish I could") hides
// none; a word split or joined around a right I ("Iknow") counts as read.
Capitals capitalsOf(const QString& truth, const QString& read)
{
    const auto aligned = alignedSigns(truth, read);
    Capitals capitals;
    for (const auto& match : wordInitialI().globalMatch(truth)) {
        const std::optional<QChar> sign = aligned[std::size_t(match.capturedStart())];
        if (sign == QChar('l'))
            ++capitals.asL;
        else if (sign != QChar('I'))
            ++capitals.otherwise;
    }
    return capitals;
}

struct Tally {
    double characters = 0;
    double errors = 0;  // a cue that was not found counts whole
    int capitals = 0;
    int capitalsAsL = 0;
    int capitalsOtherwise = 0;
    int capitalsMissed = 0;  // in lines not found, counted neither way
    int shortLines = 0;
    int shortLinesFound = 0;
    int invented = 0;
    std::vector<double> boundaryErrors;  // seconds
    // How much later than the truth each cue was read to start and to end, in seconds.
    std::vector<double> startsLate;
    std::vector<double> endsLate;
};

// An apostrophe within a word is one sign however the face draws it: a face that draws the
// straight one curled is read with the curled one, and neither is a misreading of the other. A
// closing quote stays a sign of its own.
std::vector<Cue> withOneApostrophe(std::vector<Cue> cues)
{
    static const QRegularExpression curled(R"((?<=\p{L})’(?=\p{L}))");
    for (Cue& cue : cues)
        cue.plainText.replace(curled, QStringLiteral("'"));
    return cues;
}

// Each true cue is matched with the best reading of its time; every other reading is invented.
void score(const std::vector<Cue>& truth, std::vector<Cue> read, Tally& tally)
{
    for (const Cue& cue : truth) {
        const int length = int(cue.plainText.size());
        const auto best =
            std::ranges::min_element(read, {}, [&](const Cue& r) { return errorsOf(cue, r); });
        const bool found = best != read.end() && 2 * errorsOf(cue, *best) <= length;
        const bool isShort = cue.end - cue.start <= kShortLine;
        tally.characters += length;
        tally.errors += found ? errorsOf(cue, *best) : length;
        const int capitals = int(cue.plainText.count(wordInitialI()));
        tally.capitals += capitals;
        tally.shortLines += isShort;
        if (!found) {
            tally.capitalsMissed += capitals;
            std::printf("          missed, %.2f to %.2f s: %s\n", toSeconds(cue.start),
                        toSeconds(cue.end),
                        qUtf8Printable(QString(cue.plainText).replace('\n', " / ")));
            continue;
        }
        if (errorsOf(cue, *best) > 0)
            std::printf("          misread, %.2f to %.2f s: %s as %s\n", toSeconds(cue.start),
                        toSeconds(cue.end),
                        qUtf8Printable(QString(cue.plainText).replace('\n', " / ")),
                        qUtf8Printable(QString(best->plainText).replace('\n', " / ")));
        const Capitals capitalsRead = capitalsOf(cue.plainText, best->plainText);
        if (capitalsRead.asL > 0)
            std::printf("          I read as l: %s\n",
                        qUtf8Printable(QString(best->plainText).replace('\n', " / ")));
        tally.capitalsAsL += capitalsRead.asL;
        if (capitalsRead.otherwise > 0)
            std::printf("          I read otherwise: %s\n",
                        qUtf8Printable(QString(best->plainText).replace('\n', " / ")));
        tally.capitalsOtherwise += capitalsRead.otherwise;
        tally.shortLinesFound += isShort;
        for (const auto& [truthAt, readAt] :
             {std::pair{cue.start, best->start}, {cue.end, best->end}}) {
            const double error = std::abs(toSeconds(readAt - truthAt));
            tally.boundaryErrors.push_back(error);
            if (error > kLargestBoundaryError)
                std::printf("          boundary at %.2f s read at %.2f s: %s\n", toSeconds(truthAt),
                            toSeconds(readAt),
                            qUtf8Printable(QString(cue.plainText).replace('\n', " / ")));
        }
        tally.startsLate.push_back(toSeconds(best->start - cue.start));
        tally.endsLate.push_back(toSeconds(best->end - cue.end));
        read.erase(best);
    }
    tally.invented += int(read.size());
    for (const Cue& cue : read)
        std::printf("          invented, %.2f to %.2f s: %s\n", toSeconds(cue.start),
                    toSeconds(cue.end),
                    qUtf8Printable(QString(cue.plainText).replace('\n', " / ")));
}

double quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

double medianOf(std::vector<double> values)
{
    return quantile(std::move(values), 0.5);
}

// The films are many and each takes a while, so each is read once and its figures are one run's.
Samples once(double value)
{
    return {value};
}

double accuracyTarget(const QString& language, int height, bool busy)
{
    if (language == "en")
        return 99;
    if (busy)
        return 95;
    return height >= 720 ? 97 : 95;
}

// A film made elsewhere and the subtitles that were burnt into it.
struct OutsideFilm {
    QString path;
    QString script;
    QString language;  // none: told by the script's characters
    bool busy = false;
};

// Takes the `--film` options and those that follow each out of `arguments`; nothing when one is
// incomplete or unknown.
std::optional<std::vector<OutsideFilm>> takeOutsideFilms(QStringList& arguments)
{
    std::vector<OutsideFilm> films;
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (option == "--film" && hasValue)
            films.push_back({.path = arguments[++i]});
        else if (option == "--script" && hasValue && !films.empty())
            films.back().script = arguments[++i];
        else if (option == "--language" && hasValue && !films.empty())
            films.back().language = arguments[++i];
        else if (option == "--busy" && !films.empty())
            films.back().busy = true;
        else if (option.startsWith("--film") || option == "--script" || option == "--language"
                 || option == "--busy")
            return std::nullopt;
        else
            rest << option;
    }
    if (std::ranges::any_of(films, [](const OutsideFilm& f) {
            return f.script.isEmpty() || !QStringList{"", "en", "zh"}.contains(f.language);
        }))
        return std::nullopt;
    arguments = rest;
    return films;
}

// The cues of a subtitle file, as the bench's own scripts hold them.
std::vector<Cue> cuesOfScript(const QString& path)
{
    const Result<QByteArray> bytes = readFile(path);
    if (!bytes)
        qFatal("cannot read %s", qUtf8Printable(path));
    const QString text = QString::fromUtf8(*bytes);
    if (text.trimmed().isEmpty())
        return {};  // a film without text: every cue read is invented
    const Result<SubtitleParseReport> parsed = SubtitleParser::forSource(text).parse(text, "truth");
    if (!parsed)
        qFatal("no cues in %s", qUtf8Printable(path));
    return parsed->cues;
}

// Chinese when any line holds an ideograph.
QString languageOfScript(const std::vector<Cue>& cues)
{
    const auto holdsIdeograph = [](const Cue& cue) {
        return std::ranges::any_of(cue.plainText, [](QChar c) { return isIdeograph(c.unicode()); });
    };
    return std::ranges::any_of(cues, holdsIdeograph) ? "zh" : "en";
}

// What the films read came to, beside their truths.
struct Totals {
    Tally all;
    std::vector<double> secondsPerMinute;
    int mislabelled = 0;
};

// Reads the film through the whole service as the player's subtitle dialog does: it tells the
// film's languages from the film decoded ahead, and a reading in those follows, taking over what
// was decoded. The time is the viewer's wait for both.
// The reading is scored against `truth`, or against no cue at all when the film has no text.
void readAndScore(const QString& name, const OcrMedia& media, const std::vector<Cue>& truth,
                  const QString& language, double target, Report& report, Totals& totals)
{
    const OcrSubtitleService service;
    Result<RecognizedSubtitle> read = Err(Failure());
    const double seconds = secondsOf([&] {
        std::shared_ptr<FilmDecodedAhead> ahead =
            await(decodeFilmAhead(media.path, media.duration));
        const OcrLanguagePlan plan = await(service.resolveHardSubtitleLanguage(media, ahead));
        read = await(service.recognizeHardSubtitle(
            {.media = media, .languages = plan.languages(), .decodedAhead = std::move(ahead)}));
    });
    totals.secondsPerMinute.push_back(seconds / (toSeconds(media.duration) / 60));
    const std::vector<Cue> cues = read ? read->cues : std::vector<Cue>();

    Tally tally;
    Tally& all = totals.all;
    score(withOneApostrophe(truth), withOneApostrophe(cues), tally);
    if (truth.empty()) {
        report.atMost(name + ": cues", once(tally.invented), 0, "");
        all.invented += tally.invented;
        return;
    }
    totals.mislabelled += !read || read->language != language;
    report.atLeast(name + ": character accuracy", once(100 - 100 * tally.errors / tally.characters),
                   target, "%");
    all.characters += tally.characters;
    all.errors += tally.errors;
    all.capitals += tally.capitals;
    all.capitalsAsL += tally.capitalsAsL;
    all.capitalsOtherwise += tally.capitalsOtherwise;
    all.capitalsMissed += tally.capitalsMissed;
    all.shortLines += tally.shortLines;
    all.shortLinesFound += tally.shortLinesFound;
    all.invented += tally.invented;
    std::ranges::copy(tally.boundaryErrors, std::back_inserter(all.boundaryErrors));
    std::printf("        %s: %d of %d short lines, %d invented, %d of %d word-initial I read as l, "
                "boundary error median %.2f s, %d of %zu within %.1f s, starts late by %.2f s "
                "and ends late by %.2f s (medians), %.1f s of OCR a film-minute, labelled %s\n",
                qUtf8Printable(name), tally.shortLinesFound, tally.shortLines, tally.invented,
                tally.capitalsAsL, tally.capitals, medianOf(tally.boundaryErrors),
                int(std::ranges::count_if(tally.boundaryErrors,
                                          [](double e) { return e <= kLargestBoundaryError; })),
                tally.boundaryErrors.size(), kLargestBoundaryError, medianOf(tally.startsLate),
                medianOf(tally.endsLate), totals.secondsPerMinute.back(),
                qUtf8Printable(read ? read->language : "nothing: " + read.error().message));
    std::printf("        %s: %d of %d word-initial I read otherwise\n", qUtf8Printable(name),
                tally.capitalsOtherwise, tally.capitals);
    if (tally.capitalsMissed > 0)
        std::printf("        %s: %d of %d word-initial I in lines missed, counted neither way\n",
                    qUtf8Printable(name), tally.capitalsMissed, tally.capitals);
    std::fflush(stdout);
}

// Reads and scores each film made elsewhere.
void readOutsideFilms(const std::vector<OutsideFilm>& films, Report& report, Totals& totals)
{
    for (const OutsideFilm& film : films) {
        const std::vector<Cue> truth = cuesOfScript(film.script);
        const QString language = film.language.isEmpty() ? languageOfScript(truth) : film.language;
        const OcrMedia media = mediaOf(film.path);
        const int height = int(probed(film.path, "stream=height", true));
        const QString name = QFileInfo(film.path).fileName();
        std::printf("        %s: film %s, %dp, %s\n", qUtf8Printable(name),
                    qUtf8Printable(fingerprintOf(media)), height, qUtf8Printable(language));
        readAndScore(name, media, truth, language, accuracyTarget(language, height, film.busy),
                     report, totals);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    QStringList wanted = application.arguments().mid(1);
    const std::optional<std::vector<OutsideFilm>> outside = takeOutsideFilms(wanted);
    if (!outside) {
        std::fprintf(stderr, "--film FILM wants --script SUBTITLES, and --language en or zh\n");
        return 2;
    }
    const bool tuning = wanted.removeAll("--tuning") > 0;
    int part = 1;
    int parts = 1;
    if (const qsizetype at = wanted.indexOf("--part"); at >= 0 && at + 1 < wanted.size()) {
        const QStringList kn = wanted[at + 1].split('/');
        part = kn.value(0).toInt();
        parts = kn.value(1).toInt();
        wanted.remove(at, 2);
        if (parts < 1 || part < 1 || part > parts) {
            std::fprintf(stderr, "--part wants K/N with 1 <= K <= N\n");
            return 2;
        }
    }
    const FilmSet set = tuning ? tuningSet() : benchSet();

    Report report;
    Totals totals;
    int unlike = 0;
    if (!outside->empty())
        readOutsideFilms(*outside, report, totals);
    // Films made elsewhere are read instead of the set's.
    const std::vector<Film> films = outside->empty() ? set.films : std::vector<Film>();
    for (int index = 0; const Film& film : films) {
        ++index;
        if ((index - 1) % parts != part - 1)
            continue;
        if (!wanted.isEmpty() && std::ranges::none_of(wanted, [&](const QString& w) {
                return film.name().contains(w);
            }))
            continue;
        const QTemporaryDir folder;
        const QString lines = film.lines              ? film.lines
                              : film.language == "en" ? set.english
                                                      : set.chinese;
        const std::vector<Cue> truth =
            script(lines, film.replies, index * 31 + (tuning ? 7 : 0), film.repliesBetween);
        const Picture picture = pictureOf(folder, film);
        const OcrMedia media = burn(folder, film, set, picture, truth);
        const bool alike = drawnAlike(picture);
        unlike += !alike;
        std::printf("        %s: film %s, %s\n", qUtf8Printable(film.name()),
                    qUtf8Printable(fingerprintOf(media)),
                    alike ? "its picture drawn alike again" : "its picture drawn OTHERWISE again");
        readAndScore(film.name(), media, film.hasText ? truth : std::vector<Cue>(), film.language,
                     accuracyTarget(film.language, film.height, film.look->busy), report, totals);
    }
    const Tally& all = totals.all;
    const std::vector<double>& secondsPerMinute = totals.secondsPerMinute;
    if (secondsPerMinute.empty())
        return report.exitCode();

    if (outside->empty())
        report.atMost("Films whose picture is drawn otherwise again", once(unlike), 0, "");
    report.atMost("Word-initial I read as l (of " + QString::number(all.capitals) + ")",
                  once(all.capitalsAsL), 0, "");
    report.atMost("Word-initial I read otherwise (of " + QString::number(all.capitals) + ")",
                  once(all.capitalsOtherwise), 0, "");
    if (all.capitalsMissed > 0)
        std::printf("        %d of %d word-initial I in lines missed, counted neither way\n",
                    all.capitalsMissed, all.capitals);
    report.atMost("Tracks labelled with another language", once(totals.mislabelled), 0, "");
    report.atMost("Cues invented", once(all.invented), 0, "");
    if (all.shortLines > 0)
        report.atLeast("Short lines (0.5 s) found",
                       once(100.0 * all.shortLinesFound / all.shortLines), 90, "%");
    // Films without text have no boundaries to be found.
    if (!all.boundaryErrors.empty()) {
        report.atMost("Boundary error, median", once(medianOf(all.boundaryErrors)),
                      kLargestBoundaryError, "s");
        report.atLeast(
            "Boundaries within 0.3 s",
            once(100.0
                 * double(std::ranges::count_if(
                     all.boundaryErrors, [](double e) { return e <= kLargestBoundaryError; }))
                 / double(all.boundaryErrors.size())),
            95, "%");
    }
    std::printf("        OCR time per film-minute: median %.1f s, %.1f to %.1f s\n",
                medianOf(secondsPerMinute), std::ranges::min(secondsPerMinute),
                std::ranges::max(secondsPerMinute));
    report.atMost("OCR time per film-minute, slowest film",
                  once(std::ranges::max(secondsPerMinute)), 30, "s");
    return report.exitCode();
}
