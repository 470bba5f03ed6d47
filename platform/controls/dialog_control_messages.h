// The edit and static styles and messages the dialog manager uses, with
// their Windows numbers, until the edit and static controls declare them
// in their own headers.
#pragma once

#ifndef EM_SETSEL
#define EM_SETSEL 0x00B1
#endif
#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x00000080L
#endif
