/*
 * Runs a transfer inside a dialog and answers with the saved path. start builds the progress view,
 * awaits transfer_, and on failure lets showError replace the view with a message and a retry
 * button, which runs start again. The transfer reports through showProgress, which writes to the
 * widgets that start made last. The task lives in scope_, so cancelling or retrying ends the one
 * before.
 */
#include "vantrel_player/player/online/download_dialog.h"

#include "vantrel_player/app/reports/error_reporting.h"
#include "vl_async/waiting.h"
#include "vl_core/readable_size.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr auto kTitle = "保存到本地";
constexpr qint64 kShortestMeasureMs = 300;

}  // namespace

QString paceText(double bytesPerSecond, std::int64_t bytesLeft)
{
    if (bytesPerSecond <= 0 || bytesLeft <= 0)
        return {};
    // Rounded up, so that something left never reads as 0 seconds: 10 MB at 4 MB/s is 3 seconds.
    // Minutes round up too: 61 seconds give (61 + 59) / 60 = 2.
    const auto seconds = std::llround(std::ceil(double(bytesLeft) / bytesPerSecond));
    return readableSize(std::llround(bytesPerSecond)) + "/s · 约剩 "
           + (seconds >= 60 ? QString("%1 分钟").arg((seconds + 59) / 60)
                            : QString("%1 秒").arg(seconds));
}

DownloadDialog::DownloadDialog(Transfer transfer) : transfer_(std::move(transfer))
{
    setDismissible(false);
    scope_.spawn(start());
}

Task<> DownloadDialog::start()
{
    // A retry measures its pace afresh and needs new widgets, since the error view has replaced
    // the old ones.
    attempt_ = {};
    status_ = label(readableSize(0), {.color = VlTheme::kTextSecondary});
    bar_ = new ProgressBar;
    percent_ = label({}, VlTheme::caption());
    pace_ = label({}, VlTheme::caption())->align(Qt::AlignRight);
    setBody(kTitle, column(4, {status_, gap(4), bar_, row(8, {percent_, expanded(pace_)})}),
            {textButton("取消", [this] { cancel(); })});
    co_await yieldToEventLoop();  // until it is open

    const auto saved = co_await transfer_(std::bind_front(&DownloadDialog::showProgress, this));
    if (saved) {
        status_->setText("已保存到 " + *saved);
        answer(*saved);
    } else {
        reportFailure(saved.error(), "netdrive_download");
        showError(saved.error().message);
    }
}

// Without waiting for the transfer, whose server may never send another byte.
void DownloadDialog::cancel()
{
    // Cancelled first, so that the transfer can no longer answer or show an error in a dialog that
    // is closing.
    scope_.cancel();
    showSnack(this, "已取消。下好的部分会留着，下次点同一个链接接着下");
    dismiss();
}

void DownloadDialog::showProgress(std::int64_t received, std::optional<std::int64_t> total)
{
    // The first report is the baseline: if it says 40 MB and 50 MB have arrived two seconds later,
    // the pace is 5 MB/s, not 25.
    if (!attempt_.sinceFirstReport.isValid()) {
        attempt_.sinceFirstReport.start();
        attempt_.firstReceived = received;
    }
    const qint64 elapsed = attempt_.sinceFirstReport.elapsed();
    // Very short spans would give wild figures. Until one is long enough the pace stays 0, for
    // which paceText is empty.
    if (elapsed > kShortestMeasureMs && received > attempt_.firstReceived)
        attempt_.bytesPerSecond =
            1000.0 * double(received - attempt_.firstReceived) / double(elapsed);

    status_->setText(readableSize(received) + (total ? " / " + readableSize(*total) : ""));
    // An empty optional compares less than 0, so this rules out an unknown total as well as a zero
    // one, by which the lines below would divide.
    if (total > 0) {
        bar_->setValue(double(received) / double(*total));
        // Whole-number division rounds down: 999 of 1000 bytes is 99%, and 100% waits for the last
        // byte.
        percent_->setText(QString("%1%").arg(100 * received / *total));
        pace_->setText(paceText(attempt_.bytesPerSecond, *total - received));
    }
}

void DownloadDialog::showError(const QString& message)
{
    const QString advice = "可以重试；也可以关掉这里改用「直接在线播放」先看一遍。"
                           "如果链接来自网盘，多半是有效期到了，需要重新获取。";
    setBody(kTitle,
            column(8, {paragraph(message, {.color = VlTheme::kError, .lineHeight = 1.6}),
                       paragraph(advice,
                                 {.size = 11, .color = VlTheme::kTextMuted, .lineHeight = 1.6})}),
            {textButton("重试", [this] { scope_.restart(start()); }),
             textButton("关闭", [this] { dismiss(); })});
}

}  // namespace vl
