// The language's part of the library's start: it puts its link in the
// storage engine's hands, and its built-in families register their
// handlers. The library start calls it once.
// Exercised by tests/startup/installed_interfaces_test.cpp.
#pragma once

class cLanguageLink;

void languageStart();

// The language's link of the storage engine.
cLanguageLink& storageLanguageLink();
