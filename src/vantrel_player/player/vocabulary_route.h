#pragma once

#include "vl_async/scope.h"
#include "vl_core/entities/word_card.h"
#include "vl_design/navigation/route.h"

namespace vl {

class AppServices;

// The vocabulary book over a player. A context of the medium that is playing closes the book and
// seeks; one of another medium opens a second player above it.
class VocabularyRoute : public Page {
public:
    VocabularyRoute(AppServices& services, QString playingMediaId,
                    std::function<void(Duration)> seek);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openContext(const CardContext& context);

    AppServices& services_;
    QString playingMediaId_;
    std::function<void(Duration)> seek_;
    Scope opening_;
};

}  // namespace vl
