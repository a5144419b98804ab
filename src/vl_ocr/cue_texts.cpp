#include "vl_ocr/cue_texts.h"

#include "vl_core/cjk.h"
#include "vl_core/edit_distance.h"
#include "vl_ocr/cue_builder.h"

#include <QSet>

#include <algorithm>
#include <map>

namespace vl::cue_texts {
namespace {

// How far from its place in a line a letter may be read and still stand there: a sign or so, and
// more in a long line, whose letters a blend may shift further.
constexpr double kLeastPlaceSlack = 1;
constexpr double kPlaceSlackPerSign = 0.15;
// A stretch of a line cut inside a word, where it rises, fades or gives way, is read as letters
// of its own; of a single letter that tells little.
constexpr int kLeastCutLetters = 2;
// A word misread keeps two thirds of its letters or more in their order, while a word of its own
// seldom keeps so many of another's ("yes" of "let's").
constexpr double kLeastShareOfAMisreadWord = 2.0 / 3;
// A line read without its end keeps half its letters or more: a line of its own that begins as
// the next one does is seldom so long, unless it ends in a stop ("Wait" before "Wait for me.").
constexpr double kLeastShareOfALineWithoutAnEnd = 1.0 / 2;

// Where a sign of a subtitle stands: its line counted from the bottom, and how many signs from the
// middle of that line, for subtitles are centred and lines are stacked from the bottom; and how far
// from there it may be read and still stand there.
struct Place {
    qsizetype line;
    double place;
    double slack;
};

// Whether two signs read in two pictures stand in one place.
bool isAtPlaceOf(const Place& read, const Place& shown)
{
    return read.line == shown.line
           && std::abs(read.place - shown.place) <= std::max(read.slack, shown.slack);
}

// A letter or number of a subtitle, lower case, and where it stands.
struct PlacedLetter {
    QChar letter;
    Place at;
};

// Where a line is read twice, as a brief line is, each its own way, neither reading is nearer to
// the other: the clearer is the one with more of its letters and fewer specks read as marks
// ("别忘了带雨伴" rather than "别忘了 ”和雨伴", "Lock the gate tonight." rather than
// ".ock the ate toni ht."). A speck costs more than a letter, for the engine often reads a speck
// of the picture beside a line as a mark and a sign or two ("老师今天生病了 “三和"), and beside a
// line of ideographs as letters and numbers ("“44 伶天晚上一起吃饭吧。阅一和和").
constexpr int kLettersOfASpeck = 3;

bool isMarkOfAText(QChar c, bool startsALine)
{
    static const QString kMarks = QStringLiteral(".,!?;:'’，。！？、；：…");
    return c.isSpace() || kMarks.contains(c) || (startsALine && (c == '-' || c == u'—'));
}

// The letters of a reading, and the specks read as marks among them.
struct Clearness {
    int letters = 0;
    int specks = 0;
};

Clearness clearnessPartsOf(const QString& text)
{
    // Beside a line of ideographs, pieces of the picture are read as letters and numbers too.
    const bool isOfIdeographs = ideographCount(text) > 0;
    Clearness clearness;
    bool startsALine = true;
    for (const QChar c : text) {
        if (c.isLetterOrNumber() && (!isOfIdeographs || isIdeograph(c.unicode())))
            ++clearness.letters;
        else if (!isMarkOfAText(c, startsALine))
            ++clearness.specks;
        startsALine = c == '\n' || (startsALine && c.isSpace());
    }
    return clearness;
}

int clearnessOf(const QString& text)
{
    const Clearness clearness = clearnessPartsOf(text);
    return clearness.letters - kLettersOfASpeck * clearness.specks;
}

// A line of a subtitle, counted from the bottom, its middle, and how far from its place in it a
// sign may be read and still stand there.
struct PlacedLine {
    QString shown;
    qsizetype line;
    double middle;
    double slack;
};

std::vector<PlacedLine> placedLinesOf(const QString& text)
{
    std::vector<PlacedLine> placed;
    const QStringList lines = text.split('\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        const QString& shown = lines[line];
        placed.push_back({shown, lines.size() - 1 - line, double(shown.size() - 1) / 2,
                          kLeastPlaceSlack + kPlaceSlackPerSign * double(shown.size())});
    }
    return placed;
}

std::vector<PlacedLetter> placedLettersOf(const QString& text)
{
    std::vector<PlacedLetter> letters;
    for (const auto& [shown, line, middle, slack] : placedLinesOf(text)) {
        for (qsizetype at = 0; at < shown.size(); ++at) {
            if (shown[at].isLetterOrNumber())
                letters.push_back({shown[at].toLower(), {line, double(at) - middle, slack}});
        }
    }
    return letters;
}

bool standsAt(const PlacedLetter& read, const PlacedLetter& shown)
{
    return read.letter == shown.letter && isAtPlaceOf(read.at, shown.at);
}

// The letters and numbers of a text, lower case, where each stands in the text, and before each
// and after the last whether a word ends there: at a space, a stop or a line's end, but not at an
// apostrophe within a word. Ideographs are not set apart, so only a stop or a line's end divides
// them.
struct WordLetters {
    QString letters;
    std::vector<qsizetype> places;
    std::vector<bool> isWordEnd;
};

WordLetters wordLettersOf(const QString& text)
{
    WordLetters read;
    bool inWord = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (c.isLetterOrNumber()) {
            read.isWordEnd.push_back(!inWord);
            read.letters.append(c.toLower());
            read.places.push_back(at);
            inWord = true;
        } else if (!(inWord && (c == '\'' || c == u'\u2019'))) {
            inWord = false;
        }
    }
    read.isWordEnd.push_back(true);
    return read;
}

// A word of a line, in lower case, and where its middle stands.
struct PlacedWord {
    QString word;
    Place at;
};

std::vector<PlacedWord> placedWordsOf(const QString& text)
{
    std::vector<PlacedWord> words;
    for (const auto& [shown, line, middle, slack] : placedLinesOf(text)) {
        const WordLetters read = wordLettersOf(shown);
        for (qsizetype from = 0; from < read.letters.size();) {
            qsizetype to = from + 1;
            while (!read.isWordEnd[std::size_t(to)])
                ++to;
            const double place =
                double(read.places[std::size_t(from)] + read.places[std::size_t(to - 1)]) / 2
                - middle;
            words.push_back({read.letters.mid(from, to - from), {line, place, slack}});
            from = to;
        }
    }
    return words;
}

// Whether `read` is a piece of the word `shown`: the word itself, a stretch of it cut where a
// picture cut the line, or the word misread in a third of its letters or fewer, as a picture that
// shows it in part loses letters of it or reads them otherwise, but seldom adds one ("then" is no
// misreading of "the").
bool isPieceOfWord(const QString& read, const QString& shown)
{
    return shown.contains(read)
           || (read.size() <= shown.size()
               && double(sharedInOrder(lettersIn(read), lettersIn(shown)))
                      >= kLeastShareOfAMisreadWord * double(shown.size()));
}

// Whether `read` is a piece of `shown` where it stands.
bool isPieceOf(const PlacedWord& read, const PlacedWord& shown)
{
    return isAtPlaceOf(read.at, shown.at) && isPieceOfWord(read.word, shown.word);
}

}  // namespace

