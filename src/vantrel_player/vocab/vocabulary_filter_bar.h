#pragma once

#include "vantrel_player/vocab/vocabulary_filters.h"

#include <QBoxLayout>
#include <QWidget>

namespace vl {

// The chips that narrow the book by kind and by mastery. A tap only reports; the owner selects.
class VocabularyFilterBar : public QWidget {
public:
    VocabularyFilterBar(std::function<void(std::optional<VocabularyKind>)> onKind,
                        std::function<void(std::optional<MasteryLevel>)> onMastery);

    void setState(const VocabularyFilter& filter, const MasteryCounts& counts);

protected:
    void resizeEvent(QResizeEvent*) override { arrange(); }

private:
    class Chip;

    void arrange();

    std::map<std::optional<VocabularyKind>, Chip*> kinds_;
    std::map<std::optional<MasteryLevel>, Chip*> levels_;
    QWidget* kindGroup_;
    QWidget* masteryGroup_;
    QBoxLayout* groups_;
};

}  // namespace vl
