/*
 * Proposes base forms in two ways: a table of irregular forms, and suffix rules for words that the
 * table lacks. candidates() normalises the word and tries the table; a hit gives the lemma and
 * then the word, a miss gives the word and then the guesses of regularBases(). The order carries
 * the preference, and EnglishTokenizer takes the first as its lemma.
 */
#include "vl_language/english_lemma_resolver.h"

#include "vl_core/lookup_text.h"
#include "vl_core/unicode.h"

#include <QHash>

namespace vl {
namespace {

struct Irregular {
    const char* lemma;
    const char* forms;  // a lemma among its own forms is kept from the suffix rules
};

// Forms are parted by exactly one space, also where a literal runs on to the next line, or two
// would fuse. They are compared with the result of normalizeLookupText(), so each must be spelt as
// that function leaves it.
constexpr Irregular kIrregulars[] = {
    {"be", "am is are was were been being isn't aren't wasn't weren't ain't "
           "i'm you're we're they're he's she's it's that's"},
    {"have", "has had having haven't hasn't hadn't i've"},
    {"do", "does did done doing don't doesn't didn't"},
    {"go", "went gone going goes"},
    {"can", "can can't"},
    {"could", "could couldn't"},
    {"will", "will won't i'll"},
    {"would", "would wouldn't i'd"},
    {"shall", "shall"},
    {"should", "should shouldn't"},
    {"may", "may"},
    {"might", "might"},
    {"must", "must"},
    {"get", "got gotten getting"},
    {"make", "made making"},
    {"take", "took taken taking"},
    {"come", "came coming"},
    {"see", "saw seen seeing"},
    {"know", "knew known knowing"},
    {"give", "gave given giving"},
    {"find", "found finding"},
    {"think", "thought thinking"},
    {"tell", "told telling"},
    {"become", "became becoming"},
    {"leave", "left leaving"},
    {"feel", "felt feeling"},
    {"bring", "brought bringing"},
    {"begin", "began begun beginning"},
    {"keep", "kept keeping"},
    {"hold", "held holding"},
    {"write", "wrote written writing"},
    {"stand", "stood standing"},
    {"hear", "heard hearing"},
    {"mean", "meant meaning"},
    {"meet", "met meeting"},
    {"run", "ran running runs"},
    {"pay", "paid paying"},
    {"sit", "sat sitting"},
    {"speak", "spoke spoken speaking"},
    {"lead", "led leading"},
    {"grow", "grew grown growing"},
    {"lose", "lost losing"},
    {"fall", "fell fallen falling"},
    {"send", "sent sending"},
    {"build", "built building"},
    {"understand", "understood understanding"},
    {"draw", "drew drawn drawing"},
    {"break", "broke broken breaking"},
    {"spend", "spent spending"},
    {"drive", "drove driven driving"},
    {"buy", "bought buying"},
    {"wear", "wore worn wearing"},
    {"choose", "chose chosen choosing"},
    {"eat", "ate eaten eating"},
    {"drink", "drank drunk drinking"},
    {"sing", "sang sung singing"},
    {"swim", "swam swum swimming"},
    {"throw", "threw thrown throwing"},
    {"win", "won winning"},
    {"put", "put putting"},
    {"cut", "cut cutting"},
    {"read", "read reading"},
    {"child", "children"},
    {"foot", "feet"},
    {"tooth", "teeth"},
    {"man", "men"},
    {"woman", "women"},
    {"person", "people"},
    {"mouse", "mice"},
    {"goose", "geese"},
    {"life", "lives"},
    {"knife", "knives"},
    {"wife", "wives"},
    {"half", "halves"},
    {"good", "better best"},
    {"bad", "worse worst"},
    {"far", "farther further furthest"},
    {"let", "let's"},
};

QHash<QString, QString> makeLemmaTable()
{
    // Inverts the list, so that "went" finds "go". A form given under two lemmas would keep the
    // later one, as insert() overwrites.
    QHash<QString, QString> table;
    for (const auto& [lemma, forms] : kIrregulars) {
        for (const QString& form : QString(forms).split(' '))
            table.insert(form, lemma);
    }
    return table;
}

bool endsWithDoubledConsonant(const QString& stem)
{
    // The stem "stopp" of "stopped" qualifies; "agree" of "agreeing" does not, since its doubled
    // letter is a vowel.
    return stem.size() >= 2 && stem.back() == stem[stem.size() - 2]
           && isAsciiLetter(stem.back().unicode()) && !QStringView(u"aeiou").contains(stem.back());
}

// What may have stood before "ing" or "ed": walk, hope, stop.
QStringList verbsOf(const QString& stem)
{
    // The stem "stopp" gives stopp, stoppe and stop; for "hoping", hop comes before hope.
    QStringList verbs{stem, stem + 'e'};
    if (endsWithDoubledConsonant(stem))
        verbs += stem.chopped(1);
    return verbs;
}

QStringList regularBases(const QString& key)
{
    // The length bound keeps short words whole: "king" has 4 letters, not more than 4, so it does
    // not lose its "ing".
    const auto endsWith = [&](QStringView suffix, int longerThan = 0) {
        return key.size() > longerThan && key.endsWith(suffix);
    };
    // The rules do not exclude each other: "studies" gives study, studi and studie, in that order.
    QStringList bases;
    if (endsWith(u"'s"))
        bases += key.chopped(2);
    if (endsWith(u"s'"))
        bases += key.chopped(1);
    if (endsWith(u"n't"))
        bases += key.chopped(3);
    // "ties" is too short for this rule, and gets tie from the last one instead.
    if (endsWith(u"ies", 4))
        bases += key.chopped(3) + 'y';
    if (endsWith(u"ing", 4))
        bases += verbsOf(key.chopped(3));
    if (endsWith(u"ed", 3))
        bases += verbsOf(key.chopped(2));
    if (endsWith(u"ly", 4))
        bases += key.chopped(2);
    if (endsWith(u"es", 3))
        bases += key.chopped(2);
    // A final "ss" is no ending, so "class" keeps its last letter.
    if (endsWith(u"s", 2) && !endsWith(u"ss"))
        bases += key.chopped(1);
    return bases;
}

}  // namespace

QStringList EnglishLemmaResolver::candidates(const QString& word) const
{
    // Built at the first call and shared by all later ones.
    static const QHash<QString, QString> lemmas = makeLemmaTable();
    const QString key = normalizeLookupText(trimPunctuation(word));
    const auto lemma = lemmas.find(key);
    const QStringList forms =
        lemma != lemmas.end() ? QStringList{*lemma, key} : QStringList{key} + regularBases(key);

    QStringList distinct;
    // Drops repeats and blanks while the first place counts: "can" is its own lemma and would come
    // twice, and an empty key would leave an empty entry.
    for (const QString& form : forms) {
        const QString candidate = form.trimmed();
        if (!candidate.isEmpty() && !distinct.contains(candidate))
            distinct += candidate;
    }
    return distinct;
}

}  // namespace vl
