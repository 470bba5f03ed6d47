// Exercised by tests/platform/system_test.cpp.
#include "platform/system/last_error.h"

#include "platform/system/disk_full_reports.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

// Kept per thread, so a failure on one thread cannot replace the code another thread is about to
// read. Each thread starts out with ERROR_SUCCESS.
thread_local DWORD lastError = ERROR_SUCCESS;
// Goes up in SetLastError and is not reset here. Comparing two readings on the same thread shows
// whether a full disk was reported in between, even when a later call has already replaced
// lastError.
thread_local uint64_t diskFullCount = 0;

struct SystemText {
  DWORD code;
  const char* text;
};

// The system's own texts for the codes this layer reports.
const SystemText kSystemTexts[] = {
    {ERROR_SUCCESS, "작업을 완료했습니다."},
    {ERROR_INVALID_FUNCTION, "함수가 올바르지 않습니다."},
    {ERROR_FILE_NOT_FOUND, "지정된 파일을 찾을 수 없습니다."},
    {ERROR_PATH_NOT_FOUND, "지정된 경로를 찾을 수 없습니다."},
    {ERROR_TOO_MANY_OPEN_FILES, "시스템이 파일을 열 수 없습니다."},
    {ERROR_ACCESS_DENIED, "액세스가 거부되었습니다."},
    {ERROR_INVALID_HANDLE, "핸들이 잘못되었습니다."},
    {ERROR_NOT_ENOUGH_MEMORY, "이 명령을 처리할 저장 공간이 부족합니다."},
    {ERROR_OUTOFMEMORY, "이 작업을 완료할 저장 공간이 부족합니다."},
    {ERROR_NOT_SAME_DEVICE, "시스템이 파일을 다른 디스크 드라이브로 옮길 수 없습니다."},
    {ERROR_NO_MORE_FILES, "더 이상 파일이 없습니다."},
    {ERROR_WRITE_PROTECT, "미디어가 쓰기 금지되어 있습니다."},
    {ERROR_NOT_READY, "장치가 준비되지 않았습니다."},
    {ERROR_SHARING_VIOLATION, "다른 프로세스가 파일을 사용 중이기 때문에 프로세스가 액세스 할 수 없습니다."},
    {ERROR_LOCK_VIOLATION, "다른 프로세스가 파일의 일부를 잠갔기 때문에 프로세스가 액세스 할 수 없습니다."},
    {ERROR_HANDLE_EOF, "파일의 끝에 도달했습니다."},
    {ERROR_HANDLE_DISK_FULL, "디스크가 꽉 찼습니다."},
    {ERROR_NOT_SUPPORTED, "요청이 지원되지 않습니다."},
    {ERROR_BAD_NETPATH, "네트워크 경로를 찾을 수 없습니다."},
    {ERROR_FILE_EXISTS, "파일이 있습니다."},
    {ERROR_INVALID_PARAMETER, "매개 변수가 틀립니다."},
    {ERROR_BROKEN_PIPE, "파이프가 끝났습니다."},
    {ERROR_DISK_FULL, "디스크 공간이 부족합니다."},
    {ERROR_FILE_READ_ONLY, "지정한 파일은 읽기 전용입니다."},
    {ERROR_NEGATIVE_SEEK, "파일 포인터를 파일의 시작 전으로 이동하려고 했습니다."},
    {ERROR_INSUFFICIENT_BUFFER, "시스템 호출에 전달된 데이터 영역이 너무 작습니다."},
    {ERROR_INVALID_NAME, "파일 이름, 디렉터리 이름 또는 볼륨 레이블 구문이 잘못되었습니다."},
    {ERROR_MOD_NOT_FOUND, "지정된 모듈을 찾을 수 없습니다."},
    {ERROR_PROC_NOT_FOUND, "지정된 프로시저를 찾을 수 없습니다."},
    {ERROR_DIR_NOT_EMPTY, "디렉터리가 비어 있지 않습니다."},
    {ERROR_NOT_LOCKED, "세그먼트가 이미 잠금 해제되어 있습니다."},
    {ERROR_BAD_PATHNAME, "지정된 경로가 올바르지 않습니다."},
    {ERROR_BUSY, "요청한 리소스가 사용 중입니다."},
    {ERROR_ALREADY_EXISTS, "파일이 이미 있으므로 만들 수 없습니다."},
    {ERROR_FILENAME_EXCED_RANGE, "파일 이름이나 확장명이 너무 깁니다."},
    {ERROR_DIRECTORY, "디렉터리 이름이 올바르지 않습니다."},
    {ERROR_INVALID_WINDOW_HANDLE, "창 핸들이 잘못되었습니다."},
    {ERROR_INVALID_MENU_HANDLE, "메뉴 핸들이 잘못되었습니다."},
    {ERROR_CANNOT_FIND_WND_CLASS, "창 클래스를 찾을 수 없습니다."},
    {ERROR_CLASS_ALREADY_EXISTS, "클래스가 이미 있습니다."},
    {ERROR_CLASS_DOES_NOT_EXIST, "클래스가 없습니다."},
    {ERROR_NO_ASSOCIATION, "지정한 파일과 연결된 응용 프로그램이 없습니다."},
    {ERROR_TIMEOUT, "시간 제한이 만료되어 작업에서 돌아왔습니다."},
    {ERROR_INVALID_PRINTER_NAME, "프린터 이름이 잘못되었습니다."},
    {ERROR_RESOURCE_NAME_NOT_FOUND, "이미지 파일에서 지정된 리소스 이름을 찾을 수 없습니다."},
};

