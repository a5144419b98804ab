/*
 * Builds a dialog with two language lists that write straight to the preferences. Names and codes
 * come from one shared list of options, so a position in a drop-down stands for a code. The button
 * at the end only closes the dialog, since there is nothing left to store by then.
 */
#include "vantrel_player/profile/language_settings_dialog.h"

#include "vantrel_player/app/language_preferences.h"
#include "vantrel_player/app/language_settings.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

int optionIndexOf(const QString& code)
{
    const auto& options = subtitleLanguageOptions();
    // A code that is not listed gives the number of options, one past the last index: 5 for a list
    // of five.
    return int(std::ranges::find(options, code, &SubtitleLanguageOption::code) - options.begin());
}

DropDown* languageChoice(const QString& code, std::function<void(const QString&)> onChosen)
{
    QStringList names;
    for (const SubtitleLanguageOption& option : subtitleLanguageOptions())
        names << option.name;
    // The index is looked up in the same list that the names were taken from, in the same order.
    return new DropDown(names, optionIndexOf(code), [onChosen = std::move(onChosen)](int index) {
        onChosen(subtitleLanguageOptions().at(index).code);
    });
}

QLayout* languageField(const QString& title, const QString& caption, DropDown* choice,
                       QWidget* button = nullptr)
{
    // The title is a separate label, so the drop-down needs its own name for screen readers.
    choice->setAccessibleName(title);
    return column(2, {row(8, {expanded(label(title, {.weight = 600})), button}),
                      label(caption, VlTheme::caption()), gap(6), choice});
}

}  // namespace

LanguageSettingsDialog::LanguageSettingsDialog(LanguagePreferences& languages) : Dialog(440)
{
    // The callbacks keep a pointer to `languages`, which therefore has to outlive the dialog.
    DropDown* learning = languageChoice(
        languages.learningLanguage(),
        std::bind_front(&LanguagePreferences::configureLearningLanguage, &languages));
    DropDown* user =
        languageChoice(languages.userLanguage(),
                       std::bind_front(&LanguagePreferences::configureUserLanguage, &languages));
    Button* followSystem = textButton("跟随系统", [&languages, user] {
        // Shows the system language in the list but stores an empty code instead of that
        // language's own. The store comes last, so it stands even if setSelected reports a choice
        // of its own.
        user->setSelected(optionIndexOf(systemSubtitleLanguage()));
        languages.configureUserLanguage({});
    });
    Label* system =
        label("系统语言：" + subtitleLanguageName(systemSubtitleLanguage()), VlTheme::caption());
    setBody(
        "语言设置",
        column(18, {paragraph(
                        "打开影片时按这两个语言自动挑字幕：双语优先，然后学习语言，最后用户语言。",
                        {.size = 12.5, .color = VlTheme::kTextSecondary}),
                    languageField("目标学习语言", "默认英语，用来选你想学的语言字幕", learning),
                    languageField("用户语言", "默认跟随系统；改过之后以这里为准", user,
                                  followSystem->compact()),
                    row(8, {expanded(system), filledButton("完成", [this] { dismiss(); })})}));
}

}  // namespace vl
