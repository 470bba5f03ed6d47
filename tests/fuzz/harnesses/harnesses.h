// The fuzz harnesses: each takes one input as a reader of outside bytes
// would meet it, runs it through the reader's public entry points and puts
// the process back as it found it. A harness returns 0; a fault shows as a
// crash, a sanitizer report or an endless run, never as a return value.
#pragma once

#include <cstddef>
#include <cstdint>

int fuzzBlockStore(const uint8_t* data, size_t size);
int fuzzDictionary(const uint8_t* data, size_t size);
int fuzzTableFile(const uint8_t* data, size_t size);
int fuzzIndexFile(const uint8_t* data, size_t size);
int fuzzCompiledCode(const uint8_t* data, size_t size);
int fuzzCompiler(const uint8_t* data, size_t size);
int fuzzValueText(const uint8_t* data, size_t size);
int fuzzProgramPackage(const uint8_t* data, size_t size);
int fuzzFormFile(const uint8_t* data, size_t size);
int fuzzPicture(const uint8_t* data, size_t size);
int fuzzSettingsFile(const uint8_t* data, size_t size);
int fuzzRichText(const uint8_t* data, size_t size);
int fuzzGifFile(const uint8_t* data, size_t size);
int fuzzPcxFile(const uint8_t* data, size_t size);
int fuzzTgaFile(const uint8_t* data, size_t size);
int fuzzJpegFile(const uint8_t* data, size_t size);
int fuzzTiffFile(const uint8_t* data, size_t size);
int fuzzChartBlock(const uint8_t* data, size_t size);
int fuzzXlsFile(const uint8_t* data, size_t size);
int fuzzQueryFile(const uint8_t* data, size_t size);
int fuzzPrintList(const uint8_t* data, size_t size);
int fuzzReportFile(const uint8_t* data, size_t size);
int fuzzOldTableImport(const uint8_t* data, size_t size);
int fuzzDbaseImport(const uint8_t* data, size_t size);
int fuzzTextImport(const uint8_t* data, size_t size);
int fuzzPostalTable(const uint8_t* data, size_t size);
int fuzzDdeFrames(const uint8_t* data, size_t size);

struct FuzzHarness {
  const char* name;  // the folder of its corpus and crash inputs under tests/fuzz/
  int (*run)(const uint8_t* data, size_t size);
};

// Every harness, for the replay and for the fuzzer build.
inline constexpr FuzzHarness kFuzzHarnesses[] = {
    {"block_store", fuzzBlockStore},     {"dictionary", fuzzDictionary}, {"table_file", fuzzTableFile},
    {"index_file", fuzzIndexFile},       {"compiled_code", fuzzCompiledCode}, {"compiler", fuzzCompiler},
    {"value_text", fuzzValueText},       {"program_package", fuzzProgramPackage},
    {"form_file", fuzzFormFile},         {"picture", fuzzPicture},            {"settings_file", fuzzSettingsFile},
    {"rich_text", fuzzRichText},
    {"gif_file", fuzzGifFile},           {"pcx_file", fuzzPcxFile},          {"tga_file", fuzzTgaFile},
    {"jpeg_file", fuzzJpegFile},         {"tiff_file", fuzzTiffFile},
    {"chart_block", fuzzChartBlock},     {"query_file", fuzzQueryFile},
    {"xls_file", fuzzXlsFile},           {"print_list", fuzzPrintList},
    {"report_file", fuzzReportFile},     {"old_table_import", fuzzOldTableImport},
    {"dbase_import", fuzzDbaseImport},   {"text_import", fuzzTextImport},
    {"postal_table", fuzzPostalTable},
    {"dde_frames", fuzzDdeFrames},
};
