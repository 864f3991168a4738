#pragma once

#include "platform/xml/document.h"

struct _xmlSchema;

namespace xml {

// An XSD 1.0 schema. Its own imports and includes are read from files only,
// never from the network.
class Schema {
public:
    Schema() = default;
    ~Schema();
    Schema(const Schema&) = delete;
    Schema& operator=(const Schema&) = delete;

    // On failure the schema is unloaded and error (when given) says why.
    bool loadFile(const QString& fileName, ParseError* error = nullptr);
    bool load(const Document& document, ParseError* error = nullptr);
    void clear();
    bool isLoaded() const { return schema_ != nullptr; }

    // True when the document is valid; otherwise error holds the first fault.
    // Throws xml::Error when no schema is loaded.
    bool validate(const Document& document, ParseError* error = nullptr) const;

private:
    _xmlSchema* schema_ = nullptr;
};

} // namespace xml
