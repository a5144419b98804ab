/*
 * Asks for an online translation as soon as it is built and shows the progress, the answer or an
 * error with a retry button. translate() runs in scope_ and swaps the content through
 * showContent() at each step.
 */
#include "vantrel_player/player/study/online_translation_section.h"

#include "vantrel_player/app/dictionary_lookup.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

QLayout* onlineStatusLine(QWidget* mark, const QString& text, QWidget* action = nullptr)
{
    return row(8, {mark, label(text, {.size = 12, .color = VlTheme::kTextMuted}), action, stretch});
}

}  // namespace

OnlineTranslationSection::OnlineTranslationSection(DictionaryLookup& lookup, QString text)
    : lookup_(lookup), text_(std::move(text)), content_(column(0))
{
    setLayout(column(12, {divider(), content_}));
    scope_.spawn(translate());
}

Task<> OnlineTranslationSection::translate()
{
    const auto request = lookup_.translateOnline(text_);
    // Without a request there is nothing to wait for, and the whole widget goes, divider included.
    if (!request)
        co_return hide();
    showContent(onlineStatusLine(new Spinner(14), "在线翻译中"));
    const auto answer = co_await *request;
    // translation_ stays unset on this path. The retry runs translate() from the start, and its
    // first showContent() clears the row that holds the button.
    if (!answer) {
        const QString& message = answer.error().message;
        co_return showContent(onlineStatusLine(
            new IconView(Icon::CloudOff, 14, VlTheme::kTextMuted),
            message.isEmpty() ? "在线翻译没有连上" : message,
            textButton("重试", [this] { scope_.restart(translate()); })->compact()));
    }
    translation_ = answer->text;
    showContent(
        column(4, {label("在线翻译", VlTheme::caption()), paragraph(answer->text, {.size = 14})}));
}

void OnlineTranslationSection::showContent(const LayoutItem& content)
{
    // Old content goes first, so the section holds one state at a time.
    clearLayout(content_);
    append(content_, content);
}

}  // namespace vl
