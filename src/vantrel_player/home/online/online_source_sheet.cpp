/*
 * Lets the learner enter a link, says what kind it is, and answers it once a probe succeeds or the
 * learner insists. For a net drive it moves on to a login or a file list, which takes the place of
 * the input step within the same dialog. onChanged is the centre of the input step: it classifies
 * the text into source_, which the buttons and the probe then use. Probing and the look at a
 * drive's state share scope_, so a change of the text ends either.
 */
#include "vantrel_player/home/online/online_source_sheet.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/home/online/net_drive_browser.h"
#include "vantrel_player/home/online/net_drive_card.h"
#include "vantrel_player/home/online/net_drive_login.h"
#include "vantrel_player/home/online/source_look.h"
#include "vl_core/url.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

QWidget* classifiedHint(const OnlineSource& source)
{
    const SourceLook& look = lookOf(source.kind);
    return widgetOf(
        column(4, {row(6, {new IconView(look.icon, 16, look.tone),
                           expanded(label(look.label, {.size = 12, .color = look.tone}))}),
                   source.hint ? paragraph(*source.hint, VlTheme::caption()) : nullptr}));
}

}  // namespace

OnlineSourceSheet::OnlineSourceSheet(AppServices& services, const QString& initialText)
    : Prompt(560), services_(services)
{
    setMaxHeight(620);
    // The input is built first because the content below takes it in. The header and footer set
    // the labels and buttons that showInput needs, so that call comes last.
    input_ = buildInput();
    setContent(column(0, {buildHeader(), divider(),
                          expanded(new ScrollArea(padded(16, column(0, {input_, step_})),
                                                  ScrollArea::Height::Content)),
                          divider(), buildFooter()}));
    // Set before onChanged is connected, so the initial text is classified once, by showInput.
    field_->setText(initialText);
    connect(field_, &QLineEdit::textChanged, this, &OnlineSourceSheet::onChanged);
    showInput();
}

QLayout* OnlineSourceSheet::buildHeader()
{
    back_ = iconButton(Icon::ArrowBack, "返回", [this] { showInput(); });
    title_ = label({}, VlTheme::title());
    return padded(10, 10,
                  row(0, {back_, gap(6), expanded(title_),
                          iconButton(Icon::Close, "关闭", [this] { dismiss(); })}));
}

QWidget* OnlineSourceSheet::buildInput()
{
    field_ = new TextField("粘贴视频直链、m3u8、或网盘链接", Icon::Link);
    Button* clear = iconButton(Icon::Close, "清除", [this] { field_->clear(); }, 16, 28);
    field_->addTrailing(clear);
    connect(field_, &QLineEdit::textChanged, clear,
            [clear](const QString& text) { clear->setHidden(text.isEmpty()); });
    connect(field_, &QLineEdit::returnPressed, this, [this] { probe_->click(); });
    return widgetOf(
        column(12, {field_, findings_, outcome_,
                    paragraph("支持 http/https 视频直链、HLS（m3u8）与 DASH（mpd）。\n"
                              "链接需要对方允许跨域访问；带登录态的网盘地址可能随时失效。",
                              VlTheme::caption())}));
}

QLayout* OnlineSourceSheet::buildFooter()
{
    playAnyway_ = textButton("仍然播放", [this] { answer(source_.text); });
    probe_ =
        filledButton("探测并播放", [this] { scope_.restart(probeAndPlay()); }, Icon::PlayArrow);
    // Has no action of its own: NetDriveLogin connects to it for as long as that step exists.
    startLogin_ = filledButton("开始登录", {}, Icon::Login);
    return padded(16, 12, row(8, {stretch, playAnyway_, probe_, startLogin_}));
}

// Clearing step_ drops the former step. The login button is reset as well, since a login that was
// left midway may have kept it busy.
void OnlineSourceSheet::showStep(const QString& title, QWidget* body)
{
    title_->setText(title);
    back_->setVisible(body);
    input_->setHidden(body);
    startLogin_->setBusy(false);
    startLogin_->hide();
    clearLayout(step_);
    append(step_, body);
}

void OnlineSourceSheet::showInput()
{
    showStep("打开在线视频", nullptr);
    // Classifies the text afresh and builds a new drive card, which therefore shows a login made
    // in the meantime.
    onChanged();
    // Runs on the next pass of the event loop, after the step has been switched. With field_ as
    // its context it is dropped if the field is gone by then.
    QTimer::singleShot(0, field_, [this] { field_->setFocus(); });
}

// The lambda keeps a reference to the provider, which therefore has to outlive this step.
void OnlineSourceSheet::showLogin(const NetDriveProvider& provider)
{
    showStep("登录" + provider.displayName,
             new NetDriveLogin(*services_.netDrive, provider, *startLogin_,
                               [this, &provider] { showFiles(provider); }));
}

void OnlineSourceSheet::showFiles(const NetDriveProvider& provider)
{
    showStep("选择" + provider.displayName + "里的视频",
             new NetDriveBrowser(*services_.netDrive, provider.id,
                                 [this](const NetDriveFileRef& file) { answer(file.toString()); }));
}

void OnlineSourceSheet::onChanged()
{
    // Comes first, so that a probe of the former text can neither answer nor write its outcome
    // under the new one.
    scope_.cancel();
    source_ = OnlineSource::classify(field_->text());
    playAnyway_->hide();
    // A cancelled probe does not get as far as resetting the button itself.
    probe_->setBusy(false);
    probe_->setEnabled(source_.isPlayable());
    clearLayout(outcome_);
    clearLayout(findings_);
    append(findings_, classifiedHint(source_));
    // The provider is dereferenced for this kind only.
    if (source_.kind == OnlineSourceKind::Netdrive) {
        append(findings_, new NetDriveCard(*services_.netDrive, *source_.provider, [this] {
                   scope_.restart(startBrowse(source_.provider));
               }));
    }
}

Task<> OnlineSourceSheet::probeAndPlay()
{
    // A magnet link or a net drive's file has no server to ask.
    if (!isHttpUrl(source_.text))
        co_return answer(source_.text);

    playAnyway_->hide();
    probe_->setBusy(true);
    clearLayout(outcome_);
    append(outcome_, row(8, {new Spinner(14), expanded(label("正在检查这个地址…", {.size = 12}))}));
    const auto probe = co_await services_.mediaProber.probe(source_);
    probe_->setBusy(false);
    clearLayout(outcome_);
    // A failed probe leaves only its message. A probe that got through but names a problem also
    // offers to play the link anyway. Success closes the matter with the link as typed, not with
    // an address from the probe.
    if (!probe) {
        append(outcome_, new HintCard(probe.error().message, VlTheme::kError, Icon::ErrorOutline));
    } else if (probe->isSuccess()) {
        answer(source_.text);
    } else if (probe->problem) {
        append(outcome_, new HintCard(*probe->problem, VlTheme::kAmber, Icon::WarningAmber));
        playAnyway_->show();
    }
}

// The file list needs both credentials and a stored token. If either is missing, the login comes
// first and leads to the files when it is done.
Task<> OnlineSourceSheet::startBrowse(const NetDriveProvider* provider)
{
    NetDriveService& drives = *services_.netDrive;
    const auto origin = co_await drives.credentialOrigin(provider->id);
    const auto token = co_await drives.tokenStore().readToken(provider->id);
    if (origin == NetDriveCredentialOrigin::Missing || !token)
        showLogin(*provider);
    else
        showFiles(*provider);
}

}  // namespace vl
