/*
 * Turns a removal's outcome into the finish page's title, body and list lines. DescribeOutcome
 * tells three cases apart in order: everything gone, only a restart outstanding, and something
 * left behind. The last two walk the components, skip those that are gone and write one line for
 * each of the others.
 */
#include "app/finish_texts.h"

#include <algorithm>

namespace app {

namespace {

constexpr char kRestartTitle[] = "다시 시작 필요";
constexpr char kRestartBody[] =
    "사용 중인 파일은 Windows를 다시 시작할 때 삭제됩니다.\r\n제거를 마치려면 Windows를 다시 "
    "시작해 주세요.";
constexpr char kStayedTitle[] = "일부 항목 남음";
constexpr char kStayedBody[] = "선택하신 Hoxa ActiveX 중 다음 항목이 남았습니다.";
constexpr char kStayedRestartNote[] = "\r\n괄호 안의 항목은 Windows를 다시 시작할 때 삭제됩니다.";
constexpr char kNameEnd[] = ": ";
constexpr char kRestartStart[] = "(다시 시작할 때 삭제: ";
constexpr char kRestartEnd[] = ")";

// An index outside the catalogue gives an empty name instead of a read past the array; the line
// then starts with the colon.
std::string DisplayName(const components::ComponentCatalogue& catalogue, int index) {
    if (index < 0 || index >= components::kCatalogueSlots) return std::string();
    return catalogue[static_cast<std::size_t>(index)].displayName;
}

// "<name>: Zelk 모듈 폴더, 모듈 파일 (다시 시작할 때 삭제: 저장 파일)".
std::string StayedLine(const std::string& name, const components::ComponentRemains& remains) {
    std::string line = name + kNameEnd + components::RemnantList(remains.remnants);
    if (!remains.awaitingRestart.empty()) {
        // With no remnants the blank is left out, because kNameEnd already ends in one.
        if (!remains.remnants.empty()) line += " ";
        line += kRestartStart + components::RemnantList(remains.awaitingRestart) + kRestartEnd;
    }
    return line;
}

}  // namespace

std::optional<FinishTexts> DescribeOutcome(const components::RemovalOutcome& outcome,
                                           const components::ComponentCatalogue& catalogue) {
    // No texts at all, rather than empty ones: FinishPage then leaves the template's title and
    // body alone.
    if (outcome.AllGone()) return std::nullopt;
    FinishTexts texts;
    if (outcome.WaitsForRestart()) {
        texts.title = kRestartTitle;
        texts.body = kRestartBody;
        for (const components::ComponentRemains& remains : outcome.components) {
            if (remains.Gone()) continue;
            // No brackets here, unlike StayedLine: the body already says that what is listed goes
            // at the restart.
            texts.lines.push_back(DisplayName(catalogue, remains.index) + kNameEnd +
                                  components::RemnantList(remains.awaitingRestart));
        }
        return texts;
    }
    texts.title = kStayedTitle;
    texts.body = kStayedBody;
    // The note explains the bracketed part of the lines, so it is added only if some component has
    // items awaiting a restart.
    bool restartTakesSome = std::any_of(
        outcome.components.begin(), outcome.components.end(),
        [](const components::ComponentRemains& r) { return !r.awaitingRestart.empty(); });
    if (restartTakesSome) texts.body += kStayedRestartNote;
    for (const components::ComponentRemains& remains : outcome.components) {
        if (remains.Gone()) continue;
        texts.lines.push_back(StayedLine(DisplayName(catalogue, remains.index), remains));
    }
    return texts;
}

}  // namespace app
