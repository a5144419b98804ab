#pragma once

#include "ocr_bridge/ink.h"
#include "ocr_bridge/marks.h"
#include "ocr_bridge/ocr_engine.h"

#include <functional>
#include <vector>

namespace vl {

// A word of a line as Tesseract read it.
struct Word {
    QString text;
    QRect box;
    float confidence;
    std::vector<Sign> signs;
};

using IsWord = std::function<bool(const QString&)>;

// Where a line was read: its box and baseline on `page`, and whether it begins a sentence, as the
// first line of a page does; a page's later lines go on with the subtitle's sentence, and one
// whose line above ends without a stop goes on with that line's sentence from its first word.
struct ReadLine {
    const InkPage& page;
    QRect box;
    int baseline;
    bool beginsSentence = true;
    bool continuesSentence = false;
};

// What the words are judged by: the script, whether the language is English, and the engine's
// dictionary.
struct Reader {
    Script script;
    bool isEnglish;
    IsWord isWord;
};

// Whether a line that ends in `text` leaves its sentence open for the next line to go on with: it
// ends in a letter or a comma, not in a stop.
bool leavesSentenceOpen(const QString& text);

QString textOf(const std::vector<Sign>& signs);
// The signs of `words` in reading order, to be mended in place.
std::vector<Sign*> everySign(std::vector<Word>& words);
std::size_t signCount(const std::vector<Word>& words);
// Leaves out the signs whose text a mend cleared, taken into a neighbour, and the words left with
// none, and sets each word's text from its signs again.
void dropClearedSigns(std::vector<Word>& words);
std::vector<Word> wordsOfTheSubtitle(std::vector<Word> words, const ReadLine& line,
                                     const Reader& reader);
void fill(RecognizedLine& line, const std::vector<Word>& words, bool leftSignsOut,
          const ReadLine& read);

}  // namespace vl
