#include "vantrel_player/app/update/update_service.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_platform/app_installer.h"
#include "vl_platform/capabilities.h"
#include "vl_platform/external_browser.h"

namespace vl {
namespace {

constexpr auto kCheckInterval = 1800s;
constexpr auto kMessageTime = 6s;
constexpr auto kInstallerHeadStart = 200ms;
constexpr VlCapabilityLevel kLevel = LocalCapabilityResolver::levelOf(VlFeature::AppUpdate);

}  // namespace

using enum UpdatePhase;

UpdateService::UpdateService(QString updatesFolder, UpdateSource source)
    : updatesFolder_(std::move(updatesFolder)), source_(std::move(source))
{
    watchdog_.callOnTimeout(this, &UpdateService::checkSilently);
    messageTimer_.callOnTimeout(this, [this] { showManual({}); });
}

void UpdateService::checkSilently()
{
    if (kLevel == VlCapabilityLevel::Unsupported)
        return;
    watchdog_.start(kCheckInterval);
    if (!checking_.isRunning() && state_.phase == Idle)
        checking_.spawn(check(/*manual=*/false));
}

void UpdateService::checkNow()
{
    const bool open = state_.phase == Idle || state_.phase == Available;
    if (kLevel != VlCapabilityLevel::Unsupported && !checking_.isRunning() && open)
        checking_.spawn(check(/*manual=*/true));
}

void UpdateService::start()
{
    if (state_.phase != Available)
        return;
    if (!state_.canAutoInstall) {
        (void)SystemExternalBrowser::open(
            pendingRelease_->fullInstallUrl.value_or(pendingRelease_->artifact.url));
        return;
    }
    checking_.cancel();  // its answer would put an offer in the place of the download
    showManual({});
    updating_.spawn(download());
}

void UpdateService::restartToInstall()
{
    if (state_.phase == Ready)
        updating_.spawn(install());
}

void UpdateService::dispose()
{
    watchdog_.stop();
    messageTimer_.stop();
    checking_.cancel();
    updating_.cancel();
}

Task<> UpdateService::check(bool manual)
{
    if (manual)
        showManual("正在检查…");
    const auto outcome = co_await findRelease();
    if (manual) {
        showManual(outcome);
        messageTimer_.start(kMessageTime);
    }
}

// Answers what there is to say, which is nothing when a release is on offer.
Task<std::optional<QString>> UpdateService::findRelease()
{
    const auto manifest = co_await source_.fetchManifest();
    if (!manifest)
        co_return manifest.error().message;
    const auto found = manifest->releases.find(updateTargetForPlatform());
    if (found == manifest->releases.end())
        co_return "清单里没有本平台的版本";

    const UpdateRelease& release = found->second;
    const auto order = compareAppVersions(release.version);
    if (!order) {
        reportFailure(UpdateFailure("检查更新时出错", order.error().message), "update_check");
        co_return "检查更新失败";
    }
    if (*order > 0) {
        pendingRelease_ = release;
        state_.canAutoInstall = kLevel == VlCapabilityLevel::Full && !release.requiresFullInstall;
        enter(Available);
    }
    co_return state_.phase == Idle ? std::optional<QString>("已是最新版本") : std::nullopt;
}

Task<> UpdateService::download()
{
    enter(Downloading);
    const auto verified =
        co_await source_.downloadArtifact(pendingRelease_->artifact, installerPath());
    if (verified)
        co_return enter(Ready);
    reportFailure(verified.error(), "update_download");
    enter(Available, verified.error().message);
}

Task<> UpdateService::install()
{
    enter(Installing);
    const auto started = co_await runOnWorker(
        [path = installerPath()] { return AppInstaller::installSilently(path); });
    if (!started) {
        reportFailure(started.error(), "update_install");
        const bool stillThere =
            co_await runOnWorker([path = installerPath()] { return QFile::exists(path); });
        co_return enter(stillThere ? Ready : Available, started.error().message);
    }
    co_await sleep(kInstallerHeadStart);
    emit exitRequested();
}

QString UpdateService::installerPath() const
{
    return AppInstaller::pathFor(updatesFolder_, pendingRelease_->version);
}

void UpdateService::enter(UpdatePhase phase, std::optional<QString> error)
{
    state_.phase = phase;
    state_.error = std::move(error);
    emit changed();
}

void UpdateService::showManual(std::optional<QString> text)
{
    messageTimer_.stop();
    if (std::exchange(manualMessage_, text) != text)
        emit changed();
}

}  // namespace vl
