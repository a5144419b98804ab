/*
 * Lays out the profile section: a fixed header, two vocabulary counts, the settings and a way into
 * the vocabulary book. Helper functions build the cards and tiles, and the page's methods connect
 * them to the services. Text that can change sits in labels that are kept by the callbacks of the
 * service concerned, so an update changes the label and the page is never rebuilt. The services
 * are held by reference and have to outlive the page.
 */
#include "vantrel_player/profile/profile_page.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/language_preferences.h"
#include "vantrel_player/app/language_settings.h"
#include "vantrel_player/app/update/update_service.h"
#include "vantrel_player/home/cache_manager_sheet.h"
#include "vantrel_player/profile/language_settings_dialog.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_core/app_title.h"
#include "vl_design/kit.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl {
namespace {

// The widest the content gets; on a wider window the rest stays empty.
constexpr int kMaxWidth = 720;

QWidget* iconBadge(Icon icon, const QColor& color, int size, double radius = VlTheme::kRadius)
{
    // The icon takes half the badge plus 2, so a badge of 44 holds an icon of 24 and one of 60 an
    // icon of 32. The background is a faint tint of the icon's own colour.
    auto* badge = new VlPanel(centered(new IconView(icon, size / 2 + 2, color)),
                              {withOpacity(color, 0.14), VlTheme::kTransparent, radius, {}});
    badge->setFixedSize(size, size);
    return badge;
}

Label* subtitleLabel(const QString& text = {})
{
    return label(text, {.size = 12, .color = VlTheme::kTextSecondary});
}

LayoutItem twoLines(Label* first, Label* second)
{
    // The stretches above and below keep the two lines together in the middle of a taller row.
    return expanded(column(1, {stretch, first, second, stretch}));
}

QLayout* profileHeader()
{
    return row(
        16, {iconBadge(Icon::Person, VlTheme::kPrimary, 60, VlTheme::kRadiusPill),
             twoLines(label("本地学习者", {.size = 20, .weight = 600}),
                      label("把看过的片段，变成自己的语言", {.color = VlTheme::kTextSecondary}))});
}

QWidget* statCard(Icon icon, const QColor& color, Label* value, const QString& title)
{
    return new VlPanel(
        row(14, {iconBadge(icon, color, 44), twoLines(value, subtitleLabel(title))}));
}

// Takes the subtitle as a label and not as text, so the caller can keep the pointer and change it
// later.
QWidget* settingTile(Icon icon, const QString& title, Label* subtitle, Action onTap)
{
    auto* tile =
        new Clickable(padded(12, 0,
                             row(14, {new IconView(icon, 20),
                                      twoLines(label(title, {.size = 14, .weight = 500}), subtitle),
                                      new IconView(Icon::ChevronRight, 18, VlTheme::kTextMuted)})),
                      std::move(onTap));
    // The tile is one clickable area made of several widgets, so it is given the title as its name
    // for screen readers.
    tile->setAccessibleName(title);
    tile->setBackground({.radius = VlTheme::kRadiusSmall});
    tile->setFixedHeight(60);
    return tile;
}

QWidget* keepLearning(Action onOpenVocabulary)
{
    return new VlPanel(
        row(14, {iconBadge(Icon::School, VlTheme::kAmber, 44),
                 twoLines(label("继续学习", {.size = 14, .weight = 500}),
                          subtitleLabel("打开生词本，复习台词里收藏的词与句子")),
                 iconButton(Icon::ChevronRight, "打开生词本", std::move(onOpenVocabulary))}),
        {.padding = {16, 16, 9, 16}});
}

}  // namespace

ProfilePage::ProfilePage(AppServices& services, Action onOpenVocabulary) : services_(services)
{
    QBoxLayout* content = column(
        12, {profileHeader(), gap(10), statistics(), settings(),
             keepLearning(std::move(onOpenVocabulary)), gap(6),
             label("学习数据仅保存在这台设备", VlTheme::caption())->align(Qt::AlignHCenter)});
    setLayout(column(0, {new TopBar(sectionHeading(Icon::Person, "我的")),
                         expanded(new ScrollArea(column(
                             0, {padded(24, 28, atMostWide(kMaxWidth, content)), stretch})))}));
}

QLayout* ProfilePage::statistics()
{
    const TextStyle style{.size = 24, .weight = 600, .lineHeight = 1.15};
    // Both counts show a dash until the first list of cards arrives, so that an unloaded book does
    // not look like an empty one.
    Label* total = label("—", style);
    Label* mastered = label("—", style);
    // Both numbers are worked out afresh from the full list each time, so they cannot drift apart.
    // For 12 cards of which 3 are mastered, the labels read 12 and 3.
    services_.vocabulary->watch(this, [total, mastered](const std::vector<WordCard>& cards) {
        total->setText(QString::number(cards.size()));
        mastered->setText(
            QString::number(std::ranges::count(cards, MasteryLevel::Mastered, &WordCard::mastery)));
    });
    return row(12, {expanded(statCard(Icon::MenuBook, VlTheme::kPrimary, total, "生词总数")),
                    expanded(statCard(Icon::CheckCircle, VlTheme::kGreen, mastered, "已掌握"))});
}

QWidget* ProfilePage::settings()
{
    return new VlPanel(
        column(2, {languageTile(), divider(),
                   settingTile(Icon::Storage, "缓存管理", subtitleLabel("查看与清理已下载的视频"),
                               [this] { (new CacheManagerSheet(services_))->open(this); }),
                   divider(), updateTile(), divider(),
                   settingTile(Icon::InfoOutline, "关于", subtitleLabel(kAppTitle),
                               [this] { showAbout(); })}),
        {.padding = {4, 4, 4, 4}});
}

QWidget* ProfilePage::languageTile()
{
    LanguagePreferences& languages = *services_.languages;
    Label* subtitle = subtitleLabel();
    const auto refresh = [&languages, subtitle] {
        subtitle->setText("学习 " + subtitleLanguageName(languages.learningLanguage()) + " · 用户 "
                          + subtitleLanguageName(languages.userLanguage()));
    };
    // The label is the context of the connection, so Qt drops the connection when the label is
    // deleted and the lambda never writes to a dead one.
    connect(&languages, &LanguagePreferences::changed, subtitle, refresh);
    // The signal covers later changes only; the first text has to be set by hand.
    refresh();
    return settingTile(Icon::Translate, "语言设置", subtitle,
                       [this, &languages] { (new LanguageSettingsDialog(languages))->open(this); });
}

QWidget* ProfilePage::updateTile()
{
    UpdateService& updates = *services_.update;
    const QString version = QString("当前版本 ") + kAppVersion;
    Label* subtitle = subtitleLabel(version);
    // The version always stays in the subtitle. A message from the update service is added after
    // it, and once there is none the bare version returns.
    connect(&updates, &UpdateService::changed, subtitle, [&updates, subtitle, version] {
        subtitle->setText(updates.manualMessage() ? version + " · " + *updates.manualMessage()
                                                  : version);
    });
    return settingTile(Icon::SystemUpdateAlt, "检查更新", subtitle,
                       [&updates] { updates.checkNow(); });
}

void ProfilePage::showAbout()
{
    showMessage(
        this, "关于",
        QString("%1\n版本 %2\n\n本地影视精听与生词学习工作台。").arg(kAppTitle, kAppVersion));
}

}  // namespace vl
