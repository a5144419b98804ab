#include "ocr_bridge/ocr_engine.h"

#include "ocr_bridge/bridge_error.h"
#include "ocr_bridge/capital_i_spelling.h"
#include "ocr_bridge/ellipses.h"
#include "ocr_bridge/ideograph_cells.h"
#include "ocr_bridge/upright.h"
#include "ocr_bridge/words.h"
#include "vl_core/cjk.h"
#include "vl_platform/ocr_packs.h"

#include <QFileInfo>
#include <QLocale>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ranges>
#include <string_view>
#include <type_traits>

// Of the OpenMP that Tesseract is built with, whose header belongs to another compiler.
extern "C" void omp_set_max_active_levels(int levels);

namespace vl {
namespace {

using Code = BridgeError::Code;

QString dataFolder()
{
    return qEnvironmentVariable("TESSDATA_PREFIX", "/usr/share/tesseract-ocr/5/tessdata");
}

bool isInstalled(const OcrPack& pack)
{
    return QFileInfo::exists(dataFolder() + '/' + pack.model + ".traineddata");
}

const OcrPack* installedPackFor(const QString& language)
{
    const auto* found = std::ranges::find_if(kOcrPacks, [&](const OcrPack& pack) {
        return languageTagMatches(pack.systemTag, language) && isInstalled(pack);
    });
    return found == kOcrPacks.end() ? nullptr : found;
}

const OcrPack& packFor(const QString& language)
{
    if (!language.isEmpty()) {
        if (const OcrPack* pack = installedPackFor(language))
            return *pack;
        throw BridgeError(Code::NotInstalled, "requested OCR language pack is not installed");
    }
    for (const QString& own : QLocale::system().uiLanguages() + QStringList{"en"}) {
        if (const OcrPack* pack = installedPackFor(own))
            return *pack;
    }
    throw BridgeError(Code::NotInstalled, "no OCR language pack available");
}

// Tesseract's models of Simplified and of Traditional Chinese were trained on texts of their own,
// and each reads some characters that the two write alike far better than the other: the
// Simplified one takes 嗯 for 咽 or 虽, however large and clear, where the Traditional one reads it
// surely.
const OcrPack* kindredPackOf(const OcrPack& pack)
{
    constexpr std::pair<std::string_view, std::string_view> kKindred[]{{"zh", "zh-Hant"},
                                                                       {"zh-Hant", "zh"}};
    const auto* kin = std::ranges::find(kKindred, std::string_view(pack.tag),
                                        &std::pair<std::string_view, std::string_view>::first);
    if (kin == std::end(kKindred))
        return nullptr;
    const auto* found =
        std::ranges::find(kOcrPacks, kin->second, [](const OcrPack& other) { return other.tag; });
    return found != kOcrPacks.end() && isInstalled(*found) ? found : nullptr;
}

QRect boxOf(const tesseract::ResultIterator& at, tesseract::PageIteratorLevel level)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    at.BoundingBox(level, &left, &top, &right, &bottom);
    return {left, top, right - left, bottom - top};
}

// `each` of the signs of the word at `at`, in their order.
template <typename Each>
auto ofEachSign(const tesseract::ResultIterator& at, Each each)
{
    using tesseract::RIL_SYMBOL;
    using tesseract::RIL_WORD;
    std::vector<std::invoke_result_t<Each, const tesseract::ResultIterator&>> found;
    tesseract::ResultIterator symbol(at);
    do {
        found.push_back(each(symbol));
    } while (!symbol.IsAtFinalElement(RIL_WORD, RIL_SYMBOL) && symbol.Next(RIL_SYMBOL));
    return found;
}

// The signs of the word at `at`.
std::vector<Sign> signsOf(const tesseract::ResultIterator& at)
{
    return ofEachSign(at, [](const tesseract::ResultIterator& symbol) {
        const std::unique_ptr<char[]> text(symbol.GetUTF8Text(tesseract::RIL_SYMBOL));
        return Sign{QString::fromUtf8(text.get()), boxOf(symbol, tesseract::RIL_SYMBOL)};
    });
}

// How sure Tesseract is of each sign of the word at `at`, in their order.
std::vector<float> signConfidencesOf(const tesseract::ResultIterator& at)
{
    return ofEachSign(at, [](const tesseract::ResultIterator& symbol) {
        return symbol.Confidence(tesseract::RIL_SYMBOL);
    });
}

// The confidence of each sign of `line`, where its text is `words`' signs as read, one character
// each; none otherwise.
std::vector<float> signConfidencesOf(const RecognizedLine& line, const std::vector<Word>& words,
                                     const std::vector<std::vector<float>>& confidences)
{
    QString signs;
    std::vector<float> each;
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (words[index].signs.size() != confidences[index].size())
            return {};
        for (std::size_t sign = 0; sign < words[index].signs.size(); ++sign) {
            if (words[index].signs[sign].text.size() != 1)
                return {};
            signs += words[index].signs[sign].text;
            each.push_back(confidences[index][sign]);
        }
    }
    return QString(line.text).remove(u' ') == signs ? each : std::vector<float>();
}

