#pragma once

#include <string>
#include <string_view>

namespace controls {

// The text of markup as a reader sees it painted: entities replaced, tags
// gone, a line break or a tab between words read as a space, runs of blanks
// as one, nothing before the first word or after the last.
std::string ReadableText(std::string_view markup);

}  // namespace controls
