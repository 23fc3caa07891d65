#pragma once

#include <qelengine/qelengine.h>

#include <string>
#include <string_view>

namespace qel {

// The case-folded text; empty when folding fails or more than doubles its length.
std::string utf8FoldCase(std::string_view text);

// Counts the runs of bytes between spaces, vertical tabs, commas, full stops, colons and
// semicolons. Other white space belongs to words.
size_t countWords(std::string_view text);

// The event that reports the items of a page type, which ends in "-list", "-view" or "-post".
QEL_Event snPageType(std::string_view pageType);
QEL_Event wmPageType(std::string_view pageType);

}  // namespace qel
