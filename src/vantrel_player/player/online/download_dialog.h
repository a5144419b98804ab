#pragma once

#include "vl_async/scope.h"
#include "vl_design/navigation/dialog.h"
#include "vl_netsource/media_downloader.h"

#include <QElapsedTimer>

namespace vl {

class Label;
class ProgressBar;

// "5.0 MB/s · 约剩 2 分钟"; empty without a pace or anything left.
QString paceText(double bytesPerSecond, std::int64_t bytesLeft);

// Shows a transfer into a file and answers the file's path. Only its own buttons close it early.
class DownloadDialog : public Prompt<QString> {
public:
    using Transfer = std::function<Task<Result<QString>>(MediaDownloader::Progress)>;

    explicit DownloadDialog(Transfer transfer);

private:
    struct Attempt {
        QElapsedTimer sinceFirstReport;
        std::int64_t firstReceived = 0;  // a resumed part does not count towards the pace
        double bytesPerSecond = 0;
    };

    Task<> start();
    void cancel();
    void showProgress(std::int64_t received, std::optional<std::int64_t> total);
    void showError(const QString& message);

    Transfer transfer_;
    Attempt attempt_;
    Label* status_ = nullptr;
    ProgressBar* bar_ = nullptr;
    Label* percent_ = nullptr;
    Label* pace_ = nullptr;
    Scope scope_;
};

}  // namespace vl
