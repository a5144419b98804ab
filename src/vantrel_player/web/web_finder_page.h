/*
 * Declares the browser page, which draws the tabs of a session that it refers to but does not own,
 * so the session must outlive it.
 */
#pragma once

#include <QWidget>

class QBoxLayout;
class QStackedLayout;

namespace vl {

class Button;
class FinderSession;
struct FinderTab;
class Label;
class ProgressBar;
class TextField;

// The library section: a small browser for video sites, over the session's tabs.
class WebFinderPage : public QWidget {
    Q_OBJECT

public:
    explicit WebFinderPage(FinderSession& session);

protected:
    void showEvent(QShowEvent*) override;

private:
    QLayout* buildToolbar();
    QWidget* buildMessage();
    QWidget* tabButton(FinderTab* tab);
    void goToTypedAddress();
    void retry();
    void refresh();

    FinderSession& session_;
    QBoxLayout* tabs_;
    Button* back_ = nullptr;
    Button* forward_ = nullptr;
    TextField* address_ = nullptr;
    ProgressBar* progress_;
    // Must stay above message_: buildMessage() sets it while message_ is being initialised, and a
    // later initialiser would reset it to null.
    Label* messageText_ = nullptr;
    QWidget* message_;
    QStackedLayout* pages_;
};

}  // namespace vl
