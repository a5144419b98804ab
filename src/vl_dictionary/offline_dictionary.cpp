/*
 * Looks English words up in a read-only SQLite file. A look-up reduces the candidates to distinct
 * keys, tries each against phrases, entries and inflected forms in that order, and merges the
 * senses by headword. Providers are made through open(), which checks the version; there and in
 * lookup(), database errors become failures instead of exceptions.
 */
#include "vl_dictionary/offline_dictionary.h"

#include "vl_core/lookup_text.h"
#include "vl_core/unicode.h"
#include "vl_dictionary/dictionary_file.h"

namespace vl {
namespace {

constexpr int kMaxLines = 10;

QString bareWord(QStringView word)
{
    return trimmedTo(word, [](char32_t c) { return isAsciiLetter(c) || isAsciiDigit(c); });
}

QStringList keysOf(const LookupQuery& query)
{
    QStringList keys;
    for (const QString& candidate : query.candidates.mid(0, LookupQuery::kMaxCandidates)) {
        const QString key = bareWord(normalizeLookupText(candidate));
        // Several candidates can normalize to one key; the first keeps its place and the database
        // is asked once.
        if (!key.isEmpty() && !keys.contains(key))
            keys += key;
    }
    return keys;
}

// Bares each word separately. One made only of punctuation becomes empty, and simplified() closes
// the gap: "rock & roll" gives "rock roll".
QString phraseKeyOf(const QString& key)
{
    QStringList words;
    for (const QString& word : key.split(' '))
        words += bareWord(word);
    return words.join(' ').simplified();
}

enum class IndentedLine { StandsAlone, Continues };

QStringList linesOf(QString field, IndentedLine indented)
{
    // Fields may spell a line break as a backslash and a letter. A "\r\n" spelled so yields an
    // empty piece, which is skipped below.
    if (field.contains('\\'))
        field.replace("\\n", "\n").replace("\\r", "\n");
    QStringList lines;
    for (const QStringView piece : QStringView(field).tokenize(u'\n')) {
        const QString line = trimWhiteSpace(piece);
        if (line.isEmpty())
            continue;
        // An indented piece belongs to the line before it, so a wrapped definition stays one item.
        // The first piece has nothing to join and starts a line.
        if (indented == IndentedLine::Continues && piece.front().isSpace() && !lines.isEmpty())
            lines.last() += ' ' + line;
        else
            lines += line;
        // Stops as soon as the last allowed line is begun, so nothing is joined to that one.
        if (lines.size() == kMaxLines)
            break;
    }
    return lines;
}

Sense glossedSense(const sqlite::Row& row, std::string_view headwordColumn)
{
    return {.headword = textOf(row, headwordColumn),
            .translations = linesOf(textOf(row, "translation"), IndentedLine::StandsAlone),
            .definitions = linesOf(textOf(row, "definition"), IndentedLine::Continues)};
}

Sense phraseSense(const sqlite::Row& row)
{
    return glossedSense(row, "phrase");
}

Sense entrySense(const sqlite::Row& row)
{
    Sense sense = glossedSense(row, "word");
    sense.phonetic = row.optional<QString>("phonetic");
    sense.partOfSpeech = row.optional<QString>("pos");
    // " CET4 gk cet4" becomes "cet4", "gk".
    sense.examTags = textOf(row, "tags").simplified().toLower().split(' ', Qt::SkipEmptyParts);
    sense.examTags.removeDuplicates();
    return sense;
}

Sense baseFormSense(const sqlite::Row& row)
{
    Sense sense = entrySense(row);
    sense.fromInflection = true;
    return sense;
}

}  // namespace

// The member order matters: file_ must be open before the query that sets hasPhrases_. A file
// without a "phrases" table is accepted and simply never asked for phrases.
OfflineDictionaryProvider::OfflineDictionaryProvider(const QString& path)
    : file_(path, sqlite::Connection::Mode::ReadOnly),
      hasPhrases_(file_.queryOne(
          "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'phrases' LIMIT 1",
          sqlite::column<QString>("name")))
{}

Result<std::shared_ptr<OfflineDictionaryProvider>>
OfflineDictionaryProvider::open(const QString& path)
{
    try {
        // The constructor is private, which rules out make_shared. It throws when its query fails,
        // hence the try around it.
        std::shared_ptr<OfflineDictionaryProvider> provider(new OfflineDictionaryProvider(path));
        if (!hasVersion(provider->file_))
            return Err(DictionaryFailure("离线词库缺少版本信息"));
        return provider;
    } catch (const sqlite::Error& error) {
        return Err(DictionaryFailure("离线词库打开失败", error.what()));
    }
}

Result<Senses> OfflineDictionaryProvider::lookup(const LookupQuery& query) const
{
    const QStringList keys = keysOf(query);
    if (keys.isEmpty())
        return Err(DictionaryFailure("没有可查询的词形"));
    Senses senses;
    try {
        for (const QString& key : keys) {
            Senses found = sensesOf(key);
            // "ice-cream" without a match is tried again as "ice cream", which can then also match
            // a phrase.
            if (found.empty() && key.contains('-'))
                found = sensesOf(QString(key).replace('-', ' '));
            appendNewHeadwords(senses, std::move(found));
        }
    } catch (const sqlite::Error& error) {
        // An error at any key discards the senses found for earlier ones.
        return Err(DictionaryFailure("离线查词失败", error.what()));
    }
    if (senses.empty())
        return Err(DictionaryFailure("离线词库未收录「" + query.primaryCandidate() + "」"));
    return senses;
}

int OfflineDictionaryProvider::entryCount() const
{
    // Falls back on the figure shipped with the pack, 401575, when counting fails.
    return countEntries(file_).value_or(englishPack().entryCount);
}

// Each step runs only if the one before found nothing, so an entry of its own hides the base forms
// of a word.
Senses OfflineDictionaryProvider::sensesOf(const QString& key) const
{
    Senses senses;
    if (hasPhrases_ && key.contains(' ')) {
        // Only this query uses the phrase key; the two below take the key as it is.
        senses = file_.query(
            "SELECT phrase, translation, definition FROM phrases WHERE phrase_lower = ? LIMIT 1",
            phraseSense, phraseKeyOf(key));
    }
    if (senses.empty())
        senses = file_.query("SELECT * FROM entries WHERE word_lower = ? LIMIT 1", entrySense, key);
    if (senses.empty()) {
        // One form can belong to several entries, so up to three base forms are answered, marked
        // as reached by inflection.
        senses = file_.query("SELECT e.* FROM forms f JOIN entries e ON e.word_lower = f.entry_key "
                             "WHERE f.form = ? LIMIT 3",
                             baseFormSense, key);
    }
    return senses;
}

Future<Result<InstalledDictionary>> installAndOpenDictionary(const QString& assetsDirectory)
{
    return installAndOpen<OfflineDictionaryProvider>(assetsDirectory, englishPack());
}

}  // namespace vl
