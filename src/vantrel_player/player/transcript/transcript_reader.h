/*
 * Declares the reading list together with the state its rows are drawn from: the search, the
 * selection, and the cue that was last followed. Session and bar signals lead into the private
 * methods, which change that state and then refresh the header and the built rows.
 */
#pragma once

#include "vantrel_player/player/cue_actions.h"
#include "vantrel_player/player/transcript/transcript_search.h"

#include <QWidget>

namespace vl {

class Button;
class CueRow;
class FollowToggle;
class Label;
class PlayerSessionController;
class QueryBar;
class SelectionBar;
class VirtualList;

// The transcript in reading mode: it follows playback, searches, and picks cues for merging.
class TranscriptReader : public QWidget {
    Q_OBJECT

public:
    TranscriptReader(PlayerSessionController& session, CueActions actions);

    // Lets the owner carry the scroll position between this list and another.
    VirtualList& rows() const { return *rows_; }

    void focusSearch();

signals:
    // Sent after following, the search and its bar have been switched off.
    void editRequested();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QLayout* buildLayout();
    void connectSearch();
    void connectSession();

    CueRow* buildRow(int index);
    void updateRow(CueRow& row, int index);
    void updateRows();
    void updateHeader();
    void showCues();
    void showProgress();
    void followActiveCue();
    void scrollToActive();

    void search(const QString& query);
    void showCurrentMatch();
    void setSearchOpen(bool open);
    void stopFollowingAndSearching();

    PlayerSessionController& session_;
    CueActions actions_;
    TranscriptSearch search_;
    // The active index at the last cue change, nullopt when there was none; it keeps a repeated
    // signal from scrolling again.
    std::optional<int> followedIndex_;

    Label* count_;
    QWidget* editedBadge_;
    FollowToggle* follow_;
    // The three buttons are null until buildLayout runs in the constructor; updateHeader needs
    // them.
    Button* searchButton_ = nullptr;
    Button* selectButton_ = nullptr;
    Button* editButton_ = nullptr;
    QueryBar* searchBar_;
    SelectionBar* selectionBar_;
    VirtualList* rows_;
};

}  // namespace vl
