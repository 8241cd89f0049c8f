/*
 * Reads, writes and removes attributes of elements, reporting through status codes. Most functions
 * first narrow the given node to an element, so a node of another kind gives a failure status,
 * while a null node raises and leaves as HVXException. Numbers are stored as decimal text and read
 * back by a scan that stops at the first character that is not a digit.
 */
#include "xmlutil/dom/HVXmlDom.h"

#include "platform/dtdparser/DTDParseException.h"
#include "xmlutil/dom/HVUtil.h"
#include "xmlutil/dom/HVXException.h"

#include <limits>

namespace {

// The element behind a node: E_NOINTERFACE when the node is something else.
long queryElement(const dom::NodePtr &node, dom::ElementPtr &element)
{
    if (!node)
        throw dom::ComError(E_POINTER);
    element = dom::ElementPtr(node);
    return element ? S_OK : E_NOINTERFACE;
}

long setDecimalAttribute(const dom::NodePtr &node, const QString &name, long value)
{
    dom::ElementPtr element;
    const long status = queryElement(node, element);
    if (SUCCEEDED(status))
        element->setAttribute(name, QString::number(value, 10));
    return status;
}

// Leading blanks, a sign and the digits that follow; 0 when there are none.
long leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    // The sign is noted before it is stepped over and applied only at the end: " -12px" builds up
    // 1, then 12, stops at the p and gives -12.
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    long value = 0;
    constexpr long limit = std::numeric_limits<long>::max() / 10;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value > limit ? std::numeric_limits<long>::max() : value * 10 + (text[i].unicode() - u'0');
    return negative ? -value : value;
}

} // namespace

long HVXmlDom::SetStringAttribute(const dom::ElementPtr &element, const QString &name, const QString &value,
                                  int replace)
{
    try {
        // Existence is tested by node and not by value, so an attribute that is present but empty
        // also counts and is kept when replace is 0.
        if (element->getAttributeNode(name)) {
            if (!replace)
                return S_OK;
            element->removeAttribute(name);
        }
        element->setAttribute(name, value);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::SetIntegerAttribute(const dom::NodePtr &node, const QString &name, int value)
{
    try {
        return setDecimalAttribute(node, name, value);
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::SetLongAttribute(const dom::NodePtr &node, const QString &name, long value)
{
    try {
        // The name is trimmed here and in GetLongAttribute, so a padded name reaches the same
        // attribute in both; SetIntegerAttribute takes the name as given.
        return setDecimalAttribute(node, name.trimmed(), value);
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::SetAttributeValueAsString(const dom::AttributePtr &attribute, const QString &value)
{
    try {
        // A null attribute or an empty value changes nothing and still gives S_OK, so this cannot
        // be used to blank an attribute.
        if (attribute && !value.isEmpty())
            attribute->setValue(value);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::GetStringAttribute(const dom::NodePtr &node, const QString &name, QString &value)
{
    try {
        dom::ElementPtr element;
        const long status = queryElement(node, element);
        value = element ? element->getAttribute(name) : QString();
        // Callers get an empty string, never a null one. S_OK only says that the node is an
        // element, not that the attribute exists.
        if (value.isNull())
            value = QStringLiteral("");
        return status;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::GetLongAttribute(const dom::NodePtr &node, const QString &name, long &value)
{
    try {
        dom::ElementPtr element;
        const QString text = SUCCEEDED(queryElement(node, element)) ? element->getAttribute(name.trimmed()) : QString();
        // Null text stands for both a node that is not an element and an absent attribute. A
        // stored "-1" gives the same value with S_OK, so only the status tells them apart.
        if (text.isNull()) {
            value = -1;
            return E_FAIL;
        }
        value = leadingNumber(text);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::removeAllAttributes(const dom::NodePtr &node)
{
    try {
        dom::SelectionPtr attributes;
        // The "@*" selection leaves namespace declarations out, so they stay on the element. The
        // loop counts once and goes by index, which depends on the selection keeping its items
        // while the attributes are removed.
        getAllAttributes(node, attributes);
        const dom::ElementPtr element(node);
        for (long i = 0, n = attributes->length(); i < n; ++i)
            element->removeAttributeNode(dom::AttributePtr(attributes->item(i)));
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::getAllAttributes(const dom::NodePtr &node, dom::SelectionPtr &attributes)
{
    try {
        selectNodesUsingXPATH(node, QStringLiteral("@*"), attributes);
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}

long HVXmlDom::getAllAttributes(const dom::NodePtr &node, dom::NamedNodeMapPtr &attributes)
{
    try {
        if (dom::NamedNodeMapPtr map = node->attributes())
            attributes = map;
        return S_OK;
    }
    LEXARA_CATCH_AND_RETHROW
}
