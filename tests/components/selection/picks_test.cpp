// The selection page's Next and the removal page's step count, fed plain entry
// lists and catalogue records: which slots end up picked, what happens to the
// select-all flag, and how many steps the removal expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/catalogue.h"
#include "components/process_flags.h"
#include "components/removal_steps.h"
#include "components/selection_picks.h"

namespace {

using components::ComponentCatalogue;
using components::ListedEntry;

std::vector<int> SelectedSlots(const ComponentCatalogue& catalogue) {
    std::vector<int> slots;
    for (const components::ComponentRecord& record : catalogue) {
        if (record.selected == 1) slots.push_back(record.index);
    }
    return slots;
}

struct PickCase {
    const char* name;
    std::vector<ListedEntry> entries;
    int selectAllBefore;
    int expectedChecked;
    std::vector<int> expectedSlots;
    int expectedSelectAllAfter;
};

class MarkPickedComponents : public ::testing::TestWithParam<PickCase> {};

TEST_P(MarkPickedComponents, MarksTheNamedSlotsAndKeepsOrClearsSelectAll) {
    const PickCase& c = GetParam();
    ComponentCatalogue catalogue = components::InitialCatalogue();
    components::selectAllChecked = c.selectAllBefore;

    EXPECT_EQ(components::MarkPickedComponents(catalogue, c.entries), c.expectedChecked);
    EXPECT_EQ(SelectedSlots(catalogue), c.expectedSlots);
    EXPECT_EQ(components::selectAllChecked, c.expectedSelectAllAfter);
    components::selectAllChecked = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkPickedComponents,
    ::testing::Values(
        PickCase{"VersionSuffixIsCutOff",
                 {{"Hoxa 키보드 보안 (Version :1.0.0.1)", true}, {"Hoxa 툴바", false}},
                 0,
                 1,
                 {0},
                 0},
        PickCase{"PlainNameMatchesWhole", {{"Hoxa 툴바", true}}, 0, 1, {12}, 0},
        // Names are compared byte for byte: the upper-case maker name is another slot.
        PickCase{"CaseMatters", {{"HOXA 툴바 검색창", true}}, 0, 1, {13}, 0},
        PickCase{"RemnantEntryMarksItsSlot",
                 {{"Hoxa 툴바 (남은 항목)", true}, {"Hoxa 개인 방화벽 (남은 항목)", false}},
                 0,
                 1,
                 {12},
                 0},
        // Only the whole suffix at the very end, after a name, marks a remnant entry.
        PickCase{"RemnantSuffixAloneOrInsideKeepsTheText",
                 {{" (남은 항목)", true}, {"Hoxa 툴바 (남은 항목) ", true}},
                 0,
                 2,
                 {},
                 0},
        PickCase{"UnknownTextMarksNothing", {{"Other 툴바", true}}, 0, 1, {}, 0},
        // A marker at the very start leaves nothing before it to be a name.
        PickCase{"MarkerAtTheStartKeepsTheText", {{" (Version :1)", true}}, 0, 1, {}, 0},
        PickCase{"NoneCheckedChangesNothing",
                 {{"Hoxa 툴바", false}, {"Hoxa 개인 방화벽", false}},
                 1,
                 0,
                 {},
                 1},
        PickCase{"AllCheckedKeepsSelectAll",
                 {{"Hoxa 툴바 (Version :2.1)", true}, {"Hoxa 개인 방화벽", true}},
                 1,
                 2,
                 {10, 12},
                 1},
        PickCase{"OneLeftOutClearsSelectAll",
                 {{"Hoxa 툴바", true}, {"Hoxa 개인 방화벽", false}},
                 1,
                 1,
                 {12},
                 0}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST(RemovalSteps, CountsFilesOfPickedComponentsOneForARegisteredOnlyModuleAndEachRemnant) {
    ComponentCatalogue catalogue = components::InitialCatalogue();
    EXPECT_EQ(components::CountRemovalSteps(catalogue), 0);

    catalogue[0].selected = 1;
    catalogue[0].zelkFileCount = 3;
    catalogue[0].activexFileCount = 4;
    catalogue[1].zelkFileCount = 50;  // not picked: no steps
    catalogue[2].selected = 1;
    catalogue[2].registryOnly = 1;
    catalogue[2].modulePath = "C:\\Windows\\system32\\module.dll";
    catalogue[3].selected = 1;
    catalogue[3].registryOnly = 1;  // no module path: nothing to delete
    catalogue[4].selected = 1;
    catalogue[4].activexFileCount = 1;
    catalogue[4].modulePath = "C:\\Program Files\\Hoxa\\HoxaActiveX\\x\\x.dll";
    catalogue[5].selected = 1;
    catalogue[5].remnantCount = 6;
    catalogue[6].remnantCount = 40;  // not picked: no steps

    EXPECT_EQ(components::CountRemovalSteps(catalogue), 3 + 4 + 1 + 0 + 1 + 6);
}

}  // namespace
