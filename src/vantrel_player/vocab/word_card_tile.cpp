/*
 * Builds the panel for one saved word: title, date and mastery on top, then a row with picture,
 * text and play button for each context. The constructor lays all of it out once, and a different
 * card needs a new tile. Two things change afterwards: pictures and media names that arrive later
 * from CardDetails, and the sound buttons, which read CardActions again at each soundsChanged
 * signal. Clicks go to CardActions or to the given callback, and the tile never edits its card.
 */
#include "vantrel_player/vocab/word_card_tile.h"

#include "vantrel_player/ui/future_picture.h"
#include "vantrel_player/vocab/card_actions.h"
#include "vantrel_player/vocab/card_details.h"
#include "vantrel_player/vocab/card_files.h"
#include "vantrel_player/vocab/mastery_look.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr int kMaxStillWidth = 560;  // stills are small pictures: wider, they are only blurred

// A kind other than Word or Phrase falls through to violet, so a new enumerator would get that
// colour without notice.
Tag* kindTag(VocabularyKind kind)
{
    using enum VocabularyKind;
    auto* tag = new Tag(labelOf(kind), kind == Word     ? VlTheme::kPrimary
                                       : kind == Phrase ? VlTheme::kAmber
                                                        : VlTheme::kViolet);
    tag->setAccessibleName("类型：" + labelOf(kind));
    return tag;
}

QString localDate(Timestamp time)
{
    // The conversion yields local time, so the day is that of the user's time zone: 20:00 UTC is
    // already the next day at UTC+8.
    return QDateTime::fromSecsSinceEpoch(wholeSeconds(time.time_since_epoch()))
        .date()
        .toString(Qt::ISODate);
}

}  // namespace

WordCardTile::WordCardTile(WordCard card, bool focused, CardDetails& details, CardActions& actions,
                           const OpenContextAction& onOpenContext)
    : VlPanel({}, {.borderColor = focused ? VlTheme::kPrimary : VlTheme::kHairline,
                   .padding = {16, 12, 8, 12}}),
      card_(std::move(card)),
      details_(details),
      actions_(actions)
{
    Button* remove =
        iconButton(Icon::DeleteOutline, "移出生词本", [this] { actions_.remove(card_); });
    // The helpers read card_, details_ and actions_, which are set by now. The parameter `card`
    // has been moved from and must not be used here.
    QBoxLayout* content = column(
        8, {row(2, {expanded(column(2, {titleLine(), metaLine(onOpenContext)})),
                    aligned(Qt::AlignTop, masteryButton()), aligned(Qt::AlignTop, remove)})});
    for (const CardContext& context : card_.contexts)
        append(content, padded({0, 0, 8, 0}, contextRow(context)));
    // Takes up spare height, so the rows stay at the top when the tile is taller than its content.
    append(content, stretch);
    layout()->addWidget(widgetOf(content));
}

QLayout* WordCardTile::titleLine()
{
    const VocabularyKind kind = card_.kind();
    const auto phonetic = details_.phoneticOf(card_);
    return flow(
        8, 4,
        {paragraph(card_.lemma,
                   {.size = kind == VocabularyKind::Sentence ? 15.0 : 22.0, .weight = 500}),
         phonetic ? label('/' + *phonetic + '/', {.color = VlTheme::kTextSecondary}) : nullptr,
         canPronounceWordCard(card_) ? pronounceButton() : nullptr, kindTag(kind),
         new Tag(labelOf(card_.mastery), colorOf(card_.mastery))});
}

QLayout* WordCardTile::metaLine(const OpenContextAction& onOpenContext)
{
    const QString collected = "收录于 " + localDate(card_.createdAt);
    // Returns before front() is reached, which is undefined on an empty vector.
    if (card_.contexts.empty())
        return padded(0, 5, label(collected, VlTheme::caption()));
    const QString count = QString(" · %1 条上下文").arg(card_.contexts.size());
    // bind_front copies the callback and the context, so the button does not depend on the
    // reference passed in. It leads to the first context, however many are counted.
    Button* back = textButton("回到原片", std::bind_front(onOpenContext, card_.contexts.front()));
    return row(4, {label(collected + count, VlTheme::caption()), back->compact(), stretch});
}

