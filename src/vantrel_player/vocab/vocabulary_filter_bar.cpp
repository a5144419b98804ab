/*
 * Shows the filter of the book as two groups of chips, one for kind and one for mastery. A tap
 * calls the owner back, and the look changes only when the owner passes the new filter to
 * `setState`. Both maps use an absent key for the chip that lets everything pass. `arrange` puts
 * the groups side by side or one above the other, after each resize and each change of state.
 */
#include "vantrel_player/vocab/vocabulary_filter_bar.h"

#include "vantrel_player/vocab/mastery_look.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

// Pads the layout and is also subtracted in `arrange`, so both must use the same value.
constexpr int kSidePadding = 24;
constexpr int kMaxWidth = 1600;
constexpr int kGapBeside = 16;
constexpr int kGapBelow = 4;

QWidget* filterGroup(const QString& id, const QString& title, LayoutItems chips)
{
    chips.insert(chips.begin(), padded({0, 0, 6, 0}, label(title, VlTheme::caption())));
    QWidget* group = widgetOf(flow(4, 4, chips));
    group->setObjectName("vocab-filter-group-" + id);
    return group;
}

}  // namespace

// A pill that shows whether it is selected, with an optional dot and count. It takes its state
// from `setState` alone.
class VocabularyFilterBar::Chip : public Clickable {
public:
    Chip(const QString& key, const QString& title, Action onTap, std::optional<QColor> dot = {})
        : Clickable({}, std::move(onTap)), title_(label(title, {.size = 12.5, .weight = 500}))
    {
        setObjectName("vocab-filter-" + key);
        setCheckable(true);
        setFixedHeight(28);
        setBackground({.radius = VlTheme::kRadiusPill});
        badge_->hide();
        setLayout(padded(10, 4,
                         row(6, {dot ? new IconView(Icon::Circle, 8, *dot) : nullptr, title_,
                                 aligned(Qt::AlignVCenter, badge_)})));
    }

    // An absent count hides the badge, as on the kind chips, while a count of 0 is shown.
    void setState(bool selected, std::optional<int> count = {})
    {
        const QColor color = selected ? VlTheme::kPrimary : VlTheme::kTextSecondary;
        setChecked(selected);
        selection_.animateTo(selected ? 1 : 0);
        title_->setColor(color);
        count_->setColor(color);
        count_->setText(QString::number(count.value_or(0)));
        badge_->setColors(selected ? withOpacity(color, 0.24) : VlTheme::kRaised,
                          VlTheme::kTransparent);
        badge_->setVisible(count.has_value());
    }

protected:
    // A checkable button would otherwise flip its own mark on a click, before the owner has
    // decided.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent* event) override
    {
        // The tint goes over the base's painting and follows the animation: halfway through, its
        // opacity is 0.08.
        Clickable::paintEvent(event);
        QPainter painter(this);
        paintBox(painter, rect(),
                 {.color = withOpacity(VlTheme::kPrimary, 0.16 * selection_.value()),
                  .radius = VlTheme::kRadiusPill});
    }

private:
    Label* title_;
    // Must stay declared before `badge_`, whose initialiser uses it.
    Label* count_ = label({}, {.size = 11});
    VlPanel* badge_ =
        new VlPanel(count_, {.radius = VlTheme::kRadiusPill, .padding = {6, 0, 6, 0}});
    Tween selection_{this, 200ms};
};

VocabularyFilterBar::VocabularyFilterBar(std::function<void(std::optional<VocabularyKind>)> onKind,
                                         std::function<void(std::optional<MasteryLevel>)> onMastery)
{
    using enum VocabularyKind;
    using enum MasteryLevel;

    LayoutItems kinds{kinds_[std::nullopt] =
                          new Chip("kind-all", "全部", std::bind_front(onKind, std::nullopt))};
    for (const auto& [kind, key] :
         {std::pair(Word, "kind-word"), {Phrase, "kind-phrase"}, {Sentence, "kind-sentence"}})
        kinds.emplace_back(kinds_[kind] =
                               new Chip(key, labelOf(kind), std::bind_front(onKind, kind)));

    LayoutItems levels{levels_[std::nullopt] = new Chip("mastery-all", "全部",
                                                        std::bind_front(onMastery, std::nullopt))};
    for (const auto& [level, key] : {std::pair(Fuzzy, "mastery-fuzzy"),
                                     {Familiar, "mastery-familiar"},
                                     {Mastered, "mastery-mastered"}})
        levels.emplace_back(
            levels_[level] =
                new Chip(key, labelOf(level), std::bind_front(onMastery, level), colorOf(level)));

    kindGroup_ = filterGroup("kind", "类型", kinds);
    masteryGroup_ = filterGroup("mastery", "掌握", levels);
    groups_ = row(kGapBeside, {expanded(kindGroup_), masteryGroup_});
    setLayout(column(0, {padded(kSidePadding, 8, atMostWide(kMaxWidth, groups_)), divider()}));
}

void VocabularyFilterBar::setState(const VocabularyFilter& filter, const MasteryCounts& counts)
{
    for (const auto& [kind, chip] : kinds_)
        chip->setState(kind == filter.kind);
    int total = 0;
    for (const auto& [level, count] : counts) {
        // `at` throws for a level without a chip, so `counts` may hold only the levels built in
        // the constructor. A level missing from it would keep its old look.
        levels_.at(level)->setState(level == filter.mastery, count);
        total += count;
    }
    // Counts of 2, 5 and 3 give 10 on this chip.
    levels_.at(std::nullopt)->setState(!filter.mastery, total);
    arrange();
}

void VocabularyFilterBar::arrange()
{
    // Groups 300 and 400 wide need 716 with the gap. With 24 of padding on each side, they stand
    // side by side from a width of 764.
    const int needed =
        kindGroup_->sizeHint().width() + kGapBeside + masteryGroup_->sizeHint().width();
    const bool beside = needed <= width() - 2 * kSidePadding;
    groups_->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    groups_->setSpacing(beside ? kGapBeside : kGapBelow);
    // Side by side, the kind group takes the spare width; stacked, the same stretch would act on
    // the height.
    groups_->setStretch(0, beside ? 1 : 0);
}

}  // namespace vl
