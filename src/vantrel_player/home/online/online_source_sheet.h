#pragma once

#include "vl_async/scope.h"
#include "vl_design/controls/buttons.h"
#include "vl_design/navigation/dialog.h"
#include "vl_netsource/sources/online_source.h"

namespace vl {

class AppServices;
class Label;
class TextField;

// For a link that needs more than pasting: it probes the link, or leads through a net drive's login
// and folders. It answers the link to open.
class OnlineSourceSheet : public Prompt<QString> {
public:
    OnlineSourceSheet(AppServices& services, const QString& initialText);

private:
    QLayout* buildHeader();
    QWidget* buildInput();
    QLayout* buildFooter();

    // Shows `body` in place of the input step or, without one, that step again.
    void showStep(const QString& title, QWidget* body);
    void showInput();
    void showLogin(const NetDriveProvider& provider);
    void showFiles(const NetDriveProvider& provider);

    void onChanged();
    Task<> probeAndPlay();
    Task<> startBrowse(const NetDriveProvider* provider);

    AppServices& services_;
    OnlineSource source_;
    Button* back_ = nullptr;
    Label* title_ = nullptr;
    QWidget* input_ = nullptr;
    TextField* field_ = nullptr;
    QBoxLayout* findings_ = column(10);  // about the link
    QBoxLayout* outcome_ = column(10);   // of its probe
    QBoxLayout* step_ = column(0);
    Button* playAnyway_ = nullptr;
    Button* probe_ = nullptr;
    Button* startLogin_ = nullptr;
    Scope scope_;
};

}  // namespace vl
