#include "vl_ocr/subtitle_reading.h"

#include "vl_core/cjk.h"
#include "vl_language/script_language.h"
#include "vl_ocr/cue_texts.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace vl {
namespace {

// An ideograph says as much as several letters, and a Chinese line may hold a Latin name.
bool isChineseLine(const QString& text)
{
    const auto letters = std::ranges::count_if(text, [](QChar c) { return c.isLetter(); });
    return letters > 0 && 3 * ideographCount(text) >= letters;
}

// The language of a line that holds enough signs of one script to be read surely: two ideographs,
// or a word of three letters. Fewer are what an engine makes of a picture's walls, or of ideographs
// it cannot read, in any script.
std::optional<QString> sureLanguageOf(const QString& line)
{
    constexpr int kLeastIdeographs = 2;
    constexpr qsizetype kLeastWordLetters = 3;
    if (isChineseLine(line))
        return ideographCount(line) >= kLeastIdeographs ? std::optional<QString>("zh")
                                                        : std::nullopt;
    qsizetype run = 0;
    for (const QChar c : line) {
        run = c.isLetter() ? run + 1 : 0;
        if (run >= kLeastWordLetters)
            return "en";
    }
    return std::nullopt;
}

// Over a busy picture the engine reads specks of it between the characters of a Chinese line as
// marks or letters of their own, set apart by spaces: "电影马 - 头要开始了", "\\ 件衣 R 太贵了".
// A Chinese line sets no sign apart so, and a hyphen, a backslash, an equals sign or a lone small
// Latin letter between its characters is none of its own. A full stop or a comma read narrow is,
// and so are Latin words written into it ("用 Wi-Fi 上网"), a lone capital ("我是 A 型血",
// "穿 T 恤"), and numbers, which the engine sets apart just as it does specks ("我有 3 个苹果").
bool mayBeSpeck(const QString& word)
{
    static const QString kStopsOfTheLine = QStringLiteral(",.!?;:");
    if (word.size() != 1 || word[0].unicode() >= 0x80 || word[0].isDigit() || word[0].isUpper())
        return false;
    return !kStopsOfTheLine.contains(word[0]);
}

QString withoutSpecksAmidIdeographs(const QString& text)
{
    QStringList words = text.split(' ', Qt::SkipEmptyParts);
    if (std::ranges::none_of(words, [](const QString& word) { return ideographCount(word) > 0; }))
        return text;
    const auto isSpeck = [&](qsizetype at) {
        if (!mayBeSpeck(words[at]))
            return false;
        // The nearest words that are no specks themselves, on either side.
        qsizetype before = at - 1;
        while (before >= 0 && mayBeSpeck(words[before]))
            --before;
        qsizetype after = at + 1;
        while (after < words.size() && mayBeSpeck(words[after]))
            ++after;
        // At an end of the line a letter may be its own, and a dash that leads it is a speaker's.
        const bool atAnEnd = before < 0 || after == words.size();
        if ((atAnEnd && words[at][0].isLetterOrNumber()) || (at == 0 && words[at] == "-"))
            return false;
        const auto isOfIdeographs = [&](qsizetype index) {
            return index < 0 || index == words.size() || ideographCount(words[index]) > 0;
        };
        return !(before < 0 && after == words.size()) && isOfIdeographs(before)
               && isOfIdeographs(after);
    };
    QStringList kept;
    for (qsizetype at = 0; at < words.size(); ++at) {
        if (!isSpeck(at))
            kept.append(words[at]);
    }
    return kept.join(' ');
}

// Between the characters of a Chinese line, its marks and its numbers, no space stands; Tesseract
// sets each narrow sign apart, the quotation marks and digits among them, and the pause of an
// ellipsis ("等一下 …… 我想想").
QString tidy(QString text)
{
    static const QRegularExpression gapInChinese(
        R"((?<=\p{Han}|[，。！？、：；…]|\p{Han}[“”‘’,.!?;:]) +(?=[\p{Han},.!?;:，。！？、：；…]|[“”‘’]\p{Han}))");
    text = withoutSpecksAmidIdeographs(text);
    static const std::array<std::pair<QRegularExpression, QString>, 5> kFullWidth{{
        {QRegularExpression(R"((?<=\p{Han}), *)"), "，"},
        {QRegularExpression(R"((?<=\p{Han})\? *)"), "？"},
        {QRegularExpression(R"((?<=\p{Han})! *)"), "！"},
        {QRegularExpression(R"((?<=\p{Han}); *)"), "；"},
        {QRegularExpression(R"((?<=\p{Han}): *)"), "："},
    }};
    static const QRegularExpression gapBesideNumber(
        R"((?<=\p{Han}) +(?=[0-9])|(?<=[0-9]) +(?=\p{Han}))");
    text.remove(gapInChinese);
    text.remove(gapBesideNumber);
    for (const auto& [narrow, wide] : kFullWidth)
        text.replace(narrow, wide);
    return text;
}

bool overlap(const OcrLine& a, const OcrLine& b)
{
    const double shared = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
    return 2 * shared > std::min(a.height, b.height);
}

// Where the English engine finds too little ink to trust in some words of a line, as those over a
// bright patch that hides their shadow, it reads the rest alone ("now." of "I get it now."), while
// the Chinese engine, which looks for its strokes otherwise, may read the whole line at its place.
// The English engine's words lie at one end of that reading, where the Chinese engine read them
// too, letter for letter if not mark for mark, and the other end holds the words it missed, as
// wide as their letters. The line is then the Chinese engine's words of that end followed or led
// by the English engine's own. The English engine may have read only a part of the word at its
// edge ("e morning" of "the morning"), which the Chinese engine's word stands for. Where the words
// of that end differ otherwise, the ends are not one.
std::optional<OcrLine> wholeLineOf(const OcrLine& part, const OcrLine& whole)
{
    // How far two ends may lie apart, and still be one, in the width of a sign of the whole line.
    constexpr double kEndsOff = 1.5;
    // The least share of the width of their signs that the missing words take.
    constexpr double kLeastMissingShare = 0.5;
    const QStringList partWords = part.text.split(' ', Qt::SkipEmptyParts);
    // The Chinese engine sets a mark after a word apart as a word of its own ("morning ,").
    QStringList wholeWords = whole.text.split(' ', Qt::SkipEmptyParts);
    wholeWords.removeIf([](const QString& word) {
        return std::ranges::none_of(word, [](QChar c) { return c.isLetterOrNumber(); });
    });
    if (!overlap(part, whole) || partWords.isEmpty() || wholeWords.size() <= partWords.size()
        || whole.text.isEmpty())
        return std::nullopt;
    const double sign = whole.width / double(whole.text.size());
    const double partRight = part.left + part.width;
    const double wholeRight = whole.left + whole.width;
    if (part.left < whole.left - kEndsOff * sign || partRight > wholeRight + kEndsOff * sign)
        return std::nullopt;
    const bool atTheRight = std::abs(partRight - wholeRight) <= kEndsOff * sign;
    const bool atTheLeft = std::abs(part.left - whole.left) <= kEndsOff * sign;
    if (atTheRight == atTheLeft)
        return std::nullopt;
    const qsizetype missingCount = wholeWords.size() - partWords.size();
    const QStringList missing =
        atTheRight ? wholeWords.first(missingCount) : wholeWords.last(missingCount);
    const auto lettersOf = [](const QStringList& words) {
        QString letters;
        for (const QChar c : words.join(QString()))
            if (c.isLetterOrNumber())
                letters.append(c.toLower());
        return letters;
    };
    const QStringList shared =
        atTheRight ? wholeWords.last(partWords.size()) : wholeWords.first(partWords.size());
    QStringList own = partWords;
    if (lettersOf(shared) != lettersOf(partWords)) {
        // All but the word at the edge read alike, and that word a part of the other's.
        const qsizetype edge = atTheRight ? 0 : own.size() - 1;
        QStringList others = own;
        QStringList othersOfWhole = shared;
        others.removeAt(edge);
        othersOfWhole.removeAt(edge);
        const QString edgeLetters = lettersOf({own[edge]});
        const QString wholeEdge = lettersOf({shared[edge]});
        const bool readInPart =
            !edgeLetters.isEmpty()
            && (atTheRight ? wholeEdge.endsWith(edgeLetters) : wholeEdge.startsWith(edgeLetters));
        if (!readInPart || lettersOf(others) != lettersOf(othersOfWhole))
            return std::nullopt;
        own[edge] = shared[edge];
    }
    const double gap = atTheRight ? part.left - whole.left : wholeRight - partRight;
    const bool wordsOfLetters = std::ranges::all_of(missing, [](const QString& word) {
        return std::ranges::any_of(word, [](QChar c) { return c.isLetter(); });
    });
    if (!wordsOfLetters || gap < kLeastMissingShare * sign * double(missing.join(' ').size()))
        return std::nullopt;
    OcrLine line = whole;
    line.text = (atTheRight ? missing + own : own + missing).join(' ');
    return line;
}

// Any engine makes letters of ideographs, but none makes ideographs of letters. And the Chinese
// ones read letters, if less well than the others. Where engines read a line at the same place,
// the line of the kind that goes first is kept. But an engine reads each line once: the lines it
// read of one kind are all kept, whatever their boxes share, for the box of the first of two lines
// set close may reach down over the second.
class LinesByKind {
public:
    void add(const OcrLine& line, qsizetype language, const QString& tag)
    {
        Read& kind = isChineseLine(line.text) ? chinese_
                     : tag.startsWith("zh")   ? lettersByChinese_
                                              : others_;
        kind.push_back({line, language});
    }

