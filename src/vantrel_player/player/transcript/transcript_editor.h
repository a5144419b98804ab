#pragma once

#include "vantrel_player/player/cue_actions.h"
#include "vantrel_player/player/transcript/edit_session.h"
#include "vl_async/scope.h"

#include <QWidget>

namespace vl {

class Button;
class CueEditRow;
class FindReplaceBar;
class Label;
class PlayerSessionController;
class VirtualList;

// The transcript in edit mode, for one edit of the current track.
class TranscriptEditor : public QWidget {
    Q_OBJECT

public:
    TranscriptEditor(PlayerSessionController& session, CueActions actions);

    VirtualList& rows() const { return *rows_; }

    // False when there are no rows to search.
    bool focusSearch();

signals:
    // The edit was saved or given up, or its track has gone. Delete the editor later.
    void finished();

private:
    enum class SubtitleSaveMode { Replace, Copy };

    QLayout* buildLayout();
    CueEditRow* buildRow(int index);
    void updateRow(CueEditRow& row, int index);
    void showDrafts();
    void showChangedRows();

    void play(int index);
    void insertRow(int index);
    void deleteRow(int index);

    void dropForNewCues();
    void finish();
    Task<> exitEditing();
    Task<> saveEdits();
    Future<std::optional<SubtitleSaveMode>> askSaveMode();
    void setSaving(bool saving);

    PlayerSessionController& session_;
    CueActions actions_;
    EditSession edit_;
    bool saving_ = false;

    Label* count_;
    Button* save_ = nullptr;
    FindReplaceBar* findBar_;
    VirtualList* rows_;
    Scope scope_;
};

}  // namespace vl
