/*
 * Turns the lexicon and vocabulary files into tables and looks up the phoneme ids of a text's
 * words. parse checks the lexicon's ids against the model's classes once, so that lookup can hand
 * them out without checking again.
 */
#include "vl_phoneme_onnx/phoneme_lexicon.h"

#include "vl_core/json.h"

namespace vl {
namespace {

bool isWeakForm(const QString& word)
{
    static const QStringList kWeakForms =
        QString(
            "a an the to of and or but for from at in on as is are was were be been am can could "
            "would should will do does did have has had you your he him her his she we us our they "
            "them their that than some there it its not")
            .split(' ');
    return kWeakForms.contains(word);
}

bool isClass(std::int64_t id)
{
    return id >= 0 && id < PhonemeLogits::kClasses;
}

// Empty pieces are dropped, but one bad piece voids the list: "3,,7" gives {3, 7} and "3,x" gives
// nothing. An empty list is valid and has no ids.
std::optional<std::vector<int>> parseIds(QStringView list)
{
    std::vector<int> ids;
    for (const QStringView piece : list.tokenize(u',', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        ids.push_back(piece.toInt(&isNumber));
        if (!isNumber || !isClass(ids.back()))
            return std::nullopt;
    }
    return ids;
}

}  // namespace

Result<PhonemeLexicon> PhonemeLexicon::parse(const QByteArray& lexiconText,
                                             const QByteArray& vocabText)
{
    const Json vocabulary = parseJson(vocabText);
    if (!vocabulary.is_object())
        return Err(ParseFailure("vocab.json 不是对象"));
    PhonemeLexicon lexicon;
    lexicon.symbols_.resize(PhonemeLogits::kClasses);
    for (const auto& [symbol, value] : vocabulary.items()) {
        // An id outside the classes is ignored here, while in the lexicon it fails the parse.
        // Classes without a symbol keep an empty string.
        if (const auto id = jsonInteger(value); id && isClass(*id))
            lexicon.symbols_[*id] = QString::fromStdString(symbol);
    }

    const QString text = QString::fromUtf8(lexiconText).replace('\r', '\n');
    for (const QStringView line : text.tokenize(u'\n')) {
        const qsizetype tab = line.indexOf(u'\t');
        // Skips a line with no tab (-1) or no word before it (0), including the blank one that
        // "\r\n" leaves.
        if (tab < 1)
            continue;
        auto ids = parseIds(line.sliced(tab + 1));
        if (!ids)
            return Err(ParseFailure("发音词典含有无效的音素编号：" + line.toString()));
        if (!ids->empty())
            lexicon.pronunciations_[line.first(tab).toString()] = std::move(*ids);
    }
    return lexicon;
}

LexiconLookup PhonemeLexicon::lookup(const QStringList& words, WeakForms weakForms) const
{
    LexiconLookup found;
    for (const QString& word : words) {
        const bool skipped = weakForms == WeakForms::Skip && isWeakForm(word);
        const std::vector<int> ids = skipped ? std::vector<int>() : pronunciations_.value(word);
        found.phonemeIds.insert(found.phonemeIds.end(), ids.begin(), ids.end());
        // A skipped or unknown word still gets a count, 0, so that counts and words stay in step:
        // "the cat" under Skip gives {0, 3} if "cat" has three ids.
        found.wordPhonemeCounts.push_back(int(ids.size()));
    }
    return found;
}

}  // namespace vl
