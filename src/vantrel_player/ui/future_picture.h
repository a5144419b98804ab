#pragma once

#include "vl_async/scope.h"
#include "vl_design/icon.h"

#include <QImage>
#include <QWidget>

namespace vl {

// A picture with rounded corners that arrives later. Until then, and when none comes, it is a dark
// box with an icon. It is 16:9 at any width, unless it is given a fixed size.
class FuturePicture : public QWidget {
    Q_OBJECT

public:
    struct Look {
        Icon placeholder;
        int iconSize;
        int decodedWidth;         // a wider picture is shrunk to this while it is decoded
        Qt::AspectRatioMode fit;  // inside the box, or covering it
    };

    explicit FuturePicture(const Look& look);

    // The picture that is shown stays until the new one is decoded. An earlier load is dropped.
    void load(Future<std::optional<QByteArray>> bytes);

    const QImage& picture() const { return picture_; }

    int heightForWidth(int width) const override { return width * 9 / 16; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Task<> decode(Future<std::optional<QByteArray>> bytes);

    Look look_;
    QImage picture_;
    Scope loading_;
};

}  // namespace vl
