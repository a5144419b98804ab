#pragma once

#include <QWidget>

namespace vl {

// The labels of the known exam codes among `tags`. Without any it stays hidden.
class ExamTagRow : public QWidget {
public:
    explicit ExamTagRow(const QStringList& tags);
};

}  // namespace vl
