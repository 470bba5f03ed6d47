// The language's part of the library's start: it puts its link in the
// storage engine's hands. The library start calls it once; tests that
// replaced the link call it again to put it back.
#pragma once

class cLanguageLink;

void languageStart();

// The language's link of the storage engine.
cLanguageLink& storageLanguageLink();
