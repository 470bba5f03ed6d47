// The static style the dialog manager reads, with its Windows number, until
// the static control declares it in its own header.
#pragma once

#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x00000080L
#endif