// Returns nullptr for a code the table does not list, which FormatMessageA answers with 0. A code
// given a new mapping in windowsErrorFromErrno needs a row in the table too, or it has no text.
const char* systemText(DWORD code) {
  for (const SystemText& t : kSystemTexts) {
    if (t.code == code) return t.text;
  }
  return nullptr;
}

}  // namespace

namespace qoplat {

// Several errno values share one code, so the way back is not possible: EACCES, EPERM and EISDIR
// all become ERROR_ACCESS_DENIED, code 5.
DWORD windowsErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EBUSY: return ERROR_BUSY;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    // An errno without a case of its own, such as EIO, still ends as an error code and is not
    // mistaken for success.
    default: return ERROR_INVALID_FUNCTION;
  }
}

uint64_t diskFullReports() { return diskFullCount; }

DWORD setLastErrorFromErrno() {
  // errno is read before anything else runs, since later library calls may overwrite it. Storing
  // the code through SetLastError matters as well: ENOSPC becomes ERROR_DISK_FULL and is counted
  // there.
  DWORD code = windowsErrorFromErrno(errno);
  SetLastError(code);
  return code;
}

}  // namespace qoplat

extern "C" {

DWORD GetLastError(void) { return lastError; }

void SetLastError(DWORD code) {
  lastError = code;
  // Both full-disk codes count, 39 and 112, and each call adds one, so reporting the same failure
  // twice raises the count by two.
  if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL) ++diskFullCount;
}

DWORD FormatMessageA(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPSTR buffer, DWORD size, void*) {
  // The test for size 0 must come first, because the unsigned size - 1 below would wrap to a huge
  // length. This return leaves the last error as it was.
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM) || !buffer || size == 0) return 0;
  const char* text = systemText(messageId);
  if (!text) {
    SetLastError(317);  // ERROR_MR_MID_NOT_FOUND
    return 0;
  }
  std::string_view body(text);
  size_t total = body.size() + 2;  // with CR LF
  // One byte stays reserved for the NUL. A body of 20 bytes makes total 22 and needs a size of 23;
  // with size 10, total drops to 9 and only part of the body is copied.
  if (total + 1 > size) total = size - 1;
  size_t fromBody = total < body.size() ? total : body.size();
  // Never end on a lone lead byte when the text is cut.
  size_t k = 0;
  // The walk has to begin at the start of the text, as a high byte seen alone may be either half
  // of a pair. With three pairs and fromBody 5, k goes 2, 4 and stops there because 4 + 2 is past
  // 5.
  while (k < fromBody) {
    size_t step = (static_cast<unsigned char>(body[k]) >= 0x80) ? 2 : 1;
    if (k + step > fromBody) break;
    k += step;
  }
  std::memcpy(buffer, body.data(), k);
  size_t n = k;
  // The line end follows only a body that was copied whole; a cut text ends directly with the NUL.
  if (k == body.size()) {
    const char crlf[2] = {'\r', '\n'};
    for (size_t i = 0; i < 2 && n < total; ++i) buffer[n++] = crlf[i];
  }
  // n is at most size - 1 here, so the NUL is inside the buffer, and it is not part of the
  // returned count.
  buffer[n] = 0;
  return static_cast<DWORD>(n);
}
}
