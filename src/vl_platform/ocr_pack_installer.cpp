/*
 * Installs the system package for a language's text recognition by running apt-get through pkexec.
 * Status lines from its output are turned into one progress value while it runs, and the way it
 * ended is then turned into a success, a cancellation or a failure with a hint for doing it by
 * hand.
 */
#include "vl_platform/ocr_pack_installer.h"

#include "vl_async/child_process.h"
#include "vl_platform/ocr_packs.h"

namespace vl {
namespace {

constexpr Duration kTimeLimit = 30min;
constexpr double kDownloadShare = 0.8;

// The exit codes of pkexec.
constexpr int kDeclined = 126;
constexpr int kNotAuthorized = 127;

// From a line such as "dlstatus:1:42.5:Retrieving file 1 of 1".
std::optional<double> progressOf(const QByteArray& line)
{
    const QByteArrayList fields = line.split(':');
    // A line with too few fields gives an empty value, which reads as 0. A download at 42.5
    // becomes 0.8 * 0.425 = 0.34, and an installation at 50 becomes 0.8 + 0.2 * 0.5 = 0.9.
    const double fraction = std::clamp(fields.value(2).toDouble() / 100, 0.0, 1.0);
    if (fields.first() == "dlstatus")
        return kDownloadShare * fraction;
    if (fields.first() == "pmstatus")
        return kDownloadShare + (1 - kDownloadShare) * fraction;
    return std::nullopt;
}

Result<> outcomeOf(const ProcessResult& run, const QString& package)
{
    if (run.succeeded())
        return Ok();
    // Declining the password dialog counts as a cancellation, not as an error.
    if (run.exitCode == kDeclined)
        return Err(CancelledFailure("没有获得管理员权限，已取消安装"));
    const QString why = run.end == ProcessResult::End::FailedToStart ? "无法启动安装程序（pkexec）"
                        : run.end == ProcessResult::End::TimedOut    ? "安装 OCR 语言包超时"
                        : run.exitCode == kNotAuthorized             ? "无法获得管理员权限"
                                                                     : "安装 OCR 语言包失败";
    return Err(
        OcrFailure(why + "。也可以在终端里运行：sudo apt install " + package, run.errorText));
}

}  // namespace

Task<Result<>> installOcrLanguagePack(QString tag,
                                      std::function<void(std::optional<double>)> onProgress)
{
    const OcrPack* pack = ocrPackFor(tag);
    if (!pack)
        co_return Err(OcrFailure("没有适用于 " + tag + " 的 OCR 语言包"));

    QByteArray unfinishedLine;
    std::optional<double> progress;
    const auto follow = [&](const QByteArray& output) {
        QByteArrayList lines = (unfinishedLine + output).split('\n');
        // Output may stop in the middle of a line, so the piece after the last line break waits
        // for the next chunk. It is empty when the chunk ends with a break.
        unfinishedLine = lines.takeLast();
        for (const QByteArray& line : lines)
            progress = std::max(progress, progressOf(line));
        onProgress(progress);
    };
    // The callback refers to locals of this coroutine, which stay alive while it waits here. The
    // status option sends apt's progress lines to standard output, and --no-remove makes it fail
    // rather than remove a package.
    const ProcessResult run = co_await runProcess({
        .program = "pkexec",
        .arguments = {"--disable-internal-agent", "/usr/bin/apt-get", "install", "--yes",
                      "--no-remove", "-o", "APT::Status-Fd=1", pack->debianPackage()},
        .timeout = kTimeLimit,
        .onOutput = follow,
    });
    co_return outcomeOf(run, pack->debianPackage());
}

}  // namespace vl
