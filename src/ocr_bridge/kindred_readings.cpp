#include "ocr_bridge/ocr_engine.h"
#include "ocr_bridge/writings.h"
#include "vl_core/cjk.h"
#include "vl_platform/ocr_packs.h"

#include <tesseract/baseapi.h>
#include <unicode/translit.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ranges>
#include <string_view>

// The readings of Chinese by the model of the script's other writing.

namespace vl {

std::optional<QChar> inWritingOf(const OcrPack& pack, QChar character)
{
    const bool isSimplified = std::string_view(pack.tag) == "zh";
    thread_local std::unique_ptr<icu::Transliterator> writings[2];
    std::unique_ptr<icu::Transliterator>& into = writings[isSimplified];
    if (!into) {
        UErrorCode status = U_ZERO_ERROR;
        into.reset(icu::Transliterator::createInstance(isSimplified ? "Hant-Hans" : "Hans-Hant",
                                                       UTRANS_FORWARD, status));
        if (U_FAILURE(status))
            into.reset();
    }
    if (!into)
        return std::nullopt;
    icu::UnicodeString text(char16_t(character.unicode()));
    into->transliterate(text);
    if (text.length() != 1 || text[0] == character.unicode())
        return std::nullopt;
    return QChar(text[0]);
}

// A lone character read unsurely is read again by the model of the script's other writing, which
// may know it better; its reading is kept where it is sure, of a character that this model knows
// too, so the text stays in this writing. A line holds other characters that tell the model what
// it reads. Where both models read one character with a mark after it, the page holds a reply of
// one sign and its stop ("嗯。", "哦。"): this model may take its character for a kindred shape
// ("咽" for "嗯") or read it rightly but unsurely, as it has no other characters to go by, while a
// speck of the picture is seldom read as a sign and a mark by both. The reply is then read with
// the character of the surer model, where they agree or the other model is surer, and held to
// the confidence of a reading in which the two agree.
std::vector<RecognizedLine> OcrEngine::readByKindred(const InkPage& page,
                                                     std::vector<RecognizedLine> lines)
{
    if (lines.size() != 1 || !isLoneIdeograph(lines.front())
        || lines.front().confidence >= kLeastConfidenceOfALoneIdeograph)
        return lines;
    if (kindred() == nullptr)
        return lines;
    std::vector<RecognizedLine> kindred = kindred_->read(page).lines;
    if (kindred.size() != 1 || !isLoneIdeograph(kindred.front()))
        return lines;
    const RecognizedLine& own = lines.front();
    const RecognizedLine& other = kindred.front();
    const auto isLetter = [](QChar c) { return c.isLetter(); };
    const qsizetype ownAt = std::ranges::find_if(own.text, isLetter) - own.text.begin();
    const qsizetype otherAt = std::ranges::find_if(other.text, isLetter) - other.text.begin();
    // A character that this model does not know is read in its form of this writing, where it
    // has one ("誰" as 谁).
    QChar character = other.text[otherAt];
    if (!started().IsValidCharacter(QString(character).toUtf8().constData())) {
        const std::optional<QChar> here = inWritingOf(pack_, character);
        if (!here)
            return lines;
        character = *here;
    }
    if (other.confidence >= kLeastConfidenceOfALoneIdeograph) {
        kindred.front().text[otherAt] = character;
        kindred.front().signConfidences.clear();
        return kindred;
    }
    const auto endsInAMark = [](const QString& text, qsizetype at) {
        const QString after = text.mid(at + 1).trimmed();
        return !after.isEmpty() && std::ranges::all_of(after, [](QChar c) { return c.isPunct(); });
    };
    const bool agree = own.text[ownAt] == character;
    const float confidence = agree ? std::max(own.confidence, other.confidence) : other.confidence;
    if (!endsInAMark(own.text, ownAt) || !endsInAMark(other.text, otherAt)
        || (!agree && other.confidence <= own.confidence)
        || confidence < kLeastConfidenceOfAReplyReadTwice)
        return lines;
    RecognizedLine reply = own;
    reply.text[ownAt] = character;
    reply.confidence = kLeastConfidenceOfALoneIdeograph;
    return {reply};
}

namespace {

// The page with `margin` more white around it, marks and all.
InkPage withMargin(const InkPage& page, int margin)
{
    const auto padded = [&](const QImage& image) {
        if (image.isNull())
            return image;
        QImage wider(image.size() + QSize(2 * margin, 2 * margin), QImage::Format_Grayscale8);
        wider.fill(255);
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(image.constScanLine(y), image.width(), wider.scanLine(margin + y) + margin);
        return wider;
    };
    InkPage drawn = page;
    drawn.pixels = padded(page.pixels);
    drawn.withoutStrokesApart = padded(page.withoutStrokesApart);
    drawn.withinOutline = padded(page.withinOutline);
    for (QRect& rect : drawn.loose)
        rect.translate(margin, margin);
    if (drawn.stopOfIdeographs)
        drawn.stopOfIdeographs->translate(margin, margin);
    return drawn;
}

}  // namespace

// Either model of Chinese takes some characters for others of like shape that the other model
// reads rightly and surely: the Simplified one reads 咖 as 吹, 雨 as 十, 哭 as 殿 and 京 as 束,
// in faces its training lacked, and each wrong character makes no word with its neighbours where
// the right one does (咖啡, 南京). So a line with a sign that this model doubts is read by the
// other model too, and where the two read every other sign alike, the other's character is taken
// for a doubted one where it is sure of it and the evidence is plain: this model was far less
// sure of its own, or the other was sure of every sign of the line and surer of this one, or the
// other's character makes a word with a neighbour that this one makes with neither (the
// dictionary lacks many words, 下雨 among them). Both characters must be written alike in both
// writings where the words do not decide, for the other model reads the characters of this
// writing alone as whatever they look like; and the other's character is taken only as one of
// this writing that this model knows. The other model may read a character rightly only where
// the line has more white around it than the page gives it ("快要下十了" for 快要下雨了 within 10
// pixels of its ink, rightly within 18): where its reading of the page mends no doubted sign, it
// reads the page with that much white too, which costs a reading of the line by the other model
// where the first mends nothing. That second look may also take a part of a character for the
// whole (小 of 婆), surer than this model of the whole, so its character is taken only where the
// words or its sureness of every sign decide.
std::vector<RecognizedLine> OcrEngine::mendedByKindred(const InkPage& page,
                                                       std::vector<RecognizedLine> lines)
{
    constexpr int kMoreWhite = 8;    // pixels around the page for the second look
    constexpr float kDoubtful = 97;  // a sign read less surely is doubted
    constexpr float kSure = 90;      // of the other model, to take its character
    constexpr float kFarSurer = 10;  // more, where this model is unsure (below kSure) of its own
    // of every sign of the other's reading, which then needs to be only a little surer
    constexpr float kSureThroughout = 98;
    constexpr float kSurer = 2;
    const auto ideographs = [](const QString& text) {
        return std::ranges::count_if(text, [](QChar c) { return isIdeograph(c.unicode()); });
    };
    const auto makesAWord = [&](const QString& signs, qsizetype at) {
        return (at > 0 && isWord(signs.mid(at - 1, 2)))
               || (at + 1 < signs.size() && isWord(signs.mid(at, 2)));
    };
    const auto isDoubted = [&](const RecognizedLine& line) {
        return !line.signConfidences.empty() && ideographs(line.text) >= 2
               && std::ranges::any_of(line.signConfidences,
                                      [&](float confidence) { return confidence < kDoubtful; });
    };
    // The other model is started and asked only where a doubted sign may be taken over: read
    // unsurely, or making no word with its neighbours.
    const auto mayBeMended = [&](const RecognizedLine& line) {
        if (!isDoubted(line))
            return false;
        const QString signs = QString(line.text).remove(u' ');
        for (qsizetype at = 0; at < signs.size(); ++at) {
            const float confidence = line.signConfidences[at];
            if (isIdeograph(signs[at].unicode()) && confidence < kDoubtful
                && (confidence < kSure || !makesAWord(signs, at)))
                return true;
        }
        return false;
    };
    if (script() != Script::Ideographs || std::ranges::none_of(lines, mayBeMended)
        || kindred() == nullptr)
        return lines;
    const OcrPack& kin = kindred_->pack_;
    const auto isOfBothWritings = [&](QChar c) {
        return !inWritingOf(pack_, c) && !inWritingOf(kin, c);
    };
    // `line` mended by the other's reading `other` of it; none where it cannot be.
    const auto mendedBy = [&](const RecognizedLine& line, const RecognizedLine& other,
                              bool isSecondLook) -> std::optional<QString> {
        const QString ours = QString(line.text).remove(u' ');
        QString theirs = QString(other.text).remove(u' ');
        const std::vector<float>& theirConfidences = other.signConfidences;
        if (theirConfidences.empty() || theirs.size() != ours.size())
            return std::nullopt;
        for (QChar& c : theirs)
            c = inWritingOf(pack_, c).value_or(c);
        const auto differs = [&](qsizetype at) {
            return isIdeograph(ours[at].unicode()) && theirs[at] != ours[at]
                   && isOfBothWritings(ours[at]);
        };
        const bool isSureThroughout = std::ranges::all_of(
            theirConfidences, [&](float confidence) { return confidence >= kSureThroughout; });
        std::vector<qsizetype> doubted;
        for (qsizetype at = 0; at < ours.size(); ++at) {
            if (line.signConfidences[at] < kDoubtful && isIdeograph(ours[at].unicode())
                && theirs[at] != ours[at])
                doubted.push_back(at);
        }
        bool elsewhereAlike = true;
        for (qsizetype at = 0; at < ours.size(); ++at)
            elsewhereAlike =
                elsewhereAlike && (!differs(at) || std::ranges::find(doubted, at) != doubted.end());
        if (!elsewhereAlike)
            return std::nullopt;
        QString mended = ours;
        for (const qsizetype at : doubted) {
            const QChar own = ours[at];
            const QChar taken = theirs[at];
            const float confidence = line.signConfidences[at];
            const float theirConfidence = theirConfidences[at];
            if (!isIdeograph(taken.unicode()) || theirConfidence < kSure
                || theirConfidence <= confidence
                || !started().IsValidCharacter(QString(taken).toUtf8().constData()))
                continue;
            QString withTheirs = mended;
            withTheirs[at] = taken;
            const bool byWords = makesAWord(withTheirs, at) && !makesAWord(mended, at);
            const bool bySureness =
                (!isSecondLook && confidence < kSure && theirConfidence - confidence >= kFarSurer)
                || (isSureThroughout && theirConfidence > confidence + kSurer);
            if (!byWords && !(bySureness && isOfBothWritings(own) && isOfBothWritings(taken)))
                continue;
            mended = withTheirs;
        }
        if (mended == ours)
            return std::nullopt;
        return mended;
    };
    const std::vector<RecognizedLine> other = kindred_->read(page).lines;
    std::optional<std::vector<RecognizedLine>> withMoreWhite;  // the other's second look
    for (std::size_t index = 0; index < lines.size(); ++index) {
        RecognizedLine& line = lines[index];
        if (!mayBeMended(line))
            continue;
        std::optional<QString> mended;
        if (other.size() == lines.size())
            mended = mendedBy(line, other[index], false);
        if (!mended) {
            if (!withMoreWhite)
                withMoreWhite = kindred_->read(withMargin(page, kMoreWhite)).lines;
            if (withMoreWhite->size() == lines.size())
                mended = mendedBy(line, (*withMoreWhite)[index], true);
        }
        if (!mended)
            continue;
        qsizetype at = 0;
        for (QChar& c : line.text) {
            if (!c.isSpace())
                c = (*mended)[at++];
        }
        line.signConfidences.clear();
    }
    return lines;
}

}  // namespace vl
