/*
 * Looks words up in a read-only SQLite file and answers their readings, and gives word frequencies
 * from the same file to the segmenter. A lookup turns the query's candidates into an ordered list
 * of keys and stops at the first key that has readings. The total of all frequencies is read once,
 * while the provider is built. SQLite errors are caught in the public operations that query here
 * and become a failure or an empty answer.
 */
#include "vl_dictionary/zh_dictionary.h"

#include "vl_core/json.h"
#include "vl_core/lookup_text.h"
#include "vl_core/unicode.h"
#include "vl_dictionary/dictionary_file.h"

namespace vl {
namespace {

constexpr int kEnoughKeys = 12;

QStringList keysOf(const LookupQuery& query)
{
    QStringList keys;
    // Each candidate gives its spaced form first, then the form without spaces, and duplicates are
    // dropped. The limit is tested between candidates, so eleven keys can still grow to thirteen.
    for (const QString& candidate : query.candidates.mid(0, LookupQuery::kMaxCandidates)) {
        const QString spaced = trimPunctuation(normalizeLookupText(candidate));
        for (const QString& key : {spaced, QString(spaced).remove(' ')}) {
            if (!key.isEmpty() && !keys.contains(key))
                keys += key;
        }
        if (keys.size() >= kEnoughKeys)
            break;
    }
    return keys;
}

std::int64_t readSegmentTotal(sqlite::Connection& file)
{
    try {
        // A missing or non-numeric entry converts to 0 and falls through to the sum over the
        // table. The result is at least 1 on every path, also when the query fails, so a file
        // without usable counts can still be opened for lookups.
        if (const auto stated = metaValue(file, "segment_total").value_or("").toLongLong();
            stated > 0)
            return stated;
        const auto sum = file.queryOne("SELECT SUM(freq) AS total FROM words",
                                       sqlite::column<std::int64_t>("total"));
        return std::max<std::int64_t>(sum.value_or(1), 1);
    } catch (const sqlite::Error&) {
        return 1;
    }
}

}  // namespace

// segmentTotal_ is read through file_, so file_ must stay declared before it in the class.
ChineseDictionaryProvider::ChineseDictionaryProvider(const QString& path)
    : file_(path, sqlite::Connection::Mode::ReadOnly), segmentTotal_(readSegmentTotal(file_))
{}

Result<std::shared_ptr<ChineseDictionaryProvider>>
ChineseDictionaryProvider::open(const QString& path)
{
    try {
        // The constructor is private, so std::make_shared could not call it. It throws when SQLite
        // cannot open the file, which is why it runs inside the try.
        std::shared_ptr<ChineseDictionaryProvider> provider(new ChineseDictionaryProvider(path));
        if (!hasVersion(provider->file_))
            return Err(DictionaryFailure("离线中文词库缺少版本信息"));
        return provider;
    } catch (const sqlite::Error& error) {
        return Err(DictionaryFailure("离线中文词库打开失败", error.what()));
    }
}

Result<Senses> ChineseDictionaryProvider::lookup(const LookupQuery& query) const
{
    const QStringList keys = keysOf(query);
    if (keys.isEmpty())
        return Err(DictionaryFailure("没有可查询的词形"));
    try {
        for (const QString& key : keys) {
            if (Senses senses = readingsOf(key); !senses.empty())
                return senses;
        }
    } catch (const sqlite::Error& error) {
        return Err(DictionaryFailure("离线中文查词失败", error.what()));
    }
    return Err(DictionaryFailure("离线中文词库未收录「" + query.primaryCandidate() + "」"));
}

int ChineseDictionaryProvider::entryCount() const
{
    return countEntries(file_).value_or(chinesePack().entryCount);
}

// Words that the table lacks have no entry in the answer. A query that fails midway answers
// nothing at all, not the counts gathered so far.
WordCounts ChineseDictionaryProvider::frequencies(const QSet<QString>& words) const
{
    // The words travel as one JSON array, so one prepared statement serves any number of them.
    Json list = Json::array();
    for (const QString& word : words)
        list.push_back(word);
    WordCounts counts;
    const auto take = [&](const sqlite::Row& row) {
        counts.insert(row.get<QString>("word"), row.get<std::int64_t>("freq"));
    };
    try {
        file_.forEach("SELECT word, freq FROM words WHERE word IN (SELECT value FROM json_each(?))",
                      take, toJsonText(list));
    } catch (const sqlite::Error&) {
        return {};
    }
    return counts;
}

Senses ChineseDictionaryProvider::readingsOf(const QString& key) const
{
    Senses senses;
    const auto take = [&](const sqlite::Row& row) {
        const QString definitions = trimWhiteSpace(textOf(row, "defs"));
        const QString pinyin = trimWhiteSpace(textOf(row, "pinyin"));
        Sense sense{.headword = key,
                    .phonetic = pinyin.isEmpty() ? std::nullopt : std::optional(pinyin),
                    .translations = definitions.split('\n')};
        // Rows without definitions and repeated senses are dropped after the query's limit of four
        // rows has been applied, so fewer than four senses may come back.
        if (!definitions.isEmpty() && std::ranges::count(senses, sense) == 0)
            senses.push_back(std::move(sense));
    };
    // A pack lists a word's readings commonest first.
    file_.forEach("SELECT pinyin, defs FROM entries WHERE simp = ?1 OR trad = ?1 "
                  "ORDER BY rowid LIMIT 4",
                  take, key);
    return senses;
}

Future<Result<InstalledChineseDictionary>>
installAndOpenChineseDictionary(const QString& assetsDirectory)
{
    return installAndOpen<ChineseDictionaryProvider>(assetsDirectory, chinesePack());
}

}  // namespace vl
