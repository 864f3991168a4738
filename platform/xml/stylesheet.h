#pragma once

#include "platform/xml/document.h"

struct _xsltStylesheet;

namespace xml {

// An XSLT 1.0 stylesheet. A transformation may read files (document(),
// imports) but never the network, and never writes or creates files.
class Stylesheet {
public:
    Stylesheet() = default;
    ~Stylesheet();
    Stylesheet(const Stylesheet&) = delete;
    Stylesheet& operator=(const Stylesheet&) = delete;

    // On failure the stylesheet is unloaded and error (when given) says why.
    bool load(const Document& document, ParseError* error = nullptr);
    bool loadFile(const QString& fileName, ParseError* error = nullptr);
    void clear();
    bool isLoaded() const { return sheet_ != nullptr; }

    // The serialised result, as the stylesheet's xsl:output asks; false with
    // the reason in message when the transformation fails. Throws xml::Error
    // when no stylesheet is loaded.
    bool transform(const Document& input, QByteArray* result, QString* message = nullptr) const;

private:
    _xsltStylesheet* sheet_ = nullptr;
};

} // namespace xml
