#pragma once

#include "ocr_bridge/ink.h"

#include <QStringList>

#include <deque>
#include <map>
#include <memory>

namespace tesseract {
class TessBaseAPI;
}

namespace vl {

struct OcrPack;

// The tags of the languages whose data is there now.
QStringList listOcrLanguages();

struct RecognizedLine {
    int top = 0;  // in the bitmap from which the page was made
    int height = 0;
    int left = 0;
    int width = 0;
    QString text;
    float confidence = 0;  // of 100
    std::vector<int> wordHeights;
    // How sure Tesseract was of each sign of `text` but its spaces, of 100; empty where the text
    // is not the signs as read, one by one.
    std::vector<float> signConfidences;
};

// A line of a single ideograph, as "对。" or "走！", is a whole answer; a speck read as one is
// seldom read so surely.
inline constexpr float kLeastConfidenceOfALoneIdeograph = 80;
// Read by the models of both writings of a script as one sign and a mark, a reply of one sign
// is held to less.
inline constexpr float kLeastConfidenceOfAReplyReadTwice = 45;

bool isLoneIdeograph(const RecognizedLine& line);

// Tesseract with one language, for the thread that made it. The language is loaded by the first
// page to read, for it takes tens of megabytes and many pictures have no ink to read. Failures
// throw a BridgeError.
class OcrEngine {
public:
    explicit OcrEngine(const OcrPack& pack);
    ~OcrEngine();

    // The lines of `page`; `goesOnFromAbove` where the line above it, on a page of its own, ends
    // without a stop, so that its first line goes on with that line's sentence.
    std::vector<RecognizedLine> recognizeLines(const InkPage& page, bool goesOnFromAbove = false);

    Script script() const;
    bool isEnglish() const;

    // The text of a line mended by what the language knows of its letters: `beginsSentence` for
    // the first line of a subtitle, `lineAbove` the text of the line before it.
    QString mended(const QString& text, bool beginsSentence, const QString& lineAbove = {});

    // Whether the language's dictionary holds the word.
    bool isWord(const QString& word);

private:
    struct ReadPage {
        InkPage page;
        bool goesOnFromAbove;
        std::vector<RecognizedLine> lines;  // their tops from the page's
    };

    tesseract::TessBaseAPI& started();
    struct PageReading {
        std::vector<RecognizedLine> lines;
        float leastSignConfidence;  // of 100; more where no sign was read
    };

    std::vector<RecognizedLine> readSurest(const InkPage& page);
    std::vector<RecognizedLine> readByKindred(const InkPage& page,
                                              std::vector<RecognizedLine> lines);
    std::vector<RecognizedLine> mendedByKindred(const InkPage& page,
                                                std::vector<RecognizedLine> lines);
    OcrEngine* kindred();
    PageReading read(const InkPage& page);
    // The lines of ideographs of `page` read at a larger size, placed on the page as it is; none
    // where no size reads them.
    std::vector<RecognizedLine> readEnlarged(const InkPage& page);
    RecognizedLine readInCells(const InkPage& page, RecognizedLine line);
    RecognizedLine readTwinsAlike(const InkPage& page, RecognizedLine line);
    // What Tesseract reads in `area` of `pixels` alone, enlarged by `scale`, as a line or as a
    // word, and how sure it is of it (of 100).
    std::pair<QString, float> readAlone(const QImage& pixels, const QRect& area, double scale,
                                        bool asWord = false);

    const OcrPack& pack_;
    std::unique_ptr<tesseract::TessBaseAPI> tesseract_;
    // The model of the script's other writing, started by the first lone character that this one
    // reads unsurely.
    std::unique_ptr<OcrEngine> kindred_;
    // Over a moving picture no band is seen twice, but the lines of a subtitle and of still scenery
    // are: the pages read last are not read again.
    std::deque<ReadPage> recent_;
    // Whether the page being read goes on with the sentence of a line above it.
    bool goesOnFromAbove_ = false;
};

// One thread's engines, which are kept because each takes a fifth of a second to start.
class OcrEngines {
public:
    // For an empty `language`, that of the user's first language that is installed.
    OcrEngine& engineFor(const QString& language);

private:
    std::map<const OcrPack*, OcrEngine> engines_;
};

}  // namespace vl
