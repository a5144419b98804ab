/*
 * Shows the vocabulary book as a filtered grid and starts its export. The service's watch delivers
 * the cards, which are kept whole in `cards_`; a change of book, filter or focus goes through
 * `showCards`, which derives `shown_` and picks the view to show. The grid builds its rows on
 * demand from `shown_` and `columns_`, so `layOutGrid` must follow a change to either.
 */
#include "vantrel_player/vocab/vocabulary_page.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/ui/top_bar.h"
#include "vantrel_player/vocab/vocabulary_filter_bar.h"
#include "vl_design/kit.h"
#include "vl_vocab/vocabulary_service.h"

#include <QHideEvent>
#include <QScopeGuard>

namespace vl {
namespace {

constexpr int kColumnWidth = 420;
constexpr int kMaxColumns = 4;
constexpr int kGridPadding = 24;
constexpr int kCardGap = 12;
constexpr int kUsualRowHeight = 420;
constexpr auto kExportTooltip = "导出文档";

// An icon above what there is to say and to do, each in the middle.
QBoxLayout* notice(Icon icon, const LayoutItems& items)
{
    QBoxLayout* layout =
        column(12, {aligned(Qt::AlignHCenter, new IconView(icon, 36, VlTheme::kTextMuted))});
    for (const LayoutItem& item : items)
        append(layout, aligned(Qt::AlignHCenter, item));
    return layout;
}

QWidget* emptyVocabulary(Action onLeave)
{
    Label* hint = paragraph("点字幕里的词查释义，\n或把整条字幕加进生词本。",
                            {.color = VlTheme::kTextSecondary});
    return widgetOf(centered(
        new VlPanel(notice(Icon::NoteAlt, {label("还没有收藏任何词", VlTheme::title()),
                                           hint->align(Qt::AlignHCenter),
                                           outlinedButton("去打开一部片", std::move(onLeave))}),
                    {.padding = {56, 32, 56, 32}})));
}

QWidget* noMatchingCards(Action onClear)
{
    return widgetOf(centered(
        notice(Icon::FilterAltOff, {label("没有符合条件的词条", {.color = VlTheme::kTextSecondary}),
                                    textButton("清除筛选", std::move(onClear))})));
}

}  // namespace

int vocabularyGridColumnsFor(int width)
{
    // A width of 1300 gives 3 columns, 400 is raised from 0 to 1 and 2500 is cut from 5 to 4. The
    // lower bound also keeps `layOutGrid` from dividing by zero.
    return std::clamp(width / kColumnWidth, 1, kMaxColumns);
}

VocabularyPage::VocabularyPage(AppServices& services, Options options)
    : services_(services),
      options_(std::move(options)),
      export_(iconButton(Icon::FileUpload, kExportTooltip, [this] { offerExport(); })),
      filterBar_(new VocabularyFilterBar(
          [this](std::optional<VocabularyKind> kind) { setFilter({kind, filter_.mastery}); },
          [this](std::optional<MasteryLevel> level) { setFilter({filter_.kind, level}); })),
      grid_(new VirtualList([this](int index) { return buildRow(index); }, kUsualRowHeight)),
      loading_(widgetOf(centered(new Spinner(22)))),
      empty_(emptyVocabulary(options_.onLeaveEmpty)),
      noMatch_(noMatchingCards([this] { setFilter({}); }))
{
    grid_->setPadding(QMargins() + kGridPadding, kCardGap);
    setLayout(column(0, {buildTopBar(), filterBar_, expanded(grid_), expanded(loading_),
                         expanded(empty_), expanded(noMatch_)}));
    // Nothing has been read yet, so this first call leaves only the spinner in view.
    showCards();
    services.vocabulary->watch(this, [this](const std::vector<WordCard>& cards) {
        cards_ = cards;
        showCards();
    });
}

// Members are destroyed before the base class deletes the child widgets. Left to that, the tiles
// would outlive `details_` and `actions_`, which they are built with.
VocabularyPage::~VocabularyPage()
{
    delete grid_;  // before what its tiles use
}

void VocabularyPage::setFocusCard(const std::optional<QString>& cardId)
{
    // Stores the new id and compares the old one in a single step. Asking for the same card again
    // leaves the scroll position alone.
    if (std::exchange(focusCardId_, cardId) == cardId)
        return;
    showCards();
    grid_->jumpTo(0, 1);
}

void VocabularyPage::resizeEvent(QResizeEvent*)
{
    if (std::exchange(columns_, vocabularyGridColumnsFor(width())) != columns_)
        layOutGrid();
}

void VocabularyPage::hideEvent(QHideEvent* event)
{
    // Or they would speak over the film that the learner went back to.
    actions_.stopCue();
    actions_.stopPronouncing();
    // An export ends with its page, rather than ask for a place to save over another one. A
    // minimised window keeps it.
    if (!event->spontaneous())
        exporting_.cancel();
}

QWidget* VocabularyPage::buildTopBar()
{
    QWidget* back =
        options_.onBack ? iconButton(Icon::ArrowBack, "返回", options_.onBack, 20, 36) : nullptr;
    return new TopBar(row(0, {back, expanded(sectionHeading(Icon::MenuBook, "生词本")), export_}));
}

QWidget* VocabularyPage::buildRow(int index)
{
    QBoxLayout* tiles = row(kCardGap);
    // With 3 columns, row 2 skips six cards and takes the next three. The last row may get fewer.
    for (const WordCard& card :
         shown_ | std::views::drop(index * columns_) | std::views::take(columns_)) {
        auto* tile = new WordCardTile(card, card.id == focusCardId_, details_, actions_,
                                      options_.onOpenContext);
        append(tiles, expanded(tile));
    }
    return widgetOf(tiles);
}

// Replaces the whole filter, so a chip's callback must pass the other criterion along. The list
// then starts from the top, as the old position belongs to other cards.
void VocabularyPage::setFilter(const VocabularyFilter& filter)
{
    filter_ = filter;
    showCards();
    grid_->jumpTo(0, 1);
}

void VocabularyPage::showCards()
{
    // Mastery is counted after narrowing by kind but before narrowing by mastery. With 10 words
    // and 4 phrases, choosing phrases makes the counts add up to 4, whichever level is selected.
    auto ofKind =
        filterVocabulary(cards_.value_or(std::vector<WordCard>()), {.kind = filter_.kind});
    filterBar_->setState(filter_, countByMastery(ofKind));
    shown_ = orderVocabularyForFocus(
        filterVocabulary(std::move(ofKind), {.mastery = filter_.mastery}), focusCardId_);
    layOutGrid();

    // Of the spinner, the two notices and the grid, exactly one is visible: absent cards mean
    // still reading, an empty list means nothing collected, and otherwise `shown_` decides between
    // the grid and the notice with the clear button.
    const bool hasCards = cards_ && !cards_->empty();
    loading_->setVisible(!cards_);
    empty_->setVisible(cards_ && !hasCards);
    filterBar_->setVisible(hasCards);
    noMatch_->setVisible(hasCards && shown_.empty());
    grid_->setVisible(!shown_.empty());
}

void VocabularyPage::layOutGrid()
{
    // Rounds up: 7 cards in 3 columns make 3 rows, and no cards make none.
    grid_->setCount((int(shown_.size()) + columns_ - 1) / columns_);
}

void VocabularyPage::offerExport()
{
    const auto exportAs = [this](ExportFormat format) {
        // Spawned in the scope that `hideEvent` cancels, which ties the export to the page.
        return [this, format] { exporting_.spawn(runExport(format)); };
    };
    showMenu(export_, {{"导出 PDF 文档", exportAs(ExportFormat::Pdf), Icon::PictureAsPdf},
                       {"导出 Word 文档", exportAs(ExportFormat::Docx), Icon::Description}});
}

Task<> VocabularyPage::runExport(ExportFormat format)
{
    export_->setBusy(true);
    export_->setToolTip("正在生成文档");
    // Restores the button however the export ends, be it by an exception or by cancellation.
    const auto idle = qScopeGuard([this] {
        export_->setBusy(false);
        export_->setToolTip(kExportTooltip);
    });
    co_await exportVocabulary(&services_, this, details_.printProviders(), format);
}

}  // namespace vl
