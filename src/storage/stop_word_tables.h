// The built-in stop words. They are compared byte for byte, so case matters.
#pragma once

#include <span>

namespace qel {

// clang-format off
inline constexpr const char* kHtmlTagNames[] = {
    "doctype", "a", "abbr", "acronym", "address", "applet", "area", "b", "base", "basefont", "bdo",
    "big", "blockquote", "body", "br", "button", "caption", "center", "cite", "code", "col",
    "colgroup", "dd", "del", "dfn", "dir", "div", "dl", "dt", "em", "fieldset", "font", "form",
    "frame", "frameset", "h1", "h2", "h3", "h4", "h5", "h6", "head", "hr", "html", "i", "iframe",
    "img", "input", "ins", "isindex", "kbd", "label", "legend", "li", "link", "map", "menu", "meta",
    "noframes", "noscript", "object", "ol", "optgroup", "option", "p", "param", "pre", "q", "s",
    "samp", "script", "select", "small", "span", "strike", "strong", "style", "sub", "sup", "table",
    "tbody", "td", "textarea", "tfoot", "th", "thead", "title", "tr", "tt", "u", "ul", "var"};

inline constexpr const char* kHtmlAttributeNames[] = {
    "abbr", "accept-charset", "accesskey", "action", "align", "alink", "alt", "axis", "background",
    "bgcolor", "border", "cellpadding", "cellspacing", "char", "charoff", "charset", "checked",
    "cite", "class", "classid", "clear", "code", "codebase", "codetype", "color", "cols", "colspan",
    "compact", "content", "coords", "data", "datetime", "declare", "defer", "dir", "disabled",
    "enctype", "frame", "frameborder", "headers", "height", "href", "hreflang", "hspace",
    "http-equiv", "id", "ismap", "label", "lang", "language", "link", "longdesc", "marginheight",
    "marginwidth", "maxlength", "method", "multiple", "nohref", "noresize", "noshade", "nowrap",
    "profile", "prompt", "readonly", "rel", "rev", "rows", "rowspan", "rules", "scheme", "scope",
    "scrolling", "selected", "shape", "span", "standby", "usemap", "valign", "valuetype", "vlink",
    "vspace"};

inline constexpr const char* kCssPropertyNames[] = {
    "azimuth", "background", "background-attachment", "background-color", "background-image",
    "background-position", "background-repeat", "border", "border-collapse", "border-color",
    "border-spacing", "border-style", "border-top", "border-right", "border-bottom", "border-left",
    "border-top-color", "border-right-color", "border-bottom-color", "border-left-color",
    "border-top-style", "border-right-style", "border-bottom-style", "border-left-style",
    "border-top-width", "border-right-width", "border-bottom-width", "border-left-width",
    "border-width", "bottom", "caption-side", "clear", "clip", "color", "content",
    "counter-increment", "counter-reset", "cue", "cue-after", "cue-before", "cursor", "direction",
    "display", "elevation", "empty-cells", "float", "font", "font-family", "font-size",
    "font-size-adjust", "font-stretch", "font-style", "font-variant", "font-weight", "height",
    "left", "letter-spacing", "line-height", "list-style", "list-style-image",
    "list-style-position", "list-style-type", "margin", "margin-top", "margin-right",
    "margin-bottom", "margin-left", "marker-offset", "marks", "max-height", "max-width",
    "min-height", "min-width", "orphans", "outline", "outline-color", "outline-style",
    "outline-width", "overflow", "padding", "padding-top", "padding-right", "padding-bottom",
    "padding-left", "page", "page-break-after", "page-break-before", "page-break-inside", "pause",
    "pause-after", "pause-before", "pitch", "pitch-range", "play-during", "position", "quotes",
    "richness", "right", "size", "speak", "speak-header", "speak-numeral", "speak-punctuation",
    "speech-rate", "stress", "table-layout", "text-align", "text-decoration", "text-indent",
    "text-shadow", "text-transform", "top", "unicode-bidi", "vertical-align", "visibility",
    "voice-family", "volume", "white-space", "widows", "width", "word-spacing", "z-index"};

inline constexpr const char* kHtmlEventHandlerNames[] = {
    "onBlur", "onChange", "onClick", "onDblClick", "onFocus", "onKeydown", "onKeyup", "onKeypress",
    "onLoad", "onMousedown", "onMouseup", "onMouseover", "onMousemove", "onMouseout", "onReset",
    "onSelect", "onSubmit", "onUnload"};

inline constexpr const char* kScriptKeywords[] = {
    "break", "case", "comment", "continue", "default", "delete", "do", "else", "export", "for",
    "function", "if", "import", "in", "label", "new", "return", "switch", "this", "typeof", "var",
    "void", "while", "with", "abstract", "boolean", "byte", "char", "double", "false", "final",
    "float", "goto", "implements", "instanceOf", "int", "interface", "long", "native", "null",
    "package", "private", "protected", "public", "short", "static", "synchronized", "throws",
    "transient", "true"};

inline constexpr const char* kUrlWords[] = {
    "src", "http", "png", "gif", "com", "org", "net", "jpg", "static", "flash"};
// clang-format on

using StopWordTable = std::span<const char* const>;

inline constexpr StopWordTable kStopWordTables[] = {kHtmlTagNames,     kHtmlAttributeNames,
                                                    kCssPropertyNames, kHtmlEventHandlerNames,
                                                    kScriptKeywords,   kUrlWords};

}  // namespace qel
