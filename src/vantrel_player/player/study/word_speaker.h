#pragma once

#include "vl_async/scope.h"
#include "vl_pronunciation/pronunciation_source.h"

#include <QObject>

class QLayout;

namespace vl {

class Button;
class PronunciationService;

// Speaks the words of one look-up, and makes the buttons for that. Destroying it stops the sound.
class WordSpeaker : public QObject {
    Q_OBJECT

public:
    explicit WordSpeaker(PronunciationService& service) : service_(service) {}
    ~WordSpeaker() override;

    // Both accents, the auto-play switch and the last error. With auto play on, it speaks.
    QLayout* pronunciationBar(const QString& word, const QString& fallbackWord);

    // Both accents, small.
    QLayout* compactButtons(const QString& word);

signals:
    void changed();

private:
    struct Request {
        QString word;
        PronunciationAccent accent;
        QString fallbackWord;
    };

    Button* pronounceButton(const Request& request, const QString& tooltipPrefix);
    Button* autoPlaySwitch();
    Task<> playWord(Request request);

    PronunciationService& service_;
    std::optional<Request> loading_;
    bool failed_ = false;
    Scope playing_;
};

}  // namespace vl
