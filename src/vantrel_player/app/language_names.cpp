/*
 * Turns a language code into a Chinese name through a hash that is built from a fixed table on
 * first use. The search goes from the full code to its first subtag, and languageDisplayName
 * answers the code itself when both fail.
 */
#include "vantrel_player/app/language_names.h"

#include <QHash>
#include <QRegularExpression>

namespace vl {
namespace {

struct Language {
    const char* name;
    // Lower case and parted by single blanks, since nameOf lowers its key and makeNameTable splits
    // at each blank.
    const char* codes;
};

constexpr Language kLanguages[] = {
    {"中英双语", "ze"},
    {"繁体中文", "zt zh-hant zh-tw zh-hk zh-mo"},
    {"粤语", "zc yue"},
    {"中文", "zh chi zho"},
    {"简体中文", "zh-hans zh-cn zh-sg"},
    {"英语", "en eng"},
    {"日语", "ja jpn"},
    {"韩语", "ko kor"},
    {"法语", "fr fre fra"},
    {"德语", "de ger deu"},
    {"西班牙语", "es spa"},
    {"西班牙语（西班牙）", "sp"},
    {"西班牙语（拉美）", "ea es-419"},
    {"西班牙语（墨西哥）", "es-mx"},
    {"意大利语", "it ita"},
    {"俄语", "ru rus"},
    {"葡萄牙语", "pt por"},
    {"葡萄牙语（巴西）", "pb pt-br"},
    {"葡萄牙语（莫桑比克）", "pm pt-mz"},
    {"荷兰语", "nl nld dut"},
    {"瑞典语", "sv swe"},
    {"挪威语", "no nb nor nob"},
    {"丹麦语", "da dan"},
    {"芬兰语", "fi fin"},
    {"波兰语", "pl pol"},
    {"土耳其语", "tr tur"},
    {"捷克语", "cs ces cze"},
    {"希腊语", "el ell gre"},
    {"希伯来语", "he heb"},
    {"阿拉伯语", "ar ara"},
    {"印地语", "hi hin"},
    {"泰语", "th tha"},
    {"越南语", "vi vie"},
    {"印尼语", "id ind"},
    {"乌克兰语", "uk ukr"},
    {"匈牙利语", "hu hun"},
    {"罗马尼亚语", "ro ron rum"},
    {"未标注语言", "und"},
};

QHash<QString, QString> makeNameTable()
{
    QHash<QString, QString> table;
    for (const auto& [name, codes] : kLanguages) {
        // insert replaces, so a code listed twice would take the name of the later row.
        for (const QString& code : QString(codes).split(' '))
            table.insert(code, name);
    }
    return table;
}

// Empty for a code that is not listed.
QString nameOf(const QString& code)
{
    static const QHash<QString, QString> names = makeNameTable();
    static const QRegularExpression separator("[-_]");
    const QString key = code.trimmed().toLower();
    // The full code goes first, so that a listed variant keeps its own name: "zh-TW" gives "繁体中文",
    // while "en-GB" is not listed and gives "英语" through "en".
    return names.value(key, names.value(key.section(separator, 0, 0)));
}

}  // namespace

QString languageDisplayName(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return "未标注语言";
    const QString name = nameOf(*code);
    return name.isEmpty() ? *code : name;
}

}  // namespace vl
