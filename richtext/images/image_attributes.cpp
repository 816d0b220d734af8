/*
 * Turns the attribute text of a picture tag into an ImageAttributes record and answers two
 * questions about the result. ParseImageAttributes takes the text one attribute at a time and
 * writes each known one straight into the caller's record, so fields that are not named keep what
 * they held. The style letters go through ParseImageStyle, whose flags HasShadow later tests.
 * Nothing is kept between calls: colours, length units and shadow settings come in with the
 * context.
 */
#include "richtext/images/image_attributes.h"

#include "richtext/effects/bitmap_effects.h"
#include "richtext/markup/number_text.h"
#include "richtext/markup/scanner.h"

namespace richtext {

namespace {

constexpr int kShadowBits = kEffectHardShadow | kEffectSoftShadow;

bool EndsWithPercent(std::string_view value) { return !value.empty() && value.back() == '%'; }

}  // namespace

// Flags are joined with OR, so the order and repetition of letters do not matter: "gs" with
// offsets 4, 4 and soft 1 gives kEffectGray | kEffectSoftShadow. Empty text gives 0.
int ParseImageStyle(std::string_view letters, const ShadowSettings& shadow) {
    const bool shadowOffset = shadow.offsetX != 0 || shadow.offsetY != 0;
    int flags = 0;
    for (char letter : letters) {
        switch (letter) {
            case 'g':
                flags |= kEffectGray;
                break;
            case 'd':
                flags |= kEffectDarker;
                break;
            case 'l':
                flags |= kEffectLighter;
                break;
            case 's':
                if (shadowOffset) flags |= shadow.soft ? kEffectSoftShadow : kEffectHardShadow;
                break;
            default:
                break;
        }
    }
    return flags;
}

void ParseImageAttributes(std::string_view attributes, ImageAttributes& record,
                          const ImageParseContext& context) {
    auto number = [&context](std::string_view value, int current) {
        return ParseNumber(value, current, context.lengths);
    };
    auto pixels = [&context](std::string_view value, int current) {
        return ParseLength(value, current, false, context.lengths);
    };
    // The key names which pixels of the picture are holes. It is no colour the
    // picture is drawn in, so the disabled look does not change it.
    const ColourLook keyLook{context.colours, 1, 0};
    std::size_t pos = 0;
    while (pos < attributes.size()) {
        const std::size_t before = pos;
        const Attribute attribute = NextAttribute(attributes, pos);
        const std::string& name = attribute.name;
        const std::string& value = attribute.value;
        if (name.empty()) break;
        if (name == "index") {
            record.imageIndex = number(value, record.imageIndex);
        } else if (name == "idres") {
            record.idRes = number(value, record.idRes);
        } else if (name == "iddll") {
            record.idDll = number(value, record.idDll);
        } else if (name == "handle") {
            // Handles of a 32-bit process use all 32 bits: read as unsigned.
            if (!value.empty()) record.handle = ReadUnsigned(value);
        } else if (name == "file") {
            record.file = value;
        } else if (name == "srcdll") {
            record.srcDll = value;
        } else if (name == "mask") {
            record.keyColor = ParseColour(keyLook, value, record.keyColor);
            // The key goes on whatever the value holds, even an empty one.
            record.useKey = 1;
        } else if (name == "style") {
            // Sets the hover look too, so a "hotstyle" counts only when it comes after the last
            // "style".
            record.effectFlags = record.hoverEffectFlags = ParseImageStyle(value, context.shadow);
        } else if (name == "hotstyle") {
            record.hoverEffectFlags = ParseImageStyle(value, context.shadow);
        } else if (name == "cx") {
            record.frameWidth = number(value, record.frameWidth);
        } else if (name == "cy") {
            record.frameHeight = number(value, record.frameHeight);
        } else if (name == "width") {
            // The flag comes from the raw text: "50%" sets it to 1, "50" to 0 for pixels.
            record.imageWidthPercent = EndsWithPercent(value);
            record.imageWidth = pixels(value, record.imageWidth);
        } else if (name == "height") {
            record.imageHeightPercent = EndsWithPercent(value);
            record.imageHeight = pixels(value, record.imageHeight);
        } else if (name == "speed") {
            record.speed = number(value, record.speed);
        }
        // An attribute that did not move pos would be read again without end.
        if (pos <= before) break;
    }
}

// Shadow letters read while both offsets were 0 left no bit here.
bool HasShadow(const ImageAttributes& record) {
    return ((record.effectFlags | record.hoverEffectFlags) & kShadowBits) != 0;
}

// srcDll alone is no source, since it only says where idDll is looked up; neither is imageIndex.
bool HasSource(const ImageAttributes& record) {
    return record.idRes != 0 || record.idDll != 0 || record.handle != 0 || !record.file.empty();
}

}  // namespace richtext