    // The lines kept, tidied, from the top down.
    OcrLines lines() const
    {
        struct Chosen {
            ReadLine read;
            const Read* kind;
        };
        const Read others = [&] {
            Read lines = others_;
            for (ReadLine& read : lines) {
                // A line the engine read in pieces, cut where its words lie far apart, holds the
                // rest of its words in the other pieces: completing each would repeat them.
                const auto isPieceBeside = [&](const ReadLine& other) {
                    return &other != &read && other.language == read.language
                           && overlap(other.line, read.line);
                };
                if (std::ranges::any_of(lines, isPieceBeside))
                    continue;
                for (const ReadLine& fuller : lettersByChinese_) {
                    if (const std::optional<OcrLine> whole = wholeLineOf(read.line, fuller.line)) {
                        read.line = *whole;
                        break;
                    }
                }
            }
            return lines;
        }();
        std::vector<Chosen> chosen;
        for (const Read* kind : {&chinese_, &others, &lettersByChinese_}) {
            for (const ReadLine& read : *kind) {
                const auto repeats = [&](const Chosen& other) {
                    return (other.kind != kind || other.read.language != read.language)
                           && overlap(other.read.line, read.line);
                };
                if (std::ranges::none_of(chosen, repeats))
                    chosen.push_back({read, kind});
            }
        }
        std::ranges::sort(chosen, {}, [](const Chosen& each) { return each.read.line.top; });
        OcrLines lines;
        for (const Chosen& each : chosen) {
            lines.push_back(each.read.line);
            lines.back().text = tidy(each.read.line.text);
        }
        return lines;
    }

