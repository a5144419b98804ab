#pragma once

#include "vl_async/scope.h"
#include "vl_design/layout.h"

namespace vl {

class DictionaryLookup;

// The online translation of a text, which it asks for at once. Hidden when that service is off.
class OnlineTranslationSection : public QWidget {
public:
    OnlineTranslationSection(DictionaryLookup& lookup, QString text);

    // Absent until it has come.
    const std::optional<QString>& translation() const { return translation_; }

private:
    Task<> translate();
    void showContent(const LayoutItem& content);

    DictionaryLookup& lookup_;
    QString text_;
    std::optional<QString> translation_;
    QBoxLayout* content_;
    Scope scope_;
};

}  // namespace vl
