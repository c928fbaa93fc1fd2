// Parses an XML document with expat: every element with its attributes and
// its own text, in document order, or why the document is not well formed.
#pragma once
#include <expat.h>

#include <map>
#include <string>
#include <vector>

struct XmlElement {
    std::string name;
    std::map<std::string, std::string> attrs;
    std::string text;  // character data directly inside it
    int depth = 0;
};

struct XmlDocument {
    std::vector<XmlElement> elements;
    std::string error;  // "" when well formed

    std::vector<const XmlElement*> all(const std::string& name) const {
        std::vector<const XmlElement*> r;
        for (const XmlElement& e : elements)
            if (e.name == name) r.push_back(&e);
        return r;
    }
};

inline XmlDocument parse_xml(const std::string& text) {
    struct State {
        XmlDocument doc;
        std::vector<size_t> open;
    } st;
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetUserData(p, &st);
    XML_SetElementHandler(
        p,
        [](void* u, const XML_Char* name, const XML_Char** attrs) {
            auto* s = static_cast<State*>(u);
            XmlElement e;
            e.name = name;
            e.depth = static_cast<int>(s->open.size());
            for (size_t i = 0; attrs[i]; i += 2) e.attrs[attrs[i]] = attrs[i + 1];
            s->open.push_back(s->doc.elements.size());
            s->doc.elements.push_back(std::move(e));
        },
        [](void* u, const XML_Char*) { static_cast<State*>(u)->open.pop_back(); });
    XML_SetCharacterDataHandler(p, [](void* u, const XML_Char* s, int len) {
        auto* state = static_cast<State*>(u);
        if (!state->open.empty()) state->doc.elements[state->open.back()].text.append(s, static_cast<size_t>(len));
    });
    if (XML_Parse(p, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_ERROR)
        st.doc.error = std::string(XML_ErrorString(XML_GetErrorCode(p))) + " at line " +
                       std::to_string(XML_GetCurrentLineNumber(p));
    XML_ParserFree(p);
    return st.doc;
}
