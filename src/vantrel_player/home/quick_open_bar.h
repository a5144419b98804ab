#pragma once

#include "vl_design/controls/buttons.h"
#include "vl_design/controls/text_fields.h"
#include "vl_design/panels.h"

namespace vl {

// The line into which a link or a path is pasted. It opens nothing itself. When it is first shown
// it offers what the clipboard holds, if that looks playable.
class QuickOpenBar : public QWidget {
public:
    QuickOpenBar(std::function<void(const QString&)> onSubmit, Action onPickLocal);

    // While something is being opened, the bar takes no input.
    void setWorking(bool working);

    void focusField();

    static bool isFocusShortcut(const QKeyEvent& event);
    static bool looksLikeClipboardInput(const QString& text);

protected:
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString currentText() const;
    void handleUserInput(const QString& text);
    void prefillFromClipboard();
    void replaceText(const QString& text);
    void submit();
    void refresh();

    std::function<void(const QString&)> onSubmit_;
    TextField* field_;
    Button* clear_;
    Button* play_;
    VlPanel* frame_;
    Label* status_ = paragraph({}, VlTheme::caption(), 2);
    qsizetype lastLength_ = 0;
    bool working_ = false;
    bool focusedBeforeWork_ = false;
    bool shownBefore_ = false;
};

}  // namespace vl
