#pragma once

#include "vl_design/navigation/modal.h"

#include <optional>

namespace vl {

// In the middle of the window: a title, a body that scrolls when it must, and buttons.
//
//     auto* dialog = new Dialog;
//     dialog->setBody("字幕", list, {textButton("完成", [dialog] { dialog->dismiss(); })});
//     co_await dialog->open(this);
class Dialog : public Modal {
public:
    explicit Dialog(int maxWidth = 420);

    // An empty title and no actions take no room.
    void setBody(const QString& title, const LayoutItem& body, const LayoutItems& actions = {});

protected:
    QSize roomForCard() const override;
    QPoint cardPosition(QSize size, double entered) const override;
};

// A dialog that answers a value.
template <class T>
class Prompt : public Dialog {
public:
    using Dialog::Dialog;
    ~Prompt() override { answer_.resolve(std::nullopt); }

    // Opens it. The answer is absent when it is closed without one.
    Future<std::optional<T>> ask(const QWidget* context)
    {
        open(context);
        return answer_.future();
    }

    void answer(T value)
    {
        answer_.resolve(std::move(value));
        dismiss();
    }

private:
    Promise<std::optional<T>> answer_;
};

struct Question {
    QString title;
    QString text;
    QString yes;
    QString no = "取消";
    bool destructive = false;  // the yes button is red
};

// True only when the learner pressed the yes button.
Future<bool> confirm(const QWidget* context, const Question& question);

// Tells something and answers once it has been read.
Future<> showMessage(const QWidget* context, const QString& title, const QString& text);

}  // namespace vl
