/*
 * Builds the widgets that present a dictionary lookup: a heading, a pronunciation bar where one
 * applies, and a body with the senses or a notice. lookupSection() puts the three together from
 * the target and the result, and keeps no state. The helpers return null for a part that has
 * nothing to show, and the null is handed on in the list of items.
 */
#include "vantrel_player/player/study/lookup_section.h"

#include "vantrel_player/player/study/word_speaker.h"
#include "vantrel_player/ui/exam_tag_row.h"
#include "vl_core/lookup_text.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr char kPhraseHint[] = "短语可以照常收藏，释义会随词库升级补齐。";

// Null for a missing sense as well as for a missing or empty part of speech.
QWidget* posTag(const Sense* sense)
{
    const QString text = sense ? sense->partOfSpeech.value_or(QString()) : QString();
    return text.isEmpty() ? nullptr : new Tag(text, VlTheme::kTextSecondary);
}

QWidget* phonetic(const Sense* sense, bool slashes)
{
    const QString text = sense ? sense->phonetic.value_or(QString()) : QString();
    if (text.isEmpty())
        return nullptr;
    // With slashes, a phonetic of abc is shown as /abc/. The heading leaves them off for a Chinese
    // target.
    return label(slashes ? '/' + text + '/' : text, {.size = 14, .color = VlTheme::kTextSecondary});
}

// surface is null when the lookup failed, and then the heading has no phonetic, part of speech or
// exam tags.
QLayout* header(const WordLookupTarget& target, const Sense* surface)
{
    return column(8, {flow(10, 4,
                           {paragraph(target.text, {.size = 26, .weight = 600, .lineHeight = 1.3}),
                            target.isPhrase ? new Tag("短语") : nullptr,
                            phonetic(surface, !target.isChinese()), posTag(surface)}),
                      surface ? new ExamTagRow(surface->examTags) : nullptr});
}

QWidget* notice(const QString& title, const QString& text)
{
    return new VlPanel(
        column(4, {paragraph(title, {.size = 14, .weight = 500}),
                   paragraph(text, {.size = 12, .color = VlTheme::kTextSecondary})}));
}

QLayout* senseBlock(const WordLookupTarget& target, const Sense& sense, WordSpeaker& speaker)
{
    const QString headword = normalizeLookupText(sense.headword);
    // Both sides are normalised, so differences that normalizeLookupText() removes do not count.
    // For the text "running" with the key "run", the sense "run" is the key and gets a subheading
    // with the base form tag, while a sense "running" gets no subheading because the heading
    // already shows that word.
    const bool isKey = headword == normalizeLookupText(target.key);
    QBoxLayout* block = column(4);
    if (headword != normalizeLookupText(target.text)) {
        append(block,
               flow(8, 4,
                    {label(sense.headword, {.size = 16, .weight = 600}),
                     sense.fromInflection || isKey ? new Tag("原形") : nullptr,
                     phonetic(&sense, true), posTag(&sense),
                     target.isChinese() ? nullptr
                                        : widgetOf(speaker.compactButtons(sense.headword))}));
    }
    // Exam tags are added just for senses whose headword is not the key.
    if (!isKey)
        append(block, new ExamTagRow(sense.examTags));
    // Translations are numbered from 1 within their sense. The definitions below them are not
    // numbered.
    for (int number = 1; const QString& line : sense.translations)
        append(block, paragraph(QString::number(number++) + ". " + line, {.size = 14}));
    for (const QString& line : sense.definitions)
        append(block, paragraph(line, {.size = 12, .color = VlTheme::kTextSecondary}));
    return block;
}

// A failed lookup is told apart from one that succeeded with an empty list, and the error must be
// ruled out before senses is dereferenced.
LayoutItem body(const WordLookupTarget& target, const Result<Senses>& senses,
                bool dictionaryAvailable, WordSpeaker& speaker)
{
    if (!senses) {
        const QString& message = senses.error().message;
        const QString hint = target.isPhrase ? kPhraseHint : "词库未收录时可以换一个词形再试。";
        // The title prefers the error's own message. For the hint a missing dictionary outranks
        // the rest, since neither another word form nor a later update of the entry would help
        // there.
        return notice(message.isEmpty() ? "离线查词失败" : message,
                      dictionaryAvailable ? hint : "离线词库没有安装成功，请在首页查看词库状态。");
    }
    if (senses->empty())
        return notice("词库没有返回释义",
                      target.isPhrase ? kPhraseHint : "试着点击词组中的另一个词。");
    QBoxLayout* list = column(16);
    for (const Sense& sense : *senses)
        append(list, senseBlock(target, sense, speaker));
    return list;
}

}  // namespace

QLayout* lookupSection(const WordLookupTarget& target, const Result<Senses>& senses,
                       bool dictionaryAvailable, WordSpeaker& speaker)
{
    // The bar is for single words that are not Chinese. The senses of a phrase can still have
    // compact buttons, because senseBlock() asks about Chinese alone.
    const bool spoken = !target.isPhrase && !target.isChinese();
    return column(14, {header(target, senses ? target.surfaceSense(*senses) : nullptr),
                       spoken ? speaker.pronunciationBar(target.text, target.key) : nullptr,
                       body(target, senses, dictionaryAvailable, speaker)});
}

}  // namespace vl
