/*
 * Leads through the login to a net drive: an introduction that depends on the credentials, then
 * the progress of the login, then an error if it fails. The start button belongs to the caller,
 * and this widget hides, shows and listens to it. reading_ runs the look at the credentials and
 * login_ the login itself, so that saving keys does not restart a login under way.
 */
#include "vantrel_player/home/online/net_drive_login.h"

#include "vantrel_player/home/online/developer_credential_tile.h"
#include "vantrel_player/home/online/net_drive_card.h"
#include "vl_async/waiting.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

QWidget* waitingLine(const QString& text)
{
    return widgetOf(row(8, {new Spinner(14), expanded(label(text, {.size = 12}))}));
}

QWidget* centredCopyable(const QString& text, const TextStyle& style)
{
    QLabel* shown = selectableText(text, style);
    shown->setAlignment(Qt::AlignHCenter);
    return shown;
}

}  // namespace

NetDriveLogin::NetDriveLogin(NetDriveService& drives, const NetDriveProvider& provider,
                             Button& start, Action onSignedIn)
    : drives_(drives),
      provider_(provider),
      start_(start),
      onSignedIn_(std::move(onSignedIn)),
      error_(new HintCard(QString(), VlTheme::kError, Icon::ErrorOutline))
{
    setLayout(column(12, {introduction_, progress_, error_,
                          new DeveloperCredentialTile(drives.tokenStore(), provider, [this] {
                              // Saved keys can change where the credentials come from, so the
                              // introduction and the start button are brought up to date.
                              reading_.restart(showOrigin());
                          })}));
    // With `this` as the context, the connection ends with this widget, although the button lives
    // on.
    connect(&start, &Button::clicked, this, [this] { login_.restart(startAuth()); });
    reading_.spawn(showOrigin());
}

Task<> NetDriveLogin::showOrigin()
{
    const bool missing =
        co_await drives_.credentialOrigin(provider_.id) == NetDriveCredentialOrigin::Missing;
    start_.setHidden(missing);
    // Cleared only after the wait, so the former introduction stays visible until the new one is
    // known.
    clearLayout(introduction_);
    if (!missing)
        co_return append(introduction_,
                         paragraph(provider_.shareLinkHint, {.color = VlTheme::kTextSecondary}));
    append(introduction_,
           new HintCard(noCredentialText(provider_), VlTheme::kAmber, Icon::WarningAmber));
    append(introduction_, paragraph("把视频下载到本地，再用首页的「打开本地视频」打开，"
                                    "内嵌字幕、OCR、进度条缩略图这些能力就都能用了。",
                                    VlTheme::caption()));
}

// Each attempt first removes what the last one left behind. The button is busy only until the
// session exists; the wait for the learner's approval is shown by the progress lines.
Task<> NetDriveLogin::startAuth()
{
    clearLayout(progress_);
    error_->setText({});
    start_.setBusy(true);
    const auto session = co_await drives_.startAuth(provider_.id);
    start_.setBusy(false);
    if (!session)
        co_return error_->setText(session.error().message);

    showProgress(*session);
    const auto signedIn = co_await awaitToken(*session);
    clearLayout(progress_);
    // The callback comes last and no member is used after it, since the owner may replace this
    // widget in it, as OnlineSourceSheet does.
    if (signedIn)
        onSignedIn_();
    else
        error_->setText(signedIn.error().message);
}

Task<Result<>> NetDriveLogin::awaitToken(NetDriveAuthSession session)
{
    if (session.mode == NetDriveAuthMode::BrowserRedirect) {
        const auto token = co_await drives_.finishBrowserAuth(provider_.id, session);
        co_return token ? Ok() : Err(token.error());
    }
    // A poll has three results: an error, no token yet, or a token. Only the second goes round
    // again. With an interval of 5 seconds and approval seen by the third poll, this returns after
    // about 15 seconds.
    while (true) {
        co_await sleep(session.pollInterval);
        const auto token = co_await drives_.connectorOf(provider_.id)->pollAuth(session);
        if (!token || *token)
            co_return token ? Ok() : Err(token.error());
    }
}

// A redirect needs only a waiting line. A device code has to be typed in by the learner, so the
// code and the address are shown and can be selected.
void NetDriveLogin::showProgress(const NetDriveAuthSession& session)
{
    if (session.mode == NetDriveAuthMode::BrowserRedirect)
        return append(progress_, waitingLine("已在浏览器打开授权页，登录后会自动回到这里。"));
    append(progress_, label("请在浏览器打开下面的地址，输入这串码："));
    append(progress_,
           new VlPanel(column(6, {centredCopyable(session.userCode,
                                                  {.size = 26, .weight = 700, .letterSpacing = 4}),
                                  centredCopyable(session.browserUri, VlTheme::caption())})));
    append(progress_, waitingLine("等待你在浏览器里完成授权…"));
}

}  // namespace vl
