// Exercised by tests/platform/printing_test.cpp.
#include "platform/print/paper.h"

#include <cstdio>

#include "platform/print/printer_types.h"

namespace qoplat::print {
namespace {

// Translates between paper codes, sizes and media names through one fixed table. Lookups scan it
// from the top and hand out pointers into it, which stay valid and must not be freed. Where two
// codes share a media name the earlier row answers for it: na_letter_8.5x11in gives
// DMPAPER_LETTER, not DMPAPER_LETTERSMALL.
const Paper kPapers[] = {
    {DMPAPER_LETTER, 2159, 2794, "na_letter_8.5x11in"},
    {DMPAPER_LETTERSMALL, 2159, 2794, "na_letter_8.5x11in"},
    {DMPAPER_TABLOID, 2794, 4318, "na_ledger_11x17in"},
    {DMPAPER_LEDGER, 4318, 2794, "na_ledger_11x17in"},
    {DMPAPER_LEGAL, 2159, 3556, "na_legal_8.5x14in"},
    {DMPAPER_STATEMENT, 1397, 2159, "na_invoice_5.5x8.5in"},
    {DMPAPER_EXECUTIVE, 1842, 2667, "na_executive_7.25x10.5in"},
    {DMPAPER_A3, 2970, 4200, "iso_a3_297x420mm"},
    {DMPAPER_A4, 2100, 2970, "iso_a4_210x297mm"},
    {DMPAPER_A4SMALL, 2100, 2970, "iso_a4_210x297mm"},
    {DMPAPER_A5, 1480, 2100, "iso_a5_148x210mm"},
    {DMPAPER_B4, 2570, 3640, "jis_b4_257x364mm"},
    {DMPAPER_B5, 1820, 2570, "jis_b5_182x257mm"},
    {DMPAPER_FOLIO, 2159, 3302, "na_foolscap_8.5x13in"},
    {DMPAPER_ENV_10, 1048, 2413, "na_number-10_4.125x9.5in"},
    {DMPAPER_ENV_DL, 1100, 2200, "iso_dl_110x220mm"},
    {DMPAPER_ENV_C5, 1620, 2290, "iso_c5_162x229mm"},
};

}  // namespace

const Paper* paperOfCode(int code) {
  for (const Paper& p : kPapers)
    if (p.code == code) return &p;
  return nullptr;
}

const Paper* paperOfMedia(const std::string& media) {
  for (const Paper& p : kPapers)
    if (media == p.media) return &p;
  return nullptr;
}

std::string mediaName(int code, int width, int length) {
  if (code == DMPAPER_USER && width > 0 && length > 0) {
    char name[48];
    // Adding 5 rounds tenths to the nearest millimetre: 2159 by 2794 becomes custom_216x279mm.
    std::snprintf(name, sizeof name, "custom_%dx%dmm", (width + 5) / 10, (length + 5) / 10);
    return name;
  }
  const Paper* p = paperOfCode(code);
  // A user size lacking a positive width or length also ends here and takes A4's name, since the
  // table has no row for its code.
  return p ? p->media : paperOfCode(DMPAPER_A4)->media;
}

}  // namespace qoplat::print
