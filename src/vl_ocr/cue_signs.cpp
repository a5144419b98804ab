#include "vl_core/edit_distance.h"
#include "vl_ocr/cue_builder.h"
#include "vl_ocr/cue_texts.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace vl::cue_texts {
namespace {

// Two readings that differ make no majority: the clearer of them is taken, as for a brief line.
constexpr std::size_t kFewestVotesOnASign = 3;

// What one reading shows against the text: at each of its signs, the sign read there, or none; and
// before each of them, and after the last, what it reads that the text lacks.
struct Aligned {
    std::vector<std::optional<QChar>> at;
    QStringList before;
};

// `reading` set against `text` along the fewest edits between them, a sign read otherwise taken
// before a sign lost, and that before a sign added.
Aligned alignedTo(const QString& text, const QString& reading)
{
    const auto table = editDistances(text, reading);
    Aligned aligned{std::vector<std::optional<QChar>>(std::size_t(text.size())),
                    QStringList(text.size() + 1)};
    qsizetype i = text.size();
    qsizetype j = reading.size();
    while (i > 0 || j > 0) {
        const int here = table[std::size_t(i)][std::size_t(j)];
        if (i > 0 && j > 0
            && here
                   == table[std::size_t(i - 1)][std::size_t(j - 1)]
                          + (text[i - 1] == reading[j - 1] ? 0 : 1)) {
            aligned.at[std::size_t(i - 1)] = reading[j - 1];
            --i;
            --j;
        } else if (i > 0 && here == table[std::size_t(i - 1)][std::size_t(j)] + 1) {
            --i;
        } else {
            aligned.before[i].prepend(reading[j - 1]);
            --j;
        }
    }
    return aligned;
}

bool isLetter(QChar c)
{
    return c.isLetterOrNumber();
}

bool holdsLetters(const QString& text)
{
    return std::ranges::any_of(text, isLetter);
}

// Of what each reading shows, what more than half of them do, if anything does.
template <typename Shown>
std::optional<Shown> shownByMost(const std::vector<Shown>& shown)
{
    std::map<Shown, int> votes;
    for (const Shown& one : shown)
        ++votes[one];
    for (const auto& [one, count] : votes) {
        if (2 * count > std::ssize(shown))
            return one;
    }
    return std::nullopt;
}

// A mark, or a speck of the picture read as one: neither a letter nor a space.
bool isSign(QChar c)
{
    return !c.isLetterOrNumber() && !c.isSpace();
}

bool isApostrophe(QChar c)
{
    return c == '\'' || c == u'’';
}

// Whether `word` may hold an apostrophe before its letter at `after`: English sets one between
// letters in a contraction or a possessive ("I'd", "isn't", "we'll", "Anna's", "ma'am") and after
// a word's first letter ("O'Brien", "c'mon", "o'clock", "y'all"). Amid a word otherwise ("ca'n"),
// or between ideographs, it is a speck.
bool isEnglishApostropheAmid(const QString& word, qsizetype after)
{
    static const QStringList kEndings{"s", "t", "d", "m", "ll", "re", "ve", "am"};
    const bool isLatin = std::ranges::all_of(
        word, [](QChar c) { return isApostrophe(c) || (c.isLetter() && c.unicode() < 0x250); });
    static const QRegularExpression kApostrophes("['’]");
    const QString before = word.left(after).remove(kApostrophes);
    return isLatin && (kEndings.contains(word.mid(after).toLower()) || before.size() == 1);
}

// Whether an apostrophe between the letters at `left` and `right` of `text` is the line's own,
// where `showing` readings read it there: so thin a mark fades in pictures whose letters hold, so
// it stays where two readings or more show it, as many as read its word letter for letter without
// it at least. A reading that misread a letter of the word ("J'd" for "I'd", "Iv" for "I've") tells
// nothing of it, and a speck read as one in a single reading is outvoted.
bool isApostropheBetweenLetters(const QString& text, const std::vector<Aligned>& aligned,
                                std::size_t left, std::size_t right, int showing)
{
    const auto isOfWord = [&](std::size_t at) {
        return isLetter(text[qsizetype(at)]) || isApostrophe(text[qsizetype(at)]);
    };
    if (showing < 2 || right >= std::size_t(text.size()) || !isLetter(text[qsizetype(left)])
        || !isLetter(text[qsizetype(right)]))
        return false;
    std::size_t first = left;
    while (first > 0 && isOfWord(first - 1))
        --first;
    std::size_t last = right;
    while (last + 1 < std::size_t(text.size()) && isOfWord(last + 1))
        ++last;
    if (!isEnglishApostropheAmid(text.mid(qsizetype(first), qsizetype(last - first + 1)),
                                 qsizetype(right - first)))
        return false;
    const auto readsTheWordWithoutIt = [&](const Aligned& one) {
        for (std::size_t at = first; at <= last; ++at) {
            const bool isBetween = at > left && at < right;
            if ((isBetween ? one.at[at].has_value()
                           : one.at[at] != std::optional(text[qsizetype(at)]))
                || (at > first && !one.before[qsizetype(at)].isEmpty()))
                return false;
        }
        return true;
    };
    return showing >= std::ranges::count_if(aligned, readsTheWordWithoutIt);
}

// What most readings add before the sign at `at` of `text` that the text lacks: marks alone, such
// as the apostrophe or the stop that the chosen reading lost. Readings that add marks there may
// read them each their own way; the one most read is taken. An apostrophe between two letters
// needs fewer (`isApostropheBetweenLetters`).
std::optional<QString> addedByMost(const QString& text, const std::vector<Aligned>& aligned,
                                   std::size_t at)
{
    std::map<QString, int> added;
    int adding = 0;
    for (const Aligned& one : aligned) {
        const QString& before = one.before[qsizetype(at)];
        if (before.isEmpty() || holdsLetters(before) || before.contains('\n'))
            continue;
        ++adding;
        ++added[before];
    }
    if (added.empty())
        return std::nullopt;
    const auto most =
        std::ranges::max_element(added, {}, [](const auto& one) { return one.second; });
    if (2 * adding > std::ssize(aligned))
        return most->first;
    if (at > 0 && most->first.size() == 1 && isApostrophe(most->first.front())
        && isApostropheBetweenLetters(text, aligned, at - 1, at, most->second))
        return most->first;
    return std::nullopt;
}

// The sign that stands at `at` of `text`, a mark, where more than half the readings show a mark
// there, the one most of those show; where more than half show a space, a space, as a cell read in
// a word space without spaces beside it ("Did'anyone") stands where the others read the space;
// where more than half show no mark, nothing, but for an apostrophe between two letters that
// enough show (`isApostropheBetweenLetters`); else the mark. A mark read otherwise, a comma for a
// stop, is still the line's own.
std::optional<QChar> signShownByMost(const QString& text, const std::vector<Aligned>& aligned,
                                     std::size_t at)
{
    const QChar shown = text[qsizetype(at)];
    std::map<QChar, int> signs;
    int marked = 0;
    int spaced = 0;
    for (const Aligned& one : aligned) {
        if (const auto read = one.at[at]; read && isSign(*read)) {
            ++marked;
            ++signs[*read];
        } else if (read && read->isSpace()) {
            ++spaced;
        }
    }
    const auto readings = std::ssize(aligned);
    if (2 * marked > readings) {
        const auto most =
            std::ranges::max_element(signs, {}, [](const auto& one) { return one.second; });
        return most->second > signs[shown] ? most->first : shown;
    }
    if (2 * spaced > readings)
        return QChar(' ');
    const int apostrophes = signs['\''] + signs[u'’'];
    if (isApostrophe(shown) && at > 0
        && isApostropheBetweenLetters(text, aligned, at - 1, at + 1, apostrophes))
        return shown;
    if (2 * (readings - marked) > readings)
        return std::nullopt;
    return shown;
}

// Where in `text` each piece between spaces and line ends lies: the piece of each sign.
std::vector<qsizetype> piecesOf(const QString& text)
{
    std::vector<qsizetype> pieces;
    qsizetype piece = 0;
    for (const QChar c : text) {
        if (c.isSpace())
            ++piece;
        pieces.push_back(piece);
    }
    return pieces;
}

// An ellipsis is one mark however a picture reads it, three stops, two or the sign of its own
// ("Wait...", "Wait..", "Wait…"; "……" and "…"), so each is voted on as one sign; where the line
// keeps it, it is written as the chosen reading writes it.
constexpr QChar kEllipsis = u'\u2026';

const QRegularExpression& ellipses()
{
    static const QRegularExpression ellipsis(QStringLiteral("\\.{2,}|\u2026+"));
    return ellipsis;
}

QString withEllipsesAsOneSign(QString text)
{
    return text.replace(ellipses(), QString(kEllipsis));
}

QStringList ellipsesIn(const QString& text)
{
    QStringList forms;
    for (const QRegularExpressionMatch& match : ellipses().globalMatch(text))
        forms.append(match.captured());
    return forms;
}

// How the ellipses of `text` are written: as the chosen reading writes its own, in turn; one it
// lacks, as most readings write theirs.
QStringList formsOfEllipses(const QString& text, const QStringList& readings)
{
    QStringList forms = ellipsesIn(text);
    if (forms.isEmpty()) {
        std::map<QString, int> written;
        for (const QString& reading : readings) {
            for (const QString& form : ellipsesIn(reading))
                ++written[form];
        }
        if (!written.empty())
            forms.append(std::ranges::max_element(written, {}, [](const auto& one) {
                             return one.second;
                         })->first);
    }
    return forms;
}

QString withEllipsesWrittenAs(const QString& text, const QStringList& forms)
{
    QString written;
    qsizetype next = 0;
    for (const QChar c : text) {
        if (c == kEllipsis && !forms.isEmpty())
            written += forms[std::min(next++, forms.size() - 1)];
        else
            written += c;
    }
    return written;
}

QString signsMostReadIn(const QString& text, const QStringList& readings)
{
    // Only readings of the line's words vote: one that lost a row of it, or read another line,
    // tells nothing of its signs.
    std::vector<Aligned> aligned;
    for (const QString& reading : readings) {
        if (reading.count('\n') == text.count('\n') && isSameSubtitle(reading, text))
            aligned.push_back(alignedTo(text, reading));
    }
    if (aligned.size() < kFewestVotesOnASign)
        return text;
    const auto signs = std::size_t(text.size());
    // What most readings show at each sign.
    std::vector<std::optional<std::optional<QChar>>> mostAt(signs);
    for (std::size_t at = 0; at < signs; ++at) {
        std::vector<std::optional<QChar>> shown;
        for (const Aligned& one : aligned)
            shown.push_back(one.at[at]);
        mostAt[at] = shownByMost(shown);
    }
    // A letter that most readings lose goes only with the whole piece it stands in, as a cell of
    // the picture read as a letter beside a line does; one read otherwise is left to the vote on
    // letters.
    const std::vector<qsizetype> pieces = piecesOf(text);
    const auto isLostByMost = [&](std::size_t at) {
        return mostAt[at] && !mostAt[at]->has_value();
    };
    const auto isPieceLostByMost = [&](qsizetype piece) {
        for (std::size_t at = 0; at < signs; ++at) {
            if (pieces[at] == piece && !text[qsizetype(at)].isSpace() && !isLostByMost(at))
                return false;
        }
        return true;
    };
    QString kept;
    for (std::size_t at = 0; at <= signs; ++at) {
        if (const auto added = addedByMost(text, aligned, at))
            kept += *added;
        if (at == signs)
            break;
        const QChar shown = text[qsizetype(at)];
        const auto& most = mostAt[at];
        if (shown == '\n') {
            kept += shown;
        } else if (isSign(shown)) {
            if (const auto sign = signShownByMost(text, aligned, at))
                kept += *sign;
        } else if (!most || (*most && (isLetter(**most) || **most == '\n'))) {
            kept += shown;  // a letter read otherwise is for the vote on letters
        } else if (*most) {
            kept += **most;  // a mark or a space where the chosen reading has a letter or a space
        } else if (!isLetter(shown) || !isPieceLostByMost(pieces[at])) {
            kept += shown;  // a space goes only as the pieces beside it do
        }
    }
    static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
    QStringList lines = kept.split('\n');
    for (QString& line : lines)
        line = line.replace(spaces, QStringLiteral(" ")).trimmed();
    return lines.join('\n');
}

}  // namespace

QString withSignsMostRead(const QString& text, const QStringList& readings)
{
    QStringList folded;
    for (const QString& reading : readings)
        folded.append(withEllipsesAsOneSign(reading));
    return withEllipsesWrittenAs(signsMostReadIn(withEllipsesAsOneSign(text), folded),
                                 formsOfEllipses(text, readings));
}

}  // namespace vl::cue_texts
