/*
 * Reads blocks of an optional index line, a timing line and text. The prepared text is cut into
 * pieces at blank lines, each piece is read into a collector of its own, and the collectors are
 * joined in text order before the report is finished. Within a piece, lines gather in a block
 * until a blank line or the next cue's timing closes it.
 */
#include "vl_subtitle_core/text/srt_parser.h"

#include "vl_subtitle_core/text/cue_collector.h"
#include "vl_subtitle_core/text/plain_text.h"

#include <QStringTokenizer>

#include <future>

namespace vl {
namespace {

// A long text is read in pieces side by side, each ending after a blank line, where no block is
// open: the pieces then hold the same blocks, in the same order, as one reading finds.
constexpr qsizetype kPieceLength = 1 << 18;  // characters
constexpr qsizetype kMostPieces = 8;

bool isIndexLine(QStringView line)
{
    const QStringView number = line.trimmed();
    bool ok = false;
    // Only whether the number parses matters; its value is dropped, so gaps and duplicates do no
    // harm. "12" and "0x1F" pass, while a number too large for 64 bits does not.
    std::ignore = number.toLongLong(&ok, number.startsWith(u"0x") ? 16 : 10);
    return ok;
}

QString plainTextOf(const QString& raw)
{
    // Pieces are read on several threads, and each thread gets its own pattern.
    static thread_local const QRegularExpression kLineBreakTag(
        R"(<br\s*+/?>)",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);

    QString text = removeSpans(raw, u"{", u'}');
    // Looking for the tag regardless of case is slow, and most lines have no tag at all.
    if (text.contains(u'<') && text.contains(u"<br", Qt::CaseInsensitive))
        text.replace(kLineBreakTag, "\n");
    // Has to come after the line break tags are replaced, or they would vanish here and join two
    // lines.
    text = removeSpans(text, u"<", u'>');
    if (text.contains(u'&')) {
        // Entities are decoded once the tags are gone, so "&lt;i&gt;" stays visible as "<i>".
        text.replace("&nbsp;", " ").replace("&lt;", "<").replace("&gt;", ">");
        // "&amp;" goes last: "&amp;lt;" must end as "&lt;", not be decoded twice into "<".
        text.replace("&quot;", "\"").replace("&#39;", "'").replace("&amp;", "&");
    }
    return normalizePlainText(text);
}

std::optional<CueTiming> timingOf(QStringView line)
{
    static thread_local const QRegularExpression kTiming =
        timingPattern("([0-9]{1,3}):([0-9]{2}):([0-9]{2})[,.]([0-9]{1,3})");
    // The plain search for the arrow spares most lines the costlier pattern match.
    return line.contains(u"-->") ? findTiming(kTiming, line) : std::nullopt;
}

void readBlock(std::span<const QStringView> lines, CueCollector& collector)
{
    if (lines.empty())
        return;
    if (isIndexLine(lines.front()))
        lines = lines.subspan(1);
    // A cue needs a timing and at least one line below it, so a lone number or a timing without
    // text counts as skipped.
    const auto timing = lines.size() > 1 ? timingOf(lines.front()) : std::nullopt;
    if (!timing)
        return collector.skip();
    const QString raw = joinedLines(lines.subspan(1));
    collector.add({.start = timing->start,
                   .end = timing->end,
                   .rawText = raw,
                   .plainText = plainTextOf(raw)});
}

bool isBlank(QStringView line)
{
    return line.trimmed().isEmpty();
}

std::size_t timingLineOf(std::span<const QStringView> block)
{
    return !block.empty() && isIndexLine(block.front()) ? 1 : 0;
}

// Some tools leave out the blank line between cues: a timing line below a cue's timing starts the
// next cue, with the index line just above it.
bool startsNextCue(std::span<const QStringView> block, QStringView line)
{
    // The size test keeps the index below in range, also for an empty block. Both lines must be
    // timings, so the first timing after an index line does not split its own block.
    const std::size_t timingLine = timingLineOf(block);
    return block.size() > timingLine && timingOf(line) && timingOf(block[timingLine]);
}

void readBlocks(QStringView text, CueCollector& collector)
{
    std::vector<QStringView> block;
    for (const QStringView line : qTokenize(text, u'\n')) {
        if (isBlank(line)) {
            readBlock(block, collector);
            block.clear();
        } else if (startsNextCue(block, line)) {
            // With "1", a timing, "Hi", "2" and then a new timing, the "2" moves to the next
            // block. It must stand below the current timing, and a number that ends a cue's text
            // directly above a timing is taken for an index too.
            const bool indexAbove =
                block.size() > timingLineOf(block) + 1 && isIndexLine(block.back());
            const QStringView index = block.back();
            if (indexAbove)
                block.pop_back();
            readBlock(block, collector);
            block.clear();
            if (indexAbove)
                block.push_back(index);
            block.push_back(line);
        } else {
            block.push_back(line);
        }
    }
    // The last block may end with the text instead of a blank line.
    readBlock(block, collector);
}

// Where the first blank line that starts at or after `from` ends.
qsizetype afterBlankLine(QStringView text, qsizetype from)
{
    for (qsizetype start = from; start < text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        if (isBlank(text.sliced(start, end - start)))
            return std::min(end + 1, text.size());
        start = end + 1;
    }
    return text.size();
}

std::vector<QStringView> piecesOf(QStringView text)
{
    // Texts below 524288 characters stay whole. One of 1000000 gives 3 pieces, with cuts sought
    // from offsets 333333 and 666666.
    const qsizetype count = std::clamp<qsizetype>(text.size() / kPieceLength, 1, kMostPieces);
    std::vector<QStringView> pieces;
    qsizetype begin = 0;
    for (qsizetype piece = 1; piece < count && begin < text.size(); ++piece) {
        const qsizetype lineStart = text.indexOf(u'\n', text.size() * piece / count);
        // True when no line feed is left (-1) or when the previous piece already reached beyond
        // this cut; the last piece then takes the rest.
        if (lineStart < begin)
            break;
        // The search starts at a full line, as the blank tail of a cut line would otherwise pass
        // for a blank line.
        const qsizetype end = afterBlankLine(text, lineStart + 1);
        pieces.push_back(text.sliced(begin, end - begin));
        begin = end;
    }
    pieces.push_back(text.sliced(begin));
    return pieces;
}

}  // namespace

Result<SubtitleParseReport> SrtParser::parse(const QString& text, const QString& trackId) const
{
    const QString prepared = prepareSubtitleText(text);
    const std::vector<QStringView> pieces = piecesOf(prepared);
    // Sized before any task starts: each task writes to its own element, and the vector must not
    // move meanwhile.
    std::vector<CueCollector> found(pieces.size());
    std::vector<std::future<void>> others;
    for (std::size_t piece = 1; piece < pieces.size(); ++piece) {
        others.push_back(std::async(std::launch::async,
                                    [&, piece] { readBlocks(pieces[piece], found[piece]); }));
    }
    // The calling thread reads the first piece itself, so a short text starts no other thread.
    readBlocks(pieces.front(), found.front());
    // Waits for every task before the results are joined, and passes on an exception thrown in
    // one.
    for (std::future<void>& other : others)
        other.get();
    CueCollector collector = CueCollector::joined(std::move(found));
    return std::move(collector).finish(trackId, {"SRT 解析失败：没有可用的字幕块", " 个异常块）"});
}

}  // namespace vl