int distance(const QString& a, const QString& b)
{
    return a == b ? 0 : editDistances(a, b).back().back();
}

QString lettersOf(QString text)
{
    return text.removeIf([](QChar c) { return !c.isLetterOrNumber(); }).toLower();
}

QStringList lettersIn(const QString& text)
{
    QStringList letters;
    for (const QChar letter : lettersOf(text))
        letters.append(letter);
    return letters;
}

QStringList signsOf(const QString& text)
{
    QStringList signs;
    bool inWord = false;
    for (const QChar c : text) {
        const bool isApostrophe = c == '\'' || c == u'\u2019';
        if (isIdeograph(c.unicode())) {
            signs.append(c);
            inWord = false;
        } else if (c.isLetterOrNumber() || (inWord && isApostrophe)) {
            if (!inWord)
                signs.append(QString());
            signs.last().append(c.toLower());
            inWord = true;
        } else {
            inWord = false;
        }
    }
    return signs;
}

QStringList ideographsOf(const QString& text)
{
    QStringList signs = signsOf(text);
    signs.removeIf([](const QString& sign) { return !isIdeograph(sign.front().unicode()); });
    return signs;
}

int sharedInOrder(const QStringList& a, const QStringList& b)
{
    // What the signs of `a` so far share with each beginning of `b`.
    std::vector<int> shared(b.size() + 1);
    for (const QString& sign : a) {
        std::vector<int> next(b.size() + 1);
        for (qsizetype j = 0; j < b.size(); ++j)
            next[j + 1] = sign == b[j] ? shared[j] + 1 : std::max(shared[j + 1], next[j]);
        shared = std::move(next);
    }
    return shared.back();
}

