/*
 * Shows the finder session as a small browser with tab strip, toolbar, progress line and page.
 * Input goes to FinderSession or to the view of the active tab; changed() then leads to refresh(),
 * which redraws the widgets from the session's state. The page keeps no list of tabs of its own.
 * Web views share a stack with a message that appears when there is no page to show.
 */
#include "vantrel_player/web/web_finder_page.h"

#include "vantrel_player/library/media_name.h"
#include "vantrel_player/ui/top_bar.h"
#include "vantrel_player/web/finder_session.h"
#include "vl_core/text.h"
#include "vl_core/url.h"
#include "vl_design/kit.h"
#include "vl_netsource/finder/finder_site.h"
#include "vl_netsource/sources/online_source.h"

#include <QStackedLayout>

namespace vl {
namespace {

QString labelOf(const WebViewState& page)
{
    // During loading or after a failure the title may be missing or out of date, so the label of
    // the site stands in, or else its host.
    const bool hasTitle = !page.loading && !page.failed && nonBlank(page.title);
    return hasTitle ? page.title : siteLabelFor(page.url).value_or(hostOf(page.url));
}

}  // namespace

WebFinderPage::WebFinderPage(FinderSession& session)
    : session_(session),
      tabs_(row(4)),
      progress_(new ProgressBar(2)),
      message_(buildMessage()),
      pages_(new QStackedLayout)
{
    // The hidden bar keeps its height, so the page below does not move and resize whenever loading
    // starts or ends.
    QSizePolicy keepsItsRoom = progress_->sizePolicy();
    keepsItsRoom.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(keepsItsRoom);
    pages_->addWidget(message_);
    setLayout(
        column(0, {new TopBar(row(0, {tabs_, stretch})), padded({12, 8, 12, 6}, buildToolbar()),
                   progress_, expanded(widgetOf(pages_))}));
    connect(&session, &FinderSession::changed, this, &WebFinderPage::refresh);
    // Uses the buttons and the address field, so it must come after buildToolbar() has made them.
    refresh();
}

void WebFinderPage::showEvent(QShowEvent*)
{
    // Waits until the show event has been handled, as start() may load the web engine. The page
    // may be hidden again by then, hence the check. Showing it again does nothing while a tab is
    // open.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            session_.start();
    });
}

QLayout* WebFinderPage::buildToolbar()
{
    // Back and forward use activeTab() without a null check, so they may be enabled only while a
    // tab is active. refresh() sets that at each change.
    back_ = iconButton(Icon::ArrowBack, "后退", [this] { session_.activeTab()->view->goBack(); });
    forward_ =
        iconButton(Icon::ArrowForward, "前进", [this] { session_.activeTab()->view->goForward(); });
    address_ = new TextField("输入网址", Icon::Public);
    address_->setFixedHeight(32);
    connect(address_, &TextField::returnPressed, this, &WebFinderPage::goToTypedAddress);

    LayoutItems sites;
    for (const FinderSite& site : finderSites())
        sites.push_back(outlinedButton(site.label, [this, site] {
                            session_.openTab(site.address);
                        })->compact());
    return column(8,
                  {row(4, {back_, forward_, iconButton(Icon::Refresh, "刷新", [this] { retry(); }),
                           gap(4), expanded(address_)}),
                   flow(6, 6, sites)});
}

QWidget* WebFinderPage::buildMessage()
{
    messageText_ = paragraph({}, {.color = VlTheme::kTextSecondary})->align(Qt::AlignHCenter);
    return widgetOf(column(
        12,
        {stretch, aligned(Qt::AlignHCenter, new IconView(Icon::CloudOff, 40, VlTheme::kTextMuted)),
         messageText_, aligned(Qt::AlignHCenter, outlinedButton("重试", [this] { retry(); })),
         stretch}));
}

// The handlers hold a raw tab pointer. That relies on refresh() replacing the buttons whenever the
// list of tabs changes.
QWidget* WebFinderPage::tabButton(FinderTab* tab)
{
    const bool active = tab == session_.activeTab();
    auto* title = label(labelOf(tab->view->state()),
                        {.size = 12, .color = active ? VlTheme::kText : VlTheme::kTextSecondary});
    auto* close =
        iconButton(Icon::Close, "关闭标签页", [this, tab] { session_.close(tab); }, 14, 22);
    auto* button = new Clickable(padded({12, 5, 5, 5}, row(4, {title, close})),
                                 [this, tab] { session_.activate(tab); });
    button->setBackground({.color = active ? VlTheme::kRaised : VlTheme::kTransparent, .radius = 8},
                          VlTheme::kRaised);
    button->setMaximumSize(200, 32);
    return button;
}

void WebFinderPage::goToTypedAddress()
{
    const QString address = OnlineSource::classify(address_->text()).text;
    if (!isHttpUrl(address))
        return showSnack(this, "这不像一个网址", SnackKind::Error);
    // refresh() leaves a field alone that is both focused and modified. Giving up the focus lets
    // the real address of the page replace the typed one.
    address_->clearFocus();
    if (FinderTab* tab = session_.activeTab())
        tab->view->load(address);
    else
        session_.openTab(address);
}

// Without a tab, for instance after the engine failed to start, this tries again to open the first
// site.
void WebFinderPage::retry()
{
    if (FinderTab* tab = session_.activeTab())
        tab->view->load(tab->view->state().url);
    else
        session_.start();
}

void WebFinderPage::refresh()
{
    clearLayout(tabs_);
    for (const auto& tab : session_.tabs())
        append(tabs_, tabButton(tab.get()));

    FinderTab* tab = session_.activeTab();
    const WebViewState page = tab ? tab->view->state() : WebViewState();
    back_->setEnabled(page.canGoBack);
    forward_->setEnabled(page.canGoForward);
    // Without a value it would run, and redrawing a web view that often starves its loading.
    progress_->setValue(page.progress);
    progress_->setVisible(page.loading);
    // Protects an address that is being typed, since changed() can come at any time during
    // loading. A field with focus but no edits is still updated.
    if (!address_->hasFocus() || !address_->isModified()) {
        address_->setText(page.url);
        // Shows the beginning of a long address, where the host is.
        address_->setCursorPosition(0);
    }

    if (tab && !page.failed) {
        // A view joins the stack when it is first shown; the index check keeps it from being added
        // again.
        if (pages_->indexOf(tab->view->widget()) < 0)
            pages_->addWidget(tab->view->widget());
        pages_->setCurrentWidget(tab->view->widget());
        return;
    }
    // A failure to create a view comes first, then a page that failed to load, and last the hint
    // for an empty finder.
    const auto& failure = session_.failure();
    messageText_->setText(failure ? failure->message
                          : tab   ? "网页打不开，请检查网络或换一个站点"
                                  : "选一个站点，或者输入网址");
    pages_->setCurrentWidget(message_);
}

}  // namespace vl
