// The login: "사용자" asks for a user id and a password, or for an
// unregistered user. The start-up login, the login request of the top
// window and the automation language run it.
#pragma once

#include "platform/wintypes.h"

// Longest id and password kept, in bytes (the buffers hold one more).
inline constexpr int kUserIdMax = 20;
inline constexpr int kUserPasswordMax = 8;

extern "C" {
// 1 confirmed (`id` and `password` filled; both empty for an unregistered
// user), 0 cancelled (the buffers untouched). Without `allowUnregistered`
// the unregistered box is hidden; without `allowCancel` OK takes Cancel's
// place and Cancel is gone.
int DlgGetUserID(HWND owner, char* id, char* password, int allowUnregistered, int allowCancel);
}