QString consensusOf(const QStringList& texts)
{
    std::map<QString, int> votes;
    for (const QString& text : texts)
        ++votes[text];
    const auto dissent = [&](const auto& candidate) {
        int sum = 0;
        for (const auto& [text, count] : votes)
            sum += count * distance(candidate.first, text);
        return std::pair(sum, texts.size() == 2 ? -clearnessOf(candidate.first) : 0);
    };
    return std::ranges::min_element(votes, {}, dissent)->first;
}

bool isClearerThan(const QString& a, const QString& b)
{
    return clearnessOf(a) > clearnessOf(b);
}

bool isCleanerThan(const QString& a, const QString& b)
{
    const Clearness first = clearnessPartsOf(a);
    const Clearness second = clearnessPartsOf(b);
    return first.letters >= second.letters && first.specks < second.specks;
}

bool isEachReadOnce(const QStringList& texts)
{
    return QSet(texts.begin(), texts.end()).size() == texts.size();
}

// The text of a run. Over a picture that moves behind a line, every picture misreads other signs of
// it, and no reading is made twice, but most agree on each sign: where three readings or more have
// the consensus's length, each of its signs is the one that most of them read there. A reading made
// twice or more is surer than such a blend. Where the consensus reads the line without an end, as
// the pictures like one that lost it take its reading, a reading of the whole line, which reads as
// a line of its own, is its text, unless specks of the picture lengthen it: a picture where the
// line gives way to the next may add a sign of that one. Else its marks, and the pieces at its ends
// and between its words, are those that most readings show, for the cells of a moving picture
// beside a line are read in one picture or two, and each in its own place.
QString textOf(const QStringList& texts)
{
    QString text = consensusOf(texts);
    const auto isWhole = [&](const QString& reading) {
        return isReadWholeIn(text, reading) && readsAsALineOfItsOwnBeside(reading, reading);
    };
    if (const auto whole = std::ranges::find_if(texts, isWhole); whole != texts.end())
        return *whole;
    if (!isEachReadOnce(texts))
        return withSignsMostRead(text, texts);
    QStringList alike;
    for (const QString& reading : texts) {
        if (reading.size() == text.size())
            alike.append(reading);
    }
    if (alike.size() < 3)
        return withSignsMostRead(text, texts);
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at].isSurrogate())
            continue;
        std::map<QChar, int> votes;
        for (const QString& reading : alike)
            ++votes[reading[at]];
        const auto most =
            std::ranges::max_element(votes, {}, [](const auto& vote) { return vote.second; });
        if (!most->first.isSurrogate() && most->second > votes[text[at]])
            text[at] = most->first;
    }
    return withSignsMostRead(text, texts);
}

int blendedLetters(const QString& blend, const QString& first, const QString& second)
{
    const std::vector<PlacedLetter> read = placedLettersOf(blend);
    const std::vector<PlacedLetter> a = placedLettersOf(first);
    const std::vector<PlacedLetter> b = placedLettersOf(second);
    // What the letters of `read` so far share with each beginning of `a` and of `b`.
    const auto width = b.size() + 1;
    std::vector<int> shared((a.size() + 1) * width);
    for (const PlacedLetter& letter : read) {
        std::vector<int> next(shared.size());
        for (std::size_t j = 0; j <= a.size(); ++j) {
            for (std::size_t k = 0; k <= b.size(); ++k) {
                int& here = next[j * width + k];
                here = shared[j * width + k];
                if (j > 0)
                    here = std::max(
                        {here, next[(j - 1) * width + k],
                         standsAt(letter, a[j - 1]) ? shared[(j - 1) * width + k] + 1 : 0});
                if (k > 0)
                    here =
                        std::max({here, next[j * width + k - 1],
                                  standsAt(letter, b[k - 1]) ? shared[j * width + k - 1] + 1 : 0});
            }
        }
        shared = std::move(next);
    }
    return shared.back();
}