// How sure Tesseract is of the sign of the word at `at` that it is least sure of.
float leastSignConfidenceOf(const tesseract::ResultIterator& at)
{
    using tesseract::RIL_SYMBOL;
    using tesseract::RIL_WORD;
    float least = std::numeric_limits<float>::max();
    tesseract::ResultIterator symbol(at);
    do {
        least = std::min(least, symbol.Confidence(RIL_SYMBOL));
    } while (!symbol.IsAtFinalElement(RIL_WORD, RIL_SYMBOL) && symbol.Next(RIL_SYMBOL));
    return least;
}

// The same ink, but for a few pixels of the picture beside it.
bool looksAlike(const InkPage& a, const InkPage& b)
{
    constexpr int kClearDifference = 64;
    constexpr int kStrayPixels = 20;
    if (a.isOneLine != b.isOneLine || a.pixels.size() != b.pixels.size())
        return false;
    int differing = 0;
    for (int y = 0; y < a.pixels.height() && differing <= kStrayPixels; ++y) {
        const uchar* first = a.pixels.constScanLine(y);
        const uchar* second = b.pixels.constScanLine(y);
        for (int x = 0; x < a.pixels.width(); ++x)
            differing += std::abs(first[x] - second[x]) > kClearDifference;
    }
    return differing <= kStrayPixels;
}

