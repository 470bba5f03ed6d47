// Writes the source of the table of the code points of the two-byte
// characters of CP949, as the system's converter converts each pair alone:
// the run time decodes text for drawing without loading the converter's
// modules. A pair that is no character, or stands for more than one code
// point or one beyond the first plane, has 0.
#include <iconv.h>

#include <cstdio>
#include <cstring>

namespace {

unsigned codeOf(iconv_t cd, unsigned char lead, unsigned char trail) {
  char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  unsigned char out[8] = {};
  char* from = in;
  char* to = reinterpret_cast<char*>(out);
  size_t fromLeft = 2, toLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &from, &fromLeft, &to, &toLeft) == static_cast<size_t>(-1) || fromLeft != 0) return 0;
  size_t length = sizeof out - toLeft;
  if (length == 3 && (out[0] & 0xF0) == 0xE0) return ((out[0] & 0x0F) << 12) | ((out[1] & 0x3F) << 6) | (out[2] & 0x3F);
  if (length == 2 && (out[0] & 0xE0) == 0xC0) return ((out[0] & 0x1F) << 6) | (out[1] & 0x3F);
  return 0;
}

}  // namespace

int main() {
  iconv_t cd = iconv_open("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    std::perror("iconv_open CP949");
    return 1;
  }
  std::printf("// Made by tools/cp949_table at build time; do not edit.\n");
  std::printf("#include \"platform/text/cp949_table.h\"\n\nnamespace qoplat {\n\n");
  std::printf("const uint16_t kCp949Codes[kCp949Leads][kCp949Trails] = {\n");
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    std::printf("  {");
    for (unsigned trail = 0x41; trail <= 0xFE; ++trail)
      std::printf("%u%s", codeOf(cd, static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)),
                  trail < 0xFE ? "," : "");
    std::printf("},\n");
  }
  std::printf("};\n\n}  // namespace qoplat\n");
  iconv_close(cd);
  return 0;
}
