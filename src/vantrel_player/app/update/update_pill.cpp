#include "vantrel_player/app/update/update_pill.h"

#include "vantrel_player/app/update/update_service.h"
#include "vantrel_player/ui/caption_accessory.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

constexpr int kPillHeight = 26;

struct PillFace {
    QString label;
    int width;
    bool enabled = true;
};

PillFace faceOf(const UpdateState& state)
{
    switch (state.phase) {
    case UpdatePhase::Downloading:
        return {"更新中…", 72, false};
    case UpdatePhase::Ready:
        return {"重启完成更新", 104};
    case UpdatePhase::Installing:
        return {"正在重启…", 88, false};
    default:
        if (state.error)
            return {"重试", 56};
        return state.canAutoInstall ? PillFace{"更新", 56} : PillFace{"下载页", 64};
    }
}

class UpdatePill : public Clickable {
public:
    explicit UpdatePill(Action onTap) : Clickable({}, std::move(onTap))
    {
        width_.onChange([this](double width) { setFixedSize(qRound(width), kPillHeight); });
    }

    void setFace(const PillFace& face)
    {
        const QColor accent = VlTheme::kPrimary;
        setText(face.label);
        setEnabled(face.enabled);
        setBackground(
            face.enabled
                ? Box{withOpacity(accent, 0.16), withOpacity(accent, 0.5), VlTheme::kRadiusPill}
                : Box{VlTheme::kSurface, VlTheme::kHairline, VlTheme::kRadiusPill},
            withOpacity(accent, 0.26));
        width_.animateTo(face.width);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Clickable::paintEvent(event);
        QPainter painter(this);
        const QColor color = isEnabled() ? VlTheme::kPrimary : VlTheme::kTextSecondary;
        paintText(painter, rect(), text(), {.size = 12, .weight = 600, .color = color},
                  Qt::AlignHCenter);
    }

private:
    Tween width_{this, 120ms};
};

}  // namespace

UpdatePillPresenter::UpdatePillPresenter(CaptionAccessory& accessory, UpdateService& updates)
    : accessory_(accessory), updates_(updates)
{
    connect(&updates, &UpdateService::changed, this, &UpdatePillPresenter::sync);
    sync();
}

UpdatePillPresenter::~UpdatePillPresenter()
{
    accessory_.hide();
}

void UpdatePillPresenter::sync()
{
    if (updates_.state().phase == UpdatePhase::Idle)
        return accessory_.hide();
    auto* pill = dynamic_cast<UpdatePill*>(accessory_.content());
    if (!pill) {
        pill = new UpdatePill([&updates = updates_] {
            updates.state().phase == UpdatePhase::Ready ? updates.restartToInstall()
                                                        : updates.start();
        });
    }
    const PillFace face = faceOf(updates_.state());
    pill->setFace(face);
    accessory_.show(pill, face.width);
}

}  // namespace vl
