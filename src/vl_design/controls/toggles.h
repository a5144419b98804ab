#pragma once

#include "vl_design/controls/clickable.h"

// Controls that are on or off. `setChecked` sets them silently; `onChanged` hears only the user.
namespace vl {

class Switch : public Clickable {
public:
    // Any fixed size may be given to it afterwards.
    Switch(bool on, std::function<void(bool)> onChanged);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Tween knob_{this, 120ms};
};

class CheckBox : public Clickable {
public:
    CheckBox(const QString& text, bool checked, std::function<void(bool)> onChanged);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Radio buttons with one parent widget exclude each other.
class RadioButton : public CheckBox {
public:
    RadioButton(const QString& text, bool checked, Action onChosen);
};

}  // namespace vl
