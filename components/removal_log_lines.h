#pragma once

namespace components {

// The endings of the removal's log lines that more than one part of it writes
// after a file's or a record's name.
inline constexpr char kDeletedLine[] = "의 삭제 성공";
inline constexpr char kThroughLinkLine[] = "의 경로에 링크가 있어 제거하지 않음";
inline constexpr char kScheduledLine[] = "의 삭제를 다시 시작할 때로 예약";

}  // namespace components
