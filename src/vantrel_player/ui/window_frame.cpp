/*
 * Draws the window's own caption buttons over the page where the platform leaves the frame to the
 * application. WindowFrame owns the controller and places the buttons whenever it is resized or
 * the controller changes. The button row passes the accessory's width to the controller, and
 * widgets below the frame read it back through WindowFrameScope, so the buttons and the room kept
 * free for them agree.
 */
#include "vantrel_player/ui/window_frame.h"

#include "vantrel_player/ui/caption_accessory.h"
#include "vl_design/kit.h"
#include "vl_platform/capabilities.h"

namespace vl {
namespace {

constexpr int kButtonWidth = 46;
constexpr int kMargin = 8;  // right of the buttons, and of the accessory
// 3 * 46 + 8 = 146.
constexpr int kButtonsRoom = 3 * kButtonWidth + kMargin;

class CaptionButton : public Clickable {
public:
    CaptionButton(Icon icon, const QString& label, Action onPressed)
        : Clickable({}, std::move(onPressed))
    {
        setFixedSize(kButtonWidth, VlTheme::kTopBarHeight);
        // Pressing a caption button leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        // Must come before setBackground(), because isClose() reads the icon that is set here.
        setFace(icon, label);
        setBackground({}, isClose() ? VlTheme::kError : VlTheme::kRaised);
    }

    void setFace(Icon icon, const QString& label)
    {
        icon_ = icon;
        setAccessibleName(label);
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Clickable::paintEvent(event);
        QPainter painter(this);
        // The two squares fill more of their box than the other glyphs do.
        paintIcon(painter, icon_, rect(), icon_ == Icon::FilterNone ? 13 : 16,
                  isClose() && hovered() ? VlTheme::kText : VlTheme::kTextSecondary);
    }

private:
    bool isClose() const { return icon_ == Icon::Close; }

    Icon icon_ = Icon::None;
};

class WindowCaptionButtons : public QWidget {
public:
    WindowCaptionButtons(WindowFrameController& controller, CaptionAccessory& accessory)
        : controller_(controller),
          accessory_(accessory),
          maximize_(new CaptionButton(Icon::None, {}, [this] { controller_.toggleMaximize(); })),
          row_(row(
              0, {
                     stretch,
                     gap(kMargin),
                     new CaptionButton(Icon::Remove, "最小化", [this] { controller_.minimize(); }),
                     maximize_,
                     new CaptionButton(Icon::Close, "关闭", [this] { controller_.close(); }),
                 }))
    {
        setLayout(row_);
        // The layout must not impose a minimum size: WindowFrame sets the geometry of this widget.
        row_->setSizeConstraint(QLayout::SetNoConstraint);
        connect(&accessory, &CaptionAccessory::changed, this, &WindowCaptionButtons::syncAccessory);
        connect(&controller, &WindowFrameController::changed, this,
                &WindowCaptionButtons::syncState);
        syncAccessory();
        syncState();
    }

private:
    void syncAccessory()
    {
        QWidget* content = accessory_.content();
        // Index 1 lies between the stretch and the gap, so the accessory sits just left of the
        // buttons. The indexOf() test keeps a repeated change from inserting it twice.
        if (content && row_->indexOf(content) < 0)
            row_->insertWidget(1, content, 0, Qt::AlignVCenter);
        if (content)
            content->setFixedWidth(accessory_.width());
        // The reserved width includes the gap to the buttons: 108 for content 100 wide, 0 without
        // content.
        controller_.reserveAccessory(content ? accessory_.width() + kMargin : 0);
    }

    void syncState()
    {
        if (controller_.maximized())
            maximize_->setFace(Icon::FilterNone, "还原");
        else
            maximize_->setFace(Icon::CropSquare, "最大化");
    }

    WindowFrameController& controller_;
    CaptionAccessory& accessory_;
    // Declared before row_, whose initializer puts it into the row.
    CaptionButton* maximize_;
    QBoxLayout* row_;
};

}  // namespace

WindowFrame::WindowFrame(QWidget* child, CaptionAccessory& accessory, Messenger& messenger,
                         WindowFrameController::ShutdownCallback onShutdown)
{
    setLayout(column(0, {child}));
    // Without a controller, placeButtons() does nothing, maybeOf() yields null and the inset is 0.
    if (LocalCapabilityResolver::levelOf(VlFeature::CustomWindowFrame) != VlCapabilityLevel::Full)
        return;
    controller_ = std::make_unique<WindowFrameController>(messenger, std::move(onShutdown));
    buttons_ = new WindowCaptionButtons(*controller_, accessory);
    // Given its parent after the layout has taken `child`, so it stacks above the page and stays
    // outside the layout.
    buttons_->setParent(this);
    connect(controller(), &WindowFrameController::changed, this, &WindowFrame::placeButtons);
}

void WindowFrame::placeButtons()
{
    if (!buttons_)
        return;
    // With 108 reserved, room is 108 + 146 = 254 and the row is 246 wide, ending 8 short of the
    // right edge. With nothing reserved, kMargin stands in for the row's own gap, which is there
    // even without an accessory.
    const int room = std::max(controller_->accessoryWidth(), kMargin) + kButtonsRoom;
    buttons_->setGeometry(width() - room, 0, room - kMargin, VlTheme::kTopBarHeight);
    buttons_->setVisible(controller_->available());
}

WindowFrameController* WindowFrameScope::maybeOf(const QWidget* widget)
{
    // Starts at the widget itself, so a frame finds its own controller; otherwise the nearest
    // frame above wins.
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* frame = qobject_cast<const WindowFrame*>(widget))
            return frame->controller();
    }
    return nullptr;
}

int WindowFrameScope::rightInset(const QWidget* widget)
{
    const WindowFrameController* controller = maybeOf(widget);
    // Falls to 0 when the controller becomes unavailable, just as placeButtons() hides the row.
    return controller && controller->available() ? controller->accessoryWidth() + kButtonsRoom : 0;
}

}  // namespace vl
