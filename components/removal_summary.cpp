/*
 * Turns what a run found and left behind into fixed report words, and those into a single line of
 * JSON. FoundIn and OutcomeOf give the values for a ComponentSummary's found and outcome.
 * SummaryJson then walks the summaries, looks up each one's texts in the catalogue by index and
 * appends field by field, with every string value escaped by Quoted, directly or through List and
 * QuotedCatalogueText.
 */
#include "components/removal_summary.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "win/code_page_text.h"

namespace components {

namespace {

const char* OutcomeText(ComponentSummary::Outcome outcome) {
    switch (outcome) {
        case ComponentSummary::Outcome::kRemoved:
            return "removed";
        case ComponentSummary::Outcome::kRestart:
            return "restart";
        case ComponentSummary::Outcome::kStayed:
            return "stayed";
        case ComponentSummary::Outcome::kNotInstalled:
            return "notInstalled";
        case ComponentSummary::Outcome::kInstalled:
            return "installed";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

// A JSON string of UTF-8 text: quotes, backslashes and control characters
// escaped.
std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, a UTF-8 byte such as 0xEB is negative; compared without the cast
        // it would pass for a control character.
        unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            // Bytes from 0x80 up pass unchanged, so multi-byte characters stay whole.
            out += c;
        }
    }
    return out + "\"";
}

// A catalogue text (code page 949) as a JSON string.
std::string QuotedCatalogueText(const std::string& text) { return Quoted(win::Utf8FromText(text)); }

// Items must already be UTF-8, as nothing is converted here; no items give [].
std::string List(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += Quoted(items[i]);
    }
    return out + "]";
}

std::vector<std::string> RemnantKeys(const std::vector<Remnant>& remnants) {
    std::vector<std::string> keys;
    for (Remnant remnant : remnants) {
        std::string key = RemnantKey(remnant);
        // Several remnants can share a word, which is listed once, at its first place: class key,
        // module file, class key gives classKey, moduleFile.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
}

}  // namespace

// The tests are independent, so a record can earn several words, or none at all.
std::vector<std::string> FoundIn(const ComponentRecord& record) {
    std::vector<std::string> found;
    if (record.zelkFileCount > 0) found.push_back("zelkFolder");
    if (record.activexFileCount > 0) found.push_back("activexFolder");
    if (!record.modulePath.empty()) found.push_back("registered");
    return found;
}

ComponentSummary::Outcome OutcomeOf(const ComponentRemains& remains) {
    // The order decides: a restart is reported only when Gone is false, and kStayed is what
    // remains when neither test holds.
    if (remains.Gone()) return ComponentSummary::Outcome::kRemoved;
    if (remains.WaitsForRestart()) return ComponentSummary::Outcome::kRestart;
    return ComponentSummary::Outcome::kStayed;
}

// Tools match on these words, so changing one changes the report's format.
const char* RemnantKey(Remnant remnant) {
    switch (remnant) {
        case Remnant::kZelkModuleFolder:
            return "zelkFolder";
        case Remnant::kActiveXModuleFolder:
            return "activexFolder";
        case Remnant::kModuleFile:
            return "moduleFile";
        case Remnant::kClassKey:
            return "classKey";
        case Remnant::kUninstallEntry:
            return "uninstallEntry";
        case Remnant::kSavedFile:
            return "savedFile";
        case Remnant::kSavedValue:
            return "savedValue";
        case Remnant::kCompanionClass:
            return "companionClass";
        case Remnant::kCompanionFile:
            return "companionFile";
        case Remnant::kRecordedFile:
            return "recordedFile";
        case Remnant::kRecordEntry:
            return "recordEntry";
        case Remnant::kBrowserRecord:
            return "browserRecord";
    }
    return "";
}

std::string SummaryJson(const RemovalSummary& summary, const ComponentCatalogue& catalogue) {
    std::string out = "{\"format\": 1, \"exitCode\": " + std::to_string(summary.exitCode) +
                      ", \"restartNeeded\": " + (summary.restartNeeded ? "true" : "false") +
                      ", \"components\": [";
    for (std::size_t i = 0; i < summary.components.size(); ++i) {
        const ComponentSummary& component = summary.components[i];
        // The index must name a real slot: the cast would turn -1 into a huge subscript.
        const ComponentRecord& record = catalogue[static_cast<std::size_t>(component.index)];
        if (i > 0) out += ", ";
        out += "{\"clsid\": " + QuotedCatalogueText(record.clsid) +
               ", \"displayName\": " + QuotedCatalogueText(record.displayName) +
               ", \"found\": " + List(component.found) +
               ", \"outcome\": " + Quoted(OutcomeText(component.outcome)) +
               ", \"stayed\": " + List(RemnantKeys(component.remains.remnants)) +
               ", \"awaitingRestart\": " + List(RemnantKeys(component.remains.awaitingRestart)) +
               "}";
    }
    // The profile names go through List as they are, without the code page conversion that
    // catalogue texts get.
    out += "], \"perUserDataNotReached\": " + List(summary.perUserDataNotReached) + "}\n";
    return out;
}

}  // namespace components
