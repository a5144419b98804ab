/*
 * Holds one widget at a time for the caption slot and signals when show changes it or its width.
 */
#include "vantrel_player/ui/caption_accessory.h"

namespace vl {

CaptionAccessory::~CaptionAccessory()
{
    // Null if the widget was already destroyed elsewhere, which makes this a no-op.
    delete content_.data();
}

void CaptionAccessory::show(QWidget* content, int width)
{
    if (content == content_ && width == width_)
        return;
    if (content_ && content_ != content) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    width_ = width;
    emit changed();
}

}  // namespace vl
