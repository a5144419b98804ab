#include "vantrel_player/home/home_page.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/home/home_layout.h"
#include "vantrel_player/home/home_recents_section.h"
#include "vantrel_player/home/home_vocabulary_section.h"
#include "vantrel_player/home/library_unavailable_page.h"
#include "vantrel_player/home/quick_open_bar.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_core/app_update.h"
#include "vl_design/kit.h"
#include "vl_vocab/vocabulary_service.h"

namespace vl {

HomePage::HomePage(AppServices& services, std::optional<QString> launchPath) : services_(services)
{
    navigation_ =
        new AppNavigation({buildHomeSection(),
                           new LibraryUnavailablePage([this] { selectSection(AppSection::Home); }),
                           new QWidget, new QWidget},
                          [this](AppSection section) { selectSection(section); });
    setLayout(column(0, {navigation_}));

    connect(&flows_, &OpeningFlows::busyChanged, this, &HomePage::onBusyChanged);
    // The film comes first: the recents are loaded when its flow ends.
    if (launchPath)
        flows_.openLocalPath(*launchPath);
    if (!flows_.busy())
        recents_.reload();
}

void HomePage::keyPressEvent(QKeyEvent* event)
{
    if (QuickOpenBar::isFocusShortcut(*event))
        quickOpenBar_->focusField();
    else
        Page::keyPressEvent(event);
}

QWidget* HomePage::buildHomeSection()
{
    quickOpenBar_ = new QuickOpenBar([this](const QString& text) { flows_.playSmart(text); },
                                     [this] { flows_.pickAndOpen(); });

    auto* recents = new HomeRecentsSection([this](const MediaRef& ref) { flows_.openRecent(ref); });
    connect(&recents_, &HomeRecents::loaded, recents, &HomeRecentsSection::setEntries);

    auto* vocabulary =
        new HomeVocabularySection([this] { selectSection(AppSection::Learning); },
                                  [this](const QString&) { selectSection(AppSection::Learning); });
    services_.vocabulary->watch(vocabulary,
                                std::bind_front(&HomeVocabularySection::setCards, vocabulary));

    return new HomeLayout({.quickOpenBar = quickOpenBar_,
                           .recents = recents,
                           .vocabulary = vocabulary,
                           .versionLine = label(QString("v") + kAppVersion, VlTheme::caption())});
}

void HomePage::selectSection(AppSection section)
{
    if (section != navigation_->selected())
        setFocus();  // or hiding a section would hand its focus to some button
    navigation_->setSelected(section);
}

void HomePage::onBusyChanged(bool busy)
{
    quickOpenBar_->setWorking(busy);
    if (!busy)
        recents_.reload();
}

}  // namespace vl
