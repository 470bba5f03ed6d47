// The language's part of the library's start: it puts its link in the
// storage engine's hands and its services over the storage engine's tables
// in place. The library start calls it once; tests that replaced any of
// them call it again to put them back.
#pragma once

class cLanguageLink;

void languageStart();

// The language's link of the storage engine.
cLanguageLink& storageLanguageLink();
