#pragma once

#include "vl_async/scope.h"
#include "vl_design/kit.h"

namespace vl {

class OnlineSubtitleService;

// Sets the title to search for, the search languages and the keys of the optional services. A
// stored key is never shown, and an empty field leaves it as it is.
class SubtitleSourceForm : public QWidget {
    Q_OBJECT

public:
    explicit SubtitleSourceForm(OnlineSubtitleService& service);

    // As last saved; empty for the medium's own title.
    const QString& query() const { return query_; }

signals:
    void saved();
    void dismissed();

protected:
    void showEvent(QShowEvent*) override;

private:
    TextField* field(const QString& hint, QLineEdit::EchoMode echo);
    QLayout* languageChips();
    void setLanguages(QStringList codes);
    void toggleLanguage(const QString& code);
    void submit(Task<Result<>> change);
    Task<> finish(Task<Result<>> change);
    Task<Result<>> save();
    Task<Result<>> clearKeys();

    OnlineSubtitleService& service_;
    QString query_;
    QStringList languages_;
    QHash<QString, ChoiceChip*> chips_;
    TextField* title_;
    TextField* openSubtitlesKey_;
    TextField* subdlKey_;
    Button* clearButton_;
    Label* error_ = paragraph({}, {.size = 12, .color = VlTheme::kError});
    Scope scope_;
};

}  // namespace vl
