#pragma once

#include "vantrel_player/player/dialogs/online/online_result_row.h"
#include "vl_async/scope.h"
#include "vl_subtitle_online/sources/subtitle_source.h"

namespace vl {

class PlayerSessionController;
class SubtitleSourceForm;

// The online tab of the subtitle dialog: searches, and downloads and aligns the result that is
// tapped. It searches as soon as it is made, shown or not. For the built-in sample it is empty.
class OnlineSubtitlePanel : public QWidget {
    Q_OBJECT

public:
    explicit OnlineSubtitlePanel(PlayerSessionController& session);

    // Searches again.
    void refresh();

    bool isSearching() const { return searching_; }

    // Absent during a search, and after one that failed.
    std::optional<int> resultCount() const { return resultCount_; }

signals:
    void searchStateChanged();
    void downloaded();
    void tracksChanged();  // their names or calibrations

private:
    Task<> search();
    Task<> downloadAndAlign(RemoteSubtitle result);
    Task<> align(QString loadedText);
    Task<> resetCalibration(QString trackId);
    Task<> readCalibrations();
    void setSearchState(bool searching, std::optional<int> resultCount);
    void setResults(RemoteSubtitles results);
    void showForm(bool shown);
    void showState();
    QLayout* statusLine();
    QLayout* readyLine();
    Button* formButton();

    PlayerSessionController& session_;
    RemoteSubtitles results_;
    bool searching_ = false;
    std::optional<int> resultCount_;
    QString error_;
    QString success_;
    AlignOutcome detail_;  // the line under `success_`
    QString busyTrackId_;
    QString activity_;  // what is being done with that track

    // By track id.
    QHash<QString, OnlineResultRow*> rows_;
    QHash<QString, AlignOutcome> outcomes_;
    QHash<QString, QString> calibrations_;

    QBoxLayout* status_ = column(0);
    QBoxLayout* rowList_ = column(0);
    QWidget* list_;
    SubtitleSourceForm* form_;
    Scope calibrating_;
    Scope downloading_;
    Scope search_;
};

}  // namespace vl
