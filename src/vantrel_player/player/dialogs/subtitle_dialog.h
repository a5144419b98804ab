/*
 * A dialog that works on one playback session and keeps what it last read from it in choices_,
 * with reading_ and loadError_ telling how that read stands. Slow work runs as coroutines that
 * return Task, while plain methods build the list, footers and tabs. Alignment results are kept by
 * row key, apart from the choices, as SubtitleChoice itself is not where the dialog records them.
 */
#pragma once

#include "vantrel_player/player/dialogs/choice_option.h"
#include "vantrel_player/session/subtitles/subtitle_choice.h"
#include "vl_async/scope.h"
#include "vl_design/navigation/dialog.h"

namespace vl {

class OnlineSubtitlePanel;
class PlayerSessionController;
class SubtitleTabStrip;

// Chooses, attaches, finds, calibrates, aligns, deletes and turns off the medium's subtitles.
class SubtitleDialog : public Dialog {
    Q_OBJECT

public:
    struct Actions {
        std::function<Future<>()> attachFile;
        std::function<Future<>()> attachLink;
        Action runOcr;
        std::function<void(const EmbeddedSubtitleInfo&)> startOcr;
    };

    SubtitleDialog(PlayerSessionController& session, Actions actions);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* buildBody();
    QLayout* buildSubtitleList();
    QWidget* buildChoiceRow(const SubtitleChoice& choice);
    QWidget* buildRowTools(const SubtitleChoice& choice);
    QString emptyHint() const;
    QLayout* buildTabFooter();
    QLayout* buildOcrFooter();
    void showChoices();
    void showTabs();

    int countIn(SubtitleTab tab) const;
    std::optional<SubtitleTab> currentTab() const;
    std::optional<SubtitleTab> firstFilledTab() const;
    void pinTab(SubtitleTab tab);

    // A newer read supersedes the running one. Showing it clears the error of the last one.
    void reload(bool showLoading = true);
    Task<> load();
    Task<> attach(Future<> attaching);
    Task<> recognize(SubtitleChoice bitmap);
    Task<> deleteStored(SubtitleTrack track);
    void markDeleted(const QString& trackId);
    Task<> resetCalibration(SubtitleChoice choice);
    Task<> align(SubtitleChoice choice);

    // Held by reference, so the session has to outlive the dialog.
    PlayerSessionController& session_;
    Actions actions_;
    std::vector<SubtitleChoice> choices_;
    bool reading_ = true;
    std::optional<QString> loadError_;
    std::optional<AlignOutcome> status_;
    std::optional<QString> aligningKey_;
    QHash<QString, AlignOutcome> outcomes_;  // by row key
    SubtitleTab tab_;
    bool tabPinned_ = false;

    // The pointers without an initialiser hold garbage until the constructor sets them; nothing
    // may read them earlier.
    SubtitleTabStrip* tabs_;
    OnlineSubtitlePanel* online_;
    QBoxLayout* turnOff_;
    QBoxLayout* list_;
    QBoxLayout* footer_;
    QWidget* body_ = nullptr;
    // Members are destroyed in reverse order, so both scopes go before the state declared above
    // them. Keep them last.
    Scope loading_;
    Scope scope_;
};

}  // namespace vl