bool isMadeOfWordsOfItsOwn(const QString& text, const QString& first, const QString& second)
{
    // A number run into letters, or a speck read as a mark, is a piece of a picture; ideographs
    // stand without spaces between words, so their words tell nothing here.
    const bool hasSpecks = std::ranges::any_of(text, [](QChar c) {
        return c.isNumber() || !(c.isLetter() || c == '"' || isMarkOfAText(c, true));
    });
    if (hasSpecks || ideographCount(text) + ideographCount(first) + ideographCount(second) > 0)
        return false;
    const std::vector<PlacedWord> words = placedWordsOf(text);
    // Where a picture loses whole words of a line, the engine reads those left with a single space
    // between them, so they no longer stand where the line has them ("he go" as "Then let's go."
    // rises), nor in their row where it loses a row of two: words that are each a piece of a word
    // of one of the lines, in its order, are that line's wherever they stand.
    const auto arePiecesInOrderOf = [&](const std::vector<PlacedWord>& line) {
        auto at = line.begin();
        for (const PlacedWord& read : words) {
            at = std::ranges::find_if(at, line.end(), [&](const PlacedWord& word) {
                return isPieceOfWord(read.word, word.word);
            });
            if (at == line.end())
                return false;
            ++at;
        }
        return true;
    };
    std::vector<PlacedWord> shown = placedWordsOf(first);
    std::vector<PlacedWord> next = placedWordsOf(second);
    if (words.size() > 1 && (arePiecesInOrderOf(shown) || arePiecesInOrderOf(next)))
        return false;
    std::ranges::copy(next, std::back_inserter(shown));
    // A word of a single letter tells little, and only "a" and "I" stand alone; words of two
    // letters alone tell little more, for the pieces of a rising line read so too ("re AS"),
    // while a reply holds a word of three letters or more ("yes.", "no way").
    bool holdsALongerWord = false;
    for (const PlacedWord& read : words) {
        if (read.word.size() == 1 && read.word != u"a" && read.word != u"i")
            return false;
        if (std::ranges::any_of(shown, std::bind_front(isPieceOf, read)))
            return false;
        holdsALongerWord = holdsALongerWord || read.word.size() > 2;
    }
    return holdsALongerWord;
}

bool isInOrderIn(const QString& part, const QString& whole)
{
    qsizetype at = 0;
    for (const QChar letter : part) {
        at = whole.indexOf(letter, at) + 1;
        if (at == 0)
            return false;
    }
    return true;
}

bool isReplyInTwoLanguages(const QString& text)
{
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    const auto isOfIdeographs = [](const QString& line) {
        return ideographCount(line) > 0 && std::ranges::none_of(line, [](QChar c) {
                   return c.isLetterOrNumber() && !isIdeograph(c.unicode());
               });
    };
    const auto ofIdeographs = std::ranges::count_if(lines, isOfIdeographs);
    return lines.size() >= 2 && ofIdeographs == 1
           && std::ranges::all_of(lines, [&](const QString& line) {
                  return isOfIdeographs(line) || readsAsALineOfItsOwn(line);
              });
}

bool readsAsALineOfItsOwn(const QString& text)
{
    static const QString kStops = QStringLiteral(".!?…");
    const QString read = text.trimmed();
    const auto first = std::ranges::find_if(read, [](QChar c) { return c.isLetterOrNumber(); });
    return first != read.end() && (first->isUpper() || first->isNumber() || *first == u'l')
           && kStops.contains(read.back());
}

bool beginsAsALine(const QString& text)
{
    static const QString kSmallLikeCapitals = QStringLiteral("cosvwxz");
    const QString read = text.trimmed();
    const auto first = std::ranges::find_if(read, [](QChar c) { return c.isLetterOrNumber(); });
    if (first == read.end())
        return false;
    if (first->isNumber())
        return first + 1 == read.end() || !(first + 1)->isLetter();
    const QStringView before(read.begin(), first);
    return first->isUpper() || *first == u'l' || kSmallLikeCapitals.contains(*first)
           || before.contains(QStringLiteral("...")) || before.contains(u'…');
}

bool carriesOnALine(const QString& text)
{
    static const QString kDashes = QStringLiteral("-–—");
    const QString read = text.trimmed();
    const auto first = std::ranges::find_if(read, [](QChar c) { return c.isLetterOrNumber(); });
    if (first == read.end() || !first->isLetter())
        return false;
    const QStringView before(read.begin(), first);
    // The engine may read an ellipsis in two of its dots.
    const bool isEllipsis =
        before == u"…"
        || (before.size() >= 2 && std::ranges::all_of(before, [](QChar c) { return c == u'.'; }));
    return isEllipsis || (before.size() == 2 && kDashes.contains(before[0]) && before[1] == u' ');
}

