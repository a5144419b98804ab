/*
 * Turns the event lines of a script into cues. The reader walks the prepared lines, tracks whether
 * it stands inside [Events], and lets each usable Format line replace the column layout for the
 * events below it. Each Dialogue line is then split by the layout in force and ends as a cue, as a
 * counted skip, or, if it only draws shapes, as nothing at all. The two free queries on columns
 * and style names walk the script by themselves and share no state with the reader.
 */
#include "vl_subtitle_core/text/ass_parser.h"

#include "vl_subtitle_core/subtitle_clock.h"
#include "vl_subtitle_core/text/cue_collector.h"
#include "vl_subtitle_core/text/plain_text.h"

#include <QRegularExpression>
#include <QStringTokenizer>

namespace vl {
namespace {

constexpr QStringView kFormatPrefix = u"format:";
constexpr QStringView kDialoguePrefix = u"dialogue:";
constexpr QStringView kStylePrefix = u"style:";
constexpr QStringView kDefaultFormat =
    u"layer,start,end,style,name,marginl,marginr,marginv,effect,text";

// Where the fields that matter stand in a Dialogue line.
struct Columns {
    qsizetype count;
    qsizetype start;
    qsizetype end;
    qsizetype text;
    qsizetype name;  // -1 when there is none
};

// Finds columns by name, trimmed and regardless of case; of a repeated name the last one counts.
// The default format gives count 10, start 1, end 2, name 4 and text 9. Without a start, an end or
// a text there is no layout, so a caller keeps what it had.
std::optional<Columns> columnsOf(QStringView format)
{
    QStringList names;
    for (const QStringView name : qTokenize(format, u','))
        names.append(name.trimmed().toString().toLower());
    const Columns columns{.count = names.size(),
                          .start = names.lastIndexOf(u"start"),
                          .end = names.lastIndexOf(u"end"),
                          .text = names.lastIndexOf(u"text"),
                          .name = names.lastIndexOf(u"name")};
    if (columns.start < 0 || columns.end < 0 || columns.text < 0)
        return std::nullopt;
    return columns;
}

// At most `count` fields; the last takes the rest, commas included.
QList<QStringView> splitFields(QStringView line, qsizetype count)
{
    QList<QStringView> fields;
    // Stops one field short of `count`, so that commas in the last field survive: "a,b,c,d" with a
    // count of 3 gives "a", "b" and "c,d". A line with too few commas gives fewer fields, which
    // the caller has to check.
    for (qsizetype comma; fields.size() < count - 1 && (comma = line.indexOf(u',')) >= 0;) {
        fields.append(line.first(comma));
        line = line.sliced(comma + 1);
    }
    fields.append(line);
    return fields;
}

std::optional<std::int64_t> integerOf(QStringView text)
{
    bool ok = false;
    const std::int64_t value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// Needs exactly three parts between colons: "0:01:02.50" becomes 0 hours, 1 minute, 2 seconds and
// the fraction text "50".
std::optional<Duration> timeOf(QStringView field)
{
    const QList<QStringView> pieces = field.trimmed().split(u':');
    if (pieces.size() != 3)
        return std::nullopt;
    const QList<QStringView> secondsAndFraction = pieces[2].split(u'.');
    const auto hours = integerOf(pieces[0]);
    const auto minutes = integerOf(pieces[1]);
    const auto seconds = integerOf(secondsAndFraction.front());
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    // `value(1)` gives an empty view when the seconds have no point, where an index would run past
    // the list.
    return clockTime({.hours = *hours,
                      .minutes = *minutes,
                      .seconds = *seconds,
                      .fraction = clockFraction(secondsAndFraction.value(1))});
}

struct Words {
    QString text;
    bool drew = false;  // whether drawing mode left anything out
};

// What an event says: the text outside its override blocks, less the shapes that drawing mode
// ("{\p1}" and above, until "{\p0}") draws, which are vector commands such as "m 0 0 l 10 0".
Words wordsOf(QStringView raw)
{
    // A digit must follow the "p" directly, so tags such as \pos(10,20) do not switch drawing
    // mode.
    static const QRegularExpression kDrawingScale(R"(\\p([0-9]+))");
    Words words;
    bool drawing = false;
    for (qsizetype at = 0;;) {
        const qsizetype open = raw.indexOf(u'{', at);
        const qsizetype close = open < 0 ? -1 : raw.indexOf(u'}', open);
        // Without a closing brace the rest of the text is taken whole, an unclosed "{" included:
        // "a{\i1}b{c" says "ab{c".
        const QStringView between = raw.sliced(at, (close < 0 ? raw.size() : open) - at);
        if (!drawing)
            words.text += between;
        words.drew = words.drew || (drawing && !between.isEmpty());
        if (close < 0)
            return words;
        // The last scale in a block wins, and a block without one leaves the mode as it was. From
        // "{\p1}m 0 0{\p0}Hi" only "Hi" remains, and `drew` is set.
        for (const QRegularExpressionMatch& scale :
             kDrawingScale.globalMatch(raw.sliced(open, close - open))) {
            // Looks for a digit other than zero instead of converting the number, so its length
            // cannot make it overflow.
            drawing = std::ranges::any_of(scale.capturedView(1), [](QChar c) { return c != u'0'; });
        }
        at = close + 1;
    }
}

QString plainTextOf(QString words)
{
    // Normalizing comes last because it drops the empty lines that doubled breaks leave:
    // "Hi\N\Nyou" becomes two lines, not three.
    return normalizePlainText(words.replace("\\N", "\n").replace("\\n", "\n").replace("\\h", " "));
}

void readDialogue(QStringView line, const Columns& columns, CueCollector& collector)
{
    const QList<QStringView> fields = splitFields(line, columns.count);
    // The column positions all lie below `columns.count`, so from here on they are valid indexes
    // into `fields`.
    if (fields.size() < columns.count)
        return collector.skip();
    const auto start = timeOf(fields[columns.start]);
    const auto end = timeOf(fields[columns.end]);
    // An event must last longer than zero and have a text field that is not blank; otherwise it is
    // counted as skipped.
    if (!start || !end || *start >= *end || fields[columns.text].trimmed().isEmpty())
        return collector.skip();
    // The raw text keeps its override blocks and escapes; only the plain text loses them.
    const QString raw = fields[columns.text].toString();
    Words words = wordsOf(raw);
    QString plain = plainTextOf(std::move(words.text));
    // Returns without counting a skip, since the event is well formed. An event with both a
    // drawing and words is still added.
    if (words.drew && plain.isEmpty())
        return;  // a sign or a mask, with nothing to read
    // The name column may be -1; `value` then answers with an empty view, which becomes an absent
    // actor.
    const QStringView name = fields.value(columns.name).trimmed();
    collector.add({.start = *start,
                   .end = *end,
                   .rawText = raw,
                   .plainText = std::move(plain),
                   .actor = name.isEmpty() ? std::nullopt : std::optional(name.toString())});
}

// Accepts only a Format line that yields a layout, the same test by which the reader decides
// whether to replace its own.
bool isFormatLine(QStringView line)
{
    return line.startsWith(kFormatPrefix, Qt::CaseInsensitive)
           && columnsOf(line.sliced(kFormatPrefix.size()));
}

}  // namespace

QStringList assEventColumns(const QString& script)
{
    QStringList columns;
    bool inEvents = false;
    // The tokenizer takes over the temporary string, so the views into it stay valid for the whole
    // loop.
    for (const QStringView untrimmed : qTokenize(prepareSubtitleText(script), u'\n')) {
        const QStringView line = untrimmed.trimmed();
        if (line.startsWith(u'['))
            inEvents = line.compare(u"[events]", Qt::CaseInsensitive) == 0;
        else if (inEvents && isFormatLine(line))
            columns = line.sliced(kFormatPrefix.size()).toString().split(u',');
    }
    for (QString& column : columns)
        column = column.trimmed();
    return columns;
}

QSet<QString> assStyleNames(const QString& script)
{
    QSet<QString> names;
    for (const QStringView untrimmed : qTokenize(prepareSubtitleText(script), u'\n')) {
        const QStringView line = untrimmed.trimmed();
        // Looks at every line, whatever its section. The name is what stands before the first
        // comma: "Style: *Default,Arial" gives "default".
        if (line.startsWith(kStylePrefix, Qt::CaseInsensitive))
            names.insert(assStyleKey(line.sliced(kStylePrefix.size()).split(u',').front()));
    }
    return names;
}

QString assStyleKey(QStringView name)
{
    name = name.trimmed();
    // Removes a single asterisk, and only after trimming, so that one behind a blank is found too.
    if (name.startsWith(u'*'))
        name = name.sliced(1);
    return name.toString().toLower();
}

Result<SubtitleParseReport> AssParser::parse(const QString& text, const QString& trackId) const
{
    const QString prepared = prepareSubtitleText(text);
    CueCollector collector;
    // Events that come before any usable Format line are read by this layout. The dereference
    // holds because the default format names all the required columns.
    Columns columns = *columnsOf(kDefaultFormat);
    bool inEvents = false;
    for (const QStringView untrimmed : qTokenize(prepared, u'\n')) {
        const QStringView line = untrimmed.trimmed();
        // Any section header switches reading on or off, so events under a later, second [Events]
        // are read as well.
        if (line.startsWith(u'['))
            inEvents = line.compare(u"[events]", Qt::CaseInsensitive) == 0;
        else if (inEvents && line.startsWith(kFormatPrefix, Qt::CaseInsensitive))
            columns = columnsOf(line.sliced(kFormatPrefix.size())).value_or(columns);
        else if (inEvents && line.startsWith(kDialoguePrefix, Qt::CaseInsensitive))
            readDialogue(line.sliced(kDialoguePrefix.size()), columns, collector);
    }
    return std::move(collector).finish(trackId,
                                       {"ASS 解析失败：没有可用的 Dialogue", " 条异常行）"});
}

}  // namespace vl
