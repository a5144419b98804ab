/*
 * Takes a request from the question of what to read to a call of runOcr on the session. choose
 * asks for a source and passes it to start, which finds the language plan and then reads at once,
 * reads with a fallback model or installs the missing packs first. Questions live in asking_,
 * where a new request replaces the old one; an installation lives in installing_ and outlasts
 * them. While it runs, install_ holds a view that the dialog and the chip show and that makes
 * start refuse further requests.
 */
#include "vantrel_player/player/ocr/ocr_flow.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/player/ocr/ocr_dialogs.h"
#include "vantrel_player/session/player_session_controller.h"
#include "vl_async/waiting.h"
#include "vl_platform/ocr_pack_installer.h"

namespace vl {
namespace {

constexpr Duration kBusyDelay = 300ms;
// Ten checks with a one-second pause after each: a pack that does not appear is given up after
// about ten seconds plus the time of the checks.
constexpr int kEngineChecks = 10;
constexpr Duration kEngineCheckInterval = 1s;

}  // namespace

OcrFlow::OcrFlow(PlayerSessionController& session, QWidget* context)
    : session_(session), context_(context)
{
    // Needs no context object: the sender is a member, so the connection ends with the flow.
    QObject::connect(&install_, &PackInstall::cancelRequested, [this] { cancelPackInstall(); });
}

void OcrFlow::runOcr()
{
    if (!session_.ocr().ocrRunning())
        asking_.restart(choose());
}

void OcrFlow::startOcr(OcrSource source)
{
    asking_.restart(start(std::move(source)));
}

Task<> OcrFlow::choose()
{
    const auto tracks = co_await session_.ocr().listPgsTracks();
    // Two kinds of empty meet here: no answer means that the learner cancelled, while an answer
    // that holds an empty source means reading the picture.
    if (const auto source = co_await (new OcrChoiceDialog(tracks))->ask(context_))
        co_await start(*source);
}

Task<> OcrFlow::start(OcrSource source)
{
    // Both refusals come before the guard below, so a refused request leaves the decoded film
    // alone.
    if (session_.ocr().ocrRunning())
        co_return session_.showNotice("正在识别字幕，请等待完成或先取消");
    if (install_.view())
        co_return session_.showNotice("正在安装 OCR 语言包，请稍候");

    // The film decoded for the question is held for the reading that follows it at once. Where
    // none does, it is dropped: the viewer cancelled, the film is read once the packs are in, or
    // another request cut this one short, while its question ran or its dialog was open.
    const auto dropDecodedFilm = qScopeGuard([this] { session_.ocr().forgetDecodedFilm(); });
    const OcrLanguagePlan plan = co_await findPlan(source);
    if (!plan.needsInstall())
        co_return session_.ocr().runOcr(source, {.languages = plan.languages()});

    const auto choice = co_await (new OcrPackMissingDialog(plan))->ask(context_);
    // With no answer neither branch runs. The installation is spawned in its own scope, so start
    // can finish and a later question does not cut it short.
    if (choice == PackChoice::Fallback)
        session_.ocr().runOcr(source,
                              {.languages = plan.languages(), .allowLanguageFallback = true});
    else if (choice == PackChoice::Install)
        installing_.spawn(installPacks(plan, source));
}

Task<OcrLanguagePlan> OcrFlow::findPlan(OcrSource source)
{
    // Kept as a future because it is awaited twice: for at most 300 ms here, and to its end below
    // if that was too short. A quick answer thus shows no busy dialog.
    const Future<OcrLanguagePlan> finding = session_.ocr().previewLanguage(source);
    if (const auto quickly = co_await waitAtMost(finding, kBusyDelay))
        co_return *quickly;

    // The dialog may be gone before the guard runs, hence the QPointer. The guard also closes it
    // when the task is cancelled while waiting.
    const QPointer busy(new BusyDialog("正在判断字幕语言…"));
    busy->open(context_);
    const auto closeBusy = qScopeGuard([&] {
        if (busy)
            busy->dismiss();
    });
    co_return co_await finding;
}

Task<> OcrFlow::installPacks(OcrLanguagePlan plan, OcrSource source)
{
    const auto missing = plan.missing();
    // Published before the dialog is built, since the dialog dismisses itself when it finds no
    // view.
    install_.publish(PackInstallView{.requirement = missing.front()});
    (new OcrPackInstallDialog(install_))->open(context_);

    // Starts as a success, which lets the loop begin; the first failure ends it and skips the
    // remaining packs.
    Result<> installed;
    for (int index = 0; installed && index < std::ssize(missing); ++index) {
        // A new view puts the stage back to Elevating and clears the progress for each pack. The
        // background flag must be carried over, or the chip would vanish at the second pack.
        install_.publish(PackInstallView{.requirement = missing[index],
                                         .index = index,
                                         .count = int(missing.size()),
                                         .background = install_.view()->background});
        installed = co_await installPack(missing[index]);
    }
    // Read before the view is emptied on the next line.
    const bool inBackground = install_.view()->background;
    install_.publish(std::nullopt);

    if (installed) {
        session_.ocr().runOcr(source, {.languages = plan.languages()});
        if (inBackground)
            session_.showNotice("OCR 语言包已安装，开始识别字幕");
    } else if (installed.error().is<CancelledFailure>()) {
        session_.showNotice(installed.error().message);
    } else {
        co_await offerFallback(installed.error().message, plan, source);
    }
}

Task<Result<>> OcrFlow::installPack(OcrLanguageRequirement requirement)
{
    const auto installed =
        co_await installOcrLanguagePack(requirement.tag, [this](std::optional<double> fraction) {
            install_.step(PackStage::Installing, fraction);
        });
    if (!installed)
        co_return installed;

    // Passing no progress clears the last fraction, so the views show the stage alone.
    install_.step(PackStage::Enabling);
    // The end of the command is not enough: the pack counts as installed only when the engine no
    // longer asks for it.
    for (int check = 0; check < kEngineChecks; ++check) {
        if (!(co_await session_.services().ocr->checkOcrLanguages({requirement.tag}))
                 .needsInstall())
            co_return Ok();
        co_await sleep(kEngineCheckInterval);
    }
    co_return Err(OcrFailure("安装命令已完成，但 OCR 引擎还没有看到 " + requirement.systemTag
                             + " 语言包。重启应用后再试，或者先用已安装的模型识别。"));
}

Task<> OcrFlow::offerFallback(QString message, OcrLanguagePlan plan, OcrSource source)
{
    const Question question{
        .title = "OCR 语言包未启用",
        .text =
            message + "\n\n可以先用系统已安装的模型识别，缺少对应模型的字幕文本可能出现较多错误。",
        .yes = "改用已安装模型",
    };
    if (co_await confirm(context_, question))
        session_.ocr().runOcr(source,
                              {.languages = plan.languages(), .allowLanguageFallback = true});
}

void OcrFlow::cancelPackInstall()
{
    // Makes a second request harmless, as when the installation has just ended.
    if (!install_.view())
        return;
    // The stage is read while there is still a view. The task is then cancelled before the view is
    // emptied, because step needs a view to write to.
    const bool commandDone = install_.view()->stage == PackStage::Enabling;
    installing_.cancel();
    install_.publish(std::nullopt);
    session_.showNotice(
        commandDone ? "已取消等待；安装命令已经执行完成，语言包可能已经可用，可以重新开始识别"
                    : "已取消等待安装；如果管理员确认已经通过，系统安装可能仍在后台继续");
}

}  // namespace vl
