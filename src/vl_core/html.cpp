/*
 * Parses a page with Gumbo and lets callers walk the resulting tree. HtmlDocument owns both the
 * UTF-8 source and the tree, while an HtmlElement is only a pointer into that tree. Text and
 * descendants both come from one flat walk in page order, which uses a list instead of recursion.
 */
#include "vl_core/html.h"

#include <gumbo.h>

#include <span>

namespace vl {
namespace {

bool isElement(const GumboNode* node)
{
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

std::span<GumboNode* const> childrenOf(const GumboNode* node)
{
    // A node's data is a union, and `v.element` may be read only for elements and templates.
    if (!isElement(node))
        return {};
    return {reinterpret_cast<GumboNode* const*>(node->v.element.children.data),
            node->v.element.children.length};
}

// In page order.
std::vector<GumboNode*> nodesBelow(const GumboNode* top)
{
    std::vector<GumboNode*> nodes;
    // The list is a stack, so children go in backwards and the first is taken first. For a(b(c),
    // d) it holds d, b; b is taken and c pushed, which gives b, c, d.
    std::vector<GumboNode*> waiting(childrenOf(top).rbegin(), childrenOf(top).rend());
    while (!waiting.empty()) {
        nodes.push_back(waiting.back());
        waiting.pop_back();
        const auto children = childrenOf(nodes.back());
        waiting.insert(waiting.end(), children.rbegin(), children.rend());
    }
    return nodes;
}

// Gumbo takes quadratic time and unbounded stack over deep nesting, which the tags' count bounds.
QByteArray withinTagLimit(QByteArray source)
{
    constexpr int kMostTags = 30'000;
    int tags = 0;
    // `at` lands just after each '<'; a failed search gives -1 + 1 = 0 and ends the loop. Closing
    // tags are not counted, and the cut falls before the '<' that exceeds the limit.
    for (qsizetype at = 0; (at = source.indexOf('<', at) + 1) > 0;) {
        if (source.mid(at, 1) != "/" && ++tags > kMostTags)
            return source.left(at - 1);
    }
    return source;
}

GumboOutput* parse(const QByteArray& source)
{
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0;  // each would keep a copy of the open elements
    return gumbo_parse_with_options(&options, source.constData(),
                                    static_cast<size_t>(source.size()));
}

}  // namespace

QString HtmlElement::tag() const
{
    return gumbo_normalized_tagname(node_->v.element.tag);
}

QString HtmlElement::attribute(const char* name) const
{
    const GumboAttribute* attribute = gumbo_get_attribute(&node_->v.element.attributes, name);
    return attribute ? attribute->value : QString();
}

QString HtmlElement::text() const
{
    QString text;
    for (const GumboNode* node : nodesBelow(node_)) {
        // Comments keep their content in `v.text` too, so they must be ruled out by type.
        if (!isElement(node) && node->type != GUMBO_NODE_COMMENT)
            text += node->v.text.text;
    }
    return text;
}

std::vector<HtmlElement> HtmlElement::descendants() const
{
    std::vector<HtmlElement> elements;
    for (const GumboNode* node : nodesBelow(node_)) {
        if (isElement(node))
            elements.emplace_back(node);
    }
    return elements;
}

// `source_` must be declared before `parsed_`, as members are initialized in that order and the
// tree keeps pointers into the source.
HtmlDocument::HtmlDocument(const QString& html)
    : source_(withinTagLimit(html.toUtf8())), parsed_(parse(source_))
{}

HtmlDocument::~HtmlDocument()
{
    gumbo_destroy_output(&kGumboDefaultOptions, parsed_);
}

HtmlElement HtmlDocument::root() const
{
    return HtmlElement(parsed_->root);
}

}  // namespace vl