bool beginsWithACapitalOfItsOwn(const QString& text, const QString& line)
{
    // What a sentence holds between its words: a speaker's dash, an ellipsis, quotes, a song's
    // note.
    static const QString kMarksOfASentence = QStringLiteral("-–—…'\"‘’“”«»‹›♪.,!?");
    const auto first = std::ranges::find_if(text, [](QChar c) { return c.isLetterOrNumber(); });
    // An I may be the engine's reading of an l.
    if (first == text.end() || !first->isUpper() || *first == u'I' || line.contains(*first))
        return false;
    if (!std::ranges::all_of(signsOf(text), [](const QString& word) {
            return std::ranges::all_of(word, [](QChar c) { return c.isLetter(); });
        }))
        return false;
    return std::ranges::none_of(text.split(' ', Qt::SkipEmptyParts), [](const QString& piece) {
        return std::ranges::none_of(piece, [](QChar c) { return c.isLetterOrNumber(); })
               && !std::ranges::all_of(piece,
                                       [](QChar c) { return kMarksOfASentence.contains(c); });
    });
}

namespace {

// A stop that ends a line of letters or of ideographs.
bool isStop(QChar c)
{
    static const QString kStops = QStringLiteral(".!?…。！？");
    return kStops.contains(c);
}

}  // namespace

bool readsAsALineOfItsOwnBeside(const QString& text, const QString& line)
{
    const QString read = text.trimmed();
    return ideographCount(line) > 0 ? !read.isEmpty() && isStop(read.back())
                                    : readsAsALineOfItsOwn(read);
}

bool isReplyWithin(const QString& part, const QString& whole)
{
    const QString letters = lettersOf(part);
    const WordLetters shown = wordLettersOf(whole);
    if (letters.isEmpty() || letters.size() >= shown.letters.size()
        || !readsAsALineOfItsOwnBeside(part, whole))
        return false;
    const QChar first = *std::ranges::find_if(part, [](QChar c) { return c.isLetterOrNumber(); });
    // Whether the line has the stretch that begins at `at` with the part's first letter as it is
    // written and a stop after it, however the engine read the spaces and marks between.
    const auto isHeldAsWritten = [&](qsizetype at) {
        const auto end = std::size_t(at + letters.size());
        const qsizetype from = shown.places[end - 1] + 1;
        const qsizetype to = end < shown.places.size() ? shown.places[end] : whole.size();
        return whole[shown.places[std::size_t(at)]] == first
               && std::ranges::any_of(whole.mid(from, to - from), isStop);
    };
    // Ideographs stand without spaces, so a reply of them may be any stretch of the line; one of
    // letters is made of whole words ("Ve." is a piece of "Leave it to me.").
    const bool isOfIdeographs = ideographCount(letters) > 0;
    bool isReply = false;
    for (qsizetype at = shown.letters.indexOf(letters); at >= 0;
         at = shown.letters.indexOf(letters, at + 1)) {
        if (isHeldAsWritten(at))
            return false;
        isReply = isReply || isOfIdeographs
                  || (shown.isWordEnd[std::size_t(at)]
                      && shown.isWordEnd[std::size_t(at + letters.size())]);
    }
    return isReply;
}

bool isReadWholeIn(const QString& part, const QString& whole)
{
    if (part.contains('\n') || whole.contains('\n') || readsAsALineOfItsOwnBeside(part, whole))
        return false;
    const QString letters = lettersOf(part);
    const QString all = lettersOf(whole);
    return letters.size() < all.size()
           && double(letters.size()) >= kLeastShareOfALineWithoutAnEnd * double(all.size())
           && (isSameSubtitle(letters, all.left(letters.size()))
               || isSameSubtitle(letters, all.right(letters.size())))
           && clearnessPartsOf(whole).specks <= clearnessPartsOf(part).specks;
}

// Whether `part` is a stretch of `whole` that begins or ends inside one of its words, with no
// stop on that side: the stretch of a line that a picture shows is cut where the picture cuts it,
// while a line of its own is of whole words and ends in a stop, as "No!" does beside "Nobody", or
// begins with the mark of a sentence carried on, which no cut makes ("...no" beside "nobody").
bool isCutStretchOf(const QString& part, const QString& whole)
{
    const QString letters = lettersOf(part);
    const WordLetters shown = wordLettersOf(whole);
    if (letters.size() < kLeastCutLetters || letters.size() >= shown.letters.size()
        || isReplyWithin(part, whole))
        return false;
    const QString read = part.trimmed();
    if (carriesOnALine(read))
        return false;
    const bool mayBeginCut = read.front().isLetterOrNumber();
    const bool mayEndCut = read.back().isLetterOrNumber();
    for (qsizetype at = shown.letters.indexOf(letters); at >= 0;
         at = shown.letters.indexOf(letters, at + 1)) {
        if ((mayBeginCut && !shown.isWordEnd[std::size_t(at)])
            || (mayEndCut && !shown.isWordEnd[std::size_t(at + letters.size())]))
            return true;
    }
    return false;
}

}  // namespace vl::cue_texts