    QString text() const
    {
        QStringList texts;
        for (const OcrLine& line : lines())
            texts.append(line.text);
        return texts.join('\n');
    }

private:
    struct ReadLine {
        OcrLine line;
        qsizetype language;  // the index of the engine that read it
    };
    using Read = std::vector<ReadLine>;

    Read chinese_;
    Read others_;
    Read lettersByChinese_;
};

// The lines of a subtitle stand one above another about one column, centred or set from one side,
// so each shares columns with the others. A line of a few signs above or below another that
// shares no column with it, and lies farther from the band's middle, is scenery that a median of
// frames made sure of, as the edge of a still patch of bars ("all" beside a reply of "Yes.").
// Beside a line at its height it may be a piece of that line, cut where its words lie far apart.
OcrLines withoutSignsAside(OcrLines lines)
{
    constexpr qsizetype kMostSignsAside = 3;
    const auto sharesColumns = [](const OcrLine& a, const OcrLine& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width;
    };
    const auto sharesRows = [](const OcrLine& a, const OcrLine& b) {
        return a.top < b.top + b.height && b.top < a.top + a.height;
    };
    const auto fromMiddle = [](const OcrLine& line) {
        return std::abs(line.left + line.width / 2 - 0.5);
    };
    const auto isAside = [&](const OcrLine& line) {
        return cue_texts::signsOf(line.text).size() <= kMostSignsAside
               && std::ranges::any_of(lines, [&](const OcrLine& other) {
                      return &other != &line && !sharesColumns(line, other)
                             && !sharesRows(line, other) && fromMiddle(other) < fromMiddle(line);
                  });
    };
    OcrLines kept;
    std::ranges::copy_if(lines, std::back_inserter(kept),
                         [&](const OcrLine& line) { return !isAside(line); });
    return kept;
}

template <class Recognize>
Result<BandText> readIn(const QStringList& languages, Recognize recognize)
{
    std::vector<Result<OcrLines>> read;
    for (const QString& language : languages) {
        read.push_back(recognize(language));
        if (!read.back())
            return Err(read.back().error());
    }
    return bandTextOf(languages, read);
}

}  // namespace

Result<BandText> bandTextOf(const QStringList& languages, const std::vector<Result<OcrLines>>& read)
{
    LinesByKind sure;
    LinesByKind unsure;
    for (qsizetype index = 0; index < languages.size(); ++index) {
        const Result<OcrLines>& lines = read[std::size_t(index)];
        if (!lines)
            return Err(lines.error());
        for (const OcrLine& line : *lines)
            (line.isUnsure ? unsure : sure).add(line, index, languages[index]);
    }
    // What one engine read surely is the subtitle, whatever another could not be sure of.
    BandText text{.lines = withoutSignsAside(sure.lines())};
    QStringList sureTexts;
    for (const OcrLine& line : text.lines)
        sureTexts.append(line.text);
    text.text = sureTexts.join('\n');
    if (text.text.isEmpty())
        text.unsure = unsure.text();
    std::ranges::copy(unsure.lines(), std::back_inserter(text.lines));
    return text;
}

