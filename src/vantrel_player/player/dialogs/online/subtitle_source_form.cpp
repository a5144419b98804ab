/*
 * Builds the settings form for online subtitle search and stores what is entered through the
 * subtitle service. The chips, the restore button and the constructor all go through setLanguages,
 * which keeps languages_ and the chip states in step. Saving and clearing keys are tasks handed to
 * submit, and finish turns their result into either an error line or the saved signal. Nothing
 * reaches the service until one of those tasks runs, so chip changes alone are not stored.
 */
#include "vantrel_player/player/dialogs/online/subtitle_source_form.h"

#include "vantrel_player/library/online_subtitle_service.h"
#include "vl_core/text.h"

namespace vl {
namespace {

struct OnlineSubtitleLanguage {
    const char* code;
    const char* name;
};

constexpr OnlineSubtitleLanguage kLanguages[] = {
    {"en", "英语"},     {"ze", "中英双语"},     {"zh", "简体中文"}, {"zt", "繁体中文"},
    {"ja", "日语"},     {"ko", "韩语"},         {"fr", "法语"},     {"de", "德语"},
    {"es", "西班牙语"}, {"pb", "葡语（巴西）"}, {"ru", "俄语"},     {"it", "意大利语"},
};

Label* heading(const QString& text)
{
    return label(text, {.size = 12, .weight = 600});
}

Label* help(const QString& text)
{
    return paragraph(text, VlTheme::caption());
}

Label* fieldName(const QString& text)
{
    return label(text, {.size = 12, .color = VlTheme::kTextSecondary});
}

}  // namespace

SubtitleSourceForm::SubtitleSourceForm(OnlineSubtitleService& service)
    : service_(service),
      title_(field("例如 The Hill 2023", QLineEdit::Normal)),
      openSubtitlesKey_(field("OpenSubtitles 个人设置里申请", QLineEdit::Password)),
      subdlKey_(field("SubDL 账号面板里申请，免费 2000 次/天", QLineEdit::Password)),
      clearButton_(textButton("停用增强源", [this] { submit(clearKeys()); }))
{
    // Only the chips change here; the defaults are stored when the form is next saved.
    auto* restore = textButton(
        "恢复默认", [this] { setLanguages(OnlineSubtitleService::kDefaultSearchLanguages); });
    auto* actions =
        row(8, {stretch, textButton("返回列表", [this] { emit dismissed(); }), clearButton_,
                filledButton("保存并重新搜索", [this] { submit(save()); })});
    const LayoutItems content{
        label("字幕源", VlTheme::title()),
        gap(2),
        heading("检索片名"),
        help("留空用文件名自动识别；搜到别的片时，填正确片名再搜。"),
        title_,
        gap(2),
        row(0, {heading("检索语言"), stretch, restore->compact()}),
        help("可多选。默认勾选英语、中英双语、简体中文、繁体中文。\n"
             "每门语言各查一次再合并，所以勾多几门不会影响彼此的结果。"),
        languageChips(),
        gap(6),
        heading("额外来源"),
        help("默认 YIFY，免注册免 key。\n填 key 会增加检索来源。"),
        fieldName("OpenSubtitles key"),
        openSubtitlesKey_,
        fieldName("SubDL key"),
        subdlKey_,
        gap(6),
        actions,
        error_,
    };
    setLayout(column(0, {new VlPanel(column(6, content))}));
    // Must come after the content is built: languageChips fills chips_, and setLanguages
    // dereferences the chip of each listed language.
    setLanguages(service.searchLanguages());
}

void SubtitleSourceForm::showEvent(QShowEvent*)
{
    // Checked at each showing, because a save or a removal may have changed whether a keyed source
    // exists.
    clearButton_->setVisible(service_.hasKeyedSource());
    error_->hide();
}

TextField* SubtitleSourceForm::field(const QString& hint, QLineEdit::EchoMode echo)
{
    auto* field = new TextField(hint);
    field->setEchoMode(echo);
    // Enter in any of the three fields saves the whole form, not just that field.
    connect(field, &QLineEdit::returnPressed, this, [this] { submit(save()); });
    return field;
}

QLayout* SubtitleSourceForm::languageChips()
{
    LayoutItems chips;
    for (const auto& [code, name] : kLanguages) {
        chips_[code] = new ChoiceChip(name, [this, code] { toggleLanguage(code); });
        chips.emplace_back(chips_[code]);
    }
    return flow(6, 6, chips);
}

// In the order of the chips; codes that have none follow.
void SubtitleSourceForm::setLanguages(QStringList codes)
{
    languages_.clear();
    for (const auto& [code, name] : kLanguages) {
        // removeAll takes out duplicates too, so a code given twice is listed once. With {"zh",
        // "xx", "en"} the loop yields {"en", "zh"} and leaves {"xx"} in codes.
        const bool selected = codes.removeAll(code) > 0;
        if (selected)
            languages_.append(code);
        chips_[code]->setSelected(selected);
        chips_[code]->setIcon(selected ? Icon::Check : Icon::None);
    }
    // What is left has no chip. Keeping it means that a later save does not drop a language the
    // form cannot display.
    languages_ += codes;
}

void SubtitleSourceForm::toggleLanguage(const QString& code)
{
    QStringList codes = languages_;
    // A count of zero means the code was not selected, so it is added; otherwise removeAll has
    // already taken it out.
    if (codes.removeAll(code) == 0)
        codes.append(code);
    setLanguages(codes);
}

void SubtitleSourceForm::submit(Task<Result<>> change)
{
    scope_.restart(finish(std::move(change)));
}

Task<> SubtitleSourceForm::finish(Task<Result<>> change)
{
    if (const auto changed = co_await change; !changed) {
        error_->setText(changed.error().message);
        co_return error_->show();
    }
    // Or the next save would bring back a key that has been removed since.
    openSubtitlesKey_->clear();
    subdlKey_->clear();
    emit saved();
}

Task<Result<>> SubtitleSourceForm::save()
{
    // Taken before the first wait, so query() gives the new title even if storing the settings
    // then fails.
    query_ = title_->text().trimmed();
    Result<> stored = co_await service_.configureSearchLanguages(languages_);
    if (stored)
        setLanguages(service_.searchLanguages());
    // Each step runs only while stored still holds success, so the first failure is the one
    // returned. Settings stored before it stay stored.
    if (const auto key = nonBlank(openSubtitlesKey_->text()); key && stored)
        stored = co_await service_.configureApiKey(*key);
    if (const auto key = nonBlank(subdlKey_->text()); key && stored)
        stored = co_await service_.configureSubdlKey(*key);
    co_return stored;
}

Task<Result<>> SubtitleSourceForm::clearKeys()
{
    const auto cleared = co_await service_.clearApiKey();
    // The second key is cleared only if the first was; otherwise the first failure is returned as
    // it is.
    co_return cleared ? co_await service_.clearSubdlKey() : cleared;
}

}  // namespace vl
