#pragma once

#include "vl_ocr/ocr_bridge_client.h"
#include "vl_subtitle_core/pgs/pgs_decoder.h"

// The text of one picture: tidy lines from the top down, joined by line feeds. An engine knows one
// language, so each of `languages` (system tags) reads, and a line goes to the one whose script it
// has. These block.
namespace vl {

// Where burnt-in subtitles are looked for, as a fraction of the picture's height.
constexpr double kSubtitleBandTop = 0.7;

// What a band shows surely, and else what it may show: a subtitle read without confidence, or
// scenery.
struct BandText {
    QString text;
    QString unsure;
    // Every line read, surely or not, and where: the lines of `text` first, in their order. What
    // was read unsurely beside a subtitle is kept, for it tells where scenery lies.
    OcrLines lines = {};
};

// What each of `languages` read of a band, `read` in their order: the first failure, or the lines
// each language's script holds.
Result<BandText> bandTextOf(const QStringList& languages,
                            const std::vector<Result<OcrLines>>& read);

Result<QString> readBitmap(const OcrBridgeClient& bridge, const PgsBitmapFrame& frame,
                           const QStringList& languages);

// Whether a line of `text` holds enough signs of one script to tell its language by: two
// ideographs, or a word of three letters. Fewer are what an engine makes of a picture's walls or
// edges, in any script.
bool holdsWordsOfALanguage(const QString& text);

// "en", "zh" or both, for the scripts in which `texts`, one for each picture, read surely: lines of
// two ideographs or of a word of three letters, in more than one picture and in more than a stray
// line of those. None when no script does, as over a picture whose walls read as stray letters.
QStringList languagesShownBy(const QStringList& texts);

// `texts`, the cues of a track read in both languages, without their lines that hold ideographs
// where lines of ideographs are strays among lines of letters, one sure line in five or fewer:
// over a bright, busy picture the Chinese engine reads the picture beside an English line, or
// pieces of its letters, as two or three ideographs surely ("外外"), or as letters with an
// ideograph among them ("NaelCdNv et hme 191 es习"), which no English track holds. A track of both
// languages, or a Chinese one with a Latin name, keeps every line; a cue left with none is empty.
QStringList withoutStrayIdeographs(QStringList texts);

// Of `languages` that were read, the one in whose script most lines of `texts` read surely; none
// when no line does, for the few letters an engine makes of walls or of ideographs it cannot read
// are no language's.
std::optional<QString> mainLanguageOf(const QStringList& texts, const QStringList& languages);

// Whether most cues of `texts` that hold a sure line hold one of each script: a Chinese line with
// its English one, as bilingual subtitles are written.
bool isMostlyBilingual(const QStringList& texts);

// The language that a track of `texts`, read in `languages`, is labelled with: Chinese where most
// of its cues are bilingual, a Chinese line with an English one; else the script of four fifths of
// its letters where one has them, for a Chinese track of long lines keeps its label among many
// short English replies; else its main language, else the first language read.
QString trackLanguageOf(const QStringList& texts, const QStringList& languages);

}  // namespace vl
