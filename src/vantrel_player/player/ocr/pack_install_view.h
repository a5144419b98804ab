#pragma once

#include "vl_ocr/ocr_language_plan.h"

#include <QObject>

namespace vl {

enum class PackStage { Elevating, Installing, Enabling };

// Where the installation of some OCR language packs stands.
struct PackInstallView {
    OcrLanguageRequirement requirement;  // the one that is being installed
    int index = 0;
    int count = 1;
    PackStage stage = PackStage::Elevating;
    std::optional<double> progress;
    bool background = false;  // the learner has put its dialog away

    // "2/3 ", and nothing for a single pack.
    QString positionLabel() const
    {
        return count > 1 ? QString("%1/%2 ").arg(index + 1).arg(count) : QString();
    }
};

// "42%"
inline QString percentText(double fraction)
{
    return QString::number(qRound(100 * fraction)) + '%';
}

// The running installation, if there is one, between the flow that drives it and what shows it.
class PackInstall : public QObject {
    Q_OBJECT

public:
    const std::optional<PackInstallView>& view() const { return view_; }

    void publish(std::optional<PackInstallView> view)
    {
        view_ = std::move(view);
        emit changed();
    }

    void step(PackStage stage, std::optional<double> progress = {})
    {
        view_->stage = stage;
        view_->progress = progress;
        emit changed();
    }

    void moveToBackground()
    {
        if (view_)
            view_->background = true;
        emit changed();
    }

signals:
    void changed();
    void cancelRequested();

private:
    std::optional<PackInstallView> view_;
};

}  // namespace vl
