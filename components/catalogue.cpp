#include "components/catalogue.h"

namespace components {

namespace {

struct CatalogueRow {
    std::int32_t index;
    const char* displayName;
    const char* clsid;
};

// The maker's product list. One installer wrote its class identifier in lower
// case, and the folders it makes follow that spelling, so it is kept as written.
constexpr CatalogueRow kRows[kFilledSlots] = {
    {0, "Hoxa 키보드 보안", "{42B13CBA-9C56-4C45-BAB9-F7975A42754D}"},
    {1, "Hoxa 공인인증 모듈", "{518D3B2A-3B48-455A-B23C-4AC486CFD00E}"},
    {2, "Hoxa 파일 업로드 컨트롤", "{E775BBA4-803D-4223-8289-3DB04272FAA8}"},
    {3, "Hoxa 파일 다운로드 관리자", "{E7F22843-560A-46D6-A709-84549836C070}"},
    {4, "Hoxa 전자서명 모듈", "{881EFAC2-6F0D-4569-AC48-FD308D9136DF}"},
    {5, "Hoxa 웹 인쇄 컨트롤", "{64371FBC-9268-4CF5-9E29-D65B827C3127}"},
    {6, "Hoxa 메신저 연동 모듈", "{fa8211f2-eed9-497f-b9c2-e91140cddab1}"},
    {7, "Hoxa 통합 설치 관리자", "{291F81F3-0972-4967-ADA7-B1DD69066E22}"},
    {8, "Hoxa 동영상 플레이어", "{9E8FD7AF-6C5B-4A86-AD39-BAC3087C5076}"},
    {9, "Hoxa 화면 캡처 도구", "{B352BFF2-D5F4-40AE-A085-566831BA6B9B}"},
    {10, "Hoxa 개인 방화벽", "{99C6AA32-AFCB-4C39-B856-9609DCC0F3FD}"},
    {11, "Hoxa 원격 지원 에이전트", "{3321BBD6-D3FC-4E7E-B49C-6C5653BD11D6}"},
    {12, "Hoxa 툴바", "{7B4E4107-32B1-4AE5-AB4D-44550BC12ED2}"},
    {13, "HOXA 툴바 검색창", "{0133B0F7-3666-4B79-91FC-45EE2212DBEC}"},
    {14, "Hoxa 메일 첨부 도우미", "{15503CF8-C3A0-4001-9330-B3588F893F03}"},
    {15, "Hoxa 전자문서 뷰어", "{D33D5E29-B469-49AD-8BF0-E19BF1398E72}"},
    {16, "Hoxa 결제 보안 모듈", "{5BFA3489-26A4-4AF7-BB59-32DC4EF74F27}"},
    {17, "Hoxa 자동 업데이트", "{222C8654-5688-4F01-A1B0-1CA7D9D712E0}"},
    {18, "Hoxa 글꼴 설치 도우미", "{8E2CC3B8-A17F-41E3-86D8-BFA8B3BD872B}"},
    {19, "Hoxa 브라우저 도우미 개체", "{4FEE7796-533A-4F24-9DA6-926CC6DB3A55}"},
};

// Counts bytes, the unit of kMaxRecordText, not characters. Written out as a loop because the
// static_assert below needs it in a constant expression.
constexpr std::size_t TextLength(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

constexpr bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// "{8-4-4-4-12}" in hexadecimal digits: the identifier becomes a registry key
// name and a folder name, so it may hold nothing else (no backslash, no dots).
constexpr bool IsRegistryFormClsid(const char* text) {
    // 38 is 32 digits, 4 hyphens and 2 braces. The length is tested first, so text[37] is read
    // only when it exists.
    if (TextLength(text) != 38 || text[0] != '{' || text[37] != '}') return false;
    for (std::size_t i = 1; i < 37; ++i) {
        // With the brace at 0, the groups of 8, 4, 4 and 4 digits put hyphens at 9, 14, 19 and 24;
        // the last 12 digits fill 25 to 36.
        bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
        if (hyphen ? text[i] != '-' : !IsHexDigit(text[i])) return false;
    }
    return true;
}

constexpr bool RowsAreWellFormed() {
    for (int slot = 0; slot < kFilledSlots; ++slot) {
        const CatalogueRow& row = kRows[slot];
        // A row missing from kRows leaves a zeroed one at the end: its index 0 differs from its
        // slot, so the check fails before its null clsid is read.
        if (row.index != slot || !IsRegistryFormClsid(row.clsid)) return false;
        std::size_t nameLength = TextLength(row.displayName);
        if (nameLength == 0 || nameLength > kMaxRecordText) return false;
    }
    for (const char* companion : kCompanionClsids) {
        if (!IsRegistryFormClsid(companion)) return false;
    }
    return true;
}

static_assert(
    RowsAreWellFormed(),
    "every row needs its slot number, a name of 1 to 255 bytes and a registry-form CLSID");

}  // namespace

ComponentCatalogue InitialCatalogue() {
    ComponentCatalogue catalogue{};
    // Slots from kFilledSlots on keep their empty clsid, which the scans test for to skip them.
    for (int slot = 0; slot < kFilledSlots; ++slot) {
        catalogue[slot].index = kRows[slot].index;
        catalogue[slot].displayName = kRows[slot].displayName;
        catalogue[slot].clsid = kRows[slot].clsid;
    }
    return catalogue;
}

ComponentCatalogue& TheCatalogue() {
    // Built once even if threads race for the first call, but nothing here guards later changes to
    // the records.
    static ComponentCatalogue catalogue = InitialCatalogue();
    return catalogue;
}

bool NamesClassId(std::wstring_view folderName, const std::string& clsid) {
    if (clsid.empty() || folderName.size() != clsid.size()) return false;
    for (std::size_t i = 0; i < clsid.size(); ++i) {
        if (folderName[i] != static_cast<unsigned char>(clsid[i])) return false;
    }
    return true;
}

}  // namespace components
