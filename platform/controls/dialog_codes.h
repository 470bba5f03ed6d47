// WM_GETDLGCODE answers: what a control wants of the keyboard and what kind
// of control it is to the dialog manager, with their Windows numbers.
// Exercised by tests/platform/dialog_test.cpp.
// Exercised by tests/platform/button_test.cpp.
#pragma once

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000
