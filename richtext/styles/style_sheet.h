#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "richtext/styles/color_table.h"
#include "richtext/styles/style_values.h"
#include "richtext/styles/text_style.h"

namespace richtext {

// What applying a rule needs of the renderer: its colours and disabled look, and
// the device context and font metrics that lengths are measured against.
struct StyleContext {
    ColourLook colours;
    LengthContext lengths;
};

// Rules of the style language: lower-cased selector -> declarations text as it
// was given. Rules are kept as text and parsed anew each time they are applied.
class StyleSheet {
public:
    using Map = std::map<std::string, std::string, std::less<>>;

    // Removes every rule, then reads text into rules; null loads the default sheet.
    void LoadStyleSheet(const char* text);
    void LoadDefaultStyleSheet();

    // Adds the rule or replaces the declarations of the one with the same
    // lower-cased selector.
    void SetStyleRule(std::string_view selector, std::string_view declarations);

    std::optional<std::string> GetStyleRule(std::string_view selector) const;

    // Parses the rule's declarations onto style; nothing when there is no rule.
    void ApplyStyleRule(std::string_view selector, TextStyle& style,
                        const StyleContext& context) const;

    const Map& Rules() const { return rules_; }

private:
    Map rules_;
};

// The built-in sheet: 17 rules, each line ending in "\r\n".
std::string DefaultStyleSheetText();

// Applies each declaration of text (lower-cased first, values included) to style.
void ParseDeclarations(std::string_view declarations, TextStyle& style,
                       const StyleContext& context);

}  // namespace richtext
