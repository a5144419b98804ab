#pragma once

#include "vl_design/controls/clickable.h"

namespace vl {

class AppServices;

// The learner's own section: the counts of the vocabulary book, and the settings.
class ProfilePage : public QWidget {
public:
    ProfilePage(AppServices& services, Action onOpenVocabulary);

private:
    QLayout* statistics();
    QWidget* settings();
    QWidget* languageTile();
    QWidget* updateTile();
    void showAbout();

    AppServices& services_;
};

}  // namespace vl
