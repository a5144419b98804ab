// How much of film dialogue the English pack covers, and what a look-up costs.
#include "support/bench.h"
#include "vl_async/worker.h"
#include "vl_core/cjk.h"
#include "vl_core/json.h"
#include "vl_dictionary/offline_dictionary.h"
#include "vl_language/english_lemma_resolver.h"
#include "vl_platform/files.h"
#include "vl_platform/folders.h"

#include <QTemporaryDir>

using namespace vl;

namespace {

struct Word {
    LookupQuery query;
    double count;
};

// SUBTLEX cuts contractions at the apostrophe, whereas our tokens keep them whole.
QString asToken(const QString& word)
{
    // These stems match in any case and keep their own: "Don" becomes "Don't". "can" and "won" are
    // not listed and pass through unchanged.
    static const QStringList negations =
        QString("don didn doesn isn wasn aren weren hasn hadn haven "
                "ain couldn wouldn shouldn mustn needn")
            .split(' ');
    static const QHash<QString, QString> endings{{"s", "it's"}, {"t", "don't"},   {"m", "I'm"},
                                                 {"d", "I'd"},  {"re", "you're"}, {"ll", "I'll"},
                                                 {"ve", "I've"}};
    return negations.contains(word.toLower()) ? word + "'t" : endings.value(word, word);
}

// The lemma candidates are worked out here, before any timing, so the loops in main measure
// look-ups alone.
std::vector<Word> subtitleWords()
{
    std::vector<Word> words;
    for (const Json& row :
         parseJson(readFile(programFolder() + "/../bench/subtlex.json").value())) {
        const QString token = asToken(jsonText(row, "word").value());
        words.push_back(
            {{EnglishLemmaResolver().candidates(token)}, jsonNumber(row, "count").value()});
    }
    return words;
}

// Weighs each word by its count: 900 of a covered word and 100 of an uncovered one give 90. A
// failed look-up counts as uncovered, and only the first translation of each sense is examined.
double coveragePercent(const DictionaryProvider& dictionary, const std::vector<Word>& words)
{
    const auto isChinese = [](const Sense& sense) {
        return containsCjk(sense.translations.value(0));
    };
    double covered = 0;
    double all = 0;
    for (const auto& [query, count] : words) {
        all += count;
        if (std::ranges::any_of(dictionary.lookup(query).value_or(Senses()), isChinese))
            covered += count;
    }
    return 100 * covered / all;
}

}  // namespace

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    const QTemporaryDir folder;
    const QString path = DictionaryInstaller::install(folder.path(), englishPack()).value();
    const auto dictionary = OfflineDictionaryProvider::open(path).value();
    // Opens the same file that the dictionary reads, so both sides of the comparison search the
    // same entries.
    sqlite::Connection bare(path, sqlite::Connection::Mode::ReadOnly);
    const std::vector<Word> words = subtitleWords();

    const auto lookUpAll = [&] {
        for (const Word& word : words)
            dictionary->lookup(word.query);
    };
    const auto selectAll = [&] {
        // One SELECT runs for each candidate key, even when an earlier key of the word has already
        // matched.
        for (const Word& word : words) {
            for (const QString& key : word.query.candidates)
                bare.execute("SELECT * FROM entries WHERE word_lower = ? LIMIT 1", key);
        }
    };

    // Both in this process, by turns.
    const auto [ours, bareSelects] = bench::pairedSecondsOf(lookUpAll, selectAll);
    // Turns the seconds of a pass over all the words into microseconds for one. With 50,000 words
    // the factor is 20, so a pass of 0.5 s comes to 10 µs a word.
    const double microsecondsPerWord = 1e6 / static_cast<double>(words.size());
    bench::Report report;
    report.atLeast("subtitle tokens with a Chinese sense", {coveragePercent(*dictionary, words)},
                   99, "%");
    // Both sides are scaled by the same factor, so the limit of 5 applies to the whole passes just
    // as well.
    report.ratioAtMost({.what = "look-up",
                        .unit = "µs",
                        .ours = ours.scaled(microsecondsPerWord),
                        .referenceName = "a bare SELECT per key",
                        .reference = bareSelects.scaled(microsecondsPerWord)},
                       5);
    return report.exitCode();
}
