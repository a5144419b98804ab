/*
 * Builds the frame around the pages: each section gets an entry in the rail and one in the bottom
 * bar, and the width decides which of the two strips is visible. A click runs from a Destination
 * to the onSelect callback and changes no selection by itself; setSelected then switches the page
 * and updates the entries of both strips. Destination holds the check state and the tint,
 * RailEntry and BarEntry place and paint them, and Rail moves its entries along with its own
 * collapse.
 */
#include "vantrel_player/ui/app_navigation.h"

#include "vantrel_player/ui/brand_mark.h"
#include "vantrel_player/ui/navigation_icons.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_design/kit.h"

#include <cmath>

namespace vl {
namespace {

constexpr int kWideFrom = 760;
// Indexed by the value of AppSection, so the two must keep the same order.
constexpr std::array kLabels{"首页", "片库", "学习", "我的"};
constexpr double kSelectedTint = 0.18;
constexpr double kHoverTint = 0.08;

StrokeIcon* iconOf(AppSection section, int homeSize)
{
    using enum AppNavigationIconKind;
    if (section == AppSection::Home)
        return new HomeIcon({}, homeSize);
    return new AppNavigationIcon(section == AppSection::Library    ? Library
                                 : section == AppSection::Learning ? Learning
                                                                   : Profile,
                                 {});
}

// A length of the rail, between its expanded and its collapsed value.
int between(int expanded, int collapsed, double amount)
{
    // An amount of 0 is expanded and 1 is collapsed: between 176 and 72, an amount of 0.5 gives
    // 124.
    return qRound(std::lerp(double(expanded), double(collapsed), amount));
}

}  // namespace

// The button of one section.
class AppNavigation::Destination : public Clickable {
public:
    // The click handler copies onSelect and section, so it does not depend on the caller's
    // reference staying alive.
    Destination(AppSection section, int homeIconSize,
                const std::function<void(AppSection)>& onSelect)
        : Clickable({}, [=] { onSelect(section); }),
          section_(section),
          icon_(iconOf(section, homeIconSize))
    {
        setText(kLabels[size_t(section)]);
        setCheckable(true);
        icon_->setParent(this);
    }

    void showSelection(AppSection selected)
    {
        // The check state has to be set first, since color() and the target of the tween both read
        // it.
        setChecked(selected == section_);
        icon_->setColor(color());
        selection_.animateTo(isChecked() ? 1 : 0);
    }

protected:
    // A checkable button would toggle itself on a click. Doing nothing here leaves the state to
    // showSelection, so an entry never looks selected before the owner has selected it.
    void nextCheckState() override {}

    QColor color() const { return isChecked() ? VlTheme::kPrimary : VlTheme::kTextSecondary; }

    QColor tint() const
    {
        // The two shares add up: with both amounts at 1 the opacity is 0.18 + 0.08 = 0.26.
        return withOpacity(VlTheme::kPrimary,
                           kSelectedTint * selection_.value() + kHoverTint * hoverAmount());
    }

    AppSection section_;
    StrokeIcon* icon_;
    Tween selection_{this, 140ms, QEasingCurve::OutQuad};
};

class AppNavigation::RailEntry : public Destination {
public:
    RailEntry(AppSection section, const std::function<void(AppSection)>& onSelect)
        : Destination(section, 22, onSelect)
    {
        setFixedHeight(44);
        setBackground({.radius = VlTheme::kRadius}, VlTheme::kTransparent);
    }

    void setCollapse(double amount)
    {
        collapse_ = amount;
        // Collapsed, the rail is 72 wide and an entry 72 - 2 * 10 = 52, so the home icon of 22 is
        // centred at x = 15.
        icon_->move(between(12, 15, amount), (height() - icon_->height()) / 2);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Clickable::paintEvent(event);
        QPainter painter(this);
        paintBox(painter, rect(), {.color = tint(), .radius = VlTheme::kRadius});
        // Set after the tint is painted, so that only the text fades while the rail collapses.
        painter.setOpacity(1 - collapse_);
        paintText(painter, rect().adjusted(icon_->x() + 34, 0, 0, 0), text(),
                  {.weight = isChecked() ? 600 : 500, .color = color()});
    }

private:
    double collapse_ = 0;
};

class AppNavigation::BarEntry : public Destination {
public:
    BarEntry(AppSection section, const std::function<void(AppSection)>& onSelect)
        : Destination(section, 24, onSelect)
    {
        setFixedHeight(68);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The icon is a child widget with a position of its own, and the indicator is centred by
        // the width, so the icon must follow when the size changes.
        icon_->move(indicator().center() - icon_->rect().center());
    }