Button* WordCardTile::pronounceButton()
{
    auto* button = new Button({}, Icon::VolumeUp,
                              {.text = {.color = VlTheme::kTextSecondary},
                               .box = {.color = VlTheme::kRaised, .radius = VlTheme::kRadiusSmall},
                               .hoverColor = mixed(VlTheme::kRaised, VlTheme::kWhite, 0.1),
                               .height = 26,
                               .iconSize = 15},
                              [this] { actions_.pronounce(card_); });
    button->setToolTip("美式发音");
    followSounds(button, [this, button] { button->setBusy(actions_.isPronouncing(card_)); });
    return button;
}

Button* WordCardTile::masteryButton()
{
    // Made without an action, because the handler needs the button itself as the anchor of the
    // menu.
    Button* button = iconButton(Icon::OutlinedFlag, "掌握程度", {});
    connect(button, &Button::clicked, this, [this, button] {
        // The items are made anew at each click, so the checked one follows card_.mastery at that
        // moment.
        std::vector<MenuItem> items;
        items.reserve(std::size(kMasteryLevels));
        for (const MasteryLevel level : kMasteryLevels) {
            items.push_back(
                {.text = labelOf(level),
                 .onChosen = std::bind_front(&CardActions::setMastery, &actions_, card_, level),
                 .icon =
                     level == card_.mastery ? Icon::RadioButtonChecked : Icon::RadioButtonUnchecked,
                 .iconColor = colorOf(level)});
        }
        showMenu(button, std::move(items), {.minWidth = 132, .rowHeight = 48});
    });
    return button;
}

QWidget* WordCardTile::contextRow(const CardContext& context)
{
    // Decoded at 2 * 560 = 1120 pixels, so a still at its greatest width keeps full detail on a
    // screen with a scale factor of 2.
    auto* still = new FuturePicture({.placeholder = Icon::FormatQuote,
                                     .iconSize = 28,
                                     .decodedWidth = 2 * kMaxStillWidth,
                                     .fit = Qt::KeepAspectRatioByExpanding});
    still->load(details_.stillOf(context));
    Label* origin = label({}, {.size = 10, .color = VlTheme::kTextMuted});
    // The label starts empty and is filled by this task, which runs in the tile's own scope
    // because it writes to a child of the tile.
    scope_.spawn(showOrigin(origin, context));
    return new VlPanel(
        column(
            8,
            {atMostWide(kMaxStillWidth, still),
             row(8, {expanded(padded(2, 0, column(2, {paragraph(context.cueText, {}, 3), origin}))),
                     cueButton(context)})}),
        {.color = VlTheme::kBackground,
         .borderColor = VlTheme::kTransparent,
         .padding = {8, 8, 8, 8}});
}

Button* WordCardTile::cueButton(const CardContext& context)
{
    Button* button =
        iconButton(Icon::PlayArrow, {}, [this, context] { actions_.toggleCue(context); });
    button->setObjectName("vocab-cue-play-" + vocabularyCueKey(context));
    // The tooltip puts preparing before playing, while icon and colour follow playing alone. With
    // preparing true and playing false, the button is busy, keeps the play arrow and says that the
    // clip is being fetched.
    followSounds(button, [this, button, context] {
        const bool preparing = actions_.isPreparing(context);
        const bool playing = actions_.isPlaying(context);
        button->setBusy(preparing);
        button->setIcon(playing ? Icon::Stop : Icon::PlayArrow);
        button->setColor(playing ? VlTheme::kPrimary : VlTheme::kTextSecondary);
        button->setToolTip(preparing ? "正在取这一段" : playing ? "停止播放" : "播放台词");
    });
    return button;
}

// Takes the context by value, since a reference could dangle once the coroutine is suspended.
Task<> WordCardTile::showOrigin(Label* line, CardContext context)
{
    const QString time = " · " + formatClock(context.start);
    // The time is known at once and is shown behind dots until the name of the medium arrives.
    line->setText("…" + time);
    line->setText(co_await details_.mediaNameOf(context.mediaRefId) + time);
}

void WordCardTile::followSounds(Button* button, const Action& refresh)
{
    // The button is the receiver, so Qt drops the connection with it and `refresh` may hold a raw
    // pointer to it.
    connect(&actions_, &CardActions::soundsChanged, button, refresh);
    // Run once by hand, so a tile built while a sound is already playing starts in the right
    // state.
    refresh();
}

}  // namespace vl
