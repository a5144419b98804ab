#pragma once

#include "vantrel_player/player/transcript/draft_finder.h"

#include <QWidget>

namespace vl {

class Button;
class QueryBar;
class TextField;

// Find and replace in an edit, which must outlive its use. It starts closed, and keeps its two
// texts when it is closed again.
class FindReplaceBar : public QWidget {
    Q_OBJECT

public:
    explicit FindReplaceBar(EditSession& edit);

    // An open bar only takes the focus.
    void openFind();
    void closeFind();

    // For drafts that were changed elsewhere.
    void refreshFindMatches();

signals:
    void toggled(bool open);
    void draftsChanged();
    void movedToRow(int row);

private:
    void replaceCurrent();
    void replaceAll();
    void showMatches();
    void showCurrentMatch();

    DraftFinder finder_;
    QueryBar* query_;
    TextField* replacement_;
    Button* replace_;
    Button* replaceAll_;
};

}  // namespace vl
