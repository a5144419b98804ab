#include "ocr_bridge/ocr_engine.h"

#include "ocr_bridge/bridge_error.h"
#include "vl_platform/ocr_packs.h"

#include <QFileInfo>
#include <QLocale>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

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

QRect boxOf(const tesseract::ResultIterator& at, tesseract::PageIteratorLevel level)
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    at.BoundingBox(level, &left, &top, &right, &bottom);
    return {left, top, right - left, bottom - top};
}

}  // namespace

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

std::vector<RecognizedLine> OcrEngine::recognizeLines(const InkPage& page)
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
    const std::unique_ptr<tesseract::ResultIterator> at(tesseract.GetIterator());
    for (bool more = at != nullptr; more; more = at->Next(RIL_WORD)) {
        if (at->Empty(RIL_WORD))
            continue;
        if (lines.empty() || at->IsAtBeginningOf(RIL_TEXTLINE)) {
            const QRect box = boxOf(*at, RIL_TEXTLINE);
            const std::unique_ptr<char[]> text(at->GetUTF8Text(RIL_TEXTLINE));
            lines.push_back({.top = page.top + box.top(),
                             .height = box.height(),
                             .text = text.get(),
                             .confidence = at->Confidence(RIL_TEXTLINE)});
        }
        lines.back().wordHeights.push_back(boxOf(*at, RIL_WORD).height());
    }
    return lines;
}

OcrEngine& OcrEngines::engineFor(const QString& language)
{
    const OcrPack& pack = packFor(language);
    return engines_.try_emplace(&pack, pack).first->second;
}

}  // namespace vl
