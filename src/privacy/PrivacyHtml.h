#pragma once
// The privacy page from the consent server, made fit for the text field: cleaned as the view
// expects, then converted by hand into the field's rich-text subset.
#include <string>
#include <string_view>

namespace privacyhtml {

// Removes doubled spaces and tabs and makes doubled line-break tags one (500 of each at most),
// and keeps <body>...</body>.
[[nodiscard]] std::string clean(std::string text);

// Keeps text, paragraphs, line breaks, bold, italic, underline and http(s) links; headings
// become bold paragraphs, list items bulleted lines; scripts, styles and every other tag and
// attribute are dropped. Links are bold and in linkColor ("#RRGGBB").
[[nodiscard]] std::string toRichText(std::string_view html, std::string_view linkColor);

}  // namespace privacyhtml
