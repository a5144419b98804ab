#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct GumboInternalNode;
struct GumboInternalOutput;

namespace vl {

// An element of an HtmlDocument, which must outlive it.
class HtmlElement {
public:
    explicit HtmlElement(const GumboInternalNode* node) : node_(node) {}

    // In lower case; empty for a tag that HTML does not know.
    QString tag() const;

    // Empty when there is none.
    QString attribute(const char* name) const;

    // All the text inside it.
    QString text() const;

    // The elements inside it, in page order.
    std::vector<HtmlElement> descendants() const;

private:
    const GumboInternalNode* node_;
};

// A web page, read as a browser would: anything is a page. An enormous one is cut short.
class HtmlDocument {
public:
    explicit HtmlDocument(const QString& html);
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;
    ~HtmlDocument();

    HtmlElement root() const;

private:
    QByteArray source_;
    GumboInternalOutput* parsed_;
};

}  // namespace vl