// The rows from the first to the last that hold ink, of a page of black ink on white.
int inkHeightOf(const QImage& pixels)
{
    constexpr int kInk = 128;
    int first = -1;
    int last = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* row = pixels.constScanLine(y);
        if (std::any_of(row, row + pixels.width(), [](uchar level) { return level < kInk; })) {
            first = first < 0 ? y : first;
            last = y;
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

QRect scaledRect(const QRect& rect, double scale)
{
    const auto at = [&](int length) { return int(std::lround(length * scale)); };
    return {at(rect.left()), at(rect.top()), std::max(at(rect.width()), 1),
            std::max(at(rect.height()), 1)};
}

// The page drawn `scale` times as large, marks and all.
InkPage scaledPage(const InkPage& page, double scale)
{
    const auto scaled = [&](const QImage& image) {
        return image.isNull() ? image
                              : image.scaled(image.size() * scale, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
    };
    InkPage drawn = page;
    drawn.pixels = scaled(page.pixels);
    drawn.withoutStrokesApart = scaled(page.withoutStrokesApart);
    drawn.withinOutline = scaled(page.withinOutline);
    for (QRect& rect : drawn.loose)
        rect = scaledRect(rect, scale);
    if (drawn.stopOfIdeographs)
        drawn.stopOfIdeographs = scaledRect(*drawn.stopOfIdeographs, scale);
    return drawn;
}

// Lines read on a page drawn `scale` times as large, placed on the page itself.
void placeOnPage(std::vector<RecognizedLine>& lines, double scale)
{
    const auto onPage = [&](int& length) { length = int(std::lround(length / scale)); };
    for (RecognizedLine& line : lines) {
        onPage(line.top);
        onPage(line.height);
        onPage(line.left);
        onPage(line.width);
        std::ranges::for_each(line.wordHeights, onPage);
    }
}

}  // namespace

bool isLoneIdeograph(const RecognizedLine& line)
{
    const auto letters = std::ranges::count_if(line.text, [](QChar c) { return c.isLetter(); });
    const auto first = std::ranges::find_if(line.text, [](QChar c) { return c.isLetter(); });
    return letters == 1 && isIdeograph(first->unicode());
}

QStringList listOcrLanguages()
{
    QStringList tags;
    for (const OcrPack& pack : kOcrPacks) {
        if (isInstalled(pack))
            tags.append(pack.systemTag);
    }
    return tags;
}

OcrEngine::OcrEngine(const OcrPack& pack) : pack_(pack) {}

OcrEngine::~OcrEngine() = default;

tesseract::TessBaseAPI& OcrEngine::started()
{
    if (tesseract_)
        return *tesseract_;
    omp_set_max_active_levels(0);  // on pages this small, threads make it four times slower
    auto tesseract = std::make_unique<tesseract::TessBaseAPI>();
    if (tesseract->Init(QFile::encodeName(dataFolder()), pack_.model, tesseract::OEM_LSTM_ONLY)
        != 0)
        throw BridgeError(Code::Failed, "the OCR language pack cannot be loaded");

    tesseract->SetVariable("tessedit_do_invert", "0");
    tesseract->SetVariable("preserve_interword_spaces", "1");
    tesseract->SetVariable("debug_file", "/dev/null");
    tesseract_ = std::move(tesseract);
    return *tesseract_;
}

std::vector<RecognizedLine> OcrEngine::recognizeLines(const InkPage& page, bool goesOnFromAbove)
{
    constexpr std::size_t kRememberedPages = 16;
    auto found = std::ranges::find_if(recent_, [&](const ReadPage& read) {
        return read.goesOnFromAbove == goesOnFromAbove && looksAlike(read.page, page);
    });
    if (found == recent_.end()) {
        goesOnFromAbove_ = goesOnFromAbove;
        std::vector<RecognizedLine> lines = readSurest(page);
        goesOnFromAbove_ = false;
        recent_.push_front({page, goesOnFromAbove, std::move(lines)});
        if (recent_.size() > kRememberedPages)
            recent_.pop_back();
        found = recent_.begin();
    }
    std::vector<RecognizedLine> lines = found->lines;
    for (RecognizedLine& line : lines) {
        line.top += page.top;
        line.left += page.left;
    }
    return lines;
}

// Faint strokes that joined a line of ideographs apart from its ink may be strokes that blur
// parted from their character, or the picture seen between the outlines of two strokes, as bright
// as they are where the picture is pale or strewn with bright cells. Tesseract reads the picture as
// a stroke of its own and the character as another ("天" as "英"), though less surely. So the page
// is read without them too, and a small line over a bright picture as the picture shows it within
// its outline; a reading of another page is kept where it reads as many characters and Tesseract
// is surer of the sign it is least sure of.
std::vector<RecognizedLine> OcrEngine::readSurest(const InkPage& page)
{
    const auto characters = [](const PageReading& reading) {
        qsizetype count = 0;
        for (const RecognizedLine& line : reading.lines)
            count += std::ranges::count_if(
                line.text, [](QChar c) { return c.isLetter() || c == QChar(u'—'); });
        return count;
    };
    // The signs of a reading but for which ideographs they are.
    const auto shapeOf = [](const PageReading& reading) {
        QString shape;
        for (const RecognizedLine& line : reading.lines) {
            for (const QChar c : line.text) {
                if (!c.isSpace())
                    shape.append(isIdeograph(c.unicode()) ? QChar(u'\u4E00') : c);
            }
            shape.append(u'\n');
        }
        return shape;
    };
    // Ideographs slanted by the renderer are read set upright.
    const std::optional<double> lean =
        script() == Script::Ideographs ? ink::leanOf(page.pixels) : std::nullopt;
    const InkPage set = lean ? ink::upright(page, *lean) : page;
    PageReading surest = read(set);
    InkPage surestPage = set;  // the page that gave the surest reading
    for (const QImage* other : {&set.withoutStrokesApart, &set.withinOutline}) {
        if (other->isNull())
            continue;
        InkPage drawn = set;
        drawn.pixels = *other;
        PageReading reading = read(drawn);
        if (characters(reading) >= characters(surest)
            && reading.leastSignConfidence > surest.leastSignConfidence) {
            surest = std::move(reading);
            surestPage = std::move(drawn);
        }
    }
    // Tesseract's models of Chinese read a line best where its characters stand about 32 pixels
    // high; taller, it takes some of them for kindred shapes ("桌" as "昌", "冷" as "念", "忘" as
    // "志"), whether the line is large in the film or was scaled up from a small one, while the
    // rest of the line reads as surely as before. A tall line is read at that height too, and the
    // reading whose least sure sign is surer is kept where it reads other ideographs alone:
    // smaller, a character may part in two ("人和" of "和"), each read surely, and the marks
    // between characters are read otherwise, or lost ("；").
    constexpr int kBestInkHeight = 32;
    constexpr int kTallestInk = 40;
    if (script() == Script::Ideographs && set.isOneLine) {
        if (const int height = inkHeightOf(set.pixels); height > kTallestInk) {
            const double scale = double(kBestInkHeight) / height;
            InkPage smaller = scaledPage(set, scale);
            PageReading reading = read(smaller);
            placeOnPage(reading.lines, scale);
            if (shapeOf(reading) == shapeOf(surest)
                && reading.leastSignConfidence > surest.leastSignConfidence) {
                surest = std::move(reading);
                surestPage = std::move(smaller);
            }
        }
    }
    // A line of ideographs that ends in an ellipsis, read as nothing or without it, is read again
    // without its points (`ellipses`), and larger where Tesseract finds no line in
    // what is left, as it may in two brush characters alone.
    const bool readsTheEllipsis =
        surest.lines.size() == 1 && surest.lines.front().text.trimmed().endsWith(u'…');
    const bool mayLackAnEllipsis = script() == Script::Ideographs && set.isOneLine
                                   && surest.lines.size() <= 1 && !readsTheEllipsis;
    if (const std::optional<ink::Ellipsis> ellipsis =
            mayLackAnEllipsis ? ink::ellipsisEndingTheLine(set.pixels) : std::nullopt) {
        InkPage without = set;
        without.pixels = ink::withoutEllipsis(set.pixels, *ellipsis);
        PageReading reading = read(without);
        if (reading.lines.empty())
            reading.lines = readEnlarged(without);
        const QString text =
            reading.lines.size() == 1 ? reading.lines.front().text.trimmed() : QString();
        if (!text.isEmpty() && isIdeograph(text.back().unicode())
            && characters(reading) >= characters(surest)) {
            RecognizedLine& line = reading.lines.front();
            line.text = text + ellipsis->text;
            line.signConfidences.clear();
            line.width = std::max(line.width, ellipsis->points.right() + 1 - line.left);
            surest = std::move(reading);
        }
    }
    // A clean line of ideographs in which Tesseract finds no line at all, as it may where the
    // page is a few pixels otherwise than one it reads surely, is read larger.
    if (surest.lines.empty() && script() == Script::Ideographs && set.isOneLine) {
        surest.lines = readEnlarged(set);
        for (RecognizedLine& line : surest.lines)
            line.signConfidences.clear();
    }
    if (script() == Script::Ideographs)
        for (RecognizedLine& line : surest.lines)
            line = readTwinsAlike(set, readInCells(set, std::move(line)));
    return readByKindred(set, mendedByKindred(surestPage, std::move(surest.lines)));
}

// Tesseract may read a sign that no ink of the line holds between two ideographs it reads
// rightly ("帮我" as "帮有我"), or one ideograph as two ("具" as "上县"), and is as sure of it as
// of the others. A line of ideographs and full-width marks whose ink holds one cell fewer than it
// read signs is read again a cell at a time, and the sign of the first reading that the cells' sure
// readings leave out goes; where its neighbour differs from the sure reading of its cell, the
// cell's is taken. The readings of the cells alone lack the line's context, so they choose among
// the first reading's signs only where they agree with nearly all of them and leave one way
// open; where they leave several, as where the cell of the sign that stays is read unsurely or as
// nothing, the signs that each cell was read as at all, surely or not, choose. Read again
// together, the cells around the extra sign are read with it again: Tesseract reads "家餐厅" as
// "家和餐厅" however it is cut.
RecognizedLine OcrEngine::readInCells(const InkPage& page, RecognizedLine line)
{
    // A line that holds half-width marks is not of one pitch, and is left as read.
    const std::optional<std::vector<qsizetype>> signsAt = ink::signsInCells(line.text);
    if (!signsAt)
        return line;
    const std::vector<qsizetype>& at = *signsAt;  // of each sign in the text
    const QRect box(line.left, line.top, line.width, line.height);
    const std::optional<ink::Cells> cells =
        ink::cellsOfIdeographs(page.pixels, box, int(at.size()));
    if (!cells || cells->count + 1 != int(at.size()))
        return line;
    // A sign alone is read at twice its size, as small lines are, and where Tesseract is not sure
    // of it there, at other sizes.
    constexpr float kSure = 80;
    constexpr double kScales[]{2, 3, 1.5};
    QString alone;   // a space for a cell read unsurely or as no ideograph
    QString likely;  // the ideograph each cell was read as most surely, a space for none
    for (int index = 0; index < cells->count; ++index) {
        const QRect cell = cells->cell(index, box);
        QChar sure(u' ');
        QChar best(u' ');
        float bestConfidence = -1;
        for (const double scale : kScales) {
            const auto [read, confidence] = readAlone(page.pixels, cell, scale);
            const QString sign = read.trimmed();
            if (sign.size() != 1 || !isIdeograph(sign.front().unicode()))
                continue;
            if (confidence > bestConfidence) {
                best = sign.front();
                bestConfidence = confidence;
            }
            if (confidence >= kSure) {
                sure = sign.front();
                break;
            }
        }
        // Read as a line, a cell of a dense sign may hold nothing at all for Tesseract, which
        // reads it as a word.
        if (best.isSpace()) {
            const QString read = readAlone(page.pixels, cell, kScales[0], true).first;
            QString signs = read;
            signs.removeIf([](QChar c) { return !isIdeograph(c.unicode()); });
            if (signs.size() == 1)
                best = signs.front();
        }
        alone.append(sure);
        likely.append(best);
    }
    QString signs;
    for (const qsizetype index : at)
        signs.append(line.text[index]);

    struct Choice {
        qsizetype dropped;
        QString text;
        int disagreements;
    };
    std::vector<Choice> choices;
    for (qsizetype dropped = 0; dropped < signs.size(); ++dropped) {
        QString text = QString(signs).remove(dropped, 1);
        int disagreements = 0;
        for (qsizetype index = 0; index < text.size(); ++index) {
            if (alone[index].isSpace() || text[index] == alone[index])
                continue;
            if (index == dropped || index + 1 == dropped)
                text[index] = alone[index];
            else
                ++disagreements;
        }
        choices.push_back({dropped, std::move(text), disagreements});
    }
    const int fewest = std::ranges::min(choices, {}, &Choice::disagreements).disagreements;
    if (fewest > cells->count / 4)
        return line;
    std::erase_if(choices, [&](const Choice& choice) { return choice.disagreements > fewest; });
    // Where the cells read surely leave more than one way open, as where the cell of the sign
    // that stays is read unsurely alone, the ways that keep most of the signs that the cells were
    // read as at all win.
    const auto likelyAgreements = [&](const Choice& choice) {
        int agreements = 0;
        for (qsizetype index = 0; index < choice.text.size(); ++index)
            agreements += !likely[index].isSpace() && choice.text[index] == likely[index];
        return agreements;
    };
    const int most = likelyAgreements(std::ranges::max(choices, {}, likelyAgreements));
    std::erase_if(choices, [&](const Choice& choice) { return likelyAgreements(choice) < most; });
    const bool isClear = std::ranges::all_of(
        choices, [&](const Choice& choice) { return choice.text == choices.front().text; });
    if (!isClear)
        return line;
    const Choice& best = choices.front();
    QString text = line.text;
    for (qsizetype index = 0; index < best.text.size(); ++index)
        text[at[index < best.dropped ? index : index + 1]] = best.text[index];
    line.text = text.remove(at[best.dropped], 1);
    line.signConfidences.clear();
    return line;
}

std::pair<QString, float> OcrEngine::readAlone(const QImage& pixels, const QRect& area,
                                               double scale, bool asWord)
{
    constexpr int kMargin = 16;
    const QRect inside = area & pixels.rect();
    QImage alone(inside.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_Grayscale8);
    alone.fill(255);
    for (int y = 0; y < inside.height(); ++y)
        std::copy_n(pixels.constScanLine(inside.top() + y) + inside.left(), inside.width(),
                    alone.scanLine(kMargin + y) + kMargin);
    alone = alone.scaled(alone.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    tesseract::TessBaseAPI& tesseract = started();
    tesseract.SetPageSegMode(asWord ? tesseract::PSM_SINGLE_WORD : tesseract::PSM_SINGLE_LINE);
    tesseract.SetImage(alone.constBits(), alone.width(), alone.height(), 1,
                       int(alone.bytesPerLine()));
    tesseract.SetSourceResolution(300);
    const std::unique_ptr<char[]> text(tesseract.GetUTF8Text());
    return {text ? QString::fromUtf8(text.get()) : QString(), float(tesseract.MeanTextConf())};
}

// Tesseract finds lines of ideographs at some sizes and not at others, and not only where they are
// small: two clean Song characters about 30 pixels high that it finds nothing in, alone or at
// twice the size, where it reads "当2", it reads surely at one and a half times. So the page is
// read at twice its size first, which serves most, and at the other sizes where that reads no
// line of ideographs.
std::vector<RecognizedLine> OcrEngine::readEnlarged(const InkPage& page)
{
    // Enlarged, cells of the picture beside the line are read as marks and digits of their own
    // (":5:-"), which other ways of reading the band leave out: only a line of ideographs, two or
    // more, and the marks of Chinese print, is the line that was not found.
    const auto isOfIdeographs = [](const RecognizedLine& line) {
        const auto isChinesePrint = [](QChar c) {
            const char16_t code = c.unicode();
            return c.isSpace() || isIdeograph(code) || (code >= 0x3000 && code <= 0x303F)
                   || (code >= 0xFF01 && code <= 0xFF65) || (code >= 0x2010 && code <= 0x2027);
        };
        const auto ideographs =
            std::ranges::count_if(line.text, [](QChar c) { return isIdeograph(c.unicode()); });
        return ideographs >= 2 && std::ranges::all_of(line.text, isChinesePrint);
    };
    constexpr double kScales[]{2, 1.5, 3};
    for (const double scale : kScales) {
        InkPage enlarged = page;
        enlarged.pixels = page.pixels.scaled(page.pixels.size() * scale, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        std::vector<RecognizedLine> lines = read(enlarged).lines;
        if (lines.empty() || !std::ranges::all_of(lines, isOfIdeographs))
            continue;
        placeOnPage(lines, scale);
        return lines;
    }
    return {};
}

OcrEngine* OcrEngine::kindred()
{
    if (!kindred_) {
        const OcrPack* kin = kindredPackOf(pack_);
        if (kin == nullptr)
            return nullptr;
        kindred_ = std::make_unique<OcrEngine>(*kin);
    }
    return kindred_.get();
}

OcrEngine::PageReading OcrEngine::read(const InkPage& page)
{
    using tesseract::RIL_TEXTLINE;
    using tesseract::RIL_WORD;
    constexpr int kDotsPerInch = 300;
    const QImage& pixels = page.pixels;
    tesseract::TessBaseAPI& tesseract = started();
    tesseract.SetPageSegMode(page.isOneLine ? tesseract::PSM_SINGLE_LINE
                                            : tesseract::PSM_SINGLE_BLOCK);
    tesseract.SetImage(pixels.constBits(), pixels.width(), pixels.height(), 1,
                       int(pixels.bytesPerLine()));
    tesseract.SetSourceResolution(kDotsPerInch);
    if (tesseract.Recognize(nullptr) != 0)
        throw BridgeError(Code::Failed, "the recognition failed");

    std::vector<RecognizedLine> lines;
    float leastSignConfidence = std::numeric_limits<float>::max();
    std::vector<std::vector<Word>> wordsOfLines;
    std::vector<std::vector<std::vector<float>>> confidencesOfLines;
    std::vector<std::pair<QRect, int>> boxesAndBaselines;
    const std::unique_ptr<tesseract::ResultIterator> at(tesseract.GetIterator());
    for (bool more = at != nullptr; more; more = at->Next(RIL_WORD)) {
        if (at->Empty(RIL_WORD))
            continue;
        if (lines.empty() || at->IsAtBeginningOf(RIL_TEXTLINE)) {
            const QRect box = boxOf(*at, RIL_TEXTLINE);
            int left = 0;
            int leftBaseline = 0;
            int right = 0;
            int rightBaseline = 0;
            at->Baseline(RIL_TEXTLINE, &left, &leftBaseline, &right, &rightBaseline);
            boxesAndBaselines.emplace_back(box, (leftBaseline + rightBaseline) / 2);
            lines.push_back({.top = box.top(),
                             .height = box.height(),
                             .left = box.left(),
                             .width = box.width(),
                             .confidence = at->Confidence(RIL_TEXTLINE)});
            wordsOfLines.emplace_back();
            confidencesOfLines.emplace_back();
        }
        leastSignConfidence = std::min(leastSignConfidence, leastSignConfidenceOf(*at));
        std::vector<Sign> signs = signsOf(*at);
        QString text = textOf(signs);
        wordsOfLines.back().push_back(
            {std::move(text), boxOf(*at, RIL_WORD), at->Confidence(RIL_WORD), std::move(signs)});
        confidencesOfLines.back().push_back(signConfidencesOf(*at));
    }
    bool lineAboveIsOpen = goesOnFromAbove_;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const auto& [box, baseline] = boxesAndBaselines[index];
        const std::vector<Word>& read = wordsOfLines[index];
        const ReadLine where{.page = page,
                             .box = box,
                             .baseline = baseline,
                             .beginsSentence = index == 0,
                             .continuesSentence = lineAboveIsOpen};
        const std::vector<Word> words = wordsOfTheSubtitle(
            read, where,
            {.script = script(), .isEnglish = isEnglish(), .isWord = [&](const QString& word) {
                 return isWord(word);
             }});
        fill(lines[index], words, words.size() > 1 && signCount(words) < signCount(read), where);
        if (script() == Script::Ideographs)
            lines[index].signConfidences =
                signConfidencesOf(lines[index], read, confidencesOfLines[index]);
        lineAboveIsOpen = !words.empty() && leavesSentenceOpen(words.back().text);
    }
    return {std::move(lines), leastSignConfidence};
}

Script OcrEngine::script() const
{
    const QString tag(pack_.tag);
    return tag.startsWith("zh") || tag == "ja" ? Script::Ideographs : Script::Letters;
}

bool OcrEngine::isEnglish() const
{
    return QString(pack_.tag) == "en";
}

bool OcrEngine::isWord(const QString& word)
{
    return started().IsValidWord(word.toUtf8().constData()) != 0;
}

QString OcrEngine::mended(const QString& text, bool beginsSentence, const QString& lineAbove)
{
    if (!isEnglish())
        return text;
    const auto known = [&](const QString& word) { return isWord(word); };
    const QString letters = mendOnesInWords(text, beginsSentence, known);
    return mendNegativeContractions(mendCapitalI(letters, beginsSentence, known, lineAbove), known);
}

OcrEngine& OcrEngines::engineFor(const QString& language)
{
    const OcrPack& pack = packFor(language);
    return engines_.try_emplace(&pack, pack).first->second;
}

}  // namespace vl
