// Dynamic data exchange between programs of one user: a program registers a
// service name and answers conversations on its topics; another connects to
// a service on a topic and sends commands (execute), asks for items
// (request) and hands items over (poke). The programs meet through Unix
// domain sockets in the user's private runtime folder, and only a partner
// running as the same user is talked to. Text goes as CP949 bytes.
//
// The calls and numbers are the Windows DDE management library's. A server
// is served on the window thread from the message loop (and while this
// process itself waits for an answer); its callback runs there.
// Exercised by tests/platform/dde_conversation_test.cpp.
#pragma once

#include "platform/wintypes.h"

QO_DECLARE_HANDLE(HSZ);
QO_DECLARE_HANDLE(HCONV);
QO_DECLARE_HANDLE(HDDEDATA);

typedef HDDEDATA (*PFNCALLBACK)(UINT type, UINT format, HCONV conv, HSZ hsz1, HSZ hsz2, HDDEDATA data,
                                ULONG_PTR data1, ULONG_PTR data2);

#define CP_WINANSI 1004
#define CF_TEXT 1

#define XTYPF_NOBLOCK 0x0002
#define XCLASS_BOOL 0x1000
#define XCLASS_DATA 0x2000
#define XCLASS_FLAGS 0x4000
#define XCLASS_NOTIFICATION 0x8000

#define XTYPF_NODATA 0x0004

#define XTYP_ERROR (0x0000 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_ADVDATA (0x0010 | XCLASS_FLAGS)
#define XTYP_ADVREQ (0x0020 | XCLASS_DATA | XTYPF_NOBLOCK)
#define XTYP_ADVSTART (0x0030 | XCLASS_BOOL)
#define XTYP_ADVSTOP (0x0040 | XCLASS_NOTIFICATION)
#define XTYP_EXECUTE (0x0050 | XCLASS_FLAGS)
#define XTYP_CONNECT (0x0060 | XCLASS_BOOL | XTYPF_NOBLOCK)
#define XTYP_CONNECT_CONFIRM (0x0070 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)
#define XTYP_POKE (0x0090 | XCLASS_FLAGS)
#define XTYP_REQUEST (0x00B0 | XCLASS_DATA)
#define XTYP_DISCONNECT (0x00C0 | XCLASS_NOTIFICATION | XTYPF_NOBLOCK)

#define APPCMD_CLIENTONLY 0x00000010
#define DNS_REGISTER 0x0001
#define DNS_UNREGISTER 0x0002

#define DDE_FACK 0x8000
#define DDE_FBUSY 0x4000
#define DDE_FNOTPROCESSED 0x0000

#define DMLERR_NO_ERROR 0
#define DMLERR_ADVACKTIMEOUT 0x4000
#define DMLERR_BUSY 0x4001
#define DMLERR_DATAACKTIMEOUT 0x4002
#define DMLERR_DLL_NOT_INITIALIZED 0x4003
#define DMLERR_DLL_USAGE 0x4004
#define DMLERR_EXECACKTIMEOUT 0x4005
#define DMLERR_INVALIDPARAMETER 0x4006
#define DMLERR_LOW_MEMORY 0x4007
#define DMLERR_MEMORY_ERROR 0x4008
#define DMLERR_NOTPROCESSED 0x4009
#define DMLERR_NO_CONV_ESTABLISHED 0x400a
#define DMLERR_POKEACKTIMEOUT 0x400b
#define DMLERR_POSTMSG_FAILED 0x400c
#define DMLERR_REENTRANCY 0x400d
#define DMLERR_SERVER_DIED 0x400e
#define DMLERR_SYS_ERROR 0x400f
#define DMLERR_UNADVACKTIMEOUT 0x4010

UINT DdeInitializeA(DWORD* instance, PFNCALLBACK callback, DWORD command, DWORD reserved);
BOOL DdeUninitialize(DWORD instance);
UINT DdeGetLastError(DWORD instance);

// String handles: one handle per text (letters compared without case),
// counted; the callback's handles live only while it runs.
HSZ DdeCreateStringHandleA(DWORD instance, LPCSTR text, int codePage);
BOOL DdeFreeStringHandle(DWORD instance, HSZ hsz);
BOOL DdeKeepStringHandle(DWORD instance, HSZ hsz);
DWORD DdeQueryStringA(DWORD instance, HSZ hsz, LPSTR buffer, DWORD max, int codePage);
int DdeCmpStringHandles(HSZ a, HSZ b);

HDDEDATA DdeNameService(DWORD instance, HSZ service, HSZ reserved, UINT command);

HCONV DdeConnect(DWORD instance, HSZ service, HSZ topic, const void* context);
BOOL DdeDisconnect(HCONV conv);

// Links: a client starts a link on an item with XTYP_ADVSTART (a warm link
// with XTYPF_NODATA added) and ends it with XTYP_ADVSTOP. When the item
// changes the server calls DdePostAdvise: a hot link's client gets the new
// data (the server's callback gives it through XTYP_ADVREQ), a warm link's
// only the news; either arrives in the client's callback as XTYP_ADVDATA.
BOOL DdePostAdvise(DWORD instance, HSZ topic, HSZ item);

// Sends one transaction and waits at most `timeout` milliseconds for its
// answer: for XTYP_REQUEST the data (the caller frees it), otherwise a
// nonzero handle on success; 0 on failure with the reason in
// DdeGetLastError.
HDDEDATA DdeClientTransaction(const BYTE* data, DWORD length, HCONV conv, HSZ item, UINT format, UINT type,
                              DWORD timeout, DWORD* result);

HDDEDATA DdeCreateDataHandle(DWORD instance, const BYTE* source, DWORD length, DWORD offset, HSZ item, UINT format,
                             UINT command);
BYTE* DdeAccessData(HDDEDATA data, DWORD* length);
BOOL DdeUnaccessData(HDDEDATA data);
DWORD DdeGetData(HDDEDATA data, BYTE* destination, DWORD max, DWORD offset);
BOOL DdeFreeDataHandle(HDDEDATA data);

#define DdeInitialize DdeInitializeA
#define DdeCreateStringHandle DdeCreateStringHandleA
#define DdeQueryString DdeQueryStringA