    void paintEvent(QPaintEvent* event) override
    {
        Clickable::paintEvent(event);
        QPainter painter(this);
        paintBox(painter, indicator(), {.color = tint(), .radius = VlTheme::kRadiusPill});
        paintText(painter, rect().adjusted(0, indicator().bottom(), 0, -4), text(),
                  {.size = 12, .weight = isChecked() ? 600 : 400, .color = color()},
                  Qt::AlignHCenter);
    }

private:
    QRect indicator() const { return {width() / 2 - 32, 8, 64, 32}; }
};

class AppNavigation::Rail : public QWidget {
public:
    explicit Rail(std::vector<RailEntry*> entries)
        : entries_(std::move(entries)),
          name_(label("Vantrel", {.size = 14, .weight = 600})),
          brand_(new CaptionDragArea(row(12, {new BrandMark(32), expanded(name_)}))),
          toggleIcon_(
              new AppNavigationIcon(AppNavigationIconKind::Collapse, VlTheme::kTextMuted, 20)),
          toggle_(new Clickable(centered(toggleIcon_), [this] { setCollapsed(!collapsed_); }))
    {
        setObjectName("desktop-navigation-rail");
        brand_->setFixedHeight(VlTheme::kTopBarHeight);
        toggle_->setObjectName("navigation-collapse-button");
        toggle_->setFixedSize(36, 36);
        toggle_->setBackground({.radius = VlTheme::kRadiusSmall});
        setLayout(
            column(0, {brand_, gap(16),
                       padded(10, 0, column(4, LayoutItems(entries_.begin(), entries_.end()))),
                       stretch, padded({0, 0, 18, 12}, aligned(Qt::AlignRight, toggle_))}));
        // The listener is in place before the first setCollapsed, which also gives the toggle its
        // icon and its accessible name.
        collapse_.onChange([this](double amount) { applyCollapse(amount); });
        setCollapsed(false);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), VlTheme::kSurface); }

private:
    void setCollapsed(bool collapsed)
    {
        using enum AppNavigationIconKind;
        // The flag flips at once while the width follows over 220 ms, so a second click during the
        // movement turns it round.
        collapsed_ = collapsed;
        toggleIcon_->setKind(collapsed ? Expand : Collapse);
        toggle_->setAccessibleName(collapsed ? "展开侧栏" : "收起侧栏");
        collapse_.animateTo(collapsed ? 1 : 0);
    }

    void applyCollapse(double amount)
    {
        setFixedWidth(between(176, 72, amount));
        // Collapsed, a left margin of 20 centres the 32 wide mark: 20 + 32 + 20 = 72.
        brand_->layout()->setContentsMargins(between(16, 20, amount), 0, 0, 0);
        name_->setColor(withOpacity(VlTheme::kText, 1 - amount));
        for (RailEntry* entry : entries_)
            entry->setCollapse(amount);
    }

    // The order of these members matters: they are initialised as declared, and brand_ is built
    // from name_, toggle_ from toggleIcon_.
    std::vector<RailEntry*> entries_;
    Label* name_;
    QWidget* brand_;
    AppNavigationIcon* toggleIcon_;
    Clickable* toggle_;
    bool collapsed_ = false;
    Tween collapse_{this, 220ms};
};

AppNavigation::AppNavigation(const Pages& pages, std::function<void(AppSection)> onSelect)
    : pages_(pages)
{
    std::vector<RailEntry*> railEntries;
    QBoxLayout* bar = row(0);
    QBoxLayout* stack = column(0);
    for (size_t index = 0; index < pages.size(); ++index) {
        auto* barEntry = new BarEntry(AppSection(index), onSelect);
        railEntries.push_back(new RailEntry(AppSection(index), onSelect));
        // Entries of both strips are kept in one list and updated together, so the strip that
        // appears after a resize already shows the right selection.
        destinations_.insert(destinations_.end(), {railEntries.back(), barEntry});
        append(bar, expanded(barEntry));
        append(stack, pages[index]);
        // A page takes what is left, whatever it asks for.
        pages[index]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    }
    // The divider shares a widget with the rail, so that both hide together.
    rail_ = widgetOf(row(0, {new Rail(std::move(railEntries)), verticalDivider()}));
    bottomBar_ =
        new VlPanel(bar, {.borderColor = VlTheme::kTransparent, .radius = 0, .padding = {}});
    setLayout(column(0, {expanded(row(0, {rail_, expanded(stack)})), bottomBar_}));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Comes last because it goes through the pages and the entries, hiding all pages but the
    // first.
    setSelected(AppSection::Home);
}

void AppNavigation::setSelected(AppSection section)
{
    selected_ = section;
    for (size_t index = 0; index < pages_.size(); ++index)
        pages_[index]->setVisible(AppSection(index) == section);
    for (Destination* destination : destinations_)
        destination->showSelection(section);
}

void AppNavigation::resizeEvent(QResizeEvent*)
{
    // Exactly one strip is visible: the bar at a width of 759, the rail at 760.
    rail_->setVisible(width() >= kWideFrom);
    bottomBar_->setVisible(width() < kWideFrom);
}

}  // namespace vl
