/*
 * Maps exam codes to their display labels.
 */
#include "vl_dictionary/exam_tags.h"

namespace vl {

QStringList examLabels(const QStringList& codes)
{
    constexpr std::pair<const char*, const char*> kExams[] = {
        {"zk", "中考"}, {"gk", "高考"},    {"cet4", "四级"},  {"cet6", "六级"},
        {"ky", "考研"}, {"toefl", "托福"}, {"ielts", "雅思"}, {"gre", "GRE"},
    };
    const auto plain = [](const QString& code) { return code.trimmed().toLower(); };
    QStringList labels;
    // Walks the table, not the codes: "gk", " ZK" and "gk" give 中考, 高考, each once. Unknown codes
    // are left out.
    for (const auto& [code, label] : kExams) {
        if (std::ranges::count(codes, QString(code), plain) > 0)
            labels += label;
    }
    return labels;
}

}  // namespace vl
