#pragma once

#include <QWidget>

namespace vl {

class Button;
class Label;
class TextField;

// A search field with its counter, and the buttons that step through the hits.
class QueryBar : public QWidget {
    Q_OBJECT

public:
    struct Texts {
        QString hint;
        QString clear;
        QString previous;
        QString next;
    };

    explicit QueryBar(const Texts& texts);

    TextField& field() const { return *field_; }

    void showMatches(int cursor, int count);

signals:
    void stepped(int delta);

private:
    TextField* field_;
    Label* counter_;
    Button* clear_;
    Button* previous_;
    Button* next_;
};

}  // namespace vl
