// What the tests of template paths, filters and the tree reader share.
#pragma once

#include <initializer_list>
#include <string>

#include "xml/EXMLElement.h"
#include "xml/EXMLParser.h"

namespace xmltest {

// A stack of open elements with these names, outermost first.
inline EXMLParser::ElementStack StackOf(std::initializer_list<const char*> names) {
    EXMLParser::ElementStack stack;
    for (const char* name : names) stack.Add(EXMLParserData(name));
    return stack;
}

// An element and its subtree on one line: the name, each attribute as name=value, the value in
// apostrophes when it is not empty, and the children in parentheses.
inline std::string Describe(const EXMLElement& element) {
    std::string text =
        element.GetName().IsEmpty() ? "#text" : std::string(element.GetName().View());
    for (uint32_t i = 0; i < element.CountAttributes(); ++i) {
        Chaine name;
        element.GetAttributeName(name, static_cast<int32_t>(i));
        text += " " + std::string(name.View()) + "=" +
                std::string(element.GetAttributeAt(i).ToChaine().View());
    }
    const Chaine value = element.GetValue().ToChaine();
    if (!value.IsEmpty()) text += " '" + std::string(value.View()) + "'";
    if (element.CountAllChildren() > 0) {
        text += " (";
        for (uint32_t i = 0; i < element.CountAllChildren(); ++i) {
            if (i > 0) text += ", ";
            text += Describe(element.GetChildAt(i));
        }
        text += ")";
    }
    return text;
}

}  // namespace xmltest
