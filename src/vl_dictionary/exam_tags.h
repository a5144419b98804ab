#pragma once

#include <QStringList>

namespace vl {

// The Chinese labels of the known exam codes among `codes`, in display order.
QStringList examLabels(const QStringList& codes);

}  // namespace vl