Result<QString> readBitmap(const OcrBridgeClient& bridge, const PgsBitmapFrame& frame,
                           const QStringList& languages)
{
    return readIn(languages,
                  [&](const QString& tag) {
                      return bridge.recognizeRgba(frame.rgba, {frame.width, frame.height}, tag);
                  })
        .map(&BandText::text);
}

bool holdsWordsOfALanguage(const QString& text)
{
    return std::ranges::any_of(text.split('\n', Qt::SkipEmptyParts), [](const QString& line) {
        return sureLanguageOf(line).has_value();
    });
}

QStringList languagesShownBy(const QStringList& texts)
{
    constexpr int kStrayOneIn = 5;
    // One picture may catch a picture's walls in a shape that reads as a word.
    constexpr int kLeastPictures = 2;
    std::map<QString, int> pictures;
    std::map<QString, int> lines;
    int sureLines = 0;
    for (const QString& text : texts) {
        std::set<QString> shown;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            if (const std::optional<QString> language = sureLanguageOf(line)) {
                shown.insert(*language);
                ++lines[*language];
                ++sureLines;
            }
        }
        for (const QString& language : shown)
            ++pictures[language];
    }
    QStringList languages;
    for (const QString language : {"en", "zh"}) {
        if (pictures[language] >= kLeastPictures && kStrayOneIn * lines[language] > sureLines)
            languages.append(language);
    }
    return languages;
}

QStringList withoutStrayIdeographs(QStringList texts)
{
    // As in the pictures of a probe, a language is the track's where more than one sure line in
    // five is of it. The lines of ideographs of one cue count as one: over a picture strewn with
    // small bright shapes, as snow on pines, the engine reads a stack of four or five at once.
    constexpr int kStrayOneIn = 5;
    qsizetype withIdeographs = 0;
    qsizetype sure = 0;
    for (const QString& text : texts) {
        bool cueHoldsIdeographs = false;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            const bool holdsIdeographs = ideographCount(line) > 0;
            cueHoldsIdeographs = cueHoldsIdeographs || holdsIdeographs;
            sure += holdsIdeographs || sureLanguageOf(line).has_value();
        }
        withIdeographs += cueHoldsIdeographs;
    }
    if (withIdeographs == 0 || kStrayOneIn * withIdeographs > sure)
        return texts;
    // The English engine writes no ideograph: a line that holds one, among letters or not, is the
    // Chinese engine's reading of the picture where the English one read nothing surely.
    for (QString& text : texts) {
        QStringList lines = text.split('\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& line) { return ideographCount(line) > 0; });
        text = lines.join('\n');
    }
    return texts;
}

std::optional<QString> mainLanguageOf(const QStringList& texts, const QStringList& languages)
{
    qsizetype chinese = 0;
    qsizetype english = 0;
    for (const QString& line : texts.join('\n').split('\n', Qt::SkipEmptyParts)) {
        const std::optional<QString> language = sureLanguageOf(line);
        chinese += language == "zh";
        english += language == "en";
    }
    if (chinese + english == 0)
        return std::nullopt;
    const bool mostlyChinese = chinese > english;
    const auto found = std::ranges::find_if(languages, [&](const QString& language) {
        return language.startsWith("zh") == mostlyChinese;
    });
    return found == languages.end() ? languages.value(0) : *found;
}

bool isMostlyBilingual(const QStringList& texts)
{
    qsizetype sure = 0;
    qsizetype bilingual = 0;
    for (const QString& text : texts) {
        bool chinese = false;
        bool english = false;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            const std::optional<QString> language = sureLanguageOf(line);
            chinese = chinese || language == "zh";
            english = english || language == "en";
        }
        sure += chinese || english;
        bilingual += chinese && english;
    }
    return bilingual > 0 && 2 * bilingual >= sure;
}

QString trackLanguageOf(const QStringList& texts, const QStringList& languages)
{
    // A bilingual track is a Chinese one that shows the English too, however long its English
    // lines: the learner's Chinese subtitles, which a language code of both languages stands for.
    const auto chinese = std::ranges::find_if(
        languages, [](const QString& language) { return language.startsWith("zh"); });
    if (chinese != languages.end() && isMostlyBilingual(texts))
        return *chinese;
    return detectScriptLanguage(texts.join('\n'))
        .value_or(mainLanguageOf(texts, languages).value_or(languages.value(0)));
}

}  // namespace vl
