#pragma once

#include <QObject>

namespace vl {

class CaptionAccessory;
class UpdateService;

// Keeps a small button in the caption bar for as long as an update is on offer or under way.
// What it is given outlives it.
class UpdatePillPresenter : public QObject {
public:
    UpdatePillPresenter(CaptionAccessory& accessory, UpdateService& updates);
    ~UpdatePillPresenter() override;

private:
    void sync();

    CaptionAccessory& accessory_;
    UpdateService& updates_;
};

}  // namespace vl
